// CVEFVidCell: cells built from VVC records and bare BAMs in an area fixture: their timing, their
// sequence groups with the ending sound, the orientation rows, the duration, the disabling option,
// drawing or not drawing (off the area, unseen, no animation), the shadow cell, and the refusals of
// short records and unusable values.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CRecordRecipe.h"
#include "CResVVC.h"
#include "CSceneArtGenerator.h"
#include "CVEFVidCell.h"
#include "CVidOmn.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "TestSourcePaths.h"
#include "VVCTestRecords.h"
#include "VidRef.h"

namespace {

using VVCTestRecords::SVVC;

// A BAM of 16 x 16 frames (index 5) whose sequence i holds aLengths[i] frames.
std::vector<BYTE> SequencesBam(const std::vector<int>& aLengths)
{
    BamBuilder b;
    b.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 7));
    int n = 0;
    for (int nLength : aLengths) {
        std::vector<WORD> seq;
        for (int i = 0; i < nLength; i++) {
            BamFrameSpec f;
            f.nWidth = 16;
            f.nHeight = 16;
            f.nCentreX = 8;
            f.nCentreY = 16;
            f.aPixels = BamBuilder::RandomPixels(16, 16, 0, static_cast<uint32_t>(300 + n++));
            seq.push_back(b.AddFrame(f));
        }
        b.AddSequence(seq);
    }
    return b.Bam();
}

class CVEFVidCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZVCGRP", "BAM", SequencesBam({ 2, 3, 4, 5 }));
        m_bed.Set().Record("ZZVCONE", "BAM", SequencesBam({ 5 }));
        m_bed.Set().Record("ZZVCDIR", "BAM", SequencesBam(std::vector<int>(18, 1)));
        m_bed.Set().Record("ZZVCSHD", "BAM", SequencesBam({ 3, 3 }));
        m_bed.Set().Record("ZZVCEND", "WAV", CreatureTestBed::SilentWave());
        m_bed.Set().Record("ZZVCSTR", "WAV", CreatureTestBed::SilentWave());
        for (const auto& r : Records()) {
            m_bed.Set().Record(r.first, "VVC", r.second);
        }
        m_bed.Build();
    }

    static std::vector<std::pair<std::string, std::vector<BYTE>>> Records()
    {
        std::vector<std::pair<std::string, std::vector<BYTE>>> a;
        SVVC groups;
        groups.animation = "zzvcgrp"; // names are taken upper case
        groups.orientations = 1;
        groups.firstSequence = 2;
        groups.secondSequence = 3;
        groups.endingSequence = 4;
        groups.endingSound = "ZZVCEND";
        a.emplace_back("ZZGROUPS", VVCTestRecords::File(groups));
        SVVC loop;
        loop.animation = "ZZVCONE";
        loop.sequenceFlags = 0x8 | 0x1;
        a.emplace_back("ZZLOOP", VVCTestRecords::File(loop));
        loop.duration = 90;
        a.emplace_back("ZZLOOP90", VVCTestRecords::File(loop));
        loop.duration = 0x7FFFFFF0;
        a.emplace_back("ZZLOOPMX", VVCTestRecords::File(loop));
        SVVC shadow;
        shadow.animation = "ZZVCSHD";
        shadow.shadow = "ZZVCONE";
        shadow.displayFlags = 0x4;
        shadow.startSound = "ZZVCSTR";
        a.emplace_back("ZZSHADOW", VVCTestRecords::File(shadow));
        shadow.shadow = "";
        a.emplace_back("ZZNOSHAD", VVCTestRecords::File(shadow));
        SVVC plain;
        plain.animation = "ZZVCSHD";
        a.emplace_back("ZZPLAIN", VVCTestRecords::File(plain));
        a.emplace_back("ZZSHORT", VVCTestRecords::File(plain, 491));
        SVVC empty;
        a.emplace_back("ZZEMPTY", VVCTestRecords::File(empty));
        empty.animation = "ZZNOBAM";
        a.emplace_back("ZZNOBAM", VVCTestRecords::File(empty));
        return a;
    }

    static CVEFVidCell* Create(const char* szName)
    {
        CResHelper<CResVVC, CResVVC::RES_TYPE> vvc { CResRef(szName) };
        return vvc.CreateVidCell();
    }

    // The cell placed at pos with the owner's count nTickBase.
    CVEFVidCell* Place(CVEFVidCell* pCell, const CPoint& pos = CPoint(200, 150), LONG nTickBase = 0)
    {
        EXPECT_NE(pCell, nullptr);
        if (pCell == nullptr) {
            return nullptr;
        }
        pCell->SetPosition(pos);
        EXPECT_TRUE(pCell->AddToArea(&m_bed.Area(), pCell->m_pos, 0, CGameObject::LIST_FRONT, nTickBase));
        return pCell;
    }

    // Whether drawing the cell changes the back surface.
    BOOL Draws(CVEFVidCell* pCell)
    {
        m_bed.World().FillBackSurface(3);
        const VidRef::Image before = m_bed.BackSurface();
        pCell->Render(&m_bed.Area(), m_bed.Mode(), CVIDOMN_SURFACE_BACK);
        return m_bed.BackSurface().aBytes != before.aBytes;
    }

    CreatureTestBed m_bed;
};

// A bare BAM: sequence 0 once, a frame every second update, done at the end of the sequence.
TEST_F(CVEFVidCellTest, BareBamPlaysItsFirstSequenceOnce)
{
    auto* pCell = new CVEFVidCell();
    pCell->SetBareAnimation(CResRef("ZZVCONE"));
    EXPECT_EQ(pCell->m_nSourceKind, CVEFVidCell::SOURCE_BAM);
    EXPECT_EQ(pCell->m_body.m_dwSequenceFlags, CVEFVidCell::SEQ_DRAW);
    EXPECT_EQ(pCell->m_body.m_nFrameRate, 15);
    EXPECT_EQ(pCell->m_body.m_nDuration, -1);
    Place(pCell);
    std::vector<int> aFrames;
    LONG nTick = 0;
    while (!pCell->IsDone() && nTick < 100) {
        pCell->Update(++nTick);
        aFrames.push_back(pCell->m_pMain->m_nCurrentFrame);
    }
    EXPECT_EQ(nTick, 10);
    EXPECT_EQ(aFrames, (std::vector<int> { 0, 1, 1, 2, 2, 3, 3, 4, 4, 0 }));
    EXPECT_EQ(pCell->m_pMain->m_nCurrentSequence, 0);
    delete pCell;
}

// Which updates advance: rate 20 on two of three, 10 on every third; rates outside 1-29 as 15.
TEST_F(CVEFVidCellTest, FrameRates)
{
    struct SCase {
        LONG nRate;
        std::string sAdvances; // updates 1 to 12
    };
    const SCase cases[] = {
        { 20, "110110110110" },
        { 10, "001001001001" },
        { 15, "010101010101" },
        { 0, "010101010101" },
        { 30, "010101010101" },
        { -4, "010101010101" },
        { 1000, "010101010101" },
    };
    CVEFVidCell cell;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nRate);
        cell.m_body.m_nFrameRate = c.nRate;
        std::string s;
        for (LONG t = 1; t <= 12; t++) {
            s += cell.AdvancesAt(t) ? '1' : '0';
        }
        EXPECT_EQ(s, c.sAdvances);
    }
}

// Groups 2, 3 and 4 each once, the ending sound with group 4, done at its end.
TEST_F(CVEFVidCellTest, GroupsTwoThreeFourWithTheEndingSound)
{
    CVEFVidCell* pCell = Place(Create("ZZGROUPS"));
    ASSERT_NE(pCell, nullptr);
    EXPECT_EQ(pCell->m_body.m_animation, CResRef("ZZVCGRP"));
    EXPECT_EQ(pCell->m_nSourceKind, CVEFVidCell::SOURCE_VVC);
    EXPECT_EQ(pCell->m_body.m_nCurrentSequence, 2);
    // Sequence, frame after each advancing update.
    std::vector<std::pair<int, int>> aSeen;
    LONG nTick = 0;
    BYTE nSoundStateAtGroup4 = 0;
    while (!pCell->IsDone() && nTick < 200) {
        pCell->Update(++nTick);
        if (pCell->AdvancesAt(nTick)) {
            aSeen.emplace_back(pCell->m_pMain->m_nCurrentSequence, pCell->m_pMain->m_nCurrentFrame);
        }
        if (pCell->m_body.m_nCurrentSequence == 4 && nSoundStateAtGroup4 == 0) {
            nSoundStateAtGroup4 = pCell->m_nSoundState;
        }
    }
    // Group g is sequence g - 1 (one orientation): 3, 4 and 5 frames. The update that ends the
    // cell still advances the frames.
    const std::vector<std::pair<int, int>> expected = { { 1, 1 }, { 1, 2 }, { 2, 0 }, { 2, 1 }, { 2, 2 }, { 2, 3 },
        { 3, 0 }, { 3, 1 }, { 3, 2 }, { 3, 3 }, { 3, 4 }, { 3, 0 } };
    EXPECT_EQ(aSeen, expected);
    EXPECT_EQ(nTick, 2 * (3 + 4 + 5));
    EXPECT_EQ(nSoundStateAtGroup4, 2);
    EXPECT_EQ(pCell->m_sound.m_cResRef.GetResRef(), CResRef("ZZVCEND"));
    delete pCell;
}

// A looping cell never ends by itself; with duration 90 placed at count 10 it ends after 100.
// The raised duration stops at the largest count.
TEST_F(CVEFVidCellTest, LoopAndDuration)
{
    CVEFVidCell* pLoop = Place(Create("ZZLOOP"));
    for (LONG t = 1; t <= 500; t++) {
        pLoop->Update(t);
    }
    EXPECT_FALSE(pLoop->IsDone());
    delete pLoop;

    CVEFVidCell* p90 = Place(Create("ZZLOOP90"), CPoint(200, 150), 10);
    EXPECT_EQ(p90->m_body.m_nDuration, 100);
    LONG t = 10;
    while (!p90->IsDone() && t < 1000) {
        p90->Update(++t);
    }
    EXPECT_EQ(t, 101);
    delete p90;

    CVEFVidCell* pMax = Place(Create("ZZLOOPMX"), CPoint(200, 150), 1000);
    EXPECT_EQ(pMax->m_body.m_nDuration, 0x7FFFFFFF);
    delete pMax;
}

// The orientation rows: 8 orientations pair them; 16 with the mirror flag use 9 sequences a group
// and 12 shows the sequence of 4; the flip counts only with the mirror flag; a group past the BAM
// keeps the sequence shown.
TEST_F(CVEFVidCellTest, OrientationRows)
{
    struct SCase {
        const char* szWhat;
        LONG nOrientations;
        DWORD dwDisplay;
        LONG nGroup;
        LONG nOrientation;
        int nSequence;
    };
    const SCase cases[] = {
        { "8: 4", 8, 0, 1, 4, 4 },
        { "8: 5 as 4", 8, 0, 1, 5, 4 },
        { "8: group 2", 8, 0, 2, 5, 12 },
        { "16: 11", 16, 0, 1, 11, 11 },
        { "16 mirrored: 12 as 4", 16, 0x10, 1, 12, 4 },
        { "16 mirrored: group 2", 16, 0x10, 2, 12, 13 },
        { "16 mirrored and flipped: 10", 16, 0x30, 1, 10, 2 },
        { "16 flipped alone: 10", 16, 0x20, 1, 10, 10 },
        { "past the BAM", 16, 0, 3, 7, 0 },
        { "far past the BAM", 16, 0, 0x7FFFFFFF, 7, 0 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CVEFVidCell cell;
        cell.SetBareAnimation(CResRef("ZZVCDIR"));
        cell.m_body.m_nOrientations = c.nOrientations;
        cell.m_body.m_dwDisplayFlags = c.dwDisplay;
        cell.m_body.m_nCurrentSequence = c.nGroup;
        cell.m_body.m_nOrientation = -1;
        cell.SetOrientation(c.nOrientation);
        EXPECT_EQ(cell.m_pMain->m_nCurrentSequence, c.nSequence);
        EXPECT_EQ(cell.m_body.m_nOrientation, c.nOrientation);
    }
}

// "Disable VEFVidCells": done at the first update and never drawn.
TEST_F(CVEFVidCellTest, DisablingOption)
{
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    m_bed.Frame();
    CVEFVidCell* pCell = Place(Create("ZZPLAIN"));
    EXPECT_TRUE(Draws(pCell));
    m_bed.Game().m_cOptions.m_bDisableVEFVidCells = 1;
    EXPECT_FALSE(Draws(pCell));
    pCell->Update(1);
    EXPECT_TRUE(pCell->IsDone());
    m_bed.Game().m_cOptions.m_bDisableVEFVidCells = 0;
    // The level below the game's minimum is not drawn either.
    m_bed.Game().m_nMinEffectLevel = 1;
    EXPECT_FALSE(Draws(pCell));
    m_bed.Game().m_nMinEffectLevel = 0;
    delete pCell;
    m_bed.StopDisplay();
}

// Off the area (x = -1, x = width) nothing is drawn and the game goes on; under an unseen tile
// nothing is drawn but the cell keeps running.
TEST_F(CVEFVidCellTest, OffTheAreaAndUnseen)
{
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    m_bed.Frame();
    CVEFVidCell* pCell = Place(Create("ZZPLAIN"));
    for (LONG x : { static_cast<LONG>(-1), static_cast<LONG>(m_bed.Area().m_cOmnara.nAreaX) }) {
        SCOPED_TRACE(x);
        pCell->m_pos = CPoint(x, 150);
        EXPECT_FALSE(Draws(pCell));
    }
    pCell->m_pos = CPoint(200, 150);
    EXPECT_TRUE(Draws(pCell));
    m_bed.ExploreAll(FALSE);
    EXPECT_FALSE(Draws(pCell));
    pCell->Update(1);
    pCell->Update(2);
    EXPECT_FALSE(pCell->IsDone());
    EXPECT_EQ(pCell->m_pMain->m_nCurrentFrame, 1);
    delete pCell;
    m_bed.StopDisplay();
}

// A named shadow builds the shadow cell; flag 0x04 alone builds none. The starting sound plays.
TEST_F(CVEFVidCellTest, ShadowNamedOrNot)
{
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    m_bed.Frame();
    CVEFVidCell* pShadow = Place(Create("ZZSHADOW"));
    ASSERT_NE(pShadow->m_pShadow, nullptr);
    EXPECT_EQ(pShadow->m_pShadow->m_cResCell.GetResRef(), CResRef("ZZVCONE"));
    EXPECT_EQ(pShadow->m_sound.m_cResRef.GetResRef(), CResRef("ZZVCSTR"));
    EXPECT_TRUE(Draws(pShadow));
    CVEFVidCell* pNone = Place(Create("ZZNOSHAD"));
    EXPECT_EQ(pNone->m_pShadow, nullptr);
    EXPECT_TRUE(Draws(pNone));
    CRect rShadow;
    CRect rNone;
    CPoint pt;
    pShadow->GetRenderRect(rShadow, pt);
    pNone->GetRenderRect(rNone, pt);
    EXPECT_EQ(rNone, CRect(0, 0, 16, 16));
    delete pShadow;
    delete pNone;
    m_bed.StopDisplay();
}

// The orientation modes (bit 0 toward the target from the cell, bit 1 the owner's facing, bit 3
// kept, none the owner's movement) and the offset turned by the orientation with offset bit 0.
TEST_F(CVEFVidCellTest, OrientationModesAndTurnedOffsets)
{
    struct SCase {
        DWORD dwMode;
        CPoint ptPrevious;
        CPoint ptTarget;
        LONG nExpected;
    };
    const CPoint ptOwner(200, 150);
    const SCase cases[] = {
        { 0x1, ptOwner, CPoint(200, 250), 0 },  // the target straight below the cell
        { 0x1, ptOwner, CPoint(100, 150), 4 },  // to the left
        { 0x2, ptOwner, CPoint(100, 150), 11 }, // the owner's facing
        { 0x8, CPoint(200, 50), CPoint(100, 150), 7 }, // kept
        { 0x0, CPoint(200, 50), CPoint(100, 150), 0 }, // moving down the screen
        { 0x0, CPoint(300, 150), CPoint(100, 150), 4 }, // moving left
        { 0x0, ptOwner, CPoint(100, 150), 7 },          // not moving: kept
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.dwMode);
        CVEFVidCell cell;
        cell.m_pos = ptOwner;
        cell.m_nComputedOrientation = 7;
        cell.m_body.m_dwOrientationMode = c.dwMode;
        cell.UpdateOrientation(ptOwner, c.ptPrevious, c.ptTarget, 11);
        EXPECT_EQ(cell.m_nComputedOrientation, c.nExpected);
    }
    struct SOffset {
        DWORD dwOffsetFlags;
        LONG nOrientation;
        CPoint ptExpected;
    };
    const SOffset offsets[] = {
        { 0, 4, CPoint(210, 145) },
        { 1, 0, CPoint(210, 145) },
        { 1, 4, CPoint(205, 160) },   // cos 0, sin 1000: (0 - 1000 * -5, 1000 * 10) / 1000
        { 1, 2, CPoint(210, 153) },   // cos 707, sin 707: (7070 + 3535, 7070 - 3535) / 1000
        { 1, 8, CPoint(190, 155) },
    };
    for (const SOffset& o : offsets) {
        SCOPED_TRACE(o.nOrientation);
        CVEFVidCell cell;
        cell.m_body.m_nXOffset = 10;
        cell.m_body.m_nYOffset = -5;
        cell.m_body.m_dwOffsetFlags = o.dwOffsetFlags;
        cell.m_nComputedOrientation = o.nOrientation;
        cell.SetPosition(ptOwner);
        EXPECT_EQ(cell.m_pos, o.ptExpected);
    }
}

// "Disable VVC Sounds" plays nothing; a looping sound does not leave the next one looping.
TEST_F(CVEFVidCellTest, SoundsAndTheirOption)
{
    CVEFVidCell* pCell = Place(Create("ZZPLAIN"));
    m_bed.Game().m_cOptions.m_bDisableVVCSounds = 1;
    pCell->PlaySound(CResRef("ZZVCEND"), TRUE, FALSE);
    EXPECT_TRUE(pCell->m_sound.m_cResRef.GetResRef().IsEmpty());
    m_bed.Game().m_cOptions.m_bDisableVVCSounds = 0;
    pCell->PlaySound(CResRef("ZZVCEND"), TRUE, FALSE);
    EXPECT_EQ(pCell->m_sound.m_cResRef.GetResRef(), CResRef("ZZVCEND"));
    EXPECT_TRUE(pCell->m_sound.m_bLooping);
    pCell->PlaySound(CResRef("ZZVCSTR"), FALSE, FALSE);
    EXPECT_EQ(pCell->m_sound.m_cResRef.GetResRef(), CResRef("ZZVCSTR"));
    EXPECT_FALSE(pCell->m_sound.m_bLooping);
    delete pCell;
}

// Refusals: a short record makes no cell; an empty or missing animation is done at once and
// draws nothing.
TEST_F(CVEFVidCellTest, RefusedRecords)
{
    {
        ErrLogCapture log;
        EXPECT_EQ(Create("ZZSHORT"), nullptr);
        EXPECT_EQ(log.NewLines(), 1);
        EXPECT_NE(log.NewText().find("ZZSHORT VVC (1019): refused at byte 491"), std::string::npos) << log.NewText();
    }
    EXPECT_EQ(Create("ZZABSENT"), nullptr);
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    m_bed.Frame();
    for (const char* szName : { "ZZEMPTY", "ZZNOBAM" }) {
        SCOPED_TRACE(szName);
        CVEFVidCell* pCell = Place(Create(szName));
        EXPECT_FALSE(Draws(pCell));
        pCell->Update(1);
        EXPECT_TRUE(pCell->IsDone());
        delete pCell;
    }
    m_bed.StopDisplay();
}

} // namespace

namespace {

// The demo's spark, from its recipe and its generated BAM: a cell of rate 20, 8 mirrored
// orientations, looping for its duration of 90, a light spot and a starting sound, not in the level
// table (level 0), done when its duration runs out.
TEST(CVEFVidCellDemoTest, TheDemoSparkPlaysItsDuration)
{
    std::ifstream in(std::string(DEMO_SOURCE_DIR) + "/records/dmsparkv.json", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::vector<BYTE> aRecipe((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<BYTE> aVvc;
    std::vector<BYTE> aBam;
    std::string sError;
    ASSERT_TRUE(CRecordRecipe::Make(CResVVC::RES_TYPE, aRecipe, aVvc, sError)) << sError;
    ASSERT_TRUE(CSceneArtGenerator::Make("spark", aBam, sError)) << sError;
    CreatureTestBed bed;
    bed.Set().Record("DMSPARKV", "VVC", aVvc);
    bed.Set().Record("DMSPARKB", "BAM", aBam);
    bed.Set().Record("DMSPARKS", "WAV", CreatureTestBed::SilentWave());
    bed.Build();
    CResHelper<CResVVC, CResVVC::RES_TYPE> vvc { CResRef("DMSPARKV") };
    CVEFVidCell* pCell = vvc.CreateVidCell();
    ASSERT_NE(pCell, nullptr);
    EXPECT_EQ(pCell->m_body.m_nFrameRate, 20);
    EXPECT_EQ(pCell->m_body.m_nOrientations, 8);
    EXPECT_EQ(pCell->m_body.m_dwDisplayFlags, CVEFVidCell::DISPLAY_MIRROR);
    EXPECT_NE(pCell->m_body.m_dwSequenceFlags & CVEFVidCell::SEQ_LIGHT_SPOT, 0u);
    EXPECT_EQ(pCell->m_nLevel, 0);
    EXPECT_EQ(pCell->m_pMain->GetNumberSequences(FALSE), 2);
    pCell->SetPosition(CPoint(200, 150));
    ASSERT_TRUE(pCell->AddToArea(&bed.Area(), pCell->m_pos, 0, CGameObject::LIST_FRONT, 5));
    EXPECT_EQ(pCell->m_sound.m_cResRef.GetResRef(), CResRef("DMSPARKS"));
    LONG t = 5;
    while (!pCell->IsDone() && t < 1000) {
        pCell->Update(++t);
    }
    EXPECT_EQ(t, 96);
    delete pCell;
}

} // namespace
