// CFlyingAnimation: the bird kinds, the groups a walk chooses, the sequences shown, the cycles of
// the directions, and what every bird shares.
#include "CFlyingAnimation.h"

#include <gtest/gtest.h>

#include <string>

#include "MonsterAnimationSuite.h"

using namespace MonsterAnimationTest;

class CFlyingAnimationTest : public MonsterAnimationSuite {
protected:
    static void SetUpTestSuite()
    {
        StartSet([](MonsterBamSet& bams) {
            for (const char* szName : { "AEAGG1", "AGULG1", "AVULG1", "ABIRG1" }) {
                bams.Bam(szName, 18);
            }
        });
    }
    static void TearDownTestSuite() { StopSet(); }
};

// The kind names the image; every bird is on the top list, moves straight, is not false colour,
// not seen by infravision, cannot lie down, has a footprint of 8 and steps of 10 pixels.
TEST_F(CFlyingAnimationTest, EveryKindIsABirdOnTheTopList)
{
    struct Row {
        WORD nId;
        const char* szImage;
    };
    const Row aRows[] = {
        { 0xD000, "AEAGG1" }, { 0xD1FF, "AGULG1" }, { 0xD200, "AVULG1" }, { 0xD300, "ABIRG1" }, { 0xD400, "ABIRG1" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szImage);
        CFlyingAnimation bird(r.nId, kColours, 0);
        EXPECT_EQ(Name(&bird.m_vidCell), r.szImage);
        EXPECT_EQ(bird.m_currentVidCell, &bird.m_vidCell);
        EXPECT_EQ(bird.GetListType(), CAnimationBase::LIST_TOP);
        EXPECT_EQ(bird.GetMoveType(), 1);
        EXPECT_FALSE(bird.IsFalseColor());
        EXPECT_FALSE(bird.DetectedByInfravision());
        EXPECT_FALSE(bird.CanLieDown());
        EXPECT_EQ(bird.GetPersonalSpace(), 8);
        EXPECT_EQ(bird.GetColorChunks(), 0xFF);
        EXPECT_TRUE(bird.CAnimationBase::m_resRef.IsEmpty());
        DWORD nStep = 0;
        bird.GetDirectionTableEntry(nStep, 4);
        EXPECT_EQ(static_cast<SHORT>(nStep & 0xFFFF), -10);
        EXPECT_EQ(static_cast<SHORT>(nStep >> 16), 0);
        EXPECT_EQ(bird.m_currentBamSequence, 1); // flapping
    }
}

// A walk chooses the group by the kind's odds (kind 4 always flaps, kind 0 glides one time in
// three); other sequences keep it, those without a cycle show as 7; each starts at frame 0.
TEST_F(CFlyingAnimationTest, SequencesAndGroups)
{
    struct Row {
        const char* szCase;
        WORD nId;
        int nDraw; // the walk's draw, -1: none
        WORD nSequence;
        WORD nShown;
        WORD nGroup;
    };
    const Row aRows[] = {
        { "kind 0 glides on a 0", 0xD000, 0, 10, 10, 0 },
        { "kind 0 flaps otherwise", 0xD000, 2, 10, 10, 1 },
        { "kind 1 glides on a 0 of 5", 0xD100, 0, 10, 10, 0 },
        { "kind 3 flaps on a 5 of 6", 0xD300, 5, 10, 10, 1 },
        { "kind 4 always flaps", 0xD400, -1, 10, 10, 1 },
        { "damage shows as ready", 0xD000, -1, 4, 7, 1 },
        { "cast as asked", 0xD000, -1, 2, 2, 1 },
        { "idle as asked", 0xD000, -1, 9, 9, 1 },
        { "sequence 17 as ready", 0xD000, -1, 17, 7, 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        CFlyingAnimation bird(r.nId, kColours, 2);
        if (r.nDraw >= 0) {
            const int nOdds = (r.nId == 0xD000) ? 3 : (r.nId == 0xD100) ? 5 : 6;
            srand(SeedFor({ { nOdds, r.nDraw } }));
        }
        bird.m_vidCell.SetFrame(2);
        EXPECT_EQ(bird.SetSequence(r.nSequence), r.nShown);
        EXPECT_EQ(bird.m_currentBamSequence, r.nGroup);
        EXPECT_EQ(bird.m_vidCell.m_nCurrentSequence, r.nGroup * 9 + 2);
        EXPECT_EQ(bird.m_vidCell.m_nCurrentFrame, 0);
    }
    // About a third of kind 0's walks glide.
    CFlyingAnimation eagle(0xD000, kColours, 0);
    srand(7);
    int nGlides = 0;
    for (int i = 0; i < 3000; i++) {
        eagle.SetSequence(10);
        nGlides += eagle.m_currentBamSequence == 0;
    }
    EXPECT_GT(nGlides, 850);
    EXPECT_LT(nGlides, 1150);
}

// Directions 0 to 8 have cycles of their own; above 8 the cycle of 16 - d mirrored.
TEST_F(CFlyingAnimationTest, DirectionsAndMirroring)
{
    CFlyingAnimation bird(0xD300, kColours, 0);
    struct Row {
        SHORT nDirection;
        WORD nCycle;
        BOOL bMirrored;
    };
    const Row aRows[] = { { 0, 9, FALSE }, { 4, 13, FALSE }, { 8, 17, FALSE }, { 9, 16, TRUE }, { 12, 13, TRUE },
        { 15, 10, TRUE } };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nDirection);
        bird.ChangeDirection(r.nDirection);
        EXPECT_EQ(bird.m_vidCell.m_nCurrentSequence, r.nCycle);
        EXPECT_EQ(bird.IsMirroring(), r.bMirrored);
    }
    // Mirrored bounds are placed from the right edge.
    RECT rBounds = {};
    bird.ChangeDirection(12);
    bird.CalculateBoundsRect(rBounds, POINT { 100, 200 }, POINT { 6, 14 }, 0, 12, 16);
    EXPECT_EQ(rBounds.left, 94);
    bird.ChangeDirection(4);
    bird.CalculateBoundsRect(rBounds, POINT { 100, 200 }, POINT { 6, 14 }, 0, 12, 16);
    EXPECT_EQ(rBounds.left, 94);
    bird.CalculateBoundsRect(rBounds, POINT { 100, 200 }, POINT { 4, 14 }, 0, 12, 16);
    EXPECT_EQ(rBounds.left, 96);
    bird.ChangeDirection(12);
    bird.CalculateBoundsRect(rBounds, POINT { 100, 200 }, POINT { 4, 14 }, 0, 12, 16);
    EXPECT_EQ(rBounds.left, 92);
}
