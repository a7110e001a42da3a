// The session's item and journal benchmark program: each hot path beside its reference in the
// same run.
//
//   BM_JournalSortChapter           CGameJournal::SortChapter of a chapter of 500 entries (by
//                                   time, the journal screen's default order)
//   BM_JournalSortChapterReference  std::stable_sort of the same 500 entries by time, their texts
//                                   fetched beforehand
//   BM_CheckItemSlot                COmnGame::CheckItemSlot for a party member's 41 inventory
//                                   places (the 39 slots and the first quick-item and weapon slots
//                                   again), with a fitting cursor item for each, as the inventory
//                                   asks on every tooltip tick
//   BM_CheckItemSlotPlain           a plain function comparing the same ITM fields the check
//                                   compares (type against the slot table; alignment, race, class
//                                   and kit usability; minimums; the two-handed and quick-item
//                                   flags; the abilities the slot rules read) against the same
//                                   statistics, on the same items, without the check's share of
//                                   the member in the object table and the creature's restriction
//                                   lists (the class lookups share it as the check's do)
//   BM_CheckItemSlotLowerBound      a bound: the type against the slot table, the race and class
//                                   bits of the member's own race and class only, the minimums
//                                   and the two-handed flag (no alignment, kit, second class,
//                                   quick-item or ability rules)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "CGameJournal.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "COmnGame.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"
#include "afx/CString.h"

namespace {

constexpr int JOURNAL_ENTRIES = 500;

// The entries' times in their unsorted order: a fixed pseudo-random sequence with repeats.
std::vector<DWORD> JournalTimes()
{
    std::vector<DWORD> aTimes;
    uint32_t nSeed = 12345;
    for (int n = 0; n < JOURNAL_ENTRIES; n++) {
        nSeed = nSeed * 1103515245u + 12345u;
        aTimes.push_back((nSeed >> 8) % 2000u);
    }
    return aTimes;
}

void BM_JournalSortChapter(benchmark::State& state)
{
    const std::vector<DWORD> aTimes = JournalTimes();
    CGameJournal journal;
    for (int n = 0; n < JOURNAL_ENTRIES; n++) {
        journal.m_aChapters[0]->AddTail(new CGameJournalEntry(static_cast<STRREF>(1000 + n), aTimes[n], 0));
    }
    for (auto _ : state) {
        // The list back into the unsorted sequence of times (position by position).
        POSITION pos = journal.m_aChapters[0]->GetHeadPosition();
        for (int n = 0; pos != nullptr; n++) {
            journal.m_aChapters[0]->GetNext(pos)->m_time = aTimes[static_cast<size_t>(n)];
        }
        journal.SortChapter(0);
        benchmark::DoNotOptimize(journal.m_aChapters[0]->GetHead());
    }
}
BENCHMARK(BM_JournalSortChapter);

void BM_JournalSortChapterReference(benchmark::State& state)
{
    struct SEntry {
        CString sText;
        DWORD time;
    };
    const std::vector<DWORD> aTimes = JournalTimes();
    std::vector<SEntry> aEntries;
    for (int n = 0; n < JOURNAL_ENTRIES; n++) {
        CString sText;
        sText.Format("#%d", 1000 + n);
        aEntries.push_back({ sText, aTimes[static_cast<size_t>(n)] });
    }
    for (auto _ : state) {
        for (size_t n = 0; n < aEntries.size(); n++) {
            aEntries[n].time = aTimes[n];
        }
        std::stable_sort(aEntries.begin(), aEntries.end(),
            [](const SEntry& a, const SEntry& b) { return a.time < b.time; });
        benchmark::DoNotOptimize(aEntries.front().time);
    }
}
BENCHMARK(BM_JournalSortChapterReference);

const CBenchRatio s_journalSortRatio("BM_JournalSortChapter", "BM_JournalSortChapterReference");


// The item type that fits each of the 39 slots.
constexpr WORD SLOT_TYPES[39] = { 1, 2, 3, 4, 32, 6, 7, 10, 10, 12, 0, 5, 5, 5, 5, 9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 20, 20, 20 };
// The 41 places the inventory asks about.
const std::vector<SHORT>& Places()
{
    static std::vector<SHORT> s_aPlaces;
    if (s_aPlaces.empty()) {
        for (SHORT n = 0; n < 39; n++) {
            s_aPlaces.push_back(n);
        }
        s_aPlaces.push_back(15);
        s_aPlaces.push_back(35);
    }
    return s_aPlaces;
}

struct SBed {
    RecordSetBuilder set;
    COmnGame* pGame = nullptr;
    CGameSprite* pMember = nullptr;
    std::vector<CItem*> aItems; // the cursor item of each slot
};

SBed& Bed()
{
    static SBed* s_pBed = nullptr;
    if (s_pBed != nullptr) {
        return *s_pBed;
    }
    s_pBed = new SBed();
    for (WORD nType : { 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 12, 20, 32 }) {
        SItmFile itm;
        itm.nItemType = nType;
        itm.nFlags = 0x4;
        SItmAbility ability;
        ability.nType = nType == 5 ? 4 : nType == 9 ? 3 : 1;
        itm.aAbilities = { ability };
        s_pBed->set.Record("ZZT" + std::to_string(nType), "ITM", ItemPresets::Bytes(itm));
    }
    s_pBed->pGame = &s_pBed->set.Build();
    CGameSprite* pSprite = new CGameSprite();
    s_pBed->pGame->m_cObjectArray.Add(&pSprite->m_id, pSprite, -1);
    pSprite->GetAIType().m_race = 1;
    pSprite->GetAIType().m_class = 2;
    pSprite->GetAIType().m_align = 0x11;
    pSprite->GetActiveStats()->m_nLevel1 = 5;
    pSprite->GetActiveStats()->m_nSTR = 16;
    s_pBed->pGame->AddCharacterToParty(pSprite->m_id, -1);
    s_pBed->pMember = pSprite;
    for (WORD nType : SLOT_TYPES) {
        s_pBed->aItems.push_back(new CItem(CResRef(("ZZT" + std::to_string(nType)).c_str()), 1, 0, 0, 0, 1));
    }
    return *s_pBed;
}

void BM_CheckItemSlot(benchmark::State& state)
{
    SBed& bed = Bed();
    for (auto _ : state) {
        INT nFits = 0;
        for (SHORT nSlot : Places()) {
            CItem* pItem = bed.aItems[static_cast<size_t>(nSlot)];
            STRREF strError = 0;
            nFits += bed.pGame->CheckItemSlot(0, nSlot, &pItem, &strError) ? 1 : 0;
        }
        benchmark::DoNotOptimize(nFits);
    }
}
BENCHMARK(BM_CheckItemSlot);

// Less than the check compares: the item type against the slot, the usability bits of the
// member's own race and class, the minimums against the statistics, the two-handed flag against
// the shield slot.
BOOL LowerBoundFits(CGameSprite& sprite, CItem& item, SHORT nSlot)
{
    const WORD nType = item.GetItemType();
    if (nSlot == 10 || !COmnGame::ItemTypeFitsSlot(nType, nSlot)) {
        return FALSE;
    }
    const DWORD dwUsability = item.GetUsability();
    if ((dwUsability & 0x8000000) != 0 && sprite.GetAIType().GetRace() == 1) {
        return FALSE;
    }
    if ((dwUsability & 0x800) != 0 && sprite.GetAIType().GetClass() == 2) {
        return FALSE;
    }
    CDerivedStats* pStats = sprite.GetActiveStats();
    if (pStats->m_nLevel1 < item.GetMinLevel() || pStats->m_nSTR < item.GetMinSTR()
        || pStats->m_nSTRExtra < item.GetMinSTRExtra() || pStats->m_nINT < item.GetMinINT()
        || pStats->m_nDEX < item.GetMinDEX() || pStats->m_nWIS < item.GetMinWIS() || pStats->m_nCON < item.GetMinCON()
        || pStats->m_nCHR < item.GetMinCHR()) {
        return FALSE;
    }
    if (nSlot >= 35 && (item.GetFlagsFile() & 0x2) != 0 && sprite.m_equipment.m_items[9] != nullptr) {
        return FALSE;
    }
    return TRUE;
}

void BM_CheckItemSlotLowerBound(benchmark::State& state)
{
    SBed& bed = Bed();
    for (auto _ : state) {
        INT nFits = 0;
        for (SHORT nSlot : Places()) {
            nFits += LowerBoundFits(*bed.pMember, *bed.aItems[static_cast<size_t>(nSlot)], nSlot) ? 1 : 0;
        }
        benchmark::DoNotOptimize(nFits);
    }
}
BENCHMARK(BM_CheckItemSlotLowerBound);

// The usability bit that excludes a class (the mage-thief pairs' second bit with creature flag
// 0x200 or 0x400 as the check reads it).
DWORD PlainClassBit(BYTE nClass, DWORD dwFlags)
{
    static constexpr DWORD CLASS_BITS[21] = { 0, 0x40000, 0x800, 0x80, 0x400000, 0x40, 0x100000, 0x2000, 0x4000,
        0x20000, 0x10000, 0x40000000, 0x200000, 0x80000, 0x100, 0x200, 0x1000, 0x8000, 0x400, 0x40000,
        0x20000000 };
    if (nClass > 20) {
        return 0;
    }
    DWORD dwBit = CLASS_BITS[nClass];
    if ((nClass == 6 && (dwFlags & 0x200) != 0) || ((nClass == 12 || nClass == 18) && (dwFlags & 0x400) != 0)) {
        dwBit |= 0x800;
    }
    return dwBit;
}

// The ability types an item has (bit n for type n), read under one demand; bit 31 for ability 0
// present.
DWORD PlainAbilityTypes(CItem& item)
{
    DWORD dwTypes = 0;
    if (!item.Demand()) {
        return 0;
    }
    const int nCount = item.GetAbilityCount();
    for (int n = 0; n < nCount; n++) {
        const CItemAbilityView ability = item.GetAbility(n);
        if (ability) {
            dwTypes |= (n == 0 ? 0x80000000u : 0u) | (ability.GetType() < 31 ? 1u << ability.GetType() : 0u);
        }
    }
    item.Release();
    return dwTypes;
}

// The same ITM fields the check compares, straight: the usability bits of alignment, race, class
// (and the first of two classes) and kit, stat 191 lifting them, the minimums, the type against
// the slot table and the slot rules that read the item (quick items, shield and weapon hands).
BOOL PlainFits(CGameSprite& sprite, CItem& item, SHORT nSlot)
{
    const CAIObjectType& type = sprite.GetAIType();
    CDerivedStats* pStats = sprite.GetActiveStats();
    const DWORD dwUsability = item.GetUsability();
    if (pStats->m_nStat191 == 0) {
        const BYTE nLow = type.GetAlignment() & 0x0F;
        const BYTE nHigh = type.GetAlignment() >> 4;
        static constexpr DWORD LOW_BITS[4] = { 0, 0x4, 0x8, 0x2 };
        static constexpr DWORD HIGH_BITS[4] = { 0, 0x10, 0x20, 0x1 };
        if (nLow >= 1 && nLow <= 3 && nHigh >= 1 && nHigh <= 3
            && (dwUsability & (LOW_BITS[nLow] | HIGH_BITS[nHigh])) != 0) {
            return FALSE;
        }
        static constexpr DWORD RACE_BITS[8]
            = { 0, 0x8000000, 0x800000, 0x2000000, 0x1000000, 0x4000000, 0x10000000, 0x8000000 };
        if (type.GetRace() < 8 && (dwUsability & RACE_BITS[type.GetRace()]) != 0) {
            return FALSE;
        }
        if ((item.GetKitUsability() & sprite.GetKit()) != 0) {
            return FALSE;
        }
        const BYTE nClass = type.GetClass();
        if (pStats->GetAverageLevel(nClass) < item.GetMinLevel() || pStats->m_nSTR < item.GetMinSTR()
            || pStats->m_nSTRExtra < item.GetMinSTRExtra() || pStats->m_nINT < item.GetMinINT()
            || pStats->m_nDEX < item.GetMinDEX() || pStats->m_nWIS < item.GetMinWIS()
            || pStats->m_nCON < item.GetMinCON() || pStats->m_nCHR < item.GetMinCHR()) {
            return FALSE;
        }
        const DWORD dwFlags = sprite.m_baseStats.m_flags;
        BYTE nFirst = 0;
        BYTE nSecond = 0;
        type.GetClasses(nFirst, nSecond);
        if ((dwUsability & PlainClassBit(nClass, dwFlags)) != 0
            || (nFirst != nSecond && (dwUsability & PlainClassBit(nFirst, dwFlags)) != 0 && !type.IsClass(nSecond, TRUE))) {
            return FALSE;
        }
    }
    const WORD nType = item.GetItemType();
    if (nSlot == CGameSprite::SLOT_FIST || !COmnGame::ItemTypeFitsSlot(nType, nSlot)) {
        return FALSE;
    }
    const DWORD dwFile = item.GetFlagsFile();
    CItem** aItems = sprite.m_equipment.m_items;
    if (nSlot >= CGameSprite::SLOT_MISC && nSlot < CGameSprite::SLOT_MISC + 3) {
        static const CResRef FORBIDDEN[3] = { CResRef("SCRL75"), CResRef("MISC3P"), CResRef("MISC86") };
        const CResRef& res = item.GetResRef();
        if (item.GetAbilityCount() < 1 || res == FORBIDDEN[0] || res == FORBIDDEN[1] || res == FORBIDDEN[2]) {
            return FALSE;
        }
        const BOOL bIdentified = (item.GetFlags() & CItem::FLAG_IDENTIFIED) != 0;
        return (PlainAbilityTypes(item) & 0x80000000u) != 0
            && (dwFile & (bIdentified ? 0x200u : 0x100u)) == 0;
    }
    if (nSlot == CGameSprite::SLOT_SHIELD) {
        if (type.GetClass() == 20) {
            return FALSE;
        }
        if (nType != 12 && ((dwFile & 0x2) != 0 || (PlainAbilityTypes(item) & 0x14) != 0)) {
            return FALSE;
        }
        for (INT n = CGameSprite::SLOT_WEAPON; n <= 38; n++) {
            if (aItems[n] != nullptr
                && ((aItems[n]->GetFlagsFile() & 0x2) != 0 || (nType != 12 && (PlainAbilityTypes(*aItems[n]) & 0x14) != 0))) {
                return FALSE;
            }
        }
        return TRUE;
    }
    if (nSlot >= CGameSprite::SLOT_WEAPON) {
        CItem* pShield = aItems[CGameSprite::SLOT_SHIELD];
        const BOOL bOffHand = pShield != nullptr && pShield->GetItemType() != 12;
        if (nType == 15 || nType == 27 || nType == 18) {
            for (INT n = CGameSprite::SLOT_WEAPON; n <= 38; n++) {
                if (n != nSlot && aItems[n] != nullptr && aItems[n]->GetItemType() == nType) {
                    return FALSE;
                }
            }
            if (bOffHand) {
                return FALSE;
            }
        } else if (bOffHand && (PlainAbilityTypes(item) & 0x14) != 0) {
            return FALSE;
        }
        if ((dwFile & 0x2) != 0) {
            BYTE nFirst = 0;
            BYTE nSecond = 0;
            type.GetClasses(nFirst, nSecond);
            if (type.GetClass() == 20 || nFirst == 20 || nSecond == 20 || pShield != nullptr) {
                return FALSE;
            }
        }
    }
    return TRUE;
}

void BM_CheckItemSlotPlain(benchmark::State& state)
{
    SBed& bed = Bed();
    // The reference answers as the check does for every place, or it measures something else.
    for (SHORT nSlot : Places()) {
        CItem* pItem = bed.aItems[static_cast<size_t>(nSlot)];
        STRREF strError = 0;
        if (!bed.pGame->CheckItemSlot(0, nSlot, &pItem, &strError) != !PlainFits(*bed.pMember, *pItem, nSlot)) {
            state.SkipWithError("the plain function and the check disagree");
            return;
        }
    }
    for (auto _ : state) {
        INT nFits = 0;
        for (SHORT nSlot : Places()) {
            nFits += PlainFits(*bed.pMember, *bed.aItems[static_cast<size_t>(nSlot)], nSlot) ? 1 : 0;
        }
        benchmark::DoNotOptimize(nFits);
    }
}
BENCHMARK(BM_CheckItemSlotPlain);

const CBenchRatio s_checkItemSlotRatio("BM_CheckItemSlot", "BM_CheckItemSlotPlain");
const CBenchRatio s_checkItemSlotBound("BM_CheckItemSlot", "BM_CheckItemSlotLowerBound");

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
}
