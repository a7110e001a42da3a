// CSimpleCharacterAnimation: the id table, the groups of the sequences with their start frames,
// the construction direction kept through turns, colours, and the current names.
#include "CSimpleCharacterAnimation.h"

#include <gtest/gtest.h>

#include <string>

#include "ErrLogCapture.h"
#include "MonsterAnimationSuite.h"

using namespace MonsterAnimationTest;

class CSimpleCharacterAnimationTest : public MonsterAnimationSuite {
protected:
    static void SetUpTestSuite()
    {
        StartSet([](MonsterBamSet& bams) {
            for (const char* szName : { "SNOMC", "SNOWC", "SNOMM", "SSIMS", "SHMCM", "MSPLG1", "LHFC", "LEMF" }) {
                bams.Bam(szName, 80);
            }
        });
    }
    static void TearDownTestSuite() { StopSet(); }
};

// The id's row: the image, chunks, lying down, false colour, size and blood; no footprint, no
// sound table, no falling sound.
TEST_F(CSimpleCharacterAnimationTest, TheIdChoosesImageAndSettings)
{
    struct Row {
        WORD nId;
        const char* szImage;
        BYTE nChunks;
        BYTE bCanLieDown;
        int bFalseColor;
        BYTE nSize;
        BYTE nBlood;
    };
    const Row aRows[] = {
        { 0x4000, "SNOMC", 0xFF, 0, 1, 3, 47 },
        { 0x4010, "SNOWC", 0xFF, 0, 1, 3, 47 },
        { 0x4002, "SNOMM", 0, 0, 1, 3, 47 },
        { 0x4111, "SSIMS", 0xFF, 0, 1, 3, 47 },
        { 0x42FF, "SHMCM", 0, 0, 1, 3, 47 },
        { 0x4300, "MSPLG1", 0xFF, 0, 0, 5, 45 },
        { 0x4410, "LHFC", 0, 1, 1, 3, 47 },
        { 0x4700, "LEMF", 0, 1, 1, 3, 47 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szImage);
        CSimpleCharacterAnimation figure(r.nId, kColours, 3);
        EXPECT_EQ(Name(&figure.m_vidCell), r.szImage);
        EXPECT_EQ(figure.GetColorChunks(), r.nChunks);
        EXPECT_EQ(figure.CanLieDown(), r.bCanLieDown);
        EXPECT_EQ(figure.IsFalseColor(), r.bFalseColor);
        EXPECT_EQ(figure.GetSize(), r.nSize);
        EXPECT_EQ(figure.GetColorBlood(), r.nBlood);
        EXPECT_EQ(figure.GetPersonalSpace(), 0);
        EXPECT_TRUE(figure.CAnimationBase::m_resRef.IsEmpty());
        EXPECT_STREQ(figure.GetFallingSound(), "");
        EXPECT_FALSE(figure.IsMirroring());
        EXPECT_EQ(figure.m_vidCell.m_nCurrentSequence, 3); // stand group, construction direction
        EXPECT_EQ(figure.m_vidCell.m_bPaletteSet, r.bFalseColor);
    }
}

// Each sequence's group and the sequence shown; pause and stand start at a random frame when
// entered from another group; awake ends at frame -1 so the lying cycle runs backwards.
TEST_F(CSimpleCharacterAnimationTest, SequencesChooseGroupsAndStartFrames)
{
    struct Row {
        WORD nFrom; // the sequence before
        WORD nSequence;
        WORD nShown;
        WORD nGroup;
        int nFrame; // -2: the random draw's frame
    };
    const Row aRows[] = {
        { 7, 1, 1, 3, -1 },
        { 7, 5, 5, 3, 0 },
        { 7, 16, 16, 3, 0 },
        { 7, 4, 4, 2, 0 },
        { 7, 6, 6, 1, -2 },
        { 6, 6, 6, 1, 0 },
        { 7, 9, 9, 4, 0 },
        { 4, 7, 7, 0, -2 },
        { 4, 2, 2, 0, -2 },
        { 7, 3, 3, 0, 0 },
        { 4, 10, 7, 0, -2 },
        { 4, 13, 7, 0, -2 },
        { 4, 17, 7, 0, -2 },
        { 4, 0, 7, 0, -2 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(testing::Message() << r.nFrom << " -> " << r.nSequence);
        CSimpleCharacterAnimation figure(0x4000, kColours, 5);
        figure.SetSequence(r.nFrom);
        srand(SeedFor({ { 3, 2 } })); // a random start frame of 2 in a 3-frame cycle
        ErrLogCapture log;
        EXPECT_EQ(figure.SetSequence(r.nSequence), r.nShown);
        EXPECT_EQ(log.NewLines(), (r.nSequence == 0 || r.nSequence > 16) ? 1 : 0);
        EXPECT_EQ(figure.m_currentBamSequence, r.nGroup);
        EXPECT_EQ(figure.m_vidCell.m_nCurrentSequence, r.nGroup * 16 + 5);
        EXPECT_EQ(figure.m_vidCell.m_nCurrentFrame, r.nFrame == -2 ? 2 : r.nFrame);
        SHORT nSequence = -1, nFrame = -9;
        EXPECT_TRUE(figure.GetCurrentSequenceAndFrame(nSequence, nFrame));
        EXPECT_EQ(nSequence, r.nGroup * 16 + 5);
        EXPECT_EQ(nFrame, figure.m_vidCell.m_nCurrentFrame);
    }
}

// Turning keeps the construction direction's cycle; the names answer the one image.
TEST_F(CSimpleCharacterAnimationTest, TheFigureKeepsItsDirection)
{
    CSimpleCharacterAnimation figure(0x4010, kColours, 6);
    figure.ChangeDirection(12);
    EXPECT_EQ(figure.m_vidCell.m_nCurrentSequence, 6);
    EXPECT_EQ(figure.SetSequence(4), 4);
    EXPECT_EQ(figure.m_vidCell.m_nCurrentSequence, 2 * 16 + 6);
    CString sBody, s2 = "x", s3 = "x", s4 = "x";
    EXPECT_TRUE(figure.GetCurrentResRefs(sBody, s2, s3, s4));
    EXPECT_EQ(Str(sBody), "SNOWC");
    EXPECT_TRUE(s2.IsEmpty() && s3.IsEmpty() && s4.IsEmpty());
}

// Colour ranges paint the palette the image shares; range bytes outside the body's ranges are
// logged and change nothing; a figure that is not false colour takes effects as whole-image tints.
TEST_F(CSimpleCharacterAnimationTest, ColourRangesAndEffects)
{
    CSimpleCharacterAnimation figure(0x4000, kColours, 0);
    for (int i = 0; i < CVidPalette::NUM_RANGES; i++) {
        EXPECT_EQ(figure.m_palette.m_rangeColors[i], kColours[i]);
    }
    struct Row {
        BYTE nRange;
        BOOL bChanged;
        int nLines;
    };
    const Row aRows[] = {
        { 0x02, TRUE, 0 }, { 0x12, FALSE, 0 }, { 0x32, FALSE, 0 }, { 0x45, FALSE, 1 }, { 0x07, FALSE, 1 },
        { 0xFF, FALSE, 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nRange);
        figure.SetColorRange(0x02, 3);
        ErrLogCapture log;
        figure.SetColorRange(r.nRange, 40);
        EXPECT_EQ(figure.m_palette.m_rangeColors[2] == 40, r.bChanged);
        figure.SetColorEffect(1, r.nRange, 0x102030, 5);
        EXPECT_EQ(figure.m_vidCell.m_pRangeLighten[2] != nullptr, r.bChanged);
        figure.ClearColorEffects(r.nRange);
        EXPECT_EQ(figure.m_vidCell.m_pRangeLighten[2], nullptr);
        EXPECT_EQ(log.NewLines(), 3 * r.nLines);
    }
    {
        ErrLogCapture log;
        figure.SetColorEffect(3, 0x01, 0x102030, 5); // no such effect kind
        EXPECT_EQ(log.NewLines(), 1);
    }

    CSimpleCharacterAnimation plain(0x4300, kColours, 0);
    plain.SetColorEffect(0, 0x03, 0x405060, 0);
    EXPECT_EQ(plain.m_vidCell.GetTintColor(), 0x405060u);
    plain.SetColorEffectAll(2, 0x010101, 4);
    EXPECT_NE(plain.m_vidCell.m_pRangeAdd[0], nullptr);
    plain.SetColorRange(0x01, 9);
    EXPECT_EQ(plain.m_palette.m_rangeColors[1], 0);
    plain.ClearColorEffectsAll();
    EXPECT_EQ(plain.m_vidCell.GetTintColor(), 0xFFFFFFu);
    EXPECT_EQ(plain.m_vidCell.m_pRangeAdd[0], nullptr);
}
