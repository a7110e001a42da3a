// The monster families' test suites: one data set a suite with the families' images (a
// MonsterBamSet) and the colour gradient "MPALETTE", and the values and look-ups the suites share.
#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BamBuilder.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "MonsterBamSet.h"
#include "RecordSetBuilder.h"
#include <gtest/gtest.h>

namespace MonsterAnimationTest {

// Seven colour values.
inline constexpr BYTE kColours[CVidPalette::NUM_RANGES] = { 1, 2, 3, 4, 5, 6, 7 };

// The resource name a cell is bound to ("" for none).
inline std::string Name(const CVidCell* pCell)
{
    return pCell == NULL ? std::string() : std::string(pCell->m_cResCell.GetResRef().GetResRefStr());
}

inline std::string Str(const CString& s)
{
    return std::string(static_cast<LPCSTR>(s));
}

// A seed after which the draws (rand() * n) >> 15 give the values asked for, pairs (n, value).
inline unsigned SeedFor(const std::vector<std::pair<int, int>>& aDraws)
{
    for (unsigned nSeed = 1; nSeed < 1000000; nSeed++) {
        srand(nSeed);
        BOOL bMatch = TRUE;
        for (const auto& draw : aDraws) {
            if (((rand() * draw.first) >> 15) != draw.second) {
                bMatch = FALSE;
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

// "Sprite Mirror" as a test sets it, restored when the object goes.
class SpriteMirror {
public:
    explicit SpriteMirror(BOOL bOn)
        : m_nSaved(g_bSpriteMirror)
    {
        g_bSpriteMirror = bOn ? 1 : 0;
    }
    ~SpriteMirror() { g_bSpriteMirror = m_nSaved; }
    SpriteMirror(const SpriteMirror&) = delete;
    SpriteMirror& operator=(const SpriteMirror&) = delete;

private:
    BYTE m_nSaved;
};

} // namespace MonsterAnimationTest

// A suite of monster family tests: StartSet builds the data set with the images fill adds and the
// colour gradient "MPALETTE" (and the game object over it); StopSet ends it.
class MonsterAnimationSuite : public ::testing::Test {
protected:
    static void StartSet(const std::function<void(MonsterBamSet&)>& fill)
    {
        s_pBams = new MonsterBamSet();
        fill(*s_pBams);
        s_pSet = new RecordSetBuilder();
        s_pBams->WriteTo([](const std::string& sFile, const std::vector<BYTE>& aBytes) {
            const size_t nDot = sFile.rfind('.');
            s_pSet->Record(sFile.substr(0, nDot), sFile.substr(nDot + 1), aBytes);
        });
        s_pSet->Record("MPALETTE", "BMP", BamBuilder::GradientBmp());
        s_pGame = &s_pSet->Build();
    }
    static void StopSet()
    {
        delete s_pSet;
        s_pSet = NULL;
        s_pGame = NULL;
        delete s_pBams;
        s_pBams = NULL;
    }

    static inline RecordSetBuilder* s_pSet = NULL;
    static inline COmnGame* s_pGame = NULL;
    static inline MonsterBamSet* s_pBams = NULL;
};
