// The test suites of the armed (0xA000, 0x2000) and three-group (0x8000, 0x9000) monster figures:
// one test bed a suite with the figures' BAMs (MonsterBamSet) and the colour gradient, the
// "Sprite Mirror" option set for a scope, and the look-ups the suites share.
#pragma once

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BamBuilder.h"
#include "CTavrelTessel.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "MonsterBamSet.h"
#include "UiTestBed.h"
#include <gtest/gtest.h>

namespace AnimLargeTest {

// Seven colour values.
inline constexpr BYTE kLargeColours[CVidPalette::NUM_RANGES] = { 1, 2, 3, 4, 5, 6, 7 };
// Attack records: a melee weapon and the record of an unequipped slot.
inline constexpr WORD kLargeMelee[6] = { 40, 30, 30, 0, 0, 0 };
inline constexpr WORD kLargeUnequip[6] = { 34, 33, 33, 0, 0, 0 };

// The resource name a cell is bound to ("" for none, and for a NULL cell).
inline std::string LargeCellName(const CVidCell* pCell)
{
    return pCell == NULL ? std::string() : std::string(pCell->m_cResCell.GetResRef().GetResRefStr());
}

inline std::string LargeStr(const CString& s)
{
    return std::string(static_cast<LPCSTR>(s));
}

// Whether the cell holds its BAM requested for loading.
inline bool LargeRequested(const CVidCell& cell)
{
    return cell.m_cResCell.GetRes() != NULL && cell.m_cResCell.m_bRequested;
}

// A seed after which the draws (rand() * n) >> 15 give the values asked for, pairs (n, value).
inline unsigned LargeSeedFor(const std::vector<std::pair<int, int>>& aDraws)
{
    for (unsigned nSeed = 1; nSeed < 1000000; nSeed++) {
        srand(nSeed);
        bool bMatch = true;
        for (const auto& draw : aDraws) {
            if (((rand() * draw.first) >> 15) != draw.second) {
                bMatch = false;
                break;
            }
        }
        if (bMatch) {
            return nSeed;
        }
    }
    ADD_FAILURE() << "no seed gives the draws";
    return 1;
}

// The names a sound getter gives over many calls (the buffers deleted), with NULL as "(null)".
template <typename Getter> std::set<std::string> LargeSoundNames(Getter get, int nCalls = 200)
{
    std::set<std::string> aNames;
    srand(7);
    for (int i = 0; i < nCalls; i++) {
        char* sz = get();
        if (sz == NULL) {
            aNames.insert("(null)");
            continue;
        }
        aNames.insert(sz);
        if (sz[0] != 0) {
            delete[] sz;
        }
    }
    return aNames;
}

// "Sprite Mirror" set for the life of the object.
class LargeSpriteMirror {
public:
    explicit LargeSpriteMirror(BOOL bOn)
        : m_nKept(g_bSpriteMirror)
    {
        g_bSpriteMirror = bOn ? 1 : 0;
    }
    ~LargeSpriteMirror() { g_bSpriteMirror = m_nKept; }
    LargeSpriteMirror(const LargeSpriteMirror&) = delete;
    LargeSpriteMirror& operator=(const LargeSpriteMirror&) = delete;

private:
    BYTE m_nKept;
};

} // namespace AnimLargeTest

// A suite of these figures' tests: SetUpTestSuite starts the bed with the BAMs fill adds and the
// colour gradient "MPALETTE"; TearDownTestSuite stops it.
class AnimLargeTestSuite : public ::testing::Test {
protected:
    static void StartBed(const std::function<void(MonsterBamSet&)>& fill)
    {
        s_pBed = new UiTestBed();
        s_pSet = new MonsterBamSet();
        fill(*s_pSet);
        s_pSet->WriteTo([](const std::string& sFile, const std::vector<BYTE>& aBytes) {
            s_pBed->Override(sFile, aBytes);
        });
        s_pBed->Override("MPALETTE.BMP", BamBuilder::GradientBmp());
        s_pBed->Start();
    }
    static void StopBed()
    {
        delete s_pBed;
        s_pBed = NULL;
        delete s_pSet;
        s_pSet = NULL;
    }

    static inline UiTestBed* s_pBed = NULL;
    static inline MonsterBamSet* s_pSet = NULL;
};
