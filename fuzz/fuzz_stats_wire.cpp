// Fuzzes the statistics record's readers of outside bytes: the 688-byte block a peer sends
// (CDerivedStats::Unmarshal), the weapon-immunity list a peer sends (CImmunitiesWeapon::Unmarshal)
// and a creature file header (CDerivedStats::Reload), all on the same input.
//
// Checked on every input:
//   - Unmarshal accepts exactly 688 bytes; a refused block leaves the record unchanged, an
//     accepted one marshals back to the same bytes (the resource name normalised);
//   - the weapon list accepts exactly whole 14-byte entries, appends size / 14 of them and
//     marshals back to the same bytes; a refused list stays empty;
//   - Reload accepts 616 bytes or more and changes nothing otherwise; the record it builds then
//     goes through operator+=, CheckLimits, copying and every stat id and class-level query.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CDerivedStats.h"
#include "CWeaponIdentification.h"

namespace {

void Check(bool bCondition)
{
    if (!bCondition) {
        abort();
    }
}

std::vector<BYTE> Marshalled(const CDerivedStats& stats)
{
    BYTE* pData = nullptr;
    DWORD nSize = 0;
    stats.Marshal(&pData, &nSize);
    std::vector<BYTE> aBlock(pData, pData + nSize);
    delete[] pData;
    return aBlock;
}

// Every query on a record that has been through CheckLimits: levels stay within 0-50 and a dead
// creature keeps only the death flags.
void QueryEverything(CDerivedStats& stats)
{
    volatile DWORD nSink = 0;
    for (int nId = -1; nId <= 203; nId++) {
        nSink = nSink + static_cast<DWORD>(stats.GetAtOffset(static_cast<SHORT>(nId)));
    }
    for (int nClass = 0; nClass <= 21; nClass++) {
        BYTE c = static_cast<BYTE>(nClass);
        Check(stats.GetAverageLevel(c) <= 50 && stats.GetHighestLevel(c) <= 50);
        nSink = nSink + stats.GetWarriorLevel(c) + stats.GetMageLevel(c) + stats.GetRogueLevel(c)
            + stats.GetPriestLevel(c) + stats.GetPriestCastingLevel(c) + stats.GetMageCastingLevel(c);
        // With the second byte equal to the class no rule table is needed.
        nSink = nSink + stats.GetClassXP(c, 1, c, 1);
    }
    Check(stats.GetAtOffset(0) == 0 && stats.GetAtOffset(202) == 0);
    Check((stats.m_generalState & CDerivedStats::STATE_DEAD) == 0
        || (stats.m_generalState & ~CDerivedStats::STATE_DEAD_KEEP) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 1 << 16) {
        return 0;
    }
    const BYTE* p = pData;
    DWORD n = static_cast<DWORD>(nSize);

    // The peer's statistics block.
    {
        CDerivedStats stats;
        std::vector<BYTE> aBefore = Marshalled(stats);
        BOOL bTaken = stats.Unmarshal(p, n);
        Check((bTaken != FALSE) == (n == CDerivedStatsTemplate::SIZE));
        std::vector<BYTE> aAfter = Marshalled(stats);
        if (!bTaken) {
            Check(aAfter == aBefore);
        } else {
            for (DWORD i = 0; i < n; i++) {
                if (i < CDerivedStatsTemplate::RESREF_OFFSET
                    || i >= CDerivedStatsTemplate::RESREF_OFFSET + 8) {
                    Check(aAfter[i] == p[i]);
                }
            }
            CDerivedStats copy(stats);
            copy += stats;
            QueryEverything(copy);
        }
    }

    // The peer's weapon-immunity list.
    {
        CImmunitiesWeapon list;
        BOOL bTaken = list.Unmarshal(p, n);
        Check((bTaken != FALSE) == (n % CWeaponIdentification::SIZE == 0));
        if (bTaken) {
            Check(static_cast<DWORD>(list.GetCount()) == n / CWeaponIdentification::SIZE);
            BYTE* pOut = nullptr;
            DWORD nOut = list.Marshal(&pOut);
            Check(nOut == n && (n == 0 ? pOut == nullptr : memcmp(pOut, p, n) == 0));
            delete[] pOut;
            if (n >= CWeaponIdentification::SIZE) {
                CWeaponIdentification weapon;
                weapon.Read(p);
                Check(list.OnList(weapon)); // every entry matches the weapon it describes
            }
        } else {
            Check(list.IsEmpty());
        }
    }

    // A creature file header.
    {
        CDerivedStats stats;
        std::vector<BYTE> aBefore = Marshalled(stats);
        BOOL bTaken = stats.Reload(p, n, nullptr, nullptr);
        Check((bTaken != FALSE) == (n >= CDerivedStats::CRE_HEADER_SIZE));
        if (!bTaken) {
            Check(Marshalled(stats) == aBefore);
        } else {
            CDerivedStats bonus(stats);
            stats += bonus;
            stats.CheckLimits();
            QueryEverything(stats);
            CDerivedStats copy;
            copy = stats;
            Check(Marshalled(copy) == Marshalled(stats));
        }
    }
    return 0;
}
