// CMonsterAnimation9000 and CMonsterAnimation8000: the id tables, the sequence tables, the cycle
// layouts with and without "Sprite Mirror", frames, colours, sounds and drawing.
#include "CMonsterAnimation9000.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AnimLargeTestSuite.h"
#include "COmnGame.h"
#include "ErrLogCapture.h"
#include "MonsterDrawBed.h"

using namespace AnimLargeTest;

namespace {

std::unique_ptr<CMonsterAnimationThreeGroup> Make9000(WORD nId, WORD nFacing = 0)
{
    if ((nId & 0xF000) == 0x9000) {
        return std::make_unique<CMonsterAnimation9000>(nId, kLargeColours, nFacing);
    }
    return std::make_unique<CMonsterAnimation8000>(nId, kLargeColours, nFacing);
}

// The group (1 to 3) and half ("" main, "E" extend) of the current cell, as "G2E".
std::string CurrentGroup9000(CMonsterAnimationThreeGroup& anim)
{
    const CVidCell* const apCells[6] = { &anim.m_g1VidCellBase, &anim.m_g1VidCellExtend,
        &anim.m_g2VidCellBase, &anim.m_g2VidCellExtend, &anim.m_g3VidCellBase, &anim.m_g3VidCellExtend };
    for (int i = 0; i < 6; i++) {
        if (anim.m_currentVidCell == apCells[i]) {
            return std::string("G") + char('1' + i / 2) + ((i % 2) ? "E" : "");
        }
    }
    return "?";
}

} // namespace

class CMonsterAnimation9000Test : public AnimLargeTestSuite {
protected:
    static void SetUpTestSuite()
    {
        StartBed([](MonsterBamSet& set) {
            for (const char* szGroup : { "G1", "G1E", "G2", "G2E", "G3", "G3E" }) {
                set.Bam(std::string("MOGR") + szGroup, 32);
                set.Bam(std::string("MWYV") + szGroup, 80);
            }
            set.Bam("MCARG1", 16);
        });
    }
    static void TearDownTestSuite() { StopBed(); }
};

// The id's second digit picks the monster (the low byte is not read): prefix, footprint, size
// and box, colours, footsteps, falling sound, false colour, sound table and move type; the
// factory's test answers the table.
TEST_F(CMonsterAnimation9000Test, TheIdTableGivesPrefixSizesColoursAndSounds)
{
    struct Row {
        WORD nId;
        const char* szPrefix;
        BYTE nSpace;
        BYTE nSize;
        RECT rBox;
        BYTE nBlood;
        BYTE nChunks;
        DWORD nFootsteps;
        BOOL bFalseColor;
        const char* szSounds;
        int nMoveType;
    };
    const Row aRows[] = {
        { 0x9000, "MOGR", 6, 3, { -16, -12, 16, 12 }, 47, 0, 8, TRUE, "MOGR", 0 },
        { 0x90FF, "MOGR", 6, 3, { -16, -12, 16, 12 }, 47, 0, 8, TRUE, "MOGR", 0 },
        { 0x9042, "MOGR", 6, 3, { -16, -12, 16, 12 }, 47, 0, 8, TRUE, "MOGR", 0 },
        { 0x8000, "MWYV", 8, 3, { -16, -12, 16, 12 }, 47, 255, 8, FALSE, "MWYV", 1 },
        { 0x8133, "MCAR", 6, 5, { -32, -24, 32, 24 }, 56, 255, 16, FALSE, "MCWL", 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nId);
        std::unique_ptr<CMonsterAnimationThreeGroup> pAnim = Make9000(r.nId);
        EXPECT_EQ(pAnim->m_animationID, r.nId);
        EXPECT_EQ(LargeStr(pAnim->m_resRef), r.szPrefix);
        EXPECT_EQ(pAnim->GetPersonalSpace(), r.nSpace);
        EXPECT_EQ(pAnim->GetDefaultPersonalSpace(), r.nSpace);
        EXPECT_EQ(pAnim->GetSize(), r.nSize);
        const RECT& box = *pAnim->GetBoundingRect();
        EXPECT_EQ(box.left, r.rBox.left);
        EXPECT_EQ(box.top, r.rBox.top);
        EXPECT_EQ(box.right, r.rBox.right);
        EXPECT_EQ(box.bottom, r.rBox.bottom);
        EXPECT_EQ(pAnim->GetColorBlood(), r.nBlood);
        EXPECT_EQ(pAnim->GetColorChunks(), r.nChunks);
        EXPECT_EQ(pAnim->GetWalkingSoundFreq(), r.nFootsteps);
        EXPECT_STREQ(pAnim->GetFallingSound(), "FAL_03B");
        EXPECT_EQ(pAnim->IsFalseColor(), r.bFalseColor);
        EXPECT_EQ(std::string(pAnim->CAnimationBase::m_resRef.GetResRefStr()), r.szSounds);
        EXPECT_EQ(pAnim->GetMoveType(), r.nMoveType);
        EXPECT_EQ(pAnim->m_currentBamSequence, 1);
        EXPECT_EQ(pAnim->m_extendDirectionTest, 9);
        EXPECT_EQ(pAnim->GetCastingOffset(), 4);
        DWORD nOffset = 0;
        pAnim->GetDirectionTableEntry(nOffset, 15);
        EXPECT_EQ(nOffset, 0x000A000Au);
    }
    EXPECT_TRUE(CMonsterAnimation9000::IsSupportedId(0x90AB));
    EXPECT_FALSE(CMonsterAnimation9000::IsSupportedId(0x9100));
    EXPECT_FALSE(CMonsterAnimation9000::IsSupportedId(0x8000));
    EXPECT_TRUE(CMonsterAnimation8000::IsSupportedId(0x8000));
    EXPECT_TRUE(CMonsterAnimation8000::IsSupportedId(0x81FF));
    EXPECT_FALSE(CMonsterAnimation8000::IsSupportedId(0x8200));
    EXPECT_FALSE(CMonsterAnimation8000::IsSupportedId(0x9000));
}

// "Sprite Mirror" decides which BAMs are requested and how shadows are kept off: the false-colour
// palette's shadow entry turns green, or the main cells stop drawing shadows. The facing is in
// effect at once.
TEST_F(CMonsterAnimation9000Test, SpriteMirrorChoosesTheFilesAndTheShadows)
{
    for (BOOL bMirror : { FALSE, TRUE }) {
        SCOPED_TRACE(bMirror);
        LargeSpriteMirror mirror(bMirror);
        for (WORD nId : { 0x9000, 0x8000 }) {
            SCOPED_TRACE(nId);
            std::unique_ptr<CMonsterAnimationThreeGroup> pAnim = Make9000(nId, 12);
            const std::string sPrefix = LargeStr(pAnim->m_resRef);
            EXPECT_EQ(LargeCellName(&pAnim->m_g1VidCellBase), sPrefix + "G1");
            EXPECT_EQ(LargeCellName(&pAnim->m_g2VidCellBase), sPrefix + "G2");
            EXPECT_EQ(LargeCellName(&pAnim->m_g3VidCellBase), sPrefix + "G3");
            EXPECT_TRUE(LargeRequested(pAnim->m_g1VidCellBase));
            EXPECT_TRUE(LargeRequested(pAnim->m_g3VidCellBase));
            EXPECT_EQ(LargeCellName(&pAnim->m_g1VidCellExtend), bMirror ? "" : sPrefix + "G1E");
            EXPECT_EQ(LargeCellName(&pAnim->m_g2VidCellExtend), bMirror ? "" : sPrefix + "G2E");
            EXPECT_EQ(LargeCellName(&pAnim->m_g3VidCellExtend), bMirror ? "" : sPrefix + "G3E");
            EXPECT_EQ(LargeRequested(pAnim->m_g2VidCellExtend), !bMirror);
            // Facing 12 at construction: the extend cell, or the main one mirrored.
            EXPECT_EQ(CurrentGroup9000(*pAnim), bMirror ? "G1" : "G1E");
            EXPECT_EQ(pAnim->IsMirroring(), bMirror);

            const RGBQUAD entry = pAnim->m_palette.m_pPalette[1];
            const bool bGreen = entry.rgbRed == 0 && entry.rgbGreen == 255 && entry.rgbBlue == 0;
            if (pAnim->m_falseColor) {
                EXPECT_EQ(bGreen, bool(bMirror));
                EXPECT_TRUE(pAnim->m_g1VidCellBase.m_bShadowOn);
                EXPECT_TRUE(pAnim->m_g1VidCellBase.m_bPaletteSet);
            } else {
                EXPECT_FALSE(bGreen);
                EXPECT_EQ(pAnim->m_g1VidCellBase.m_bShadowOn, !bMirror);
                EXPECT_EQ(pAnim->m_g2VidCellBase.m_bShadowOn, !bMirror);
                EXPECT_EQ(pAnim->m_g3VidCellBase.m_bShadowOn, !bMirror);
                EXPECT_FALSE(pAnim->m_g1VidCellBase.m_bPaletteSet);
            }
        }
    }
}

// An id without a row (made anyway, as the factory never does) logs one line and binds nothing;
// its footsteps are the empty name, logged; it answers its operations without stopping.
TEST_F(CMonsterAnimation9000Test, AnIdWithoutARowBindsNothing)
{
    for (WORD nId : { 0x9100, 0x8200, 0x8F00 }) {
        SCOPED_TRACE(nId);
        ErrLogCapture log;
        std::unique_ptr<CMonsterAnimationThreeGroup> pAnim = Make9000(nId, 3);
        EXPECT_EQ(log.NewLines(), 1);
        EXPECT_EQ(LargeCellName(&pAnim->m_g1VidCellBase), "");
        EXPECT_EQ(LargeStr(pAnim->m_resRef), "");
        log.Mark();
        char* szSound = pAnim->GetWalkingSound(1);
        ASSERT_NE(szSound, nullptr);
        EXPECT_STREQ(szSound, "");
        EXPECT_EQ(log.NewLines(), 1);
        EXPECT_EQ(pAnim->SetSequence(10), 10);
        pAnim->IncrementFrame();
        RECT rFrame = { 1, 1, 1, 1 };
        POINT centre = { 1, 1 };
        pAnim->GetCurrentCenter(rFrame, centre, 0);
        EXPECT_EQ(rFrame.right, 0);
        EXPECT_EQ(centre.x, 0);
    }
}

// Every abstract sequence: the group whose cells play it, the block of cycles and the sequence
// answered; 0 and 17 act as ready, logged.
TEST_F(CMonsterAnimation9000Test, SequencesPickGroupBlockAndAnswer)
{
    struct Row {
        WORD nSequence;
        const char* szGroup9000;
        SHORT nBlock9000;
        const char* szGroup8000;
        SHORT nBlock8000;
        WORD nResult;
    };
    const Row aRows[] = {
        { 1, "G3", 2, "G2", 3, 1 },
        { 2, "G3", 0, "G2", 1, 2 },
        { 3, "G1", 1, "G2", 1, 3 },
        { 4, "G3", 1, "G2", 2, 4 },
        { 5, "G3", 2, "G2", 3, 5 },
        { 6, "G1", 0, "G2", 0, 6 },
        { 7, "G1", 1, "G2", 1, 7 },
        { 8, "G1", 1, "G2", 1, 7 },
        { 9, "G3", 3, "G2", 4, 9 },
        { 10, "G1", 2, "G1", 0, 10 },
        { 11, "G2", 0, "G3", 0, 0 },
        { 12, "G2", 1, "G3", 1, 0 },
        { 13, "G2", 0, "G3", 2, 0 },
        { 14, "G1", 1, "G2", 1, 7 },
        { 15, "G1", 1, "G2", 1, 7 },
        { 16, "G3", 2, "G2", 3, 16 },
        { 0, "G1", 1, "G2", 1, 7 },
        { 17, "G1", 1, "G2", 1, 7 },
        { 0x4000, "G1", 1, "G2", 1, 7 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nSequence);
        for (WORD nId : { 0x9000, 0x8000 }) {
            SCOPED_TRACE(nId);
            const bool b9000 = nId == 0x9000;
            std::unique_ptr<CMonsterAnimationThreeGroup> pAnim = Make9000(nId, 2);
            pAnim->SetSequence(10); // from elsewhere
            ErrLogCapture log;
            EXPECT_EQ(pAnim->SetSequence(r.nSequence), r.nResult);
            EXPECT_EQ(log.NewLines(), (r.nSequence >= 1 && r.nSequence <= 16) ? 0 : 1);
            EXPECT_EQ(CurrentGroup9000(*pAnim), b9000 ? r.szGroup9000 : r.szGroup8000);
            const SHORT nBlock = b9000 ? r.nBlock9000 : r.nBlock8000;
            EXPECT_EQ(pAnim->m_currentBamSequence, nBlock);
            // Facing 2: 0x9000 column 1 of 8, 0x8000 cycle 2 of 16.
            EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, b9000 ? nBlock * 8 + 1 : nBlock * 16 + 2);
            SHORT nCycle = -1, nFrame = -1;
            EXPECT_TRUE(pAnim->GetCurrentSequenceAndFrame(nCycle, nFrame));
            EXPECT_EQ(nCycle, static_cast<SHORT>(pAnim->m_currentVidCell->m_nCurrentSequence));
            CString sBody, s2("x"), s3("x"), s4("x");
            EXPECT_TRUE(pAnim->GetCurrentResRefs(sBody, s2, s3, s4));
            EXPECT_EQ(LargeStr(sBody), LargeStr(pAnim->m_resRef) + CurrentGroup9000(*pAnim));
            EXPECT_EQ(LargeStr(s2) + LargeStr(s3) + LargeStr(s4), "");
        }
    }
}

// The cycle of a facing: main or extend file, cycle and mirroring, with "Sprite Mirror" off and on.
TEST_F(CMonsterAnimation9000Test, DirectionsPickFileCycleAndMirror)
{
    struct Row {
        WORD nId;
        WORD nSequence;
        SHORT nFacing;
        BOOL bMirror;
        const char* szGroup;
        WORD nCycle;
    };
    const Row aRows[] = {
        // 0x9000 walking (G1, block 2).
        { 0x9000, 10, 5, FALSE, "G1", 18 },
        { 0x9000, 10, 11, FALSE, "G1E", 21 },
        { 0x9000, 10, 11, TRUE, "G1", 19 },
        { 0x9000, 10, 9, TRUE, "G1", 20 },
        { 0x9000, 10, 10, TRUE, "G1", 19 },
        { 0x9000, 10, 12, TRUE, "G1", 18 },
        { 0x9000, 10, 15, TRUE, "G1", 17 },
        { 0x9000, 10, 15, FALSE, "G1E", 23 },
        // 0x8000: walking (G1, block 0) mirrors to 16 - d, every other block to 17 - d.
        { 0x8000, 10, 11, TRUE, "G1", 5 },
        { 0x8000, 10, 10, TRUE, "G1", 6 },
        { 0x8000, 10, 11, FALSE, "G1E", 11 },
        { 0x8000, 7, 11, TRUE, "G2", 22 },
        { 0x8000, 7, 15, TRUE, "G2", 18 },
        { 0x8000, 7, 12, FALSE, "G2E", 28 },
        { 0x8000, 6, 10, TRUE, "G2", 7 },
        { 0x8000, 11, 13, TRUE, "G3", 4 },
        { 0x8000, 7, 9, TRUE, "G2", 25 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(std::to_string(r.nId) + " seq " + std::to_string(r.nSequence) + " facing "
            + std::to_string(r.nFacing) + (r.bMirror ? " mirrored" : ""));
        LargeSpriteMirror mirror(r.bMirror);
        std::unique_ptr<CMonsterAnimationThreeGroup> pAnim = Make9000(r.nId, 0);
        pAnim->SetSequence(r.nSequence);
        pAnim->ChangeDirection(r.nFacing);
        EXPECT_EQ(pAnim->m_currentBamDirection, r.nFacing);
        EXPECT_EQ(CurrentGroup9000(*pAnim), r.szGroup);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, r.nCycle);
        EXPECT_EQ(pAnim->IsMirroring(), r.bMirror && r.nFacing > 9);
    }

    // A turn keeps the frame of each cell; a facing from data outside 0 to 15 is reduced, logged.
    std::unique_ptr<CMonsterAnimationThreeGroup> pAnim = Make9000(0x9000, 0);
    ErrLogCapture log;
    pAnim->ChangeDirection(18);
    EXPECT_EQ(pAnim->m_currentBamDirection, 2);
    EXPECT_EQ(log.NewLines(), 1);
}

// The box is the current frame's; the bounds place it by the centre, from the right edge when
// mirrored.
TEST_F(CMonsterAnimation9000Test, BoxAndBounds)
{
    for (BOOL bMirror : { FALSE, TRUE }) {
        SCOPED_TRACE(bMirror);
        LargeSpriteMirror mirror(bMirror);
        std::unique_ptr<CMonsterAnimationThreeGroup> pAnim = Make9000(0x8000, 12);
        RECT rBox = { -1, -1, -1, -1 };
        POINT centre = { -1, -1 };
        pAnim->GetCurrentCenter(rBox, centre, 30);
        EXPECT_EQ(rBox.left, 0);
        EXPECT_EQ(rBox.top, 0);
        EXPECT_EQ(rBox.right, 12);
        EXPECT_EQ(rBox.bottom, 16);
        EXPECT_EQ(centre.x, 6);
        EXPECT_EQ(centre.y, 14);
        RECT rBounds = {};
        pAnim->CalculateBoundsRect(rBounds, POINT { 100, 200 }, POINT { 4, 14 }, -5, 12, 16);
        EXPECT_EQ(rBounds.left, bMirror ? 100 - (12 - 4) : 100 - 4);
        EXPECT_EQ(rBounds.top, 200 - 14 - 5);
        EXPECT_EQ(rBounds.right, rBounds.left + 12);
        EXPECT_EQ(rBounds.bottom, rBounds.top + 16);
    }
}

// Start frames: a standing figure starts its loop again, one that comes from elsewhere joins it
// at a random frame (0x9000's ready and conjuring, both families' pausing); waking starts one
// before frame 0, which a looping cell shows as the last frame.
TEST_F(CMonsterAnimation9000Test, StartFramesAndWaking)
{
    // Frames are 3 a cycle; the seed makes the next draw land on frame 2.
    const unsigned nSeed = LargeSeedFor({ { 3, 2 } });

    auto pOgre = Make9000(0x9000, 0);
    srand(nSeed);
    EXPECT_EQ(pOgre->SetSequence(7), 7); // constructed in G1 block 1: not from elsewhere
    EXPECT_EQ(pOgre->m_currentVidCell->m_nCurrentFrame, 0);
    pOgre->SetSequence(10);
    pOgre->IncrementFrame();
    srand(nSeed);
    pOgre->SetSequence(7);
    EXPECT_EQ(pOgre->m_currentVidCell->m_nCurrentFrame, 2);
    pOgre->IncrementFrame();
    pOgre->SetSequence(7);
    EXPECT_EQ(pOgre->m_currentVidCell->m_nCurrentFrame, 0);
    srand(nSeed);
    pOgre->SetSequence(6); // G1 block 0: from elsewhere
    EXPECT_EQ(pOgre->m_currentVidCell->m_nCurrentFrame, 2);

    auto pWyvern = Make9000(0x8000, 0);
    pWyvern->SetSequence(10);
    srand(nSeed);
    pWyvern->SetSequence(7); // 0x8000's ready never draws
    EXPECT_EQ(pWyvern->m_currentVidCell->m_nCurrentFrame, 0);
    srand(nSeed);
    pWyvern->SetSequence(6);
    EXPECT_EQ(pWyvern->m_currentVidCell->m_nCurrentFrame, 2);

    for (WORD nId : { 0x9000, 0x8000 }) {
        SCOPED_TRACE(nId);
        auto pAnim = Make9000(nId, 0);
        EXPECT_EQ(pAnim->SetSequence(1), 1);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, -1);
        EXPECT_FALSE(pAnim->IsBeginningOfSequence());
        EXPECT_FALSE(pAnim->IsEndOfSequence());
        pAnim->DecrementFrame(); // -2: frame 1
        EXPECT_FALSE(pAnim->IsBeginningOfSequence());
        pAnim->DecrementFrame(); // -3: frame 0, though nothing drew the cell
        EXPECT_TRUE(pAnim->IsBeginningOfSequence());
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, -3);

        pAnim->SetSequence(5);
        EXPECT_TRUE(pAnim->IsBeginningOfSequence());
        EXPECT_FALSE(pAnim->IsEndOfSequence());
        EXPECT_TRUE(pAnim->IsFrameInSequence());
        pAnim->IncrementFrame();
        pAnim->IncrementFrame();
        EXPECT_TRUE(pAnim->IsEndOfSequence());
        EXPECT_TRUE(pAnim->IsFrameInSequence());
        pAnim->IncrementFrame();
        EXPECT_FALSE(pAnim->IsFrameInSequence());
    }
}

// Colours. False colour (0x9000): ranges refill the shared palette, effects go on every cell per
// range, a reset takes them off. Tint colours (0x8000): ranges do nothing, effects act on the
// whole palette, and one range's reset clears them all. Range bytes above 0x3F change nothing.
TEST_F(CMonsterAnimation9000Test, ColourRangesAndEffects)
{
    for (BOOL bMirror : { FALSE, TRUE }) {
        SCOPED_TRACE(bMirror);
        LargeSpriteMirror mirror(bMirror);
        const int nCells = bMirror ? 3 : 6;

        auto pOgre = Make9000(0x9000, 0);
        CVidCell* const aOgre[6]
            = { &pOgre->m_g1VidCellBase, &pOgre->m_g2VidCellBase, &pOgre->m_g3VidCellBase,
                  &pOgre->m_g1VidCellExtend, &pOgre->m_g2VidCellExtend, &pOgre->m_g3VidCellExtend };
        EXPECT_EQ(pOgre->m_palette.m_rangeColors[3], kLargeColours[3]);
        pOgre->SetColorRange(3, 20);
        EXPECT_EQ(pOgre->m_palette.m_rangeColors[3], 20);
        pOgre->SetColorRangeAll(9);
        for (int i = 0; i < CVidPalette::NUM_RANGES; i++) {
            EXPECT_EQ(pOgre->m_palette.m_rangeColors[i], 9);
        }
        pOgre->SetColorRange(0x13, 30); // a part the figure lacks
        EXPECT_EQ(pOgre->m_palette.m_rangeColors[3], 9);
        {
            ErrLogCapture log;
            pOgre->SetColorRange(0x45, 40);
            pOgre->SetColorRange(0x08, 40);
            EXPECT_EQ(pOgre->m_palette.m_rangeColors[5], 9);
            EXPECT_EQ(log.NewLines(), 2);
        }
        pOgre->SetColorEffect(1, 2, RGB(10, 20, 30), 1);
        pOgre->SetColorEffect(0, 4, RGB(40, 50, 60), 1);
        for (int i = 0; i < 6; i++) {
            SCOPED_TRACE(i);
            const bool bReached = i < nCells;
            EXPECT_EQ(aOgre[i]->m_pRangeLighten[2] != nullptr, bReached);
            EXPECT_EQ(aOgre[i]->m_pRangeTint[4] != nullptr, bReached);
            EXPECT_EQ(aOgre[i]->m_nLuminousRanges, bReached ? 0x04 : 0);
            EXPECT_EQ(aOgre[i]->GetTintColor(), RGB(255, 255, 255));
        }
        pOgre->ClearColorEffects(2);
        EXPECT_EQ(aOgre[0]->m_pRangeLighten[2], nullptr);
        EXPECT_NE(aOgre[0]->m_pRangeTint[4], nullptr);
        EXPECT_EQ(aOgre[0]->m_nLuminousRanges, 0);
        pOgre->SetColorEffectAll(2, RGB(1, 2, 3), 5);
        EXPECT_EQ(aOgre[1]->m_nLuminousRanges, 0x7F);
        pOgre->ClearColorEffectsAll();
        EXPECT_EQ(aOgre[1]->m_nLuminousRanges, 0);
        EXPECT_EQ(aOgre[1]->m_pRangeAdd[6], nullptr);
        EXPECT_EQ(aOgre[1]->m_pRangeTint[4], nullptr);
        {
            ErrLogCapture log;
            pOgre->SetColorEffect(1, 0x45, RGB(1, 2, 3), 1);
            pOgre->SetColorEffect(7, 0x01, RGB(1, 2, 3), 1);
            pOgre->ClearColorEffects(0x45);
            EXPECT_EQ(aOgre[0]->m_nLuminousRanges, 0);
            EXPECT_EQ(log.NewLines(), 3);
        }

        auto pWyvern = Make9000(0x8000, 0);
        CVidCell* const aWyvern[6]
            = { &pWyvern->m_g1VidCellBase, &pWyvern->m_g2VidCellBase, &pWyvern->m_g3VidCellBase,
                  &pWyvern->m_g1VidCellExtend, &pWyvern->m_g2VidCellExtend, &pWyvern->m_g3VidCellExtend };
        {
            ErrLogCapture log;
            const BYTE nKept = pWyvern->m_palette.m_rangeColors[5];
            pWyvern->SetColorRange(0x45, 40);
            pWyvern->SetColorRange(0x05, 40);
            pWyvern->SetColorRangeAll(40);
            EXPECT_EQ(pWyvern->m_palette.m_rangeColors[5], nKept);
            EXPECT_EQ(log.NewLines(), 0);
        }
        pWyvern->SetColorEffect(0, 5, RGB(200, 100, 50), 1);
        for (int i = 0; i < 6; i++) {
            EXPECT_EQ(aWyvern[i]->GetTintColor(), i < nCells ? RGB(200, 100, 50) : RGB(255, 255, 255)) << i;
        }
        pWyvern->SetColorEffect(1, 6, RGB(7, 8, 9), 2);
        EXPECT_NE(aWyvern[0]->m_pRangeLighten[0], nullptr);
        EXPECT_EQ(aWyvern[0]->m_pRangeLighten[6], nullptr);
        EXPECT_EQ(aWyvern[0]->m_nLuminousRanges, 0x01);
        pWyvern->SetColorEffect(2, 0x20, RGB(7, 8, 9), 2); // a part the figure lacks
        EXPECT_EQ(aWyvern[0]->m_pRangeAdd[0], nullptr);
        pWyvern->ClearColorEffects(3); // range 3 clears the tint set through range 5
        for (int i = 0; i < nCells; i++) {
            EXPECT_EQ(aWyvern[i]->GetTintColor(), RGB(255, 255, 255)) << i;
            EXPECT_EQ(aWyvern[i]->m_pRangeLighten[0], nullptr) << i;
            EXPECT_EQ(aWyvern[i]->m_nLuminousRanges, 0) << i;
        }
        pWyvern->SetColorEffectAll(0, RGB(1, 2, 3), 1);
        EXPECT_EQ(aWyvern[2]->GetTintColor(), RGB(1, 2, 3));
        pWyvern->ClearColorEffectsAll();
        EXPECT_EQ(aWyvern[2]->GetTintColor(), RGB(255, 255, 255));
        {
            ErrLogCapture log;
            pWyvern->SetColorEffect(0, 0x45, RGB(1, 2, 3), 1);
            EXPECT_EQ(aWyvern[0]->GetTintColor(), RGB(255, 255, 255));
            EXPECT_EQ(log.NewLines(), 1);
        }
    }
}

// The part queries: the body's palette (false colour only) and prefix; parts the figure lacks
// answer NULL and ""; other bytes are refused with a log line.
TEST_F(CMonsterAnimation9000Test, PartPaletteAndName)
{
    auto pOgre = Make9000(0x9000, 0);
    auto pWyvern = Make9000(0x8000, 0);
    struct Row {
        BYTE nPart;
        bool bOgrePalette;
        const char* szName;
        int nLogLines;
    };
    const Row aRows[] = {
        { 0x00, true, "MOGR", 0 },
        { 0x10, false, "", 0 },
        { 0x20, false, "", 0 },
        { 0x30, false, "", 0 },
        { 0x05, false, "", 1 },
        { 0x45, false, "", 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nPart);
        ErrLogCapture log;
        EXPECT_EQ(pOgre->GetPartPalette(r.nPart), r.bOgrePalette ? &pOgre->m_palette : nullptr);
        EXPECT_EQ(LargeStr(pOgre->GetPartResRef(r.nPart)), r.szName);
        EXPECT_EQ(pWyvern->GetPartPalette(r.nPart), nullptr);
        EXPECT_EQ(log.NewLines(), 3 * r.nLogLines);
    }
    EXPECT_EQ(LargeStr(pWyvern->GetPartResRef(0x00)), "MWYV");
}

// Footsteps and idle loops: a stem with a variant letter, the last variant the bare stem, each a
// new buffer; "MCAR" has no idle loop and 0x9000 none at all.
TEST_F(CMonsterAnimation9000Test, FootstepAndIdleSounds)
{
    struct Row {
        WORD nId;
        std::set<std::string> aWalking;
        std::set<std::string> aIdle;
    };
    const Row aRows[] = {
        { 0x9000, { "WAL_09a", "WAL_09b", "WAL_09c", "WAL_09" }, { "" } },
        { 0x8000, { "WAL_17a", "WAL_17" }, { "WAL_77a", "WAL_77" } },
        { 0x8100, { "WAL_13a", "WAL_13b", "WAL_13c", "WAL_13" }, { "" } },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nId);
        auto pAnim = Make9000(r.nId, 0);
        EXPECT_EQ(LargeSoundNames([&] { return pAnim->GetWalkingSound(1); }), r.aWalking);
        EXPECT_EQ(LargeSoundNames([&] { return pAnim->GetMovingSound(); }), r.aIdle);
        // The empty idle name is the shared one, which the caller never frees.
        if (r.aIdle == std::set<std::string> { "" }) {
            EXPECT_EQ(pAnim->GetMovingSound(), pAnim->CAnimationBase::GetMovingSound());
        }
    }
}

// ---- drawing -------------------------------------------------------------------------------------

// Drawing: the light colour darkens the cell's own tint for the draw only (each channel lowered
// by the light's shortfall from white), and a figure whose images are missing draws nothing.
class CMonsterAnimation9000DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bed.Start([](MonsterBamSet& set) {
            for (const char* szGroup : { "G1", "G1E", "G2", "G2E", "G3", "G3E" }) {
                set.Bam(std::string("MWYV") + szGroup, 80);
            }
            set.Missing("MOGRG1");
        }));
    }
    void TearDown() override { m_bed.Stop(); }

    // Draws the figure at (100, 100) in the light colour and reads the middle of its top row.
    uint32_t DrawLit(CMonsterAnimationThreeGroup& anim, COLORREF rgbLight)
    {
        const CPoint pt(100, 100);
        m_bed.m_pFx->FillBackSurface(7);
        COmnara& view = m_bed.m_pArea->m_cOmnara;
        RECT rFx = {};
        POINT centre = {};
        anim.GetCurrentCenter(rFx, centre, 0);
        const RECT rClip = { pt.x - 100, pt.y - 100, pt.x + 100, pt.y + 100 };
        {
            CSingleLock lock(&m_bed.m_pArea->m_critSect, TRUE);
            anim.Render(&view, m_bed.m_pFx->Mode(), CVIDOMN_SURFACE_BACK, rFx, pt, centre, 0, rgbLight, rClip,
                0, FALSE, 0, 0);
        }
        return m_bed.Pixel(CPoint(pt.x - 6 + 6, pt.y - 14));
    }

    MonsterDrawBed m_bed;
};

TEST_F(CMonsterAnimation9000DrawTest, TheLightDarkensTheCellTintForTheDrawOnly)
{
    LargeSpriteMirror mirror(FALSE);
    CMonsterAnimation8000 anim(0x8000, kLargeColours, 0);
    anim.SetSequence(7);
    m_bed.Draw(anim, CPoint(100, 100), FALSE);
    const uint32_t nGround = m_bed.Pixel(CPoint(100, 86));

    const uint32_t nWhite = DrawLit(anim, RGB(255, 255, 255));
    EXPECT_NE(nWhite, nGround);
    const uint32_t nLit = DrawLit(anim, RGB(128, 128, 128));
    EXPECT_NE(nLit, nWhite);
    EXPECT_EQ(anim.m_currentVidCell->GetTintColor(), RGB(255, 255, 255));

    // A cell tint of 128 under white light draws as white under a light of 128; a tint of 200
    // under a light of 128 as a tint of 73 under white.
    anim.SetColorEffect(0, 0, RGB(128, 128, 128), 1);
    EXPECT_EQ(DrawLit(anim, RGB(255, 255, 255)), nLit);
    EXPECT_EQ(anim.m_currentVidCell->GetTintColor(), RGB(128, 128, 128));
    anim.SetColorEffect(0, 0, RGB(73, 73, 73), 1);
    const uint32_t n73 = DrawLit(anim, RGB(255, 255, 255));
    anim.SetColorEffect(0, 0, RGB(200, 200, 200), 1);
    EXPECT_EQ(DrawLit(anim, RGB(128, 128, 128)), n73);
    EXPECT_EQ(anim.m_currentVidCell->GetTintColor(), RGB(200, 200, 200));

    // Missing images draw nothing and stop nothing.
    CMonsterAnimation9000 missing(0x9000, kLargeColours, 0);
    EXPECT_EQ(missing.m_currentVidCell->m_cResCell.GetRes(), nullptr);
    EXPECT_EQ(DrawLit(missing, RGB(255, 255, 255)), nGround);
}
