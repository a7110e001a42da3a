// CMonsterAnimation1000C: the variant table, the part names loaded per sequence and per turn,
// start frames, launch offsets, colours and pulse phases, the common centre, sounds, and drawing
// part by part with the groups' palette bitmaps and parts out of view skipped.
#include "CMonsterAnimation1000C.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// The (group, block) pairs the sequence table uses.
const int kGroupBlocks[][2] = { { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 4, 1 }, { 4, 2 }, { 5, 1 } };

// The part name of the naming rule.
std::string PartName(const char* szPrefix, int nGroup, int nPart, int nBlock, int nFolded)
{
    return std::string(szPrefix) + char('0' + nGroup) + char('0' + nPart) + char('0' + nBlock)
        + char('0' + nFolded);
}

// The nine current parts' names, "|"-joined.
std::string CurrentNames(const CMonsterAnimation1000C& anim)
{
    std::string s;
    for (int i = 0; i < 9; i++) {
        s += (i ? "|" : "") + LargeCellName(&anim.m_currentVidCell[i]);
    }
    return s;
}

std::string ExpectedNames(const char* szPrefix, int nGroup, int nBlock, int nFolded)
{
    std::string s;
    for (int p = 1; p <= 9; p++) {
        s += (p > 1 ? "|" : "") + PartName(szPrefix, nGroup, p, nBlock, nFolded);
    }
    return s;
}

} // namespace

class CMonsterAnimation1000CTest : public AnimLargeTestSuite {
protected:
    static void SetUpTestSuite()
    {
        StartBed([](MonsterBamSet& set) {
            // One cycle a part BAM: the cell shows it for any block and direction.
            for (const auto& gb : kGroupBlocks) {
                for (int p = 1; p <= 9; p++) {
                    for (int d = 0; d <= 8; d++) {
                        const std::string sName = PartName("MDR1", gb[0], p, gb[1], d);
                        if (sName != "MDR11503") {
                            set.Bam(sName, 1);
                        }
                    }
                }
            }
            set.Missing("MDR11503"); // part 5 of the walking group has no BAM for facing 3
            for (const char* szPrefix : { "MDR2", "MDR3" }) {
                for (int p = 1; p <= 9; p++) {
                    set.Bam(PartName(szPrefix, 2, p, 0, 4), 1);
                }
            }
            for (const char* szStem : { "MDR1_GR", "MDR1_AQ", "MDR1_BL", "MDR1_BR", "MDR1_MC", "MDR1_PU" }) {
                for (int k = 1; k <= 5; k++) {
                    set.PaletteBitmap(szStem + std::to_string(k), 256);
                }
            }
        });
    }
    static void TearDownTestSuite() { StopBed(); }
};

// The variant table (bits 4 to 7 not read), the values every dragon shares and the first pose:
// group 2, block 0, loaded for the facing. Ids outside the table are not the family's; one built
// anyway binds nothing, logs once and stops nothing.
TEST_F(CMonsterAnimation1000CTest, TheVariantTableAndTheFirstPose)
{
    struct Row {
        WORD nId;
        const char* szPrefix;
        const char* szPalettes; // "" for none
        const char* szSounds;
    };
    const Row aRows[] = {
        { 0x1200, "MDR1", "", "MDR1" },
        { 0x1201, "MDR2", "", "MDR2" },
        { 0x1202, "MDR3", "", "MDR3" },
        { 0x1203, "MDR1", "MDR1_GR", "MDR4" },
        { 0x1213, "MDR1", "MDR1_GR", "MDR4" },
        { 0x1204, "MDR1", "MDR1_AQ", "MDR1" },
        { 0x1205, "MDR1", "MDR1_BL", "MDR5" },
        { 0x1206, "MDR1", "MDR1_BR", "MDR6" },
        { 0x1207, "MDR1", "MDR1_MC", "MDR1" },
        { 0x12F8, "MDR1", "MDR1_PU", "MDR7" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nId);
        ErrLogCapture log;
        CMonsterAnimation1000C anim(r.nId, kLargeColours, 12);
        EXPECT_EQ(log.NewLines(), 0) << log.NewText();
        EXPECT_EQ(anim.m_animationID, r.nId);
        EXPECT_EQ(LargeStr(anim.m_resRef), r.szPrefix);
        EXPECT_EQ(std::string(anim.CAnimationBase::m_resRef.GetResRefStr()), r.szSounds);
        const bool bPalettes = r.szPalettes[0] != 0;
        EXPECT_EQ(anim.m_bNewPalette, bPalettes);
        const CVidBitmap* apPalettes[5] = { &anim.m_g1NewPalette, &anim.m_g2NewPalette, &anim.m_g3NewPalette,
            &anim.m_g4NewPalette, &anim.m_g5NewPalette };
        for (int k = 0; k < 5; k++) {
            EXPECT_EQ(std::string(apPalettes[k]->m_resBitmap.GetResRef().GetResRefStr()),
                bPalettes ? r.szPalettes + std::to_string(k + 1) : "")
                << k;
        }
        EXPECT_EQ(anim.m_currentNewPalette, &anim.m_g2NewPalette);

        EXPECT_EQ(anim.m_nParts, 9);
        EXPECT_EQ(anim.GetPersonalSpace(), 14);
        EXPECT_EQ(anim.GetDefaultPersonalSpace(), 14);
        EXPECT_EQ(anim.GetSize(), 13);
        const RECT& box = *anim.GetBoundingRect();
        EXPECT_EQ(box.left, -96);
        EXPECT_EQ(box.top, -72);
        EXPECT_EQ(box.right, 96);
        EXPECT_EQ(box.bottom, 72);
        EXPECT_EQ(anim.GetCastingOffset(), 9);
        EXPECT_EQ(anim.GetWalkingSoundFreq(), 8u);
        EXPECT_STREQ(anim.GetFallingSound(), "FAL_03B");
        EXPECT_EQ(anim.GetColorChunks(), 255);
        EXPECT_EQ(anim.GetColorBlood(), 47);
        EXPECT_EQ(anim.GetCreatureHeight(), 144);
        EXPECT_EQ(anim.GetMoveType(), 1);
        EXPECT_FALSE(anim.IsFalseColor());
        DWORD nOffset = 0;
        anim.GetDirectionTableEntry(nOffset, 14);
        EXPECT_EQ(nOffset, 0x000A000Au); // (10, 10)

        // Facing 12 folds to 4: group 2, block 0, names ending "04"; the other groups hold nothing.
        EXPECT_EQ(CurrentNames(anim), ExpectedNames(r.szPrefix, 2, 0, 4));
        EXPECT_EQ(anim.m_currentVidCell, anim.m_g2VidCellBase);
        EXPECT_EQ(anim.CurrentGroup(), 2);
        for (int i = 0; i < 9; i++) {
            EXPECT_EQ(anim.m_currentVidCell[i].m_nCurrentSequence, 4) << i;
            EXPECT_TRUE(LargeRequested(anim.m_currentVidCell[i])) << i;
            for (int g : { 1, 3, 4, 5 }) {
                EXPECT_EQ(LargeCellName(&anim.GroupCells(g)[i]), "") << g;
            }
        }
        EXPECT_EQ(anim.m_currentBamSequence, 0);
        EXPECT_EQ(anim.m_currentBamDirection, 12);
        EXPECT_TRUE(anim.IsMirroring());
        EXPECT_EQ(anim.m_nameGroupChar, '0');
        EXPECT_EQ(anim.m_nameDirectionChar, '4');
    }

    CMonsterAnimation1000C south(0x1200, kLargeColours, 3);
    EXPECT_EQ(CurrentNames(south), ExpectedNames("MDR1", 2, 0, 3));
    EXPECT_FALSE(south.IsMirroring());

    struct IdRow {
        WORD nId;
        BOOL bSupported;
    };
    const IdRow aIds[] = { { 0x1200, TRUE }, { 0x1208, TRUE }, { 0x12F8, TRUE }, { 0x1209, FALSE },
        { 0x120F, FALSE }, { 0x1300, FALSE }, { 0x1100, FALSE }, { 0x1F00, FALSE }, { 0x2200, FALSE } };
    for (const IdRow& r : aIds) {
        EXPECT_EQ(CMonsterAnimation1000C::IsSupportedId(r.nId), r.bSupported) << r.nId;
    }

    ErrLogCapture log;
    CMonsterAnimation1000C stray(0x1209, kLargeColours, 3);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_EQ(LargeStr(stray.m_resRef), "");
    EXPECT_EQ(LargeCellName(&stray.m_currentVidCell[0]), "");
    EXPECT_EQ(stray.SetSequence(11), 0);
    stray.ChangeDirection(9);
    stray.IncrementFrame();
    EXPECT_EQ(LargeCellName(&stray.m_currentVidCell[0]), "");
    RECT rFrame = { 1, 1, 1, 1 };
    POINT centre = { 1, 1 };
    stray.GetCurrentCenter(rFrame, centre, 0);
    EXPECT_EQ(rFrame.right, 0);
    EXPECT_EQ(centre.x, 0);
}

// Every sequence: the group, the block, the nine names loaded (facing 2), the cycle 9 * block +
// 2 and the answer; sequences from data outside 1 to 16 act as ready, logged.
TEST_F(CMonsterAnimation1000CTest, SequencesLoadTheGroupsNineParts)
{
    struct Row {
        WORD nSequence;
        int nGroup;
        SHORT nBlock;
        WORD nResult;
        int nLines;
    };
    const Row aRows[] = {
        { 1, 4, 1, 1, 0 },
        { 2, 5, 1, 2, 0 },
        { 3, 2, 0, 3, 0 },
        { 4, 4, 0, 4, 0 },
        { 5, 4, 1, 5, 0 },
        { 6, 2, 0, 6, 0 },
        { 7, 2, 0, 7, 0 },
        { 8, 5, 1, 8, 0 },
        { 9, 4, 2, 9, 0 },
        { 10, 1, 0, 10, 0 },
        { 11, 3, 0, 0, 0 },
        { 12, 3, 0, 0, 0 },
        { 13, 3, 0, 0, 0 },
        { 14, 2, 0, 7, 0 },
        { 15, 2, 0, 7, 0 },
        { 16, 4, 1, 16, 0 },
        { 0, 2, 0, 7, 1 },
        { 17, 2, 0, 7, 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nSequence);
        CMonsterAnimation1000C anim(0x1203, kLargeColours, 2);
        anim.SetSequence(10);
        ErrLogCapture log;
        EXPECT_EQ(anim.SetSequence(r.nSequence), r.nResult);
        EXPECT_EQ(log.NewLines(), r.nLines) << log.NewText();
        EXPECT_EQ(anim.CurrentGroup(), r.nGroup);
        EXPECT_EQ(anim.m_currentVidCell, anim.GroupCells(r.nGroup));
        EXPECT_EQ(anim.m_currentNewPalette,
            std::vector<CVidBitmap*>({ &anim.m_g1NewPalette, &anim.m_g2NewPalette, &anim.m_g3NewPalette,
                &anim.m_g4NewPalette, &anim.m_g5NewPalette })[r.nGroup - 1]);
        EXPECT_EQ(anim.m_currentBamSequence, r.nBlock);
        EXPECT_EQ(anim.m_nameGroupChar, '0' + r.nBlock);
        EXPECT_EQ(CurrentNames(anim), ExpectedNames("MDR1", r.nGroup, r.nBlock, 2));
        for (int i = 0; i < 9; i++) {
            EXPECT_EQ(anim.m_currentVidCell[i].m_nCurrentSequence, 9 * r.nBlock + 2) << i;
        }
        SHORT nCycle = -1;
        SHORT nFrame = -1;
        EXPECT_TRUE(anim.GetCurrentSequenceAndFrame(nCycle, nFrame));
        EXPECT_EQ(nCycle, 9 * r.nBlock + 2);
        CString sBody, s2("x"), s3("x"), s4("x");
        EXPECT_TRUE(anim.GetCurrentResRefs(sBody, s2, s3, s4));
        EXPECT_EQ(LargeStr(sBody), PartName("MDR1", r.nGroup, 1, r.nBlock, 2));
        EXPECT_EQ(LargeStr(s2) + LargeStr(s3) + LargeStr(s4), "");
    }
}

// Start frames: ready after pausing starts at frame 0 (same group and block), after walking at a
// random frame of the cycle part 1 shows (a one-cycle BAM serves every block); waking leaves all
// nine parts at -1, the last frame; the frame tests read the cycle the part shows.
TEST_F(CMonsterAnimation1000CTest, StartFramesAndWaking)
{
    const unsigned nSeed = LargeSeedFor({ { 3, 2 } });
    CMonsterAnimation1000C anim(0x1200, kLargeColours, 5);
    auto frames = [&anim]() {
        std::vector<int> a;
        for (int i = 0; i < 9; i++) {
            a.push_back(anim.m_currentVidCell[i].m_nCurrentFrame);
        }
        return a;
    };
    srand(nSeed);
    anim.SetSequence(7); // constructed in group 2 block 0: not from elsewhere
    EXPECT_EQ(frames(), std::vector<int>(9, 0));
    anim.SetSequence(6);
    anim.IncrementFrame();
    srand(nSeed);
    anim.SetSequence(7);
    EXPECT_EQ(frames(), std::vector<int>(9, 0));
    anim.SetSequence(10);
    anim.IncrementFrame();
    srand(nSeed);
    EXPECT_EQ(anim.SetSequence(7), 7);
    EXPECT_EQ(frames(), std::vector<int>(9, 2));
    anim.SetSequence(9); // group 4 block 2
    srand(nSeed);
    anim.SetSequence(15);
    EXPECT_EQ(frames(), std::vector<int>(9, 2));

    EXPECT_EQ(anim.SetSequence(1), 1);
    EXPECT_EQ(frames(), std::vector<int>(9, -1));
    EXPECT_FALSE(anim.IsBeginningOfSequence());
    anim.DecrementFrame();
    anim.DecrementFrame();
    EXPECT_TRUE(anim.IsBeginningOfSequence());

    // Block 1, direction 5: cycle 14 of a one-cycle BAM.
    anim.SetSequence(5);
    EXPECT_EQ(anim.m_currentVidCell[0].m_nCurrentSequence, 14);
    EXPECT_TRUE(anim.IsBeginningOfSequence());
    EXPECT_FALSE(anim.IsEndOfSequence());
    EXPECT_TRUE(anim.IsFrameInSequence());
    anim.IncrementFrame();
    anim.IncrementFrame();
    EXPECT_TRUE(anim.IsEndOfSequence());
    EXPECT_TRUE(anim.IsFrameInSequence());
    anim.IncrementFrame();
    EXPECT_FALSE(anim.IsFrameInSequence());
    EXPECT_EQ(frames(), std::vector<int>(9, 3));
}

// Turning reloads the current group's nine names for the folded direction and keeps the frame:
// 9 loads the names of 7 drawn mirrored, 8 its own unmirrored; names a part holds already keep
// their resources. Launch offsets by folded direction, x negated when mirrored.
TEST_F(CMonsterAnimation1000CTest, TurningReloadsNamesAndMovesTheLaunchPoint)
{
    struct Row {
        SHORT nFacing;
        int nFolded;
        BOOL bMirrored;
        POINT launch;
    };
    const Row aRows[] = {
        { 0, 0, FALSE, { 12, 163 } },
        { 3, 3, FALSE, { -225, 59 } },
        { 4, 4, FALSE, { -233, 0 } },
        { 8, 8, FALSE, { -13, -144 } },
        { 9, 7, TRUE, { 93, -128 } },
        { 12, 4, TRUE, { 233, 0 } },
        { 15, 1, TRUE, { 96, 151 } },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.nFacing);
        CMonsterAnimation1000C anim(0x1200, kLargeColours, 6);
        anim.SetSequence(9); // group 4 block 2
        anim.IncrementFrame();
        anim.ChangeDirection(r.nFacing);
        EXPECT_EQ(anim.m_currentBamDirection, r.nFacing);
        EXPECT_EQ(anim.IsMirroring(), r.bMirrored);
        EXPECT_EQ(anim.m_nameDirectionChar, '0' + r.nFolded);
        EXPECT_EQ(CurrentNames(anim), ExpectedNames("MDR1", 4, 2, r.nFolded));
        for (int i = 0; i < 9; i++) {
            EXPECT_EQ(anim.m_currentVidCell[i].m_nCurrentSequence, 18 + r.nFolded) << i;
            EXPECT_EQ(anim.m_currentVidCell[i].m_nCurrentFrame, 1) << i;
        }
        POINT launch = { -1, -1 };
        anim.GetLaunchOffset(launch);
        EXPECT_EQ(launch.x, r.launch.x);
        EXPECT_EQ(launch.y, r.launch.y);
        RECT rBounds = {};
        anim.CalculateBoundsRect(rBounds, POINT { 100, 200 }, POINT { 4, 14 }, 7, 12, 16);
        EXPECT_EQ(rBounds.left, r.bMirrored ? 100 - (12 - 4) : 100 - 4);
        EXPECT_EQ(rBounds.top, 200 - 14 + 7);
        EXPECT_EQ(rBounds.right, rBounds.left + 12);
        EXPECT_EQ(rBounds.bottom, rBounds.top + 16);
    }
    // The same facing again, or the same sequence, keeps every part's resource.
    CMonsterAnimation1000C anim(0x1200, kLargeColours, 0);
    anim.SetSequence(13);
    std::vector<const CResCell*> aBefore;
    for (int i = 0; i < 9; i++) {
        aBefore.push_back(anim.m_currentVidCell[i].m_cResCell.GetRes());
        ASSERT_NE(aBefore.back(), nullptr);
    }
    anim.ChangeDirection(0);
    anim.SetSequence(12);
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(anim.m_currentVidCell[i].m_cResCell.GetRes(), aBefore[i]) << i;
    }
    ErrLogCapture log;
    anim.ChangeDirection(-3);
    EXPECT_EQ(anim.m_currentBamDirection, 13);
    EXPECT_EQ(log.NewLines(), 1);
}

// A part whose BAM is missing for one facing is looked up and logged once, drawn as nothing, and
// found again once the dragon turns to a facing that has it; turning back leaves it empty without
// a second look-up, and so does a later sequence change.
TEST_F(CMonsterAnimation1000CTest, AMissingPartIsFoundAgainAfterATurn)
{
    CMonsterAnimation1000C anim(0x1200, kLargeColours, 3);
    ErrLogCapture log;
    anim.SetSequence(10);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_NE(log.NewText().find("MDR11503"), std::string::npos) << log.NewText();
    EXPECT_EQ(LargeCellName(&anim.m_currentVidCell[4]), "");
    EXPECT_EQ(LargeCellName(&anim.m_currentVidCell[3]), "MDR11403");

    struct Step {
        WORD nSequence; // 0: a turn
        SHORT nFacing;
        const char* szPart5;
    };
    const Step aSteps[] = {
        { 0, 4, "MDR11504" },
        { 0, 3, "" },
        { 0, 13, "" },
        { 0, 12, "MDR11504" },
        { 6, 12, "MDR12504" },
        { 10, 12, "MDR11504" },
        { 0, 3, "" },
        { 10, 3, "" },
    };
    log.Mark();
    for (const Step& s : aSteps) {
        SCOPED_TRACE(std::to_string(s.nSequence) + " facing " + std::to_string(s.nFacing));
        if (s.nSequence != 0) {
            anim.SetSequence(s.nSequence);
        }
        anim.ChangeDirection(s.nFacing);
        EXPECT_EQ(LargeCellName(&anim.m_currentVidCell[4]), s.szPart5);
    }
    EXPECT_EQ(log.NewLines(), 0) << log.NewText();
}

// Colours: never false-coloured. Effects reach all 45 cells; a reset of range 0x05 clears all of
// them, of 0x15 nothing; bytes above 0x3F are logged and change nothing; ranges do nothing. All
// cells of a group pulse in one phase, the group's own.
TEST_F(CMonsterAnimation1000CTest, ColourEffectsReachAll45CellsAndGroupsPulseTogether)
{
    CMonsterAnimation1000C anim(0x1203, kLargeColours, 0);
    CVidCell* const aCells = anim.m_g1VidCellBase;
    auto count = [&](auto pred) {
        int n = 0;
        for (int i = 0; i < 45; i++) {
            n += pred(aCells[i]) ? 1 : 0;
        }
        return n;
    };
    {
        ErrLogCapture log;
        anim.SetColorRange(0x02, 40);
        anim.SetColorRangeAll(71);
        EXPECT_EQ(count([](CVidCell& c) { return c.m_bPaletteSet != 0; }), 0);
        EXPECT_EQ(log.NewLines(), 0);
    }
    anim.SetColorEffect(0, 0x03, RGB(200, 100, 50), 1);
    anim.SetColorEffect(2, 0x06, RGB(9, 9, 9), 3);
    EXPECT_EQ(count([](CVidCell& c) { return c.GetTintColor() == RGB(200, 100, 50); }), 45);
    EXPECT_EQ(count([](CVidCell& c) { return c.m_pRangeAdd[0] != nullptr && c.m_nLuminousRanges == 1; }), 45);
    {
        ErrLogCapture log;
        anim.SetColorEffect(0, 0x25, RGB(1, 1, 1), 1); // a part dragons lack
        anim.SetColorEffect(0, 0x45, RGB(1, 1, 1), 1);
        anim.ClearColorEffects(0x15);
        anim.ClearColorEffects(0x45);
        EXPECT_EQ(log.NewLines(), 2);
        EXPECT_EQ(count([](CVidCell& c) { return c.GetTintColor() == RGB(200, 100, 50); }), 45);
        EXPECT_EQ(count([](CVidCell& c) { return c.m_pRangeAdd[0] != nullptr; }), 45);
    }
    anim.ClearColorEffects(0x05);
    EXPECT_EQ(count([](CVidCell& c) { return c.GetTintColor() == RGB(255, 255, 255); }), 45);
    EXPECT_EQ(count([](CVidCell& c) { return c.m_pRangeAdd[0] == nullptr && c.m_nLuminousRanges == 0; }), 45);
    anim.SetColorEffectAll(1, RGB(5, 5, 5), 2);
    EXPECT_EQ(count([](CVidCell& c) { return c.m_pRangeLighten[0] != nullptr; }), 45);
    anim.ClearColorEffectsAll();
    EXPECT_EQ(count([](CVidCell& c) { return c.m_pRangeLighten[0] != nullptr; }), 0);

    // Pulse phases: group 2 at construction, then every group a sequence loads.
    for (WORD nSequence : { 7, 10, 11, 1, 2 }) {
        anim.SetSequence(nSequence);
        const int nGroup = anim.CurrentGroup();
        SCOPED_TRACE(nGroup);
        const CVidCell* pFirst = anim.GroupCells(nGroup);
        const INT nPhase = static_cast<INT>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pFirst)));
        ASSERT_NE(nPhase, 0);
        for (int i = 0; i < 9; i++) {
            EXPECT_EQ(pFirst[i].m_cPalette.m_nPulseOffset, nPhase) << i;
        }
    }
    EXPECT_NE(
        anim.m_g1VidCellBase[0].m_cPalette.m_nPulseOffset, anim.m_g3VidCellBase[0].m_cPalette.m_nPulseOffset);
}

// Sounds: footsteps "WAL_09" with a, b or c, or bare; no idle sound.
TEST_F(CMonsterAnimation1000CTest, Sounds)
{
    CMonsterAnimation1000C anim(0x1201, kLargeColours, 0);
    EXPECT_EQ(LargeSoundNames([&] { return anim.GetWalkingSound(5); }),
        (std::set<std::string> { "WAL_09", "WAL_09a", "WAL_09b", "WAL_09c" }));
    EXPECT_EQ(LargeSoundNames([&] { return anim.GetMovingSound(); }), (std::set<std::string> { "" }));
}

// ---- drawing -------------------------------------------------------------------------------------

// Parts 8 pixels wide with centres 36, 28, ... -28 pixels right of their left edge: the nine parts
// stand side by side, part 1 leftmost, mirrored the other way round.
class CMonsterAnimation1000CDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bed.Start([](MonsterBamSet& set) {
            // Facing 0's parts first, then facing 4's: each BAM of a facing a colour of its own.
            for (int d : { 0, 4 }) {
                for (int p = 1; p <= 9; p++) {
                    const MonsterBamSet::Shape shape { 8, 12, static_cast<SHORT>(36 - 8 * (p - 1)), 12, 3 };
                    set.Bam(PartName("MDR1", 2, p, 0, d), 1, shape);
                }
            }
            for (int k = 1; k <= 5; k++) {
                set.PaletteBitmap("MDR1_GR" + std::to_string(k), 256);
                set.PaletteBitmap("MDR1_AQ" + std::to_string(k), 16);
            }
            set.Missing("MDR1_BL2");
        }));
    }
    void TearDown() override { m_bed.Stop(); }

    // The middle of the top band of slot k (8 pixels wide, slot 0 starting 36 left of pt).
    static CPoint Slot(const CPoint& pt, int k) { return CPoint(pt.x - 36 + 8 * k + 4, pt.y - 11); }

    MonsterDrawBed m_bed;
};

// The box of nine parts is the same for both centre queries.
TEST_F(CMonsterAnimation1000CDrawTest, TheLargestCentreIsTheCurrentOne)
{
    CMonsterAnimation1000C anim(0x1200, kLargeColours, 0);
    RECT rFrame = {};
    POINT centre = {};
    anim.GetCurrentCenter(rFrame, centre, 0);
    EXPECT_EQ(centre.x, 36);
    EXPECT_EQ(centre.y, 12);
    EXPECT_EQ(rFrame.right, 36 + 8 + 28);
    EXPECT_EQ(rFrame.bottom, 12);
    RECT rMax = {};
    POINT maxCentre = {};
    anim.GetNominalCenter(rMax, maxCentre, 0);
    EXPECT_EQ(rMax.right, rFrame.right);
    EXPECT_EQ(rMax.bottom, rFrame.bottom);
    EXPECT_EQ(maxCentre.x, centre.x);
    EXPECT_EQ(maxCentre.y, centre.y);
}

// Each part is placed by its own frame's centre; mirrored (facing 12) the parts stand in the
// reverse order of facing 4, whose BAMs they show. A part is skipped only when wholly outside the
// area rectangle of the frame's view (its position and the viewport's size), scrolled or not.
TEST_F(CMonsterAnimation1000CDrawTest, PartsStandAtTheirOwnCentresAndOutOfViewOnesAreSkipped)
{
    COmnara& view = m_bed.m_pArea->m_cOmnara;
    struct Row {
        const char* szCase;
        SHORT nFacing;
        INT nViewX; // the frame's view position
        INT nDx; // the dragon's x relative to it
        int nFirstVisibleSlot; // slots left of it are outside the view
    };
    const Row aRows[] = {
        { "south, in view", 0, 0, 84, 0 },
        { "west, in view", 4, 0, 84, 0 },
        { "east, mirrored", 12, 0, 84, 0 },
        { "part 4 across the left edge", 0, 0, 8, 3 },
        { "part 4 across the left edge of a scrolled view", 0, 40, 8, 3 },
        { "wholly left of the view", 0, 40, -40, 9 },
    };
    std::vector<uint32_t> aWest;
    std::vector<uint32_t> aEast;
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        // The frame's view position (nCurrentX) and the one the pixel look-up reads (nNewX).
        view.nCurrentX = view.nNewX = r.nViewX;
        view.nCurrentY = view.nNewY = 0;
        const CPoint pt(r.nViewX + r.nDx, 100);
        const CPoint edge(r.nViewX + 1, pt.y - 11);
        CMonsterAnimation1000C anim(0x1200, kLargeColours, r.nFacing);
        m_bed.Draw(anim, pt, FALSE);
        std::vector<uint32_t> aGround(9, 0);
        for (int k = r.nFirstVisibleSlot; k < 9; k++) {
            aGround[k] = m_bed.Pixel(Slot(pt, k));
        }
        const uint32_t nEdge = m_bed.Pixel(edge);
        m_bed.Draw(anim, pt);
        std::vector<uint32_t> aDrawn;
        for (int k = r.nFirstVisibleSlot; k < 9; k++) {
            const uint32_t nPixel = m_bed.Pixel(Slot(pt, k));
            EXPECT_NE(nPixel, aGround[k]) << "slot " << k;
            aDrawn.push_back(nPixel);
        }
        // Each part shows its own BAM: a different colour a slot.
        EXPECT_EQ(std::set<uint32_t>(aDrawn.begin(), aDrawn.end()).size(), aDrawn.size());
        if (r.nFirstVisibleSlot == 9) {
            EXPECT_EQ(m_bed.Pixel(edge), nEdge);
        }
        if (r.nFacing == 4) {
            aWest = aDrawn;
        }
        if (r.nFacing == 12) {
            aEast = aDrawn;
        }
    }
    std::reverse(aWest.begin(), aWest.end());
    EXPECT_EQ(aEast, aWest);
    view.nCurrentX = view.nNewX = 0;
}

// A variant's palette bitmap of 256 colours recolours the group's parts; one of 16 colours or a
// missing one leaves the BAMs' colours, logged once over several draws. The parts return to their
// BAMs' colours after each draw.
TEST_F(CMonsterAnimation1000CDrawTest, OnlyPaletteBitmapsOf256ColoursRecolour)
{
    const CPoint pt(84, 100);
    CMonsterAnimation1000C plain(0x1200, kLargeColours, 0);
    m_bed.Draw(plain, pt);
    std::vector<uint32_t> aPlain;
    for (int k = 0; k < 9; k++) {
        aPlain.push_back(m_bed.Pixel(Slot(pt, k)));
    }
    struct Row {
        const char* szCase;
        WORD nId;
        bool bRecoloured;
        int nLines;
    };
    const Row aRows[] = {
        { "256 colours", 0x1203, true, 0 },
        { "16 colours", 0x1204, false, 1 },
        { "missing", 0x1205, false, 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        CMonsterAnimation1000C anim(r.nId, kLargeColours, 0);
        ErrLogCapture log;
        for (int n = 0; n < 3; n++) {
            m_bed.Draw(anim, pt);
            for (int k = 0; k < 9; k++) {
                EXPECT_EQ(m_bed.Pixel(Slot(pt, k)) != aPlain[k], r.bRecoloured) << k;
                EXPECT_FALSE(anim.m_currentVidCell[k].m_bPaletteSet) << k;
            }
        }
        EXPECT_EQ(log.NewLines(), r.nLines) << log.NewText();
    }
}
