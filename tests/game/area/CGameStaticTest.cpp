// Static animations: the record as read and written back, the start, frame advance and schedule,
// the performance states, the palette switch, the stacked sequences, and the drawing under fog,
// translucency, brightening and freezing.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "BmpBuilder.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameStatic.h"
#include "COmnGame.h"
#include "CVariableHash.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVisibilityMap.h"
#include "CWorldFixture.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"

namespace {

// Builds one CreatureTestBed for the whole suite, with a small BAM and a palette bitmap in it, and
// runs CGameStatic against it. Each test fills a CAreaFileStatic with Record, changes the fields
// it is about and hands it to Make, which constructs the static in the bed's area and remembers it
// for TearDown. The tests then look at the object's fields, at the record from Marshalled, or at
// the bytes on the back surface. The game options, the clock and g_bDisableBrighten are shared by
// every test, so ResetOptions puts them back before and after each one. A test that needs a
// special state must set it after that reset.
constexpr const char* BAM = "ZZSTATIC";
constexpr const char* PALETTE = "ZZSTAPAL";
// Twenty-four set bits, one for each hour, so a record made with it is never out of its hours.
constexpr DWORD EVERY_HOUR = 0xFFFFFF;

// Three sequences: 0 and 1 of four frames, 2 of two; 12 x 10 frames, centre (3, 9), each frame
// in its own colour.
std::vector<BYTE> StaticBam()
{
    BamBuilder bam;
    bam.SetRleIndex(0);
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 3));
    std::vector<WORD> aFrames;
    for (BYTE n = 0; n < 10; n++) {
        BamFrameSpec frame;
        frame.nWidth = 12;
        frame.nHeight = 10;
        frame.nCentreX = 3;
        frame.nCentreY = 9;
        // A frame is one flat colour, index n + 20: sequence 0 uses 20 to 23, sequence 1 uses 24
        // to 27 and sequence 2 uses 28 and 29. A picture therefore tells which frame was drawn.
        frame.aPixels.assign(12 * 10, static_cast<BYTE>(n + 20));
        aFrames.push_back(bam.AddFrame(frame));
    }
    bam.AddSequence({ aFrames[0], aFrames[1], aFrames[2], aFrames[3] });
    bam.AddSequence({ aFrames[4], aFrames[5], aFrames[6], aFrames[7] });
    bam.AddSequence({ aFrames[8], aFrames[9] });
    return bam.Bam();
}

// A 256-colour bitmap whose palette is a grey ramp.
std::vector<BYTE> PaletteBitmap()
{
    BmpSpec bmp;
    bmp.nBits = 8;
    bmp.nWidth = 4;
    bmp.nHeight = 4;
    bmp.aPalette.assign(256 * 3, 0);
    for (int i = 0; i < 256; i++) {
        // The ramp runs downwards: entry 0 is 255 and entry 20, the first frame's colour, becomes
        // grey 235.
        bmp.aPalette[i * 3] = bmp.aPalette[i * 3 + 1] = bmp.aPalette[i * 3 + 2] = static_cast<BYTE>(255 - i);
    }
    bmp.aPixels.assign(16, 1);
    return bmp.Bytes();
}

// Every field not set here stays zero, among them the period, height, translucency, start range
// and sequence. The name is copied without a terminator and must fit m_scriptName.
CAreaFileStatic Record(const char* szName, WORD x, WORD y, DWORD dwFlags)
{
    CAreaFileStatic r {};
    memcpy(r.m_scriptName, szName, strlen(szName));
    r.m_posX = x;
    r.m_posY = y;
    r.m_schedule = EVERY_HOUR;
    // The resource name is exactly eight characters long, so it fills the field and no terminator
    // is copied.
    memcpy(r.m_animation, BAM, 8);
    r.m_dwFlags = dwFlags;
    // 100 means that the animation always restarts; a test about chance overrides it.
    r.m_chance = 100;
    return r;
}

// Fixture with one shared bed and a list of statics per test. GoogleTest makes a new fixture
// object for each test, so m_aMade starts empty each time while s_pBed and its area live on.
class CGameStaticTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pBed = new CreatureTestBed();
        // Both resources are registered before Build.
        s_pBed->Set().Record(BAM, "BAM", StaticBam());
        s_pBed->Set().Record(PALETTE, "BMP", PaletteBitmap());
        s_pBed->Build();
        s_pBed->SetClock(FALSE);
    }
    static void TearDownTestSuite()
    {
        delete s_pBed;
        s_pBed = nullptr;
    }
    void SetUp() override { ResetOptions(); }
    void TearDown() override
    {
        ResetOptions();
        // The area outlives the test, so the statics have to be taken out here or they would still
        // be in it for the next test.
        for (CGameStatic* p : m_aMade) {
            p->RemoveFromArea();
        }
    }

    static void ResetOptions()
    {
        CGameOptions& o = s_pBed->Game().m_cOptions;
        o.m_bLowPerformance = 0;
        o.m_bVeryLowPerformance = 0;
        o.m_aAutomatedState[1] = 0;
        o.m_aAutomatedState[2] = 0;
        o.m_bDisableStaticsDuringCombat = 0;
        g_bDisableBrighten = FALSE;
        s_pBed->Area().m_nBattleCountdown = 0;
        // Hour 12 of the game day: an hour is 4500 ticks and a day 24 * 4500 = 108000. Tests with
        // a schedule for hour 1 only rely on starting outside it.
        s_pBed->Game().m_worldTime.m_gameTime = 4500 * 12;
    }

    // The id is checked for every static, also for one whose name the area does not take on
    // because of the performance state. The returned pointer is for use within the test; TearDown
    // removes the object.
    CGameStatic* Make(const CAreaFileStatic& r)
    {
        CGameStatic* p = new CGameStatic(&s_pBed->Area(), &r);
        EXPECT_NE(p->GetId(), CGameObjectArray::INVALID_INDEX);
        m_aMade.push_back(p);
        return p;
    }

    // Marshal hands back a record that the caller must delete, so it is copied out first and the
    // tests work on a plain value.
    static CAreaFileStatic Marshalled(const CGameStatic& s)
    {
        CAreaFileStatic* p = nullptr;
        s.Marshal(&p);
        const CAreaFileStatic r = *p;
        delete p;
        return r;
    }

    // Tells whether the area knows a static by its script name, which
    // PerformanceStatesLoadCheckAndDraw takes as the sign that it was loaded.
    static BOOL Named(const char* szName)
    {
        return s_pBed->Area().m_namedObjects.FindKey(CString(szName)) != nullptr;
    }

    static CreatureTestBed* s_pBed;
    std::vector<CGameStatic*> m_aMade;
};

CreatureTestBed* CGameStaticTest::s_pBed = nullptr;

TEST_F(CGameStaticTest, RecordStartAndAdvance)
{
    // Each row edits a fresh standard record before the static is built, then checks the built
    // object. The edit has to come first because the constructor reads the record.
    const struct {
        const char* szWhat;
        std::function<void(CAreaFileStatic&)> edit;
        std::function<void(CGameStatic&)> check;
    } rows[] = {
        { "y 200 and height 30 sort at 230 with z 30 and are written back at 200",
            [](CAreaFileStatic& r) {
                r.m_posY = 200;
                r.m_height = 30;
            },
            [](CGameStatic& s) {
                // The height is added to y for sorting, 200 + 30 = 230, and taken off again when
                // writing, 230 - 30 = 200. Repeated saving therefore does not move the static.
                EXPECT_EQ(s.m_pos.y, 230);
                EXPECT_EQ(s.m_posZ, 30);
                EXPECT_EQ(s.m_staticObject.m_posY, 230);
                EXPECT_EQ(Marshalled(s).m_posY, 200);
            } },
        { "a negative height raises the sort point above the drawn point",
            [](CAreaFileStatic& r) {
                r.m_posY = 200;
                // The field is an unsigned WORD, so -20 is stored as 65516 and must be read back
                // as signed: 200 - 20 = 180 for sorting, and 180 + 20 = 200 when written.
                r.m_height = static_cast<WORD>(-20);
            },
            [](CGameStatic& s) {
                EXPECT_EQ(s.m_pos.y, 180);
                EXPECT_EQ(s.m_posZ, -20);
                EXPECT_EQ(Marshalled(s).m_posY, 200);
            } },
        { "chance 0 is chance 100 and is written back so", [](CAreaFileStatic& r) { r.m_chance = 0; },
            [](CGameStatic& s) {
                EXPECT_TRUE(s.m_bAnimating);
                EXPECT_EQ(Marshalled(s).m_chance, 100);
            } },
        { "period 0 and chance 100 loop without pause",
            [](CAreaFileStatic& r) { r.m_dwFlags |= CGameStatic::FLAG_FIRST_FRAME; },
            [](CGameStatic& s) {
                // Starting at frame 0, each update moves one frame on. Two full rounds show that
                // the wrap from 3 to 0 costs no extra update.
                const SHORT aExpected[] = { 1, 2, 3, 0, 1, 2, 3, 0 };
                for (SHORT n : aExpected) {
                    s.AIUpdate();
                    EXPECT_EQ(s.m_vidCell.m_nCurrentFrame, n);
                }
            } },
        { "frozen: the frame never changes",
            [](CAreaFileStatic& r) {
                r.m_dwFlags |= CGameStatic::FLAG_FROZEN | CGameStatic::FLAG_FIRST_FRAME;
            },
            [](CGameStatic& s) {
                for (int n = 0; n < 10; n++) {
                    s.AIUpdate();
                    EXPECT_EQ(s.m_vidCell.m_nCurrentFrame, 0);
                }
            } },
        { "the first frame drawn below the start range", [](CAreaFileStatic& r) { r.m_startRange = 2; },
            [](CGameStatic& s) { EXPECT_LT(s.m_vidCell.m_nCurrentFrame, 2); } },
        { "every sequence stacked from sequence 0: 0, 1, 2 at one frame",
            [](CAreaFileStatic& r) {
                r.m_dwFlags |= CGameStatic::FLAG_ALL_SEQUENCES | CGameStatic::FLAG_FIRST_FRAME;
            },
            [](CGameStatic& s) {
                // The record's own sequence is in m_vidCell and the others in m_lExtraCells. The
                // size is asserted first because front and back on an empty list are undefined; a
                // failure leaves this lambda only, and the next rows still run.
                ASSERT_EQ(s.m_lExtraCells.size(), 2u);
                EXPECT_EQ(s.m_vidCell.m_nCurrentSequence, 0);
                EXPECT_EQ(s.m_lExtraCells.front()->m_nCurrentSequence, 1);
                EXPECT_EQ(s.m_lExtraCells.back()->m_nCurrentSequence, 2);
                s.AIUpdate();
                EXPECT_EQ(s.m_vidCell.m_nCurrentFrame, 1);
                EXPECT_EQ(s.m_lExtraCells.front()->m_nCurrentFrame, 1);
                EXPECT_EQ(s.m_lExtraCells.back()->m_nCurrentFrame, 1);
            } },
        { "every sequence stacked from sequence 2: 2, 1, 2",
            [](CAreaFileStatic& r) {
                r.m_sequence = 2;
                r.m_dwFlags |= CGameStatic::FLAG_ALL_SEQUENCES | CGameStatic::FLAG_FIRST_FRAME;
            },
            [](CGameStatic& s) {
                // The extra cells are for sequences 1 and 2 whatever the record's own sequence is.
                // Starting from 2, sequence 2 is therefore there twice and sequence 0 not at all.
                ASSERT_EQ(s.m_lExtraCells.size(), 2u);
                EXPECT_EQ(s.m_vidCell.m_nCurrentSequence, 2);
                EXPECT_EQ(s.m_lExtraCells.front()->m_nCurrentSequence, 1);
                EXPECT_EQ(s.m_lExtraCells.back()->m_nCurrentSequence, 2);
            } },
        { "the palette switched off at once; the record keeps its name",
            [](CAreaFileStatic& r) {
                r.m_dwFlags |= CGameStatic::FLAG_PALETTE;
                memcpy(r.m_palette, PALETTE, 8);
            },
            [](CGameStatic& s) {
                EXPECT_TRUE(s.m_bPalette);
                s.SetPalette(CResRef(""));
                EXPECT_FALSE(s.m_bPalette);
                // Switching off clears only the flag in the written record; the palette name stays
                // as it was read.
                const CAreaFileStatic r = Marshalled(s);
                EXPECT_EQ(r.m_dwFlags & CGameStatic::FLAG_PALETTE, 0u);
                EXPECT_EQ(CResRef(r.m_palette), CResRef(PALETTE));
                // No resource of this name is registered in the bed. The flag and the name still
                // change, so this part is about the state and the record, not about the colours.
                s.SetPalette(CResRef("ZZOTHER"));
                EXPECT_TRUE(s.m_bPalette);
                EXPECT_NE(Marshalled(s).m_dwFlags & CGameStatic::FLAG_PALETTE, 0u);
                EXPECT_EQ(CResRef(Marshalled(s).m_palette), CResRef("ZZOTHER"));
            } },
        { "the stored words and unknown flag bits are written back",
            [](CAreaFileStatic& r) {
                // Values that only have to survive the trip through the object: what goes in
                // through the record must come out of Marshal unchanged.
                r.m_stored32 = 0x1234;
                r.m_stored48 = 0xCAFEF00D;
                r.m_dwFlags |= 0x80000020;
            },
            [](CGameStatic& s) {
                const CAreaFileStatic r = Marshalled(s);
                EXPECT_EQ(r.m_stored32, 0x1234);
                EXPECT_EQ(r.m_stored48, 0xCAFEF00Du);
                EXPECT_EQ(r.m_dwFlags & 0x80000020u, 0x80000020u);
            } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szWhat);
        // All rows share one name and place, and their statics stay in the area together until
        // TearDown. A row must look only at the static it is given.
        CAreaFileStatic r = Record("ZZREC", 300, 200, CGameStatic::FLAG_SHOWN);
        row.edit(r);
        row.check(*Make(r));
    }
}

TEST_F(CGameStaticTest, RecordsMendedAtLoad)
{
    ErrLogCapture log;
    CAreaFileStatic blended
        = Record("ZZBLEND", 300, 200, CGameStatic::FLAG_SHOWN | CGameStatic::FLAG_BLENDED);
    // Blending and translucency together in one record are reported with a single log line that
    // names the static.
    blended.m_translucency = 128;
    Make(blended);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_NE(log.NewText().find("ZZBLEND"), std::string::npos);
    log.Mark();
    // Start frame 3 of sequence 0: sequence 2 has two frames and starts at its last.
    CAreaFileStatic stacked
        = Record("ZZSTACK", 300, 200, CGameStatic::FLAG_SHOWN | CGameStatic::FLAG_ALL_SEQUENCES);
    // The start frame is drawn at random below this number, here 0 to 3.
    stacked.m_startRange = 4;
    int nSeed = 1;
    CGameStatic* pStacked = nullptr;
    // Only a start at frame 3 shows the limit for the shorter sequence, so seeds are tried in turn
    // until one gives it. The static from each attempt stays in m_aMade, and pStacked is the
    // latest one.
    for (; nSeed < 200 && (pStacked == nullptr || pStacked->m_vidCell.m_nCurrentFrame != 3); nSeed++) {
        srand(static_cast<unsigned>(nSeed));
        pStacked = Make(stacked);
    }
    ASSERT_EQ(pStacked->m_vidCell.m_nCurrentFrame, 3);
    EXPECT_EQ(pStacked->m_lExtraCells.front()->m_nCurrentFrame, 3);
    // Sequence 1 has four frames and can follow to frame 3; sequence 2 has only frames 0 and 1, so
    // its cell is held at 1.
    EXPECT_EQ(pStacked->m_lExtraCells.back()->m_nCurrentFrame, 1);
    EXPECT_NE(log.NewText().find("ZZSTACK"), std::string::npos);
}

TEST_F(CGameStaticTest, ChanceRestartsAboutHalfTheTime)
{
    srand(7);
    CAreaFileStatic r = Record("ZZHALF", 300, 200, CGameStatic::FLAG_SHOWN | CGameStatic::FLAG_FIRST_FRAME);
    r.m_chance = 50;
    CGameStatic& s = *Make(r);
    // Set by hand, so that the count does not depend on the state the constructor left at chance
    // 50.
    s.m_bAnimating = TRUE;
    int nRestarts = 0;
    for (int n = 0; n < 400; n++) {
        s.m_vidCell.SetFrame(3); // at the end: each update is a chance to restart
        s.AIUpdate();
        // Frame 0 means that the animation restarted; without a restart it stays at 3.
        nRestarts += s.m_vidCell.m_nCurrentFrame == 0 ? 1 : 0;
        EXPECT_TRUE(s.m_vidCell.m_nCurrentFrame == 0 || s.m_vidCell.m_nCurrentFrame == 3);
    }
    // About 200 restarts of 400 are expected with a standard deviation of 10, so the bounds lie
    // five deviations away on either side.
    EXPECT_GT(nRestarts, 150);
    EXPECT_LT(nRestarts, 250);
}

TEST_F(CGameStaticTest, ScheduleAndPeriod)
{
    // The record's bit b governs hour index b + 1, bit 23 hour index 0.
    const struct {
        DWORD nSchedule;
        DWORD nGameTime;
        BOOL bScheduled;
    } hours[] = {
        { 0x000001, 4500 * 1, TRUE },
        { 0x000001, 4500 * 0, FALSE },
        { 0x800000, 0, TRUE },
        { 0x800000, 108000 - 2250, TRUE }, // rounds to the next day's hour 0
        { 0x800000, 108000 - 2251, FALSE },
        { 0x400000, 4500 * 23, TRUE },
    };
    for (const auto& h : hours) {
        SCOPED_TRACE(h.nGameTime);
        EXPECT_EQ(CGameStatic::IsScheduled(h.nSchedule, h.nGameTime), h.bScheduled);
    }
    // Period 0 gives an opportunity at every tick.
    EXPECT_TRUE(CGameStatic::IsOpportunity(0, 12345, 7));
    // Period 2 comes round every 30 ticks, shifted by the last argument: 127 is 4 * 30 + 7 and
    // matches, 128 is one tick late.
    EXPECT_TRUE(CGameStatic::IsOpportunity(2, 30 * 4 + 7, 7));
    EXPECT_FALSE(CGameStatic::IsOpportunity(2, 30 * 4 + 8, 7));
}

TEST_F(CGameStaticTest, PerformanceStatesLoadCheckAndDraw)
{
    CGameOptions& o = s_pBed->Game().m_cOptions;
    const DWORD SHOWN = CGameStatic::FLAG_SHOWN;
    const DWORD HIDE = CGameStatic::FLAG_LOW_PERF_HIDE;
    const DWORD ALWAYS = CGameStatic::FLAG_ALWAYS;
    const DWORD BLEND = CGameStatic::FLAG_BLENDED;
    // bLoaded is whether the area knows the name after construction under the state, bProcessed
    // whether IsProcessed then accepts the static. FLAG_ALWAYS keeps a static loaded in these
    // rows, but with FLAG_LOW_PERF_HIDE it is still not processed while the state lasts.
    const struct {
        const char* szName;
        DWORD dwFlags;
        std::function<void()> set;
        BOOL bLoaded;
        BOOL bProcessed;
    } rows[] = {
        { "ZZVLOW1", SHOWN, [&] { o.m_bVeryLowPerformance = 1; }, FALSE, FALSE },
        { "ZZVLOW2", SHOWN, [&] { o.m_aAutomatedState[1] = 1; }, FALSE, FALSE },
        { "ZZVLOW3", SHOWN | ALWAYS, [&] { o.m_bVeryLowPerformance = 1; }, TRUE, TRUE },
        { "ZZLOW1", SHOWN | HIDE, [&] { o.m_bLowPerformance = 1; }, FALSE, FALSE },
        { "ZZLOW2", SHOWN | HIDE | ALWAYS, [&] { o.m_aAutomatedState[2] = 1; }, TRUE, FALSE },
        { "ZZLOW3", SHOWN, [&] { o.m_bLowPerformance = 1; }, TRUE, TRUE },
        { "ZZBRIT1", SHOWN | HIDE | BLEND | ALWAYS, [&] { g_bDisableBrighten = TRUE; }, TRUE, FALSE },
        { "ZZBRIT2", SHOWN | BLEND, [&] { g_bDisableBrighten = TRUE; }, TRUE, TRUE },
        { "ZZHIDDEN", 0, [] {}, TRUE, FALSE },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szName);
        ResetOptions();
        // The state has to be in force before Make, since loading is decided during construction.
        row.set();
        CGameStatic& s = *Make(Record(row.szName, 300, 200, row.dwFlags));
        EXPECT_EQ(Named(row.szName), row.bLoaded);
        // The static's own id is passed as the frame number, so that it is this static's turn.
        EXPECT_EQ(s.IsProcessed(TRUE, static_cast<DWORD>(s.GetId())), row.bProcessed);
        EXPECT_FALSE(s.IsProcessed(FALSE, static_cast<DWORD>(s.GetId())));
        // Once the state ends it is checked again.
        ResetOptions();
        // A static that was not loaded under its name is accepted too once the state has ended;
        // only the one without FLAG_SHOWN stays out.
        EXPECT_EQ(s.IsProcessed(TRUE, static_cast<DWORD>(s.GetId())), (row.dwFlags & SHOWN) != 0);
    }
    // Outside its hours a static is not checked.
    CAreaFileStatic night = Record("ZZNIGHT", 300, 200, SHOWN);
    night.m_schedule = 0x000001; // hour index 1 only
    CGameStatic& s = *Make(night);
    EXPECT_FALSE(s.IsProcessed(TRUE, static_cast<DWORD>(s.GetId())));
    // The clock moves from hour 12 to hour 1, the only one in the schedule, and the same object is
    // accepted without being built again.
    s_pBed->Game().m_worldTime.m_gameTime = 4500;
    EXPECT_TRUE(s.IsProcessed(TRUE, static_cast<DWORD>(s.GetId())));
}

TEST_F(CGameStaticTest, Drawing)
{
    ASSERT_TRUE(s_pBed->StartDisplay(EVidFormat::RGB565));
    CGameArea& area = s_pBed->Area();
    CVisibilityMap& fog = area.m_visibility;
    const WORD nX = 80;
    const WORD nY = 60;
    // The fog map has one entry per 32-pixel tile; (80, 60) falls in column 2, row 1. With its
    // centre at (3, 9) the frame covers x 77 to 88 and y 51 to 60, all within that tile, so one
    // entry governs the whole picture.
    const size_t nTile = static_cast<size_t>(nY / 32) * static_cast<size_t>(fog.m_nWidth) + nX / 32;
    // Refills the surface before each drawing and renders only the given static, so earlier
    // statics in the same place leave no trace in the bytes compared.
    const auto draw = [&](CGameStatic& s) {
        s_pBed->World().FillBackSurface(7);
        s.Render(&area, s_pBed->Mode(), CVIDOMN_SURFACE_BACK);
        return s_pBed->BackSurface().aBytes;
    };
    s_pBed->World().FillBackSurface(7);
    const std::vector<BYTE> ground = s_pBed->BackSurface().aBytes;
    const DWORD SHOWN = CGameStatic::FLAG_SHOWN | CGameStatic::FLAG_FIRST_FRAME;
    CGameStatic& plain = *Make(Record("ZZDRAW", nX, nY, SHOWN));
    // 0x8001 is explored and in sight, 0x8000 explored only and 0 unexplored, as the rows below
    // use them.
    fog.m_pMap[nTile] = 0x8001;
    const std::vector<BYTE> seen = draw(plain);
    // The rows are judged against both pictures, which would tell nothing if the plain static had
    // left no mark.
    ASSERT_NE(seen, ground);

    CAreaFileStatic frozen = Record("ZZFROZEN", nX, nY, SHOWN | CGameStatic::FLAG_FROZEN);
    CAreaFileStatic tall = Record("ZZTALL", nX, static_cast<WORD>(nY), SHOWN);
    // It sorts at 60 + 30 = 90 but must be drawn at 60, giving the same bytes as the plain static.
    tall.m_height = 30;
    CAreaFileStatic translucent = Record("ZZTRANS", nX, nY, SHOWN);
    translucent.m_translucency = 128;
    CAreaFileStatic blended = Record("ZZBLEND2", nX, nY, SHOWN | CGameStatic::FLAG_BLENDED);
    CAreaFileStatic both = blended;
    both.m_translucency = 128;
    CAreaFileStatic palette = Record("ZZPAL", nX, nY, SHOWN | CGameStatic::FLAG_PALETTE);
    memcpy(palette.m_palette, PALETTE, 8);
    // A flat-coloured frame looks the same when flipped. The change shows only because the centre,
    // 3, is not in the middle of the 12-pixel width, so the mirrored frame lands elsewhere.
    CAreaFileStatic mirrored = Record("ZZMIRROR", nX, nY, SHOWN | CGameStatic::FLAG_MIRRORED);
    CAreaFileStatic always = Record("ZZALWAYS", nX, nY, SHOWN | CGameStatic::FLAG_ALWAYS);
    CAreaFileStatic offHours = Record("ZZOFFHRS", nX, nY, SHOWN);
    offHours.m_schedule = 0x000001; // hour index 1 only; the clock stands at hour 12

    // NOTHING wants the bare ground, AS_SEEN the exact bytes of the plain static, OTHER a picture
    // unlike both, and DRAWN any change from the ground.
    enum EResult { NOTHING, AS_SEEN, OTHER, DRAWN };
    const struct {
        const char* szWhat;
        CAreaFileStatic record;
        WORD nFog;
        std::function<void()> set;
        EResult eResult;
    } rows[] = {
        { "unexplored: nothing", Record("ZZD1", nX, nY, SHOWN), 0x0000, [] {}, NOTHING },
        { "explored but unseen: shaded", Record("ZZD2", nX, nY, SHOWN), 0x8000, [] {}, OTHER },
        { "frozen: still drawn", frozen, 0x8001, [] {}, AS_SEEN },
        { "height 30: drawn at the record's point", tall, 0x8001, [] {}, AS_SEEN },
        { "not shown: nothing", Record("ZZD3", nX, nY, CGameStatic::FLAG_FIRST_FRAME), 0x8001, [] {},
            NOTHING },
        { "translucent", translucent, 0x8001, [] {}, OTHER },
        { "blended", blended, 0x8001, [] {}, OTHER },
        { "blended while brightening is off (no hide flag): drawn", blended, 0x8001,
            [] { g_bDisableBrighten = TRUE; }, DRAWN },
        { "with its palette", palette, 0x8001, [] {}, OTHER },
        { "mirrored", mirrored, 0x8001, [] {}, OTHER },
        { "during combat with the option: nothing", Record("ZZD4", nX, nY, SHOWN), 0x8001,
            [&] {
                // The row sets both the option and a running battle countdown; the FLAG_ALWAYS row
                // below uses the same pair and must still draw.
                s_pBed->Game().m_cOptions.m_bDisableStaticsDuringCombat = 1;
                area.m_nBattleCountdown = 10;
            },
            NOTHING },
        { "during combat with the option, FLAG_ALWAYS: drawn", always, 0x8001,
            [&] {
                s_pBed->Game().m_cOptions.m_bDisableStaticsDuringCombat = 1;
                area.m_nBattleCountdown = 10;
            },
            AS_SEEN },
        { "out of its hours: nothing", offHours, 0x8001, [] {}, NOTHING },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szWhat);
        ResetOptions();
        fog.m_pMap[nTile] = 0x8001;
        CGameStatic& s = *Make(row.record);
        // Applied after Make, unlike in the performance test, so that the static is built under
        // normal options and only the drawing meets the changed state.
        row.set();
        fog.m_pMap[nTile] = row.nFog;
        const std::vector<BYTE> drawn = draw(s);
        switch (row.eResult) {
        case NOTHING:
            EXPECT_EQ(drawn, ground);
            break;
        case AS_SEEN:
            EXPECT_EQ(drawn, seen);
            break;
        case OTHER:
            EXPECT_NE(drawn, ground);
            EXPECT_NE(drawn, seen);
            break;
        case DRAWN:
            EXPECT_NE(drawn, ground);
            break;
        }
    }
    // Translucency with brightening draws as brightening alone.
    ResetOptions();
    fog.m_pMap[nTile] = 0x8001;
    const std::vector<BYTE> blendedAlone = draw(*Make(blended));
    EXPECT_EQ(draw(*Make(both)), blendedAlone);
    // Stacked sequences draw over each other: the last cell (sequence 2) shows on top.
    CAreaFileStatic stacked = Record("ZZSTK", nX, nY, SHOWN | CGameStatic::FLAG_ALL_SEQUENCES);
    CAreaFileStatic last = Record("ZZLAST", nX, nY, SHOWN);
    last.m_sequence = 2;
    // All frames have the same size and centre, so the last cell covers the others completely and
    // the result equals sequence 2 drawn alone. Either draw may run first, as each refills the
    // surface.
    EXPECT_EQ(draw(*Make(stacked)), draw(*Make(last)));
    s_pBed->StopDisplay();
}

} // namespace
