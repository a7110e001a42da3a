// The 0x7000 monsters' test suites: one test bed a suite with the BAMs the suite names, the colour
// gradient and palette images, and the values the suites share.
#pragma once

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BamBuilder.h"
#include "BmpBuilder.h"
#include "CTavrelTessel.h"
#include "CVidCell.h"
#include "UiTestBed.h"
#include <gtest/gtest.h>

namespace Anim7000Test {

// Seven colour values.
inline constexpr BYTE kColours[7] = { 1, 2, 3, 4, 5, 6, 7 };
// Attack records: three attack percentages, then the bow, crossbow and launcher markers.
inline constexpr WORD kMelee[6] = { 40, 30, 30, 0, 0, 0 };
inline constexpr WORD kLauncher[6] = { 0, 0, 0, 0, 0, 1 };

// The size and centre of every frame of an image.
struct Shape {
    WORD nWidth = 8;
    WORD nHeight = 12;
    SHORT nCentreX = 4;
    SHORT nCentreY = 10;
};

// The frames of cycle c: 2 + c % 5 (two to six), so that random starts have room.
inline int FramesOf(int nCycle)
{
    return 2 + nCycle % 5;
}

// A BAM of nCycles cycles; cycle c holds FramesOf(c) frames, frame f of it in index 4 + f % 12
// (a range entry) with a shadow pixel (index 1) in its bottom-left corner. nEmptyCycle, when not
// -1, holds no frame.
inline std::vector<BYTE> MonsterBam(int nCycles, const Shape& shape = Shape(), int nEmptyCycle = -1)
{
    BamBuilder bam;
    std::vector<WORD> aFrames;
    for (int f = 0; f < 6; f++) {
        BamFrameSpec frame;
        frame.nWidth = shape.nWidth;
        frame.nHeight = shape.nHeight;
        frame.nCentreX = shape.nCentreX;
        frame.nCentreY = shape.nCentreY;
        frame.aPixels.assign(static_cast<size_t>(shape.nWidth) * shape.nHeight, static_cast<BYTE>(4 + f % 12));
        frame.aPixels[static_cast<size_t>(shape.nHeight - 1) * shape.nWidth] = 1;
        aFrames.push_back(bam.AddFrame(frame));
    }
    for (int c = 0; c < nCycles; c++) {
        std::vector<WORD> aSequence;
        if (c != nEmptyCycle) {
            for (int f = 0; f < FramesOf(c); f++) {
                aSequence.push_back(aFrames[f]);
            }
        }
        bam.AddSequence(aSequence);
    }
    return bam.Bam();
}

// An 8-bit palette image of nColours colours (4 x 4 pixels).
inline std::vector<BYTE> PaletteImage(int nColours)
{
    BmpSpec spec = BmpSpec::Seeded8(4, 4, 7);
    if (nColours == 16) {
        spec = BmpSpec::Seeded4(4, 4, 7);
    }
    return spec.Bytes();
}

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

// Sets "Sprite Mirror" for the life of the object.
class SpriteMirrorSetting {
public:
    explicit SpriteMirrorSetting(BOOL bOn)
        : m_nOld(g_bSpriteMirror)
    {
        g_bSpriteMirror = bOn ? 1 : 0;
    }
    ~SpriteMirrorSetting() { g_bSpriteMirror = m_nOld; }

private:
    BYTE m_nOld;
};

} // namespace Anim7000Test

// A suite of 0x7000 tests: SetUpTestSuite starts the bed with the files fill names (file name
// with extension, bytes) and the colour gradient "MPALETTE"; TearDownTestSuite stops it.
class Anim7000TestSuite : public ::testing::Test {
protected:
    static void StartBed(const std::map<std::string, std::vector<BYTE>>& aFiles)
    {
        s_pBed = new UiTestBed();
        for (const auto& file : aFiles) {
            s_pBed->Override(file.first, file.second);
        }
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
