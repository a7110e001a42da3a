// CEffectAnimation: the id table (images, start cycles, keys, shadows, settings), turning, the
// falling body's steps, the sequences it answers, and the centre of a raised body with a shadow.
#include "CEffectAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ErrLogCapture.h"
#include "MonsterAnimationSuite.h"

using namespace MonsterAnimationTest;

class CEffectAnimationTest : public MonsterAnimationSuite {
protected:
    static void SetUpTestSuite()
    {
        StartSet([](MonsterBamSet& bams) {
            bams.Bam("SPRING", 18).Bam("SPFLAMES", 18).Bam("sprdrasi", 18).Bam("SPBLOOD", 5);
            bams.Bam("SPSHADOW", 1, MonsterBamSet::Shape { 20, 8, 10, 4, 3 });
            bams.Bam("STNKCLDD", 3).Bam("SPIceStm", 3).Bam("SPSMPUFF", 16).Bam("SPCHUNKS", 4);
            bams.Bam("SPHORPUF", 2).Bam("SPCColdL", 18);
            bams.PaletteBitmap("SPFlameB", 256).PaletteBitmap("SPGDRASI", 16);
        });
    }
    static void TearDownTestSuite() { StopSet(); }
};

// The id's row: body image and start cycle, shadow, sound-table key, untinted, translucent,
// height and speed; every effect has no chunks, no falling sound and no footprint.
TEST_F(CEffectAnimationTest, TheIdChoosesImageStartAndSettings)
{
    struct Row {
        WORD nId;
        const char* szBody;
        int nCycle; // -1: random, not checked
        const char* szShadow;
        const char* szKey;
        BYTE bUntinted;
        BYTE bTranslucent;
        int bNewPalette;
        WORD nHeight;
        WORD nSpeed;
    };
    const Row aRows[] = {
        { 0x0000, "SPRING", 0, "", "SPRI", 1, 0, 0, 0, 0 },
        { 0x0001, "SPFLAMES", 0, "", "SPFL", 1, 0, 0, 0, 0 },
        { 0x0002, "SPRDRASI", 0, "", "", 1, 0, 0, 0, 0 },
        { 0x0003, "SPFLAMES", 0, "", "SPFL", 1, 0, 1, 0, 0 },
        { 0x0004, "SPRDRASI", 0, "", "", 1, 0, 1, 0, 0 },
        { 0x0200, "SPBLOOD", 0, "SPSHADOW", "", 0, 0, 0, 0, 0 },
        { 0x0230, "SPBLOOD", 3, "SPSHADOW", "", 0, 0, 0, 0, 0 },
        { 0x0105, "SPCHUNKS", -1, "SPSHADOW", "", 0, 0, 0, 0, 0 },
        { 0x0307, "SPSMPUFF", 7, "", "", 0, 1, 0, 0, 0 },
        { 0x0500, "STNKCLDD", 1, "", "", 1, 0, 0, 0, 0 },
        { 0x0510, "STNKCLDD", 0, "", "", 1, 0, 0, 0, 0 },
        { 0x0610, "SPICESTM", 0, "", "", 1, 0, 0, 200, 20 },
        { 0x0B01, "SPCCOLDL", 1, "", "", 1, 0, 0, 0, 0 }, // kind 11, b 1 turns: facing 1
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.nId);
        CEffectAnimation anim(r.nId, kColours, 1);
        EXPECT_EQ(Name(&anim.m_vidCell), r.szBody);
        EXPECT_EQ(anim.m_currentVidCell, &anim.m_vidCell);
        if (r.nCycle >= 0) {
            // Kind 0 turns with the facing: group 0, column 1.
            const int nExpected = ((r.nId >> 8) == 0) ? r.nCycle + 1 : r.nCycle;
            EXPECT_EQ(anim.m_vidCell.m_nCurrentSequence, nExpected);
        }
        if (*r.szShadow != 0) {
            EXPECT_EQ(anim.m_currentVidCellShadow, &anim.m_vidCellShadow);
            EXPECT_EQ(Name(anim.m_currentVidCellShadow), r.szShadow);
            EXPECT_EQ(anim.m_vidCellShadow.m_nCurrentFrame, anim.m_vidCell.m_nCurrentFrame);
        } else {
            EXPECT_EQ(anim.m_currentVidCellShadow, nullptr);
        }
        EXPECT_EQ(std::string(anim.CAnimationBase::m_resRef.GetResRefStr()), r.szKey);
        EXPECT_EQ(anim.m_bUntinted, r.bUntinted);
        EXPECT_EQ(anim.m_bTranslucent, r.bTranslucent);
        EXPECT_EQ(anim.m_bNewPalette, r.bNewPalette);
        EXPECT_EQ(anim.m_height, r.nHeight);
        EXPECT_EQ(anim.m_speed, r.nSpeed);
        EXPECT_EQ(anim.GetColorChunks(), 0xFF);
        EXPECT_STREQ(anim.GetFallingSound(), "");
        EXPECT_EQ(anim.GetPersonalSpace(), 0);
        EXPECT_FALSE(anim.DetectedByInfravision());
        EXPECT_TRUE(anim.CanLieDown());
    }
}

// Every sequence shows as ready and changes nothing; kind 0 turns (mirrored above 8) and restarts
// cycle 1 after the last frame of cycle 0; other kinds keep their cycle when turned.
TEST_F(CEffectAnimationTest, SequencesTurningAndTheStartCycle)
{
    CEffectAnimation ring(0x0000, kColours, 0);
    ring.m_vidCell.SetFrame(0);
    for (WORD nSequence : { 0, 1, 7, 10, 17, 0xFFFF }) {
        EXPECT_EQ(ring.SetSequence(nSequence), 7);
    }
    EXPECT_EQ(ring.m_vidCell.m_nCurrentSequence, 0);
    struct Turn {
        SHORT nDirection;
        WORD nCycle;
        BOOL bMirrored;
    };
    for (const Turn& t : { Turn { 4, 4, FALSE }, Turn { 8, 8, FALSE }, Turn { 12, 4, TRUE }, Turn { 0, 0, FALSE } }) {
        ring.ChangeDirection(t.nDirection);
        EXPECT_EQ(ring.m_vidCell.m_nCurrentSequence, t.nCycle) << t.nDirection;
        EXPECT_EQ(ring.IsMirroring(), t.bMirrored) << t.nDirection;
    }
    ring.IncrementFrame();
    ring.IncrementFrame();
    EXPECT_EQ(ring.m_vidCell.m_nCurrentFrame, 2);
    EXPECT_TRUE(ring.IsEndOfSequence());
    ring.IncrementFrame();
    EXPECT_EQ(ring.m_vidCell.m_nCurrentSequence, 1);
    EXPECT_EQ(ring.m_vidCell.m_nCurrentFrame, 0);
    EXPECT_TRUE(ring.IsBeginningOfSequence());

    CEffectAnimation blood(0x0230, kColours, 0);
    blood.ChangeDirection(12);
    EXPECT_EQ(blood.m_vidCell.m_nCurrentSequence, 3);
    // Body and shadow advance together and wrap in their cycles.
    const SHORT nStart = blood.m_vidCell.m_nCurrentFrame;
    for (int i = 0; i < 3; i++) {
        blood.IncrementFrame();
    }
    EXPECT_EQ(blood.m_vidCell.m_nCurrentFrame, nStart);
    EXPECT_EQ(blood.m_vidCellShadow.m_nCurrentFrame, nStart);
}

// The falling body (0x0610): built hidden it waits, wakes at 200 pixels, plays its start cycle,
// falls 20 pixels a call (10 calls), plays the impact and hides again at frame 0.
TEST_F(CEffectAnimationTest, AFallingBodyWaitsFallsStrikesAndHides)
{
    // Built hidden (the 2-in-3 draw), one failed wake-up draw, then a wake-up.
    srand(SeedFor({ { 3, 1 }, { 30, 7 }, { 30, 0 } }));
    CEffectAnimation ice(0x0610, kColours, 0);
    EXPECT_EQ(ice.m_bVisible, 0);
    ice.IncrementFrame();
    EXPECT_EQ(ice.m_bVisible, 0);
    ice.IncrementFrame();
    ASSERT_EQ(ice.m_bVisible, 1);
    EXPECT_EQ(ice.m_height, 200);
    EXPECT_EQ(ice.m_vidCell.m_nCurrentSequence, 0);
    EXPECT_EQ(ice.m_vidCell.m_nCurrentFrame, 0);
    ice.IncrementFrame();
    ice.IncrementFrame();
    EXPECT_EQ(ice.m_vidCell.m_nCurrentFrame, 2);
    ice.IncrementFrame(); // the end of the start cycle: the fall begins
    EXPECT_EQ(ice.m_vidCell.m_nCurrentSequence, 1);
    int nCalls = 0;
    while (ice.m_vidCell.m_nCurrentSequence == 1 && nCalls < 50) {
        const WORD nBefore = ice.m_height;
        ice.IncrementFrame();
        nCalls++;
        if (ice.m_vidCell.m_nCurrentSequence == 1) {
            EXPECT_EQ(ice.m_height, nBefore - 20);
        }
    }
    EXPECT_EQ(nCalls, 10);
    EXPECT_EQ(ice.m_height, 0);
    EXPECT_EQ(ice.m_vidCell.m_nCurrentSequence, 2);
    EXPECT_EQ(ice.m_vidCell.m_nCurrentFrame, 0);
    ice.IncrementFrame();
    ice.IncrementFrame();
    EXPECT_EQ(ice.m_bVisible, 1);
    ice.IncrementFrame();
    EXPECT_EQ(ice.m_bVisible, 0);
    EXPECT_EQ(ice.m_vidCell.m_nCurrentFrame, 0);
}

// A raised body with a shadow: the box holds both, the centre keeps the shadow on the ground; a
// height of 0 asked for means the body's own height.
TEST_F(CEffectAnimationTest, TheCentreOfARaisedBodyKeepsTheShadowOnTheGround)
{
    CEffectAnimation blood(0x0200, kColours, 0);
    blood.m_height = 30;
    RECT rFrame = {};
    POINT centre = {};
    blood.GetCurrentCenter(rFrame, centre, 0);
    // Body 12 x 16 centre (6, 14), raised to (6, 14 - 30); shadow 20 x 8 centre (10, 4): the
    // common centre (10, 4), the box max(12 + 4, 20) x max(16 + 20, 8), then the centre's height
    // max(4 - 30, -16 + 30).
    EXPECT_EQ(centre.x, 10);
    EXPECT_EQ(centre.y, 14);
    EXPECT_EQ(rFrame.right, 20);
    EXPECT_EQ(rFrame.bottom, 36);
    RECT rBounds = {};
    blood.CalculateBoundsRect(rBounds, POINT { 100, 200 }, centre, 0, rFrame.right, rFrame.bottom);
    EXPECT_EQ(rBounds.left, 90);
    EXPECT_EQ(rBounds.top, 200 - 14 - 30);
    EXPECT_EQ(rBounds.bottom, 200 - 14 - 30 + 36);
}
