// CMonsterAnimation1000B: the id table, the per-group part files bound by each sequence, start
// frames, directions, the common centre of the four parts, colours, sounds and drawing.
#include "CMonsterAnimation1000B.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AnimLargeTestSuite.h"
#include "ErrLogCapture.h"
#include "MonsterDrawBed.h"
#include "afx/CSingleLock.h"

using namespace AnimLargeTest;

namespace {

// The part files: set "G1" with the group characters of the general groups, "G2" with those of
// the action groups, and the group each holds (its cycles: group * 9 + 9).
struct SPartFile {
    const char* szSet;
    const char* szChar;
    int nGroup;
};
const SPartFile kPartFiles[] = {
    { "G1", "", 1 },
    { "G1", "1", 0 },
    { "G1", "2", 2 },
    { "G1", "3", 3 },
    { "G1", "4", 4 },
    { "G1", "5", 5 },
    { "G2", "", 0 },
    { "G2", "1", 1 },
    { "G2", "2", 2 },
    { "G2", "3", 3 },
    { "G2", "5", 5 },
    { "G2", "6", 6 },
};

// The four cells' names of the current parts, "|"-joined.
std::string PartNames(const CMonsterAnimation1000B& anim)
{
    std::string s;
    for (int i = 0; i < 4; i++) {
        s += (i ? "|" : "") + LargeCellName(&anim.m_pCurrentVidCell[i]);
    }
    return s;
}

// "MDEMG1p<c>" for the four parts.
std::string ExpectedNames(const char* szSet, const char* szChar)
{
    std::string s;
    for (int p = 1; p <= 4; p++) {
        s += (p > 1 ? "|" : "") + std::string("MDEM") + szSet + char('0' + p) + szChar;
    }
    return s;
}

} // namespace

class CMonsterAnimation1000BTest : public AnimLargeTestSuite {
protected:
    static void SetUpTestSuite()
    {
        StartBed([](MonsterBamSet& set) {
            for (const SPartFile& f : kPartFiles) {
                for (int p = 1; p <= 4; p++) {
                    const std::string sName = std::string("MDEM") + f.szSet + char('0' + p) + f.szChar;
                    if (sName == "MDEMG133") {
                        continue; // part 3 of the damage group has no file
                    }
                    MonsterBamSet::Shape shape;
                    // The ready group's parts have centres of their own (the common-centre case).
                    if (std::string(f.szSet) == "G1" && f.szChar[0] == 0) {
                        const MonsterBamSet::Shape aShapes[4] = { { 20, 60, 10, 50, 3 },
                            { 50, 30, 30, 20, 3 }, { 10, 10, 5, 5, 3 }, { 8, 8, 0, 0, 3 } };
                        shape = aShapes[p - 1];
                    }
                    set.Bam(sName, f.nGroup * 9 + 9, shape);
                }
            }
            set.Missing("MDEMG133");
        });
    }
    static void TearDownTestSuite() { StopBed(); }
};

// The id's low byte is not read: every 0x13xx id is the same creature, its four parts' ready and
// slash files bound at once, the general set current at group 1 and the facing passed. Other ids
// are not the family's; one built anyway binds nothing, logs once and stops nothing.
TEST_F(CMonsterAnimation1000BTest, TheIdTableAndTheFilesBoundAtConstruction)
{
    for (WORD nId : { 0x1300, 0x13FF, 0x1342 }) {
        SCOPED_TRACE(nId);
        for (WORD nFacing : { 0, 5, 12 }) {
            ErrLogCapture log;
            CMonsterAnimation1000B anim(nId, kLargeColours, nFacing);
            EXPECT_EQ(log.NewLines(), 0) << log.NewText();
            EXPECT_EQ(anim.m_animationID, nId);
            EXPECT_EQ(LargeStr(anim.m_resRef), "MDEM");
            EXPECT_EQ(std::string(anim.CAnimationBase::m_resRef.GetResRefStr()), "MDEM");
            EXPECT_EQ(anim.m_nParts, 4);
            EXPECT_EQ(anim.GetSize(), 5);
            const RECT& box = *anim.GetBoundingRect();
            EXPECT_EQ(box.left, -32);
            EXPECT_EQ(box.top, -24);
            EXPECT_EQ(box.right, 32);
            EXPECT_EQ(box.bottom, 24);
            EXPECT_EQ(anim.GetPersonalSpace(), 10);
            EXPECT_EQ(anim.GetDefaultPersonalSpace(), 10);
            EXPECT_EQ(anim.GetWalkingSoundFreq(), 8u);
            EXPECT_STREQ(anim.GetFallingSound(), "FAL_03B");
            EXPECT_EQ(anim.GetCastingOffset(), 9);
            EXPECT_EQ(anim.GetMoveType(), 1);
            EXPECT_EQ(anim.GetColorChunks(), 255);
            EXPECT_EQ(anim.GetColorBlood(), 47);
            EXPECT_EQ(anim.CanLieDown(), 1);
            EXPECT_EQ(anim.DetectedByInfravision(), 1);
            EXPECT_FALSE(anim.IsFalseColor());
            EXPECT_EQ(anim.GetListType(), 0);
            EXPECT_EQ(anim.GetCreatureHeight(), 35);
            DWORD nOffset = 0;
            anim.GetDirectionTableEntry(nOffset, 2);
            EXPECT_EQ(nOffset, 0x000AFFF6u); // (-10, 10)

            for (int i = 0; i < 4; i++) {
                EXPECT_EQ(LargeCellName(&anim.m_g1VidCellBase[i]), "MDEMG1" + std::to_string(i + 1));
                EXPECT_EQ(LargeCellName(&anim.m_g2VidCellBase[i]), "MDEMG2" + std::to_string(i + 1));
                EXPECT_TRUE(LargeRequested(anim.m_g1VidCellBase[i]));
                EXPECT_TRUE(LargeRequested(anim.m_g2VidCellBase[i]));
            }
            EXPECT_EQ(anim.m_g2VidCellBase, anim.m_g1VidCellBase + 4);
            EXPECT_EQ(anim.m_pCurrentVidCell, anim.m_g1VidCellBase);
            EXPECT_EQ(anim.m_currentBamSequence, 1);
            EXPECT_EQ(anim.m_currentBamDirection, nFacing);
            EXPECT_EQ(anim.m_extendDirectionTest, 8);
            EXPECT_EQ(anim.m_nameGroupChar, 0);
        }
    }

    struct Row {
        WORD nId;
        BOOL bSupported;
    };
    const Row aIds[] = { { 0x1300, TRUE }, { 0x13FF, TRUE }, { 0x1200, FALSE }, { 0x1400, FALSE },
        { 0x12FF, FALSE }, { 0x0300, FALSE }, { 0x2300, FALSE } };
    for (const Row& r : aIds) {
        EXPECT_EQ(CMonsterAnimation1000B::IsSupportedId(r.nId), r.bSupported) << r.nId;
    }

    ErrLogCapture log;
    CMonsterAnimation1000B stray(0x1200, kLargeColours, 3);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_EQ(LargeStr(stray.m_resRef), "");
    EXPECT_EQ(LargeCellName(&stray.m_g1VidCellBase[0]), "");
    EXPECT_EQ(stray.SetSequence(12), 0);
    EXPECT_EQ(LargeCellName(&stray.m_pCurrentVidCell[0]), "");
    stray.IncrementFrame();
    RECT rFrame = { 1, 1, 1, 1 };
    POINT centre = { 1, 1 };
    stray.GetCurrentCenter(rFrame, centre, 0);
    EXPECT_EQ(rFrame.right, 0);
    EXPECT_EQ(centre.x, 0);
}

// Every sequence: the set and group, the files the four parts are bound to, the cycle (group * 9
// + column, facing 2) and the answer. Sequences from data outside 1 to 16 act as ready, logged.
TEST_F(CMonsterAnimation1000BTest, SequencesBindTheGroupsFiles)
{
    struct Row {
        WORD nSequence;
        const char* szSet;
        SHORT nGroup;
        const char* szChar;
        WORD nResult;
        int nLines;
    };
    const Row aRows[] = {
        { 1, "G1", 4, "4", 1, 0 },
        { 2, "G2", 6, "6", 2, 0 },
        { 3, "G2", 5, "5", 3, 0 },
        { 4, "G1", 3, "3", 4, 1 }, // part 3's file is missing: logged when first bound
        { 5, "G1", 4, "4", 5, 0 },
        { 6, "G1", 2, "2", 6, 0 },
        { 7, "G1", 1, "", 7, 0 },
        { 8, "G2", 3, "3", 8, 0 },
        { 9, "G1", 5, "5", 9, 0 },
        { 10, "G1", 0, "1", 10, 0 },
        { 11, "G2", 0, "", 0, 0 },
        { 12, "G2", 1, "1", 0, 0 },
        { 13, "G2", 2, "2", 0, 0 },
        { 14, "G1", 1, "", 7, 0 },
        { 15, "G1", 1, "", 7, 0 },
        { 16, "G1", 4, "4", 16, 0 },
        { 0, "G1", 1, "", 7, 1 },
        { 17, "G1", 1, "", 7, 1 },
        { 0x8000, "G1", 1, "", 7, 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nSequence);
        CMonsterAnimation1000B anim(0x1300, kLargeColours, 2);
        ErrLogCapture log;
        EXPECT_EQ(anim.SetSequence(r.nSequence), r.nResult);
        EXPECT_EQ(log.NewLines(), r.nLines) << log.NewText();
        const bool bAction = std::string(r.szSet) == "G2";
        EXPECT_EQ(anim.m_currentVidCellBase, bAction ? anim.m_g2VidCellBase : anim.m_g1VidCellBase);
        EXPECT_EQ(anim.m_pCurrentVidCell, anim.m_currentVidCellBase);
        EXPECT_EQ(anim.m_currentBamSequence, r.nGroup);
        std::string sExpected = ExpectedNames(r.szSet, r.szChar);
        if (r.nSequence == 4) {
            sExpected = "MDEMG113|MDEMG123||MDEMG143";
        }
        EXPECT_EQ(PartNames(anim), sExpected);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(anim.m_pCurrentVidCell[i].m_nCurrentSequence, r.nGroup * 9 + 2) << i;
        }
        SHORT nCycle = -1;
        SHORT nFrame = -1;
        EXPECT_TRUE(anim.GetCurrentSequenceAndFrame(nCycle, nFrame));
        EXPECT_EQ(nCycle, r.nGroup * 9 + 2);
        CString sBody, s2("x"), s3("x"), s4("x");
        EXPECT_TRUE(anim.GetCurrentResRefs(sBody, s2, s3, s4));
        EXPECT_EQ(LargeStr(sBody), std::string("MDEM") + r.szSet + "1" + r.szChar);
        EXPECT_EQ(LargeStr(s2) + LargeStr(s3) + LargeStr(s4), "");
    }
}

// Rebinding: a repeated sequence keeps every part's resource (no new request), the other set
// keeps its files while unused, and a missing part file is looked up and logged once however
// often its group comes back, the other three parts drawing on.
TEST_F(CMonsterAnimation1000BTest, RebindingKeepsResourcesAndLogsAMissingFileOnce)
{
    CMonsterAnimation1000B anim(0x1300, kLargeColours, 0);
    anim.SetSequence(13);
    const CResCell* apBefore[4];
    for (int i = 0; i < 4; i++) {
        apBefore[i] = anim.m_g2VidCellBase[i].m_cResCell.GetRes();
        ASSERT_NE(apBefore[i], nullptr);
    }
    anim.SetSequence(13);
    anim.SetSequence(10);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(anim.m_g2VidCellBase[i].m_cResCell.GetRes(), apBefore[i]) << i;
        EXPECT_EQ(LargeCellName(&anim.m_g2VidCellBase[i]), "MDEMG2" + std::to_string(i + 1) + "2");
    }

    ErrLogCapture log;
    for (int n = 0; n < 10; n++) {
        anim.SetSequence(4);
        anim.SetSequence(10);
    }
    EXPECT_EQ(log.NewLines(), 1) << log.NewText();
    EXPECT_NE(log.NewText().find("MDEMG133"), std::string::npos);
    anim.SetSequence(4);
    EXPECT_EQ(PartNames(anim), "MDEMG113|MDEMG123||MDEMG143");
}

// Start frames: pausing after walking joins the loop at a random frame, pausing again starts at
// frame 0 (same set and group); ready after pausing is random again. Waking leaves every part at
// frame 65535 (-1), the last frame of the falling cycle.
TEST_F(CMonsterAnimation1000BTest, StartFramesAndWaking)
{
    // Three frames a cycle: the seed makes the next draw land on frame 2.
    const unsigned nSeed = LargeSeedFor({ { 3, 2 } });
    CMonsterAnimation1000B anim(0x1300, kLargeColours, 0);
    auto frames = [&anim]() {
        std::vector<int> a;
        for (int i = 0; i < 4; i++) {
            a.push_back(anim.m_pCurrentVidCell[i].m_nCurrentFrame);
        }
        return a;
    };
    srand(nSeed);
    anim.SetSequence(7); // constructed at group 1 of the general set: not from elsewhere
    EXPECT_EQ(frames(), std::vector<int>(4, 0));
    anim.SetSequence(10);
    anim.IncrementFrame();
    EXPECT_EQ(frames(), std::vector<int>(4, 1));
    srand(nSeed);
    EXPECT_EQ(anim.SetSequence(6), 6);
    EXPECT_EQ(frames(), std::vector<int>(4, 2));
    anim.IncrementFrame();
    srand(nSeed);
    anim.SetSequence(6);
    EXPECT_EQ(frames(), std::vector<int>(4, 0));
    srand(nSeed);
    anim.SetSequence(7);
    EXPECT_EQ(frames(), std::vector<int>(4, 2));
    anim.SetSequence(11); // the action set at group 0
    srand(nSeed);
    anim.SetSequence(14);
    EXPECT_EQ(frames(), std::vector<int>(4, 2));

    EXPECT_EQ(anim.SetSequence(1), 1);
    EXPECT_EQ(frames(), std::vector<int>(4, -1));
    EXPECT_EQ(static_cast<WORD>(anim.m_pCurrentVidCell[3].m_nCurrentFrame), 65535);
    EXPECT_FALSE(anim.IsBeginningOfSequence());
    anim.DecrementFrame();
    anim.DecrementFrame(); // -3: frame 0 of three, though nothing drew the cells
    EXPECT_TRUE(anim.IsBeginningOfSequence());

    anim.SetSequence(5);
    EXPECT_TRUE(anim.IsBeginningOfSequence());
    EXPECT_FALSE(anim.IsEndOfSequence());
    anim.IncrementFrame();
    anim.IncrementFrame();
    EXPECT_TRUE(anim.IsEndOfSequence());
    EXPECT_TRUE(anim.IsFrameInSequence());
    anim.IncrementFrame();
    EXPECT_FALSE(anim.IsFrameInSequence());
    EXPECT_EQ(frames(), std::vector<int>(4, 3));
}

// Directions: facings up to 8 show their own column, the others the column of their mirror image
// (16 - facing) drawn mirrored; a turn keeps the frame; the bounds run from the right edge when
// mirrored. A facing from data above 15 is reduced, logged.
TEST_F(CMonsterAnimation1000BTest, DirectionsPickColumnAndMirror)
{
    struct Row {
        SHORT nFacing;
        WORD nColumn;
        BOOL bMirrored;
    };
    const Row aRows[] = {
        { 0, 0, FALSE },
        { 4, 4, FALSE },
        { 8, 8, FALSE },
        { 9, 7, TRUE },
        { 12, 4, TRUE },
        { 15, 1, TRUE },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nFacing);
        CMonsterAnimation1000B anim(0x1300, kLargeColours, 0);
        anim.SetSequence(13); // G2 group 2
        anim.IncrementFrame();
        anim.ChangeDirection(r.nFacing);
        EXPECT_EQ(anim.m_currentBamDirection, r.nFacing);
        EXPECT_EQ(anim.IsMirroring(), r.bMirrored);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(anim.m_pCurrentVidCell[i].m_nCurrentSequence, 2 * 9 + r.nColumn) << i;
            EXPECT_EQ(anim.m_pCurrentVidCell[i].m_nCurrentFrame, 1) << i;
        }
        RECT rBounds = {};
        anim.CalculateBoundsRect(rBounds, POINT { 100, 200 }, POINT { 4, 14 }, -5, 12, 16);
        EXPECT_EQ(rBounds.left, r.bMirrored ? 100 + 4 - 12 : 100 - 4);
        EXPECT_EQ(rBounds.top, 200 - 14 - 5);
        EXPECT_EQ(rBounds.right, rBounds.left + 12);
        EXPECT_EQ(rBounds.bottom, rBounds.top + 16);
    }
    CMonsterAnimation1000B anim(0x1300, kLargeColours, 0);
    ErrLogCapture log;
    anim.ChangeDirection(18);
    EXPECT_EQ(anim.m_currentBamDirection, 2);
    EXPECT_EQ(log.NewLines(), 1);
}

// The common centre of parts with centres (10, 50), (30, 20), (5, 5), (0, 0) is (30, 50); the box
// reaches the farthest edge of any part placed on it. The largest box is fixed.
TEST_F(CMonsterAnimation1000BTest, TheFourPartsShareTheLargestCentre)
{
    CMonsterAnimation1000B anim(0x1300, kLargeColours, 0);
    anim.SetSequence(7);
    RECT rFrame = { -1, -1, -1, -1 };
    POINT centre = { -1, -1 };
    anim.GetCurrentCenter(rFrame, centre, 40);
    EXPECT_EQ(centre.x, 30);
    EXPECT_EQ(centre.y, 50);
    EXPECT_EQ(rFrame.left, 0);
    EXPECT_EQ(rFrame.top, 0);
    // Widths 20, 50, 10, 8 and heights 60, 30, 10, 8: rights 40, 50, 35, 38; bottoms 60, 60, 55, 58.
    EXPECT_EQ(rFrame.right, 50);
    EXPECT_EQ(rFrame.bottom, 60);

    RECT rMax = {};
    POINT maxCentre = {};
    anim.GetNominalCenter(rMax, maxCentre, 0);
    EXPECT_EQ(rMax.right, 512);
    EXPECT_EQ(rMax.bottom, 512);
    EXPECT_EQ(maxCentre.x, 256);
    EXPECT_EQ(maxCentre.y, 256);
}

// Colours: the creature is not false-coloured. Ranges change nothing (turning to stone, 71,
// included); effects reach all eight cells of both sets as tints or whole-palette effects; one
// body range's reset clears them all; parts 1 to 3 change nothing; bytes above 0x3F are logged.
TEST_F(CMonsterAnimation1000BTest, ColourEffectsReachBothSetsAndRangesNothing)
{
    CMonsterAnimation1000B anim(0x1300, kLargeColours, 0);
    CVidCell* const aCells = anim.m_g1VidCellBase;
    auto allTints = [&](COLORREF rgb) {
        for (int i = 0; i < 8; i++) {
            if (aCells[i].GetTintColor() != rgb) {
                return false;
            }
        }
        return true;
    };
    {
        ErrLogCapture log;
        anim.SetColorRangeAll(71);
        anim.SetColorRange(0x03, 20);
        EXPECT_FALSE(anim.m_g1VidCellBase[0].m_bPaletteSet);
        EXPECT_TRUE(allTints(RGB(255, 255, 255)));
        EXPECT_EQ(anim.m_g1VidCellBase[0].m_nLuminousRanges, 0);
        EXPECT_EQ(log.NewLines(), 0);
    }

    struct Step {
        const char* szCase;
        int nCall; // 0 SetColorEffect, 1 SetColorEffectAll, 2 ClearColorEffects, 3 ClearColorEffectsAll
        BYTE nType;
        BYTE nRange;
        COLORREF rgbTint; // expected on all eight cells afterwards
        bool bLighten; // whole-palette lighten effect present
        BYTE nLuminous;
        int nLines;
    };
    const Step aSteps[] = {
        { "tint through range 5", 0, 0, 0x05, RGB(200, 100, 50), false, 0, 0 },
        { "lighten through range 2", 0, 1, 0x02, RGB(200, 100, 50), true, 0x01, 0 },
        { "weapon part: nothing", 0, 2, 0x15, RGB(200, 100, 50), true, 0x01, 0 },
        { "range byte 0x45: nothing", 0, 0, 0x45, RGB(200, 100, 50), true, 0x01, 1 },
        { "effect kind 7: nothing", 0, 7, 0x01, RGB(200, 100, 50), true, 0x01, 1 },
        { "reset of helmet part: nothing", 2, 0, 0x31, RGB(200, 100, 50), true, 0x01, 0 },
        { "reset of 0x45: nothing", 2, 0, 0x45, RGB(200, 100, 50), true, 0x01, 1 },
        { "reset of range 3 clears all", 2, 0, 0x03, RGB(255, 255, 255), false, 0, 0 },
        { "tint for all", 1, 0, 0, RGB(1, 2, 3), false, 0, 0 },
        { "reset all", 3, 0, 0, RGB(255, 255, 255), false, 0, 0 },
    };
    for (const Step& s : aSteps) {
        SCOPED_TRACE(s.szCase);
        ErrLogCapture log;
        switch (s.nCall) {
        case 0:
            anim.SetColorEffect(s.nType, s.nRange, s.nType == 0 ? RGB(200, 100, 50) : RGB(9, 9, 9), 2);
            break;
        case 1:
            anim.SetColorEffectAll(s.nType, RGB(1, 2, 3), 2);
            break;
        case 2:
            anim.ClearColorEffects(s.nRange);
            break;
        default:
            anim.ClearColorEffectsAll();
            break;
        }
        EXPECT_EQ(log.NewLines(), s.nLines) << log.NewText();
        EXPECT_TRUE(allTints(s.rgbTint));
        for (int i = 0; i < 8; i++) {
            EXPECT_EQ(aCells[i].m_pRangeLighten[0] != nullptr, s.bLighten) << i;
            EXPECT_EQ(aCells[i].m_nLuminousRanges, s.nLuminous) << i;
        }
    }
}

// The part queries, the idle sound (none) and the footsteps: "WAL_30" with a, b or c, or bare.
TEST_F(CMonsterAnimation1000BTest, PartQueriesAndSounds)
{
    CMonsterAnimation1000B anim(0x1300, kLargeColours, 0);
    struct Row {
        BYTE nPart;
        const char* szName;
        int nLines;
    };
    const Row aRows[] = {
        { 0x00, "MDEM", 0 },
        { 0x10, "", 0 },
        { 0x20, "", 0 },
        { 0x30, "", 0 },
        { 0x05, "", 1 },
        { 0x45, "", 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nPart);
        ErrLogCapture log;
        EXPECT_EQ(anim.GetPartPalette(r.nPart), nullptr);
        EXPECT_EQ(LargeStr(anim.GetPartResRef(r.nPart)), r.szName);
        EXPECT_EQ(log.NewLines(), 2 * r.nLines);
    }
    EXPECT_EQ(LargeSoundNames([&] { return anim.GetWalkingSound(3); }),
        (std::set<std::string> { "WAL_30", "WAL_30a", "WAL_30b", "WAL_30c" }));
    EXPECT_EQ(LargeSoundNames([&] { return anim.GetMovingSound(); }), (std::set<std::string> { "" }));
}

// ---- drawing -------------------------------------------------------------------------------------

// The four parts go through the FX surface one by one, each at its own frame's centre: with
// centres 24, 12, 0 and -12 pixels right of their left edge they stand side by side, mirrored the
// other way round. The light darkens each part for the draw only; a missing part leaves a gap.
class CMonsterAnimation1000BDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bed.Start([](MonsterBamSet& set) {
            for (int p = 1; p <= 4; p++) {
                MonsterBamSet::Shape shape { 12, 16, static_cast<SHORT>(36 - 12 * p), 16, 3 };
                set.Bam("MDEMG1" + std::to_string(p), 18, shape);
                if (p != 2) {
                    set.Bam("MDEMG1" + std::to_string(p) + "1", 9, shape);
                }
            }
            set.Missing("MDEMG121");
            for (int p = 1; p <= 4; p++) {
                set.Bam("MDEMG2" + std::to_string(p), 9);
            }
        }));
    }
    void TearDown() override { m_bed.Stop(); }

    // Draws at pt in the light colour.
    void DrawLit(CAnimationBase& anim, const CPoint& pt, COLORREF rgbLight)
    {
        m_bed.m_pFx->FillBackSurface(7);
        COmnara& view = m_bed.m_pArea->m_cOmnara;
        RECT rFx = {};
        POINT centre = {};
        anim.GetCurrentCenter(rFx, centre, 0);
        const RECT rClip = { pt.x - 100, pt.y - 100, pt.x + 100, pt.y + 100 };
        CSingleLock lock(&m_bed.m_pArea->m_critSect, TRUE);
        anim.Render(&view, m_bed.m_pFx->Mode(), CVIDOMN_SURFACE_BACK, rFx, pt, centre, 0, rgbLight, rClip, 0,
            FALSE, 0, 0);
    }

    MonsterDrawBed m_bed;
};

TEST_F(CMonsterAnimation1000BDrawTest, PartsStandAtTheirOwnCentres)
{
    const CPoint pt(100, 100);
    CMonsterAnimation1000B anim(0x1300, kLargeColours, 0);
    m_bed.Draw(anim, pt, FALSE);
    // The middle of the top band of the slot 12 pixels wide starting k * 12 pixels left of pt.
    auto slot = [&](int k) { return CPoint(pt.x - 24 + 12 * k + 6, pt.y - 15); };
    std::vector<uint32_t> aGround;
    for (int k = -2; k < 4; k++) {
        aGround.push_back(m_bed.Pixel(slot(k)));
    }

    struct Row {
        const char* szCase;
        WORD nSequence;
        SHORT nFacing;
        // Which slot (0 to 3 from the left, -1 none) part 1 to 4 stands in.
        int aSlots[4];
    };
    const Row aRows[] = {
        { "ready south", 7, 0, { 0, 1, 2, 3 } },
        { "ready east, mirrored", 7, 12, { 3, 2, 1, 0 } },
        { "walking, part 2 missing", 10, 4, { 0, -1, 2, 3 } },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        anim.SetSequence(r.nSequence);
        anim.ChangeDirection(r.nFacing);
        m_bed.Draw(anim, pt);
        std::set<uint32_t> aColours;
        std::vector<bool> abDrawn(4, false);
        for (int p = 0; p < 4; p++) {
            if (r.aSlots[p] >= 0) {
                abDrawn[r.aSlots[p]] = true;
            }
        }
        for (int k = -2; k < 4; k++) {
            const uint32_t nPixel = m_bed.Pixel(slot(k));
            const bool bDrawn = k >= 0 && abDrawn[k];
            EXPECT_EQ(nPixel != aGround[k + 2], bDrawn) << "slot " << k;
            if (bDrawn) {
                aColours.insert(nPixel);
            }
        }
        // Each part shows its own BAM.
        EXPECT_EQ(aColours.size(), static_cast<size_t>(std::count(abDrawn.begin(), abDrawn.end(), true)));
    }

    // The light darkens the parts for the draw only.
    anim.SetSequence(7);
    anim.ChangeDirection(0);
    DrawLit(anim, pt, RGB(255, 255, 255));
    const uint32_t nWhite = m_bed.Pixel(slot(0));
    DrawLit(anim, pt, RGB(128, 128, 128));
    EXPECT_NE(m_bed.Pixel(slot(0)), nWhite);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(anim.m_pCurrentVidCell[i].GetTintColor(), RGB(255, 255, 255)) << i;
    }
    // Drawn brightest, the light does not reach it.
    anim.SetBrightest(1);
    DrawLit(anim, pt, RGB(128, 128, 128));
    const uint32_t nBrightGrey = m_bed.Pixel(slot(0));
    DrawLit(anim, pt, RGB(255, 255, 255));
    EXPECT_EQ(m_bed.Pixel(slot(0)), nBrightGrey);
}
