// The paper-doll figures' test suites: one test bed a suite with the figures' images and the
// colour gradient, and the values and look-ups the suites share.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BamBuilder.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "PaperDollBamBuilder.h"
#include "UiTestBed.h"
#include <gtest/gtest.h>

namespace PaperDollTest {

// Seven colour values, and seven others.
inline constexpr BYTE kColours[CVidPalette::NUM_RANGES] = { 1, 2, 3, 4, 5, 6, 7 };
inline constexpr BYTE kOtherColours[CVidPalette::NUM_RANGES] = { 9, 10, 11, 12, 13, 14, 15 };
// Attack records: three attack percentages, then the bow, crossbow and launcher markers.
inline constexpr WORD kMelee[6] = { 40, 30, 30, 0, 0, 0 };
inline constexpr WORD kTwoHandedMelee[6] = { 100, 0, 0, 0, 0, 0 };
inline constexpr WORD kUnequip[6] = { 34, 33, 33, 0, 0, 0 };
inline constexpr WORD kBow[6] = { 0, 0, 0, 1, 0, 0 };
inline constexpr WORD kCrossbow[6] = { 0, 0, 0, 0, 1, 1 };
inline constexpr WORD kLauncher[6] = { 0, 0, 0, 0, 0, 1 };
inline constexpr WORD kZeros[6] = { 0, 0, 0, 0, 0, 0 };

// The resource name an image is bound to ("" for no image).
inline std::string Name(const CVidCell* pCell)
{
    return pCell == NULL ? std::string() : std::string(pCell->m_cResCell.GetResRef().GetResRefStr());
}

// The range colours of a palette as a string ("1 2 3 4 5 6 7").
inline std::string Ranges(const CVidPalette& palette)
{
    std::string s;
    for (int i = 0; i < CVidPalette::NUM_RANGES; i++) {
        s += (i ? " " : "") + std::to_string(palette.m_rangeColors[i]);
    }
    return s;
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

} // namespace PaperDollTest

// A suite of paper-doll tests: SetUpTestSuite starts the bed with the images fill adds and the
// colour gradient "MPALETTE"; TearDownTestSuite stops it.
class PaperDollTestSuite : public ::testing::Test {
protected:
    static void StartBed(const std::function<void(PaperDollBamBuilder&)>& fill)
    {
        s_pBed = new UiTestBed();
        PaperDollBamBuilder dolls;
        fill(dolls);
        dolls.WriteTo([](const std::string& sFile, const std::vector<BYTE>& aBytes) { s_pBed->Override(sFile, aBytes); });
        s_pBed->Override("MPALETTE.BMP", BamBuilder::GradientBmp());
        s_pBed->Start();
    }
    static void StopBed()
    {
        delete s_pBed;
        s_pBed = NULL;
    }

    static inline UiTestBed* s_pBed = NULL;
};
