// The creature core's threads at once: the game loop ticks an area with a walking party of paper-
// doll characters (orders by ground click and by hand, requests queued, dropped and collected,
// equipment and colours changed, time stopped, the pointer picking creatures, a visitor leaving
// and another entering) while the main thread draws the world screen's frames with the creatures'
// markers, the path-search thread serves the requests and the resource thread serves loads. Run
// under the thread checker, this finds the data races between them; here it also checks that the
// party comes out of the churn whole and still walks where it is sent.
//
// No timing is relied on: the game loop waits (on the frame counter) for the main thread to draw a
// frame every few ticks, so frames and ticks overlap however the machine schedules them; the run
// is a fixed number of ticks. Only the final walk waits for the search thread, bounded by a
// deadline that a healthy run never reaches.
//
// A third case holds a fight on the game loop: the party attacks a bandit who strikes back, and
// both sides cast a spell now and then, while the frames draw the attack and casting sequences and
// the message window takes the feedback lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <set>
#include <vector>

#include "CTavrelTessel.h"
#include "CAIGroup.h"
#include "BamBuilder.h"
#include "BmpBuilder.h"
#include "CAIAction.h"
#include "CAIObjectType.h"
#include "CAnimationBase.h"
#include "CDlgWriter.h"
#include "CGameArea.h"
#include "CGameDialog.h"
#include "CGameEffectDamage.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTestTessel.h"
#include "CGameTrigger.h"
#include "CItem.h"
#include "UIControlInfo.h"
#include "afx/CSingleLock.h"
#include "CUIPanel.h"
#include "CUIControlButtonWorldContainer.h"
#include "CGameContainer.h"
#include "CItemEffectWriter.h"
#include "CItmWriter.h"
#include "CMessageColorEffects.h"
#include "CMessageSetTrigger.h"
#include "DamagedTriggerNotes.h"
#include "CObjectMarker.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CScreenWorld.h"
#include "CSearchRequest.h"
#include "CSpell.h"
#include "CSplWriter.h"
#include "CTestCallLog.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CVidMode.h"
#include "../effects/VisualEffectProbe.h"
#include "CreatureTestBed.h"
#include "CreatureThreadBed.h"
#include "GroundPiles.h"
#include "ItemPresets.h"
#include "PaperDollBamBuilder.h"
#include "RandSeed.h"
#include "RecordSetBuilder.h"
#include "TicksAgainstFrames.h"
#include "TravelBed.h"
#include "stream/CWriteStream.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"
#include "win32/VirtualKeys.h"

namespace {

// The party's figure: a human fighter ("CHMB" bodies, "WQL" equipment).
constexpr WORD PAPER_DOLL = 0x5100;
constexpr int PARTY_SIZE = 4;
// The wall: search column WALL_COLUMN over rows 0 to WALL_ROWS - 1; the way round is below it.
constexpr int WALL_COLUMN = 20;
constexpr int WALL_ROWS = 30;
constexpr int TICKS = 300;
// The game loop waits for a frame of the main thread after this many ticks.
constexpr int CREATURE_THREAD_TICKS_PER_FRAME_WAIT = 3;
constexpr DWORD CREATURE_THREAD_CLOCK_START = 200000;

std::vector<std::string> CreatureThreadWalledRows()
{
    std::vector<std::string> a(CreatureTestBed::CELLS_Y, std::string(CreatureTestBed::CELLS_X, '1'));
    for (int y = 0; y < WALL_ROWS; y++) {
        a[y][WALL_COLUMN] = '0';
    }
    return a;
}

// Points on either side of the wall, in search rows above its end.
const CPoint LEFT_GOALS[] = { CPoint(72, 90), CPoint(120, 150), CPoint(56, 246), CPoint(150, 54) };
const CPoint RIGHT_GOALS[] = { CPoint(520, 90), CPoint(456, 150), CPoint(584, 246), CPoint(490, 54) };

// The host's conversation: an opening state whose first reply sets a global variable and leads to
// a second state, whose reply ends the conversation; the opening state's second reply ends it at
// once. Its condition and action compile with the lists below.
constexpr DWORD CREATURE_THREAD_NO_INDEX = 0xFFFFFFFFu;
const char CREATURE_THREAD_TRIGGERS[] = "IDS V1.0\n0x4023 True()\n";
const char CREATURE_THREAD_ACTIONS[] = "IDS V1.0\n30 SetGlobal(S:Name*,S:Area*,I:Value*)\n";
const char CREATURE_THREAD_OBJECTS[] = "IDS V1.0\n1 Myself\n";
// The host stands in the view, right of the wall.
const CPoint CREATURE_THREAD_HOST(420, 300);

std::vector<BYTE> CreatureThreadText(const char* szText)
{
    return std::vector<BYTE>(szText, szText + std::strlen(szText));
}

std::vector<BYTE> CreatureThreadDialog()
{
    DLG_DESC d;
    d.aStates = { { 1, 0, 2, 0 }, { 4, 2, 1, CREATURE_THREAD_NO_INDEX } };
    DLG_REPLY_DESC agree;
    agree.nFlags = 0x05;
    agree.nText = 2;
    agree.nConditionIndex = CREATURE_THREAD_NO_INDEX;
    agree.nActionIndex = 0;
    agree.sNextDialog = "CTTALK";
    agree.nNextState = 1;
    DLG_REPLY_DESC leave;
    leave.nFlags = 0x09;
    leave.nText = 3;
    leave.nConditionIndex = CREATURE_THREAD_NO_INDEX;
    leave.nActionIndex = CREATURE_THREAD_NO_INDEX;
    DLG_REPLY_DESC bye = leave;
    bye.nText = 5;
    d.aReplies = { agree, leave, bye };
    d.aStateConditions = { "True()" };
    d.aActions = { "SetGlobal(\"CTTALK\",\"GLOBAL\",1)" };
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CDlgWriter::Write(d, out, sError)) << sError;
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

// The fight: a bandit (EA 255) two cells below the second member, in reach of its sword, so
// that the fight needs no walk; the others walk to him through the search thread.
const CPoint CREATURE_THREAD_BANDIT(120, 174);
// The party's sword (1d8+2) and the spell both sides cast: casting time 2 (20 passes), range
// without limit, one damage effect of CREATURE_THREAD_BOLT_DAMAGE for the target.
constexpr LONG CREATURE_THREAD_BOLT_DAMAGE = 77;
constexpr SHORT CREATURE_THREAD_CAST_ACTION = 191;

std::vector<BYTE> CreatureThreadBolt()
{
    CItemEffectWriter::SItemEffect e;
    e.effectId = CGameEffectDamage::EFFECT_ID;
    e.target = 2;
    e.param1 = CREATURE_THREAD_BOLT_DAMAGE;
    e.timing = 1;
    ItemEffectBytes block {};
    CItemEffectWriter::WriteTo(e, block.data());
    SSplFile spell;
    spell.nName = 4200;
    spell.nSpellType = 1;
    spell.nLevel = 1;
    SSplAbility a;
    a.nRange = 0xFFFF;
    a.nCastingSpeed = 2;
    a.nProjectileType = 21;
    a.aEffects = { block };
    spell.aAbilities.push_back(a);
    std::vector<BYTE> bytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

// The attack schedule of one attack a round (the same for every delay row): the decision, the
// wind-up, the strike and its end a few passes apart, then the round's end at pass 20.
std::vector<BYTE> CreatureThreadAttackTable()
{
    BmpSpec table;
    table.nBits = 8;
    table.nWidth = 100;
    table.nHeight = 11;
    table.aPalette.assign(256 * 3, 0);
    for (int i = 0; i < 256; i++) {
        table.aPalette[size_t(i) * 3] = table.aPalette[size_t(i) * 3 + 1] = table.aPalette[size_t(i) * 3 + 2]
            = static_cast<uint8_t>(i);
    }
    table.aPixels.assign(size_t(table.nWidth) * size_t(table.nHeight), 0);
    const struct {
        int nColumn;
        uint8_t nPhase;
    } aPhases[] = { { 1, 10 }, { 3, 6 }, { 5, 7 }, { 7, 9 }, { 9, 8 }, { 20, 15 } };
    for (int y = 0; y < table.nHeight; y++) {
        for (const auto& p : aPhases) {
            table.aPixels[size_t(y) * size_t(table.nWidth) + size_t(p.nColumn)] = p.nPhase;
        }
    }
    return table.Bytes();
}

// The party's paper-doll images (bodies and equipment), made once for the program: every case's
// set holds the same bytes.
const std::vector<std::pair<std::string, std::vector<BYTE>>>& CreatureThreadDolls()
{
    static const std::vector<std::pair<std::string, std::vector<BYTE>>> s_aFiles = [] {
        std::vector<std::pair<std::string, std::vector<BYTE>>> aFiles;
        PaperDollBamBuilder dolls;
        dolls.Body("CHMB1").Body("CHMB2");
        dolls.Part("WQLSW", FALSE).Part("WQLS1", FALSE).Part("WQLH1", TRUE);
        dolls.WriteTo([&aFiles](const std::string& sFile, const std::vector<BYTE>& aBytes) {
            aFiles.emplace_back(sFile, aBytes);
        });
        return aFiles;
    }();
    return s_aFiles;
}

BOOL LeftOfWall(const CPoint& pt) { return pt.x / 16 < WALL_COLUMN; }

BOOL InsideTheMap(const CPoint& pt)
{
    return pt.x >= 0 && pt.y >= 0 && pt.x < 16 * CreatureTestBed::CELLS_X && pt.y < 12 * CreatureTestBed::CELLS_Y;
}

class CreatureThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& file : CreatureThreadDolls()) {
            m_bed.Set().Record(file.first.substr(0, file.first.find('.')), "BAM", file.second);
        }
        m_bed.Set().Record("TRIGGER", "IDS", CreatureThreadText(CREATURE_THREAD_TRIGGERS));
        m_bed.Set().Record("ACTION", "IDS", CreatureThreadText(CREATURE_THREAD_ACTIONS));
        m_bed.Set().Record("OBJECT", "IDS", CreatureThreadText(CREATURE_THREAD_OBJECTS));
        m_bed.Set().Record("CTTALK", "DLG", CreatureThreadDialog());
        m_bed.Set().Record("CTSWORD", "ITM", ItemPresets::Bytes(ItemPresets::FighterSword()));
        m_bed.Set().Record("CTBOLT", "SPL", CreatureThreadBolt());
        m_bed.Set().Record("RNDBASE1", "BMP", CreatureThreadAttackTable());
        AddImages();
        ASSERT_FALSE(HasFatalFailure());
        m_bed.Build();
        CWorldFixture& fx = m_bed.World();
        COmnGame& game = m_bed.Game();
        // The clock stands; the game loop moves it by hand (the offset is atomic).
        fx.FixClock(CREATURE_THREAD_CLOCK_START);
        PlSetTickCountOffset(0);
        m_dwStanding = GetTickCount();
        SetClock(CREATURE_THREAD_CLOCK_START);
        fx.HookSleeps(TRUE);
        ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
        fx.App().ReadIniFonts();
        m_pCursor = std::make_unique<COmnCursor>();
        fx.App().m_pObjectCursor = m_pCursor.get();
        m_pCursor->LoadCursors();
        fx.SelectWorldScreen();
        ASSERT_EQ(game.GetVisibleArea(), &m_bed.Area());
        game.m_worldTime.StartTime();

        for (int n = 0; n < PARTY_SIZE; n++) {
            CCreWriter::SCreature cre = CreatureTestBed::Creature(PAPER_DOLL);
            for (BYTE c = 0; c < 7; c++) {
                cre.aColors[c] = static_cast<BYTE>(20 + 7 * n + c);
            }
            CGameSprite* p = m_bed.AddPartyMember(cre, LEFT_GOALS[n], static_cast<WORD>(2 * n));
            ASSERT_NE(p, nullptr);
            ASSERT_NE(p->GetAnimation(), nullptr);
            p->Select();
            m_aParty.push_back(p->m_id);
        }
        CGameSprite* pVisitor = m_bed.AddCreature(CreatureTestBed::Creature(PAPER_DOLL), CPoint(328, 426));
        ASSERT_NE(pVisitor, nullptr);
        m_idVisitor = pVisitor->m_id;

        // The workers: the path-search thread and the resource thread (which the game loop
        // resumes on every update, as the application's update does).
        game.StartSearchThread();
        ASSERT_TRUE(game.m_bSearchThreadStarted);
        ASSERT_TRUE(m_loop.StartResourceThread());
    }

    // More images for the set before it is built.
    virtual void AddImages() { }

    void TearDown() override
    {
        m_bed.Game().EndSearchThread();
        m_loop.StopResourceThread();
        m_bed.World().HookSleeps(FALSE);
        m_bed.StopDisplay();
        m_bed.World().App().m_pObjectCursor = nullptr;
        m_pCursor.reset();
    }

    void SetClock(DWORD dwNow) { PlSetTickCountOffset(dwNow - m_dwStanding); }

    CScreenWorld& World() { return m_loop.World(); }
    COmnGame& Game() { return m_bed.Game(); }
    CGameArea& Area() { return m_bed.Area(); }

    void Update() { m_loop.Update(); }

    BOOL WithCreature(LONG id, const std::function<void(CGameSprite&)>& fnChurn)
    {
        return m_loop.WithCreature(id, fnChurn);
    }

    // The screen point of an area point (the viewport's origin and view position).
    CPoint ScreenOf(const CPoint& pt)
    {
        COmnara& view = Area().m_cOmnara;
        INT x = 0;
        INT y = 0;
        view.GetViewPosition(x, y);
        return CPoint(pt.x - x + view.rViewPort.left, pt.y - y + view.rViewPort.top);
    }

    // What the input polling does on the game loop when the pointer moves over the window.
    void MovePointer(const CPoint& screen)
    {
        CVidMode* pMode = m_bed.Mode();
        pMode->m_csPointer.Lock();
        pMode->m_bPointerInWindow = TRUE;
        pMode->m_csPointer.Unlock();
        CGameTestTessel& app = m_bed.World().App();
        app.m_csPointer.Lock();
        app.m_ptPointer = POINT { screen.x, screen.y };
        app.m_bPointerDrawn = FALSE;
        app.m_csPointer.Unlock();
        World().OnMouseMove(screen.x, screen.y);
    }

    // Runs fnTick(i) for i = 0 .. nTicks - 1 on a game-loop thread (its sleeps hooked, the clock
    // 33 ms on per tick) while this thread draws the world screen's frames until the loop is done.
    // Every CREATURE_THREAD_TICKS_PER_FRAME_WAIT ticks the loop waits until a frame has begun and ended after
    // its last tick. Returns the number of frames drawn.
    int RunAgainstFrames(int nTicks, const std::function<void(int)>& fnTick)
    {
        return TicksAgainstFrames(
            nTicks, CREATURE_THREAD_TICKS_PER_FRAME_WAIT, CREATURE_THREAD_CLOCK_START,
            [this](DWORD dwNow) { SetClock(dwNow); }, fnTick, [this] { World().TimerSynchronousUpdate(); });
    }

    // Whether the creature still has somewhere to go: a path, a request, a queued path, or the
    // walking sequence (a collected search result reaches the path through a message).
    static BOOL Moving(CGameSprite& c)
    {
        return c.m_pPath != nullptr || c.m_currentSearchRequest != nullptr || !c.m_pathQueue.m_paths.IsEmpty()
            || c.m_nSequence == CGameSprite::SEQ_WALK;
    }

    CreatureTestBed m_bed { CreatureThreadWalledRows() };
    CreatureThreadBed m_loop { m_bed };
    std::unique_ptr<COmnCursor> m_pCursor;
    DWORD m_dwStanding = 0;
    std::vector<LONG> m_aParty;
    LONG m_idVisitor = CGameObjectArray::INVALID_INDEX;
};

// The churn: every tick the world screen's update; between ticks, in turn, a ground click that
// sends the selected party across the wall, a member's own order followed at once by another (its
// first request dropped, deleted or left stale for the search thread), a delayed order, equipment
// put on and taken off, colour ranges and effects, the pointer over a creature (picked, its
// target picked), stopped time with a member acting in it, a dropped request, the visitor
// leaving the area (deleted) or a new one entering, and a drag's formation preview followed by
// the group's move (or the preview hidden). Nobody leaves the area's map meanwhile.
// Afterwards the party stands in the area, marked, on passable cells; every member walks across
// the wall once more and arrives.
TEST_F(CreatureThreadTest, APartyWalksAndChangesWhileFramesAreDrawn)
{
    std::atomic<int> nLeft { 0 };
    std::atomic<int> nEntered { 0 };
    std::atomic<int> nClicks { 0 };
    std::string sFirstOutside;
    const int nFrames = RunAgainstFrames(TICKS, [&](int i) {
        Update();
        // Nobody leaves the area's map.
        for (LONG id : m_aParty) {
            WithCreature(id, [&](CGameSprite& c) {
                if (!InsideTheMap(c.m_pos) && sFirstOutside.empty()) {
                    sFirstOutside = "tick " + std::to_string(i) + ": " + std::to_string(id) + " at "
                        + std::to_string(c.m_pos.x) + ", " + std::to_string(c.m_pos.y) + " from " + std::to_string(c.m_posOld.x)
                        + ", " + std::to_string(c.m_posOld.y) + ", sequence " + std::to_string(c.m_nSequence) + ", node "
                        + std::to_string(c.m_nPathIndex) + " of " + std::to_string(c.m_nPath) + ", pushed "
                        + std::to_string(c.m_nPushedCountdown) + ", goal " + std::to_string(c.m_posDest.x) + ", "
                        + std::to_string(c.m_posDest.y);
                }
            });
        }
        const int nRound = i / 10;
        const LONG idMember = m_aParty[static_cast<size_t>(nRound % PARTY_SIZE)];
        const BOOL bRight = nRound % 2 == 0;
        switch (i % 10) {
        case 0: {
            // The ground click: the selected party moves to the point (the group move).
            const CPoint goal = (bRight ? RIGHT_GOALS : LEFT_GOALS)[nRound % 4];
            const CPoint screen = ScreenOf(goal);
            MovePointer(screen);
            World().OnLButtonDown(screen.x, screen.y);
            World().OnLButtonUp(screen.x, screen.y);
            nClicks++;
            break;
        }
        case 1:
            // An order, and another before the first is served.
            WithCreature(idMember, [&](CGameSprite& c) {
                c.StartWalking((bRight ? RIGHT_GOALS : LEFT_GOALS)[(nRound + 1) % 4], FALSE);
                c.StartWalking((bRight ? RIGHT_GOALS : LEFT_GOALS)[(nRound + 2) % 4], nRound % 3 == 0);
            });
            break;
        case 2:
            // Equipment on and off.
            WithCreature(idMember, [&](CGameSprite& c) {
                static const WORD aMelee[6] = { 40, 30, 30, 0, 0, 0 };
                static const WORD aUnequip[6] = { 34, 33, 33, 0, 0, 0 };
                CAnimationBase* pAnimation = c.GetAnimation();
                const BYTE* pColors = c.GetColorRangeValues();
                pAnimation->EquipArmor(nRound % 2 == 0 ? '2' : '1', pColors);
                pAnimation->EquipHelmet(CString(nRound % 3 == 0 ? "" : "H1"), pColors);
                if (nRound % 4 < 2) {
                    pAnimation->EquipWeapon(CString("SW"), pColors, 0, aMelee);
                    pAnimation->EquipShield(CString(nRound % 4 == 0 ? "S1" : ""), pColors);
                } else {
                    pAnimation->EquipShield(CString(""), pColors);
                    pAnimation->EquipWeapon(CString(""), pColors, 0, aUnequip);
                }
            });
            break;
        case 3:
            // Colours: a range of a part, a tint that comes and goes.
            WithCreature(idMember, [&](CGameSprite& c) {
                CAnimationBase* pAnimation = c.GetAnimation();
                pAnimation->SetColorRange(static_cast<BYTE>((nRound % 4) * 0x10 + nRound % 7),
                    static_cast<BYTE>(30 + nRound % 90));
                if (nRound % 2 == 0) {
                    pAnimation->SetColorEffectAll(0, RGB(200, 60, 60), 0);
                } else {
                    pAnimation->ClearColorEffectsAll();
                }
            });
            break;
        case 4: {
            // The pointer over a member: the area picks it (and its target).
            CPoint pos;
            if (WithCreature(m_aParty[static_cast<size_t>((nRound + 1) % PARTY_SIZE)],
                    [&](CGameSprite& c) { pos = c.m_pos; })) {
                MovePointer(ScreenOf(pos));
            }
            break;
        }
        case 5:
            // The visitor leaves (and is deleted by its update), or a new one enters.
            if (m_idVisitor != CGameObjectArray::INVALID_INDEX) {
                if (WithCreature(m_idVisitor, [](CGameSprite& c) { c.SetRemoveFromArea(TRUE); })) {
                    nLeft++;
                }
                m_idVisitor = CGameObjectArray::INVALID_INDEX;
            } else {
                CGameSprite* p = m_bed.NewCreature(CreatureTestBed::Creature(PAPER_DOLL), CPoint(328, 426));
                if (p != nullptr) {
                    m_idVisitor = p->m_id;
                    WithCreature(m_idVisitor, [&](CGameSprite& c) {
                        c.AddToArea(&Area(), CPoint(328, 426), 0, CGameObject::LIST_FRONT);
                        c.StartWalking(CPoint(72 + 16 * (nRound % 10), 426), nRound % 2 == 0);
                    });
                    nEntered++;
                }
            }
            break;
        case 6:
            // Time stops for a few ticks; one member acts in it.
            if (nRound % 3 == 0) {
                g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = idMember;
                g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = 6;
            }
            break;
        case 7:
            // A member gives up its request (stale when the search thread holds it).
            if (nRound % 2 == 1) {
                WithCreature(idMember, [](CGameSprite& c) { c.DropSearchRequest(); });
            }
            break;
        case 8: {
            // A drag on the ground: the group's destination markers show the formation, faced
            // along the drag, while frames draw them.
            const CPoint goal = (bRight ? RIGHT_GOALS : LEFT_GOALS)[(nRound + 3) % 4];
            Game().m_group.ShowDestinations(goal.x, goal.y, static_cast<SHORT>(1 + nRound % 11),
                goal.x - 40 + 8 * (nRound % 10), goal.y + 30);
            break;
        }
        case 9: {
            // The drag ends: the group moves in that formation (queued now and then), or the
            // preview goes away.
            const CPoint goal = (bRight ? RIGHT_GOALS : LEFT_GOALS)[(nRound + 3) % 4];
            if (nRound % 3 != 2) {
                Game().m_group.GroupMove(goal.x, goal.y, nRound % 4 == 1, static_cast<SHORT>(1 + nRound % 11),
                    goal.x - 40 + 8 * (nRound % 10), goal.y + 30);
            } else {
                Game().m_group.HideDestinations();
            }
            break;
        }
        default:
            break;
        }
    });
    EXPECT_GE(nFrames, TICKS / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_EQ(sFirstOutside, "");
    EXPECT_EQ(nClicks.load(), TICKS / 10);
    EXPECT_GT(nLeft.load(), 0);
    EXPECT_GT(nEntered.load(), 0);

    // The party came out whole: in the area and inside its map, marked, selected exactly when in
    // the game's group (a click on one member selects it alone), on passable cells.
    CObjectMarker* pMarker = nullptr;
    {
        CGameObject* pObject = nullptr;
        ASSERT_EQ(Game().m_cObjectArray.GetShare(Area().m_iObjectMarker, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
            CGameObjectArray::SUCCESS);
        pMarker = static_cast<CObjectMarker*>(pObject);
        Game().m_cObjectArray.ReleaseShare(Area().m_iObjectMarker, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    for (LONG id : m_aParty) {
        CGameSprite* p = m_bed.Find(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->GetArea(), &Area()) << id;
        EXPECT_TRUE(pMarker->IsMarked(id)) << id;
        const std::vector<LONG> aGroup = Game().m_group.GetMembers();
        EXPECT_EQ(p->m_bSelected != FALSE, std::find(aGroup.begin(), aGroup.end(), id) != aGroup.end()) << id;
        EXPECT_TRUE(InsideTheMap(p->m_pos)) << id << " at " << p->m_pos.x << ", " << p->m_pos.y;
        const CPoint cell = p->GetSearchCell();
        EXPECT_FALSE(cell.x == WALL_COLUMN && cell.y < WALL_ROWS) << id << " stands in the wall";
    }

    // The party walks on: the visitor leaves, then each member in turn is sent across the wall
    // from where it stands and arrives there, with the search thread serving the requests. (One
    // at a time: a walker may push a member that has collected its search result before the
    // path reaches it, and the path is then refused.)
    g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = 0;
    g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = -1;
    PlHookSleep(TRUE);
    int nTick = TICKS;
    auto tick = [&] {
        SetClock(CREATURE_THREAD_CLOCK_START + 33u * static_cast<DWORD>(++nTick));
        Update();
        World().TimerSynchronousUpdate();
    };
    if (m_idVisitor != CGameObjectArray::INVALID_INDEX) {
        WithCreature(m_idVisitor, [](CGameSprite& c) { c.SetRemoveFromArea(TRUE); });
        tick();
    }
    for (size_t n = 0; n < m_aParty.size(); n++) {
        const LONG id = m_aParty[n];
        BOOL bToRight = FALSE;
        // Whatever it was doing ends first, the group's orders with it.
        WithCreature(id, [&](CGameSprite& c) {
            c.ClearActions(FALSE);
            c.SetCurrAction(CAIAction());
            c.DropSearchRequest();
            c.ClearPath();
            bToRight = LeftOfWall(c.m_pos);
            c.StartWalking((bToRight ? RIGHT_GOALS : LEFT_GOALS)[n], FALSE);
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        BOOL bMoving = TRUE;
        while (bMoving && std::chrono::steady_clock::now() < deadline) {
            tick();
            WithCreature(id, [&](CGameSprite& c) { bMoving = Moving(c); });
            if (bMoving) {
                std::this_thread::yield();
            }
        }
        WithCreature(id, [&](CGameSprite& c) {
            const std::string sState = std::to_string(c.m_pos.x) + ", " + std::to_string(c.m_pos.y) + " sequence "
                + std::to_string(c.m_nSequence);
            EXPECT_FALSE(bMoving) << "member " << n << " did not arrive: " << sState;
            EXPECT_NE(LeftOfWall(c.m_pos), bToRight) << "member " << n << " at " << sState;
            EXPECT_TRUE(InsideTheMap(c.m_pos)) << "member " << n << " at " << sState;
        });
    }
    PlHookSleep(FALSE);
}

// A conversation held on the game loop while the main thread draws the world screen's frames (the
// area, the figures, the message window): the party's leader is sent to talk by a click on the
// host, whose dialog is loaded, shown and answered by the digit keys and Return, its reply actions
// queued on the host and run, and the conversation ended; then again, with the other reply. The
// party meanwhile walks where a ground click sent it.
TEST_F(CreatureThreadTest, ConversationsAreHeldWhileFramesAreDrawn)
{
    CGameSprite* pHost = m_bed.AddCreature(CreatureTestBed::Creature(PAPER_DOLL), CREATURE_THREAD_HOST);
    ASSERT_NE(pHost, nullptr);
    pHost->m_dialog = CResRef("CTTALK");
    const LONG idHost = pHost->m_id;
    int nOpened = 0;
    int nEnded = 0;
    int nKeys = 0;
    BOOL bTalking = FALSE;
    const int nFrames = RunAgainstFrames(TICKS, [&](int i) {
        Update();
        if (i == 0) {
            // The party walks across the wall meanwhile.
            const CPoint screen = ScreenOf(RIGHT_GOALS[0]);
            MovePointer(screen);
            World().OnLButtonDown(screen.x, screen.y);
            World().OnLButtonUp(screen.x, screen.y);
            return;
        }
        if (Game().GetGameSave().m_mode != CGameDialog::INPUT_MODE_DIALOG) {
            if (bTalking) {
                bTalking = FALSE;
                nEnded++;
            }
            // A click on the host, now and then (the leader talks to it), once the host has run
            // what the last conversation gave it to do (a new conversation clears its actions).
            if (i % 8 == 0) {
                CPoint pos;
                BOOL bIdle = FALSE;
                if (WithCreature(idHost, [&](CGameSprite& c) {
                        pos = c.m_pos;
                        bIdle = c.GetCurrentActionId() == 0 && c.GetQueuedActionCount() == 0;
                    })
                    && bIdle) {
                    // A creature is clicked round its feet.
                    const CPoint screen = ScreenOf(pos);
                    MovePointer(screen);
                    World().OnLButtonDown(screen.x, screen.y);
                    World().OnLButtonUp(screen.x, screen.y);
                }
            }
            return;
        }
        if (!bTalking) {
            bTalking = TRUE;
            nOpened++;
        }
        CGameDialog* pDialog = World().m_pGameDialog;
        if (pDialog == nullptr || !pDialog->m_bStateShown) {
            return;
        }
        // A shown state is answered: in the opening state the first reply, every other
        // conversation the second; in the next state its only reply; Return for the button.
        if (i % 3 == 0) {
            const SHORT nKey = pDialog->m_nCurrentState == 0 && nOpened % 2 == 0 ? '2' : '1';
            if (World().OnDialogKey(nKey)) {
                nKeys++;
            }
        } else if (i % 3 == 1) {
            World().OnDialogKey(VK_RETURN);
        }
    });
    EXPECT_GE(nFrames, TICKS / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_GE(nOpened, 2);
    EXPECT_GE(nEnded, 2);
    EXPECT_GE(nKeys, 2);
    CVariable* pVar = Game().GetVariables().FindKey(CString("CTTALK"));
    ASSERT_NE(pVar, nullptr) << "the agreeing reply's action did not run";
    EXPECT_EQ(pVar->m_nValue, 1);
    for (LONG id : m_aParty) {
        CGameSprite* p = m_bed.Find(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->GetArea(), &Area()) << id;
        EXPECT_TRUE(InsideTheMap(p->m_pos)) << id << " at " << p->m_pos.x << ", " << p->m_pos.y;
    }
}

// A fight held on the game loop while the main thread draws the world screen's frames (the area,
// the figures in their attack and casting sequences, the message window with the feedback lines):
// the party attacks the bandit (the group's attack order), he strikes back at the second member,
// and now and then he casts the bolt at that member while the first member casts it at him (a
// cast, then the attack again). The second member stands in reach; the others walk up to him
// meanwhile. The generator is seeded; everybody has hit points enough to fight on to the end, and
// each hit's amount is read from the damaged trigger (204) it sends the creature it hurt.
TEST_F(CreatureThreadTest, FightsAndCastsWhileFramesAreDrawn)
{
    CCreWriter::SCreature rook = CreatureTestBed::Creature(PAPER_DOLL);
    rook.nEnemyAlly = 255;
    CGameSprite* pBandit = m_bed.AddCreature(rook, CREATURE_THREAD_BANDIT);
    ASSERT_NE(pBandit, nullptr);
    const LONG idBandit = pBandit->m_id;
    const LONG idCaster = m_aParty[0];
    const LONG idDuellist = m_aParty[1];
    Game().m_cOptions.m_nEffectTextLevel = 63;
    // Hits reach party members at their full amounts.
    Game().m_cOptions.m_nDifficultyMultiplier = 0;
    CTestCallLog::Clear();
    srand(46);
    // The hits dealt: the creature hurt and the amount, from the damaged triggers it was sent
    // (read on the game loop).
    struct SHit {
        LONG targetId;
        LONG amount;
    };
    std::vector<SHit> aHits;
    CDamagedTriggerNotes hitNotes;
    auto noteHits = [&aHits, &hitNotes] {
        hitNotes.Note([&aHits](LONG idHurt, LONG nAmount) { aHits.push_back(SHit { idHurt, nAmount }); });
    };

    auto target = [](LONG id) {
        CAIObjectType type;
        type.SetInstance(id);
        return type;
    };
    auto attack = [&](LONG idTarget) { return CAIAction(3, target(idTarget), 0, 0, 0); };
    auto cast = [&](LONG idTarget) {
        CAIAction action(CREATURE_THREAD_CAST_ACTION, target(idTarget), 0, 0, 0);
        action.m_string1 = "CTBOLT";
        return action;
    };
    // Sequences seen on the game loop: bit n for sequence n.
    DWORD dwBanditSequences = 0;
    DWORD dwCasterSequences = 0;
    DWORD dwDuellistSequences = 0;
    int nCasts = 0;
    const int nFrames = RunAgainstFrames(TICKS, [&](int i) {
        if (i == 0) {
            // One attack a round and swords for all, then the orders.
            std::vector<LONG> aFighters = m_aParty;
            aFighters.push_back(idBandit);
            for (LONG id : aFighters) {
                WithCreature(id, [](CGameSprite& c) {
                    delete c.m_equipment.m_items[CGameSprite::SLOT_WEAPON];
                    c.m_equipment.m_items[CGameSprite::SLOT_WEAPON] = new CItem(CResRef("CTSWORD"), 1, 0, 0, 0, 0);
                    c.m_equipment.m_selectedWeapon = CGameSprite::SLOT_WEAPON;
                    c.m_equipment.m_selectedWeaponAbility = 0;
                });
            }
            for (LONG id : aFighters) {
                WithCreature(id, [](CGameSprite& c) {
                    c.m_baseStats.m_numberOfAttacks = 1;
                    c.m_baseStats.m_hitPoints = 30000;
                    c.m_baseStats.m_maxHitPoints = 30000;
                    c.m_bRefreshStats = TRUE;
                });
            }
            Game().m_group.GroupAttack(idBandit);
            WithCreature(idBandit, [&](CGameSprite& c) { c.AddAction(attack(idDuellist)); });
        }
        noteHits();
        Update();
        if (i % 60 == 20) {
            // The first member casts at the bandit, then fights on.
            WithCreature(idCaster, [&](CGameSprite& c) {
                c.ClearActions(FALSE);
                c.SetCurrAction(cast(idBandit));
                c.AddAction(attack(idBandit));
            });
            nCasts++;
        } else if (i % 60 == 50) {
            // The bandit answers with his own cast at the second member.
            WithCreature(idBandit, [&](CGameSprite& c) {
                c.ClearActions(FALSE);
                c.SetCurrAction(cast(idDuellist));
                c.AddAction(attack(idDuellist));
            });
            nCasts++;
        }
        WithCreature(idBandit, [&](CGameSprite& c) { dwBanditSequences |= 1u << c.m_nSequence; });
        WithCreature(idCaster, [&](CGameSprite& c) { dwCasterSequences |= 1u << c.m_nSequence; });
        WithCreature(idDuellist, [&](CGameSprite& c) { dwDuellistSequences |= 1u << c.m_nSequence; });
    });
    EXPECT_GE(nFrames, TICKS / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_EQ(nCasts, 10);

    // Both sides swung: the second member and the bandit in an attack sequence, sword damage for
    // both.
    // (A swing shows the attack sequence as one of the three strokes.)
    const DWORD dwAttack = (1u << CGameSprite::SEQ_ATTACK) | (1u << CGameSprite::SEQ_SLASH)
        | (1u << CGameSprite::SEQ_BACKSLASH) | (1u << CGameSprite::SEQ_JAB);
    EXPECT_NE(dwDuellistSequences & dwAttack, 0u);
    EXPECT_NE(dwBanditSequences & dwAttack, 0u);
    int nSwordOnBandit = 0;
    int nSwordOnDuellist = 0;
    int nBoltOnBandit = 0;
    noteHits();
    for (const SHit& r : aHits) {
        if (r.amount == CREATURE_THREAD_BOLT_DAMAGE) {
            nBoltOnBandit += r.targetId == idBandit;
            continue;
        }
        EXPECT_GT(r.amount, 0) << r.targetId;
        nSwordOnBandit += r.targetId == idBandit;
        nSwordOnDuellist += r.targetId == idDuellist;
    }
    EXPECT_GT(nSwordOnBandit, 0);
    EXPECT_GT(nSwordOnDuellist, 0);
    // The casts: the casting sequences shown, the first member's bolts released at the bandit.
    const DWORD dwCasting = (1u << CGameSprite::SEQ_CONJURE) | (1u << CGameSprite::SEQ_CAST);
    EXPECT_EQ(dwCasterSequences & dwCasting, dwCasting);
    EXPECT_NE(dwBanditSequences & (1u << CGameSprite::SEQ_CONJURE), 0u);
    EXPECT_GT(nBoltOnBandit, 0);
    // The feedback reached the message window.
    EXPECT_FALSE(CTestCallLog::EntriesStartingWith("CScreenWorld::DisplayText").empty());
    for (LONG id : m_aParty) {
        CGameSprite* p = m_bed.Find(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->GetArea(), &Area()) << id;
        EXPECT_TRUE(InsideTheMap(p->m_pos)) << id << " at " << p->m_pos.x << ", " << p->m_pos.y;
    }
}

// The container panel up for the first member while the game loop, between its ticks, holds that
// member under its deny and takes the render lock, as a member's update does when it refreshes the
// action bar, and the main thread draws the panel's cells (the pile's and the member's backpack's
// items, read through their objects). A frame that waited on the member's deny while holding the
// render lock would never end; the cells of a denied object are drawn by a later frame instead.
// Joins and leaves on the game loop (actions 19 and 21 of the visitor, who becomes the fifth
// member and leaves again, in turn) while the main thread draws the world screen's frames and,
// under the render lock as the portrait buttons do, the party's six portraits, which read the
// party's order and count. Afterwards the visitor is outside the party with its neutral EA and
// the party is the four it was.
TEST_F(CreatureThreadTest, JoinsAndLeavesWhilePortraitsAreDrawn)
{
    int nJoins = 0;
    int nLeaves = 0;
    const int nFrames = TicksAgainstFrames(
        TICKS, CREATURE_THREAD_TICKS_PER_FRAME_WAIT, CREATURE_THREAD_CLOCK_START,
        [this](DWORD dwNow) { SetClock(dwNow); },
        [&](int i) {
            Update();
            if (i % 4 != 2) {
                return;
            }
            // Joined or left in turn; a turn whose hold the frame's share refused is tried again.
            const SHORT nAction = nJoins == nLeaves ? 19 : 21;
            WithCreature(m_idVisitor, [&](CGameSprite& c) {
                c.SetCurrAction(CAIAction(nAction));
                if (c.ExecuteAction() == CGameAIBase::ACTION_DONE) {
                    (nAction == 19 ? nJoins : nLeaves)++;
                }
            });
        },
        [this] {
            World().TimerSynchronousUpdate();
            CSingleLock lock(&World().m_cUIManager.m_csRender, TRUE);
            const RECT rClip = { 0, 0, 640, 480 };
            for (SHORT n = 0; n < 6; n++) {
                Game().RenderPortrait(n, POINT { 580, 10 + 60 * n }, SIZE { 54, 58 }, FALSE, FALSE, TRUE, rClip, FALSE);
            }
        });
    EXPECT_GE(nFrames, TICKS / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_GE(nJoins + nLeaves, TICKS / 8);
    EXPECT_EQ(Game().GetCharacterPortraitNum(m_idVisitor), nJoins == nLeaves ? -1 : PARTY_SIZE);
    EXPECT_EQ(Game().m_nCharacters, nJoins == nLeaves ? PARTY_SIZE : PARTY_SIZE + 1);
    CGameSprite* pVisitor = m_bed.Find(m_idVisitor);
    ASSERT_NE(pVisitor, nullptr);
    if (nJoins == nLeaves) {
        EXPECT_EQ(pVisitor->m_typeAI.m_ea, 128);
    }
    for (size_t n = 0; n < m_aParty.size(); n++) {
        EXPECT_EQ(Game().m_characterPortraits[n], m_aParty[n]) << n;
    }
}

TEST_F(CreatureThreadTest, TheContainerPanelIsDrawnWhileAMemberHoldsTheBar)
{
    CUIPanel* pPanel = World().m_cUIManager.GetPanel(8);
    ASSERT_NE(pPanel, nullptr);
    for (DWORD nId : { 0u, 1u, 2u, 3u, 4u, 5u, 10u, 11u, 12u, 13u }) {
        CHU_CONTROL_BUTTON record {};
        record.nId = nId;
        record.x = static_cast<WORD>(4 + 40 * (nId % 10));
        record.y = static_cast<WORD>(nId < 10 ? 4 : 46);
        record.nWidth = 38;
        record.nHeight = 38;
        pPanel->AddControl(new CUIControlButtonWorldContainerSlot(pPanel, &record));
    }
    pPanel->SetControlsActive(FALSE);
    const LONG idMember = m_aParty[0];
    CGameContainer* pPile = CGameContainer::CreatePile(&Area(), CRect(300, 300, 317, 313));
    ASSERT_NE(pPile, nullptr);
    for (int n = 0; n < 4; n++) {
        pPile->m_lstItems.AddTail(new CItem(CResRef("CTSWORD"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED));
    }
    ASSERT_TRUE(WithCreature(idMember, [](CGameSprite& c) {
        for (INT nSlot = 18; nSlot < 22; nSlot++) {
            delete c.m_equipment.m_items[nSlot];
            c.m_equipment.m_items[nSlot] = new CItem(CResRef("CTSWORD"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
        }
    }));
    Game().m_iContainer = pPile->m_id;
    Game().m_iContainerSprite = idMember;
    int nHeld = 0;
    const int nFrames = RunAgainstFrames(TICKS, [&](int i) {
        Update();
        if (i == 0) {
            World().StartContainer();
            return;
        }
        nHeld += WithCreature(idMember, [&](CGameSprite&) {
            CSingleLock lock(&World().m_cUIManager.m_csRender, TRUE);
            pPanel->InvalidateRect(NULL);
        });
    });
    World().StopContainer();
    Game().m_iContainer = -1;
    Game().m_iContainerSprite = -1;
    EXPECT_GE(nFrames, TICKS / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_GT(nHeld, 0);
}

// The game record and the area's record made on the game loop, in turn, as a save makes them,
// while the main thread draws the party walking across the wall: every member and the visitor are
// written (their flag and state words set, their hit points lowered by the constitution bonus and
// raised again, their effect lists changed) while the frames draw them and their markers, which
// read the state word. Afterwards every record was made and every member has the hit points and
// state word it had.
TEST_F(CreatureThreadTest, TheGameRecordIsMadeWhileFramesAreDrawn)
{
    struct SMember {
        SHORT nHitPoints;
        DWORD dwState;
    };
    std::vector<SMember> aBefore;
    for (LONG id : m_aParty) {
        ASSERT_TRUE(WithCreature(id, [&](CGameSprite& c) {
            aBefore.push_back({ c.m_baseStats.m_hitPoints, c.m_baseStats.m_generalState });
        }));
    }
    int nRecords = 0;
    int nAreaRecords = 0;
    const int nFrames = RunAgainstFrames(TICKS, [&](int i) {
        Update();
        if (i == 0) {
            const CPoint screen = ScreenOf(RIGHT_GOALS[0]);
            MovePointer(screen);
            World().OnLButtonDown(screen.x, screen.y);
            World().OnLButtonUp(screen.x, screen.y);
            return;
        }
        if (i % 3 == 0) {
            BYTE* pRecord = nullptr;
            DWORD nRecord = 0;
            Game().Marshal(&pRecord, &nRecord, FALSE);
            nRecords += pRecord != nullptr && nRecord != 0;
            delete[] pRecord;
        } else if (i % 3 == 1) {
            BYTE* pRecord = nullptr;
            DWORD nRecord = 0;
            nAreaRecords += Area().Marshal(&pRecord, &nRecord, FALSE) && pRecord != nullptr;
            delete[] pRecord;
        }
    });
    EXPECT_GE(nFrames, TICKS / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_EQ(nRecords, (TICKS - 1) / 3);
    EXPECT_EQ(nAreaRecords, TICKS / 3);
    for (size_t n = 0; n < m_aParty.size(); n++) {
        CGameSprite* p = m_bed.Find(m_aParty[n]);
        ASSERT_NE(p, nullptr) << m_aParty[n];
        EXPECT_EQ(p->m_baseStats.m_hitPoints, aBefore[n].nHitPoints) << m_aParty[n];
        EXPECT_EQ(p->m_baseStats.m_generalState, aBefore[n].dwState) << m_aParty[n];
    }
}

// The save's pictures asked for by the game loop (as a Quick Save asks) every few ticks and taken
// by the main thread's frames, while the game loop ticks the party, whose unselected members pick
// their markers' green from the display's gamma byte. The pictures are taken without the player's
// corrections; afterwards the corrections are the player's again and the markers' green follows
// them.
TEST_F(CreatureThreadTest, TheSavePicturesAreTakenWhileMarkersPickTheirColour)
{
    CVidMode* pMode = m_bed.Mode();
    ASSERT_NE(pMode, nullptr);
    pMode->m_nBrightnessCorrection = 20;
    pMode->m_nGammaCorrection = 3;
    for (LONG id : m_aParty) {
        ASSERT_TRUE(WithCreature(id, [](CGameSprite& c) { c.Unselect(); }));
    }
    const CString sArea = Area().m_resRef.GetResRefStr();
    int nAsked = 0;
    const int nFrames = RunAgainstFrames(TICKS, [&](int i) {
        Update();
        if (i % 4 == 1) {
            Game().RequestScreenShot(sArea);
            nAsked++;
        }
    });
    World().TimerSynchronousUpdate();
    EXPECT_GE(nFrames, TICKS / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_GT(nAsked, 0);
    EXPECT_EQ(Game().m_bGetScreenShot.load(), 0);
    EXPECT_EQ(pMode->m_nBrightnessCorrection, 20);
    EXPECT_EQ(pMode->m_nGammaCorrection, 3);
    Update();
    CGameSprite* p = m_bed.Find(m_aParty[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_markerSelection.m_rgbColor, static_cast<DWORD>(RGB(0, 128 - 7 * 3, 0)));
}

} // namespace

namespace {

// The part families and the older character layout, each with its equipment codes.
struct SPartKind {
    WORD nId;
    const char* szWeapon;
    const char* szShield;
    const char* szHelmet;
    CPoint pos;
};
const SPartKind PART_KINDS[] = { { 0x1203, "", "", "", CPoint(520, 300) }, { 0x3000, "", "", "", CPoint(456, 380) },
    { 0x5400, "SW", "S1", "H1", CPoint(584, 380) }, { 0x1300, "", "", "", CPoint(520, 440) },
    { 0x1100, "", "", "", CPoint(600, 470) }, { 0xE800, "SW", "", "", CPoint(440, 470) } };

// The fixture with the monster images of those kinds (small looks, two frames) in its set.
class CreatureThreadPartsTest : public CreatureThreadTest {
protected:
    void AddImages() override
    {
        std::vector<CreatureThreadBed::SKind> aKinds;
        for (const SPartKind& kind : PART_KINDS) {
            aKinds.push_back({ kind.nId, kind.szWeapon, kind.szShield, kind.szHelmet });
        }
        CreatureThreadBed::AddMonsterImages(m_bed, aKinds);
    }
};

} // namespace

// One creature of each part family and of the older character layout, made through the animation
// factory, changes on the game loop while the main thread draws the frames: the dragon turns every
// tick (its nine part names rebound), the hole dweller comes out of its hole and goes back, the
// older-layout character takes its sword, shield and helmet off and on, and the others run
// through their sequences and facings. Nothing is lost: every creature is still in the area.
TEST_F(CreatureThreadPartsTest, PartFamiliesTurnEmergeAndEquipWhileFramesAreDrawn)
{
    std::vector<LONG> aIds;
    for (const SPartKind& kind : PART_KINDS) {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(kind.nId);
        CGameSprite* p = m_bed.AddCreature(cre, kind.pos);
        ASSERT_NE(p, nullptr) << std::hex << kind.nId;
        ASSERT_NE(p->GetAnimation(), nullptr) << std::hex << kind.nId;
        aIds.push_back(p->m_id);
    }
    static const WORD aSword[6] = { 40, 30, 30, 0, 0, 0 };
    static const WORD aNone[6] = { 0, 0, 0, 0, 0, 0 };
    const int nFrames = RunAgainstFrames(TICKS, [&](int i) {
        Update();
        for (size_t n = 0; n < aIds.size(); n++) {
            const SPartKind& kind = PART_KINDS[n];
            WithCreature(aIds[n], [&](CGameSprite& c) {
                CAnimationBase* pAnimation = c.GetAnimation();
                const BYTE* pColors = c.GetColorRangeValues();
                switch (kind.nId & 0xF000) {
                case 0x1000:
                    if (kind.nId == 0x1203) {
                        // The dragon turns every tick.
                        c.SetFacing(static_cast<SHORT>(i % 16));
                        if (i % 25 == 0) {
                            c.SetSequence(static_cast<SHORT>(1 + (i / 25) % 16));
                        }
                    } else if (i % 7 == 0) {
                        c.SetFacing(static_cast<SHORT>((i / 7) % 16));
                        c.SetSequence(static_cast<SHORT>(1 + (i / 7) % 16));
                    }
                    break;
                case 0x3000:
                    // Out of the hole and back.
                    if (i % 20 == 0) {
                        c.SetSequence(static_cast<SHORT>((i / 20) % 2 == 0 ? 14 : 15));
                    } else if (i % 20 == 10) {
                        c.SetFacing(static_cast<SHORT>((i / 10) % 16));
                        c.SetSequence(static_cast<SHORT>((i / 20) % 3 == 0 ? 11 : 7));
                    }
                    break;
                case 0x5000:
                    // The equipment off and on, and the sequences that hide it.
                    if (i % 10 == 2) {
                        const BOOL bOn = (i / 10) % 2 == 0;
                        pAnimation->EquipWeapon(CString(bOn ? kind.szWeapon : ""), pColors, 0, bOn ? aSword : aNone);
                        pAnimation->EquipShield(CString(bOn ? kind.szShield : ""), pColors);
                        pAnimation->EquipHelmet(CString((i / 10) % 3 == 0 ? "" : kind.szHelmet), pColors);
                    } else if (i % 10 == 6) {
                        c.SetFacing(static_cast<SHORT>((i / 10) % 16));
                        c.SetSequence(static_cast<SHORT>(1 + (i / 10) % 16));
                    }
                    break;
                default:
                    if (i % 9 == 0) {
                        c.SetFacing(static_cast<SHORT>((i / 9) % 16));
                        c.SetSequence(static_cast<SHORT>(1 + (i / 9) % 16));
                    }
                    if (i % 45 == 5) {
                        pAnimation->EquipWeapon(CString((i / 45) % 2 == 0 ? "" : kind.szWeapon), pColors, 0, aSword);
                    }
                    break;
                }
            });
        }
    });
    EXPECT_GT(nFrames, 0);
    for (size_t n = 0; n < aIds.size(); n++) {
        CGameSprite* p = m_bed.Find(aIds[n]);
        ASSERT_NE(p, nullptr) << std::hex << PART_KINDS[n].nId;
        EXPECT_EQ(p->GetArea(), &Area()) << std::hex << PART_KINDS[n].nId;
        EXPECT_NE(p->GetAnimation(), nullptr) << std::hex << PART_KINDS[n].nId;
    }
}

namespace {

// A sprite-effect image: sequence 0 of nFrames frames of 12 x 16 (then one more sequence), seeded
// pixels.
std::vector<BYTE> CreatureThreadEffectBam(int nFrames, uint32_t nSeed)
{
    BamBuilder bam;
    bam.SetRleIndex(0);
    for (int s = 0; s < 2; s++) {
        std::vector<WORD> a;
        for (int k = 0; k < nFrames; k++) {
            BamFrameSpec f;
            f.nWidth = 12;
            f.nHeight = 16;
            f.nCentreX = 6;
            f.nCentreY = 8;
            f.aPixels
                = BamBuilder::RandomPixels(f.nWidth, f.nHeight, 0, nSeed + static_cast<uint32_t>(10 * s + k));
            a.push_back(bam.AddFrame(f));
        }
        bam.AddSequence(a);
    }
    return bam.Bam();
}

// The fixture with the impacts, the pieces, the blood splashes and the spell overlays in its set.
class CreatureThreadEffectsTest : public CreatureThreadTest {
protected:
    void AddImages() override
    {
        uint32_t nSeed = 70;
        for (const char* szImpact : { "SPFIRIMP", "SPSHKIMP", "BLOODS", "BLOODM", "BLOODL", "BLOODCR" }) {
            m_bed.Set().Record(szImpact, "BAM", CreatureThreadEffectBam(4, nSeed++));
        }
        for (const char* szPieces : { "SPBURN", "SPSPARKS" }) {
            m_bed.Set().Record(szPieces, "BAM", CreatureThreadEffectBam(5, nSeed++));
        }
        for (const char* szOverlay :
            { "SANCTRY", "SPENTACI", "MINORGLB", "SPSHIELD", "GREASED", "WEBENTD" }) {
            m_bed.Set().Record(szOverlay, "BAM", CreatureThreadEffectBam(3, nSeed++));
        }
    }
};

} // namespace

// Sprite effects started on the game loop under the creature's deny, as a hit's effect starts
// them (blood, fire, shock and the white fire, replacing a running one at once), stepped through
// their impact and their pieces and ended by the creatures' updates, and spell overlays switched
// on and off, while the main thread draws the members with their effects. Every effect ends once
// its ticks have run out.
TEST_F(CreatureThreadEffectsTest, SpriteEffectsStartAndEndWhileFramesAreDrawn)
{
    int nStarted = 0;
    BOOL bPiecesSeen = FALSE;
    const int nFrames = RunAgainstFrames(TICKS, [&](int i) {
        Update();
        const int nRound = i / 5;
        const LONG id = m_aParty[static_cast<size_t>(nRound % PARTY_SIZE)];
        if (i % 5 == 0 && i < TICKS - 60) {
            WithCreature(id, [&](CGameSprite& c) {
                static const BYTE KINDS[] = { 2, 1, 0, 3, 2, 1 };
                const BYTE nKind = KINDS[nRound % 6];
                const BYTE nParam
                    = nKind == 0 ? static_cast<BYTE>(3 + nRound % 5) : static_cast<BYTE>(nRound % 3);
                c.StartSpriteEffect(nKind, nParam, static_cast<BYTE>(3 * (nRound % 4)));
                nStarted++;
            });
        }
        if (i % 5 == 2) {
            WithCreature(id, [&](CGameSprite& c) {
                CGameSprite::SOverlay& overlay = c.m_overlays[nRound % CGameSprite::NUM_OVERLAYS];
                overlay.m_bActive = !overlay.m_bActive;
                overlay.m_cell.SetSequence(0);
                overlay.m_cell.SetFrame(0);
            });
        }
        for (LONG idMember : m_aParty) {
            WithCreature(idMember, [&](CGameSprite& c) {
                if (c.m_nEffectTicks != 0 && c.m_pEffectPieceFrames != nullptr
                    && c.m_cellEffect.IsEndOfSequence(FALSE)) {
                    bPiecesSeen = TRUE;
                }
            });
        }
    });
    EXPECT_GE(nFrames, TICKS / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_GT(nStarted, 40);
    EXPECT_TRUE(bPiecesSeen) << "no effect reached its pieces";
    for (LONG id : m_aParty) {
        CGameSprite* p = m_bed.Find(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->m_nEffectTicks, 0) << id;
        EXPECT_EQ(p->m_pEffectPieceFrames, nullptr) << id;
        EXPECT_EQ(p->GetArea(), &Area()) << id;
    }
}

namespace {

// The fixture with a second area and a party-wide travel region into it, beside the party.
const CPoint CREATURE_THREAD_EXIT(100, 150);

class CreatureThreadTravelTest : public CreatureThreadTest {
protected:
    void AddImages() override
    {
        ARE_RAW& region = m_bed.World().Session().Area().Record().AddRegion();
        std::memcpy(region.aRecord.data() + 0x38, TravelBed::AREA_B, std::strlen(TravelBed::AREA_B));
        std::memcpy(region.aRecord.data() + 0x40, "Gate", 4);
        region.aRecord[0x20] = 2;
        TravelBed::AddArea(m_bed.Set());
    }

    // The travel region of the bed's area (set up as a party-wide exit), NULL when missing.
    CGameTrigger* Exit()
    {
        Area().UpdateVertLists();
        CGameTrigger* pExit = nullptr;
        for (POSITION pos = Area().m_lVertSortBack.GetHeadPosition(); pos != nullptr;) {
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(Area().m_lVertSortBack.GetNext(pos)));
            CGameObject* pObject = nullptr;
            if (Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                == CGameObjectArray::SUCCESS) {
                if (pObject->GetObjectType() == CGameObject::TYPE_TRIGGER) {
                    pExit = static_cast<CGameTrigger*>(pObject);
                }
                Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            }
        }
        if (pExit != nullptr) {
            pExit->m_triggerType = CGameTrigger::TRAVEL;
            pExit->m_destArea = CResRef(TravelBed::AREA_B);
            pExit->m_dwFlags = CGameTrigger::FLAG_PARTY_REQUIRED;
            pExit->m_pos = CREATURE_THREAD_EXIT;
        }
        return pExit;
    }
};

} // namespace

// The party travels through a party-wide exit on the game loop (the autosave, the loading screen
// shown and hidden, the area left stored, every member placed around the entry point) while the
// main thread draws the world screen and the loading screen; the leader then talks with a creature
// of the new area by the player's order.
TEST_F(CreatureThreadTravelTest, ExitTravelAndTalkWhileFramesAreDrawn)
{
    CGameTrigger* pExit = Exit();
    ASSERT_NE(pExit, nullptr);
    const LONG idExit = pExit->GetId();
    const LONG idLeader = m_aParty[1];
    BOOL bTravelled = FALSE;
    SHORT nTravel = 0;
    SHORT nTalk = 0;
    LONG idHost = CGameObjectArray::INVALID_INDEX;
    const int nFrames = RunAgainstFrames(60, [&](int i) {
        Update();
        if (i == 5) {
            // The main thread draws at most two frames a tick: the frames the travel and its save
            // wait for within this tick are answered at the loop's sleeps.
            PlHookSleep(TRUE, [](DWORD) {
                g_pTessel->m_bFrameRequested = FALSE;
                g_pTessel->m_bRendering = FALSE;
            });
            WithCreature(idLeader, [&](CGameSprite& c) {
                c.m_curAction = CAIAction(93, CPoint(0, 0), idExit, 0);
                c.m_actionCount = 0;
                nTravel = c.ExecuteAction();
            });
            PlHookSleep(TRUE);
            bTravelled = TRUE;
            CGameArea* pB = Game().GetArea(TravelBed::AREA_B);
            if (pB != nullptr) {
                CGameSprite* pHost = m_bed.NewCreature(CreatureTestBed::Creature(PAPER_DOLL), CPoint(232, 150));
                if (pHost != nullptr) {
                    pHost->AddToArea(pB, CPoint(232, 150), 0, CGameObject::LIST_FRONT);
                    pHost->m_dialog = CResRef("CTTALK");
                    idHost = pHost->m_id;
                }
            }
        }
        if (i == 10 && idHost != CGameObjectArray::INVALID_INDEX) {
            WithCreature(idLeader, [&](CGameSprite& c) {
                CAIAction talk(139);
                CGameObject* pHostObject = nullptr;
                if (Game().m_cObjectArray.GetShare(idHost, CGameObjectArray::THREAD_ASYNCH, &pHostObject, INFINITE)
                    == CGameObjectArray::SUCCESS) {
                    c.m_curAction = talk;
                    c.m_actionCount = 0;
                    nTalk = c.PlayerDialog(static_cast<CGameSprite*>(pHostObject));
                    Game().m_cObjectArray.ReleaseShare(idHost, CGameObjectArray::THREAD_ASYNCH, INFINITE);
                }
            });
        }
    });
    EXPECT_GE(nFrames, 60 / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    ASSERT_TRUE(bTravelled);
    EXPECT_EQ(nTravel, CGameAIBase::ACTION_DONE);
    EXPECT_EQ(Game().m_sSaveGame, CString("000000000-Auto-Save"));
    CGameArea* pB = Game().GetArea(TravelBed::AREA_B);
    ASSERT_NE(pB, nullptr);
    for (LONG id : m_aParty) {
        CGameSprite* p = m_bed.Find(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->GetArea(), pB) << id;
        EXPECT_FALSE(TravelBed::InBlock(p->m_pos)) << id;
    }
    EXPECT_EQ(g_pTessel->m_cProgressBar.m_bShowing, 0);
    EXPECT_NE(nTalk, 0) << "the talk ran to its end or to its walk";
}

// Scripted travel (action 110 into the second area, behind the loading screen, and back), jumps
// (JumpToPoint to free and to blocked cells, keeping or ending the walk) and rebuilds that change
// a member's animation (the old one taken off the search map and deleted, the new one made), all
// on the game loop while the main thread draws the world screen's frames, the figures and their
// markers, and the loading screen. Afterwards the party stands in the first area on passable cells,
// each member with an animation of the last id it was given.
TEST_F(CreatureThreadTravelTest, ScriptedTravelJumpsAndNewAnimationsWhileFramesAreDrawn)
{
    const CString sHome = Area().m_resRef.GetResRefStr();
    const LONG idTraveller = m_aParty[3];
    // The looks a member takes in turn: the party's figure, and another class of the same race.
    const WORD aLooks[2] = { 0x5000, PAPER_DOLL };
    // Jumps: free cells on either side of the wall, and a cell of the wall itself.
    const CPoint aJumps[] = { LEFT_GOALS[0], RIGHT_GOALS[1], CPoint(16 * WALL_COLUMN + 8, 60), LEFT_GOALS[2] };
    BOOL bAway = FALSE;
    int nTrips = 0;
    int nJumps = 0;
    int nLooks = 0;
    std::vector<WORD> aLastLook(PARTY_SIZE, PAPER_DOLL);
    const int nTicks = 120;
    const int nFrames = RunAgainstFrames(nTicks, [&](int i) {
        Update();
        const int nTurn = i / 6;
        switch (i % 6) {
        case 1:
            // The main thread draws at most two frames a tick: the frames the transition waits
            // for within this tick are answered at the loop's sleeps.
            PlHookSleep(TRUE, [](DWORD) {
                g_pTessel->m_bFrameRequested = FALSE;
                g_pTessel->m_bRendering = FALSE;
            });
            WithCreature(idTraveller, [&](CGameSprite& c) {
                CAIAction travel(110);
                travel.m_string1 = bAway ? sHome : CString(TravelBed::AREA_B);
                travel.m_dest = bAway ? LEFT_GOALS[3] : CPoint(232, 150);
                travel.m_specificID = nTurn;
                c.m_curAction = travel;
                c.m_actionCount = 0;
                if (c.ExecuteAction() == CGameAIBase::ACTION_DONE) {
                    bAway = !bAway;
                    nTrips++;
                }
            });
            PlHookSleep(TRUE);
            break;
        case 3:
            WithCreature(m_aParty[nTurn % 3], [&](CGameSprite& c) {
                if (c.JumpToPoint(aJumps[nTurn % 4].x, aJumps[nTurn % 4].y, TRUE, nTurn % 2, TRUE)
                    == CGameAIBase::ACTION_DONE) {
                    nJumps++;
                }
            });
            break;
        case 5: {
            const int nMember = (nTurn + 1) % 3;
            WithCreature(m_aParty[nMember], [&](CGameSprite& c) {
                const WORD nLook = aLooks[(nTurn / 3) % 2];
                c.m_baseStats.m_animationType = nLook;
                c.m_bAnimationChanged = TRUE;
                c.m_bRefreshStats = TRUE;
                c.UpdateEffectsAndStats();
                aLastLook[nMember] = nLook;
                nLooks++;
            });
            break;
        }
        default:
            break;
        }
    });
    EXPECT_GE(nFrames, nTicks / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_GE(nTrips, 4);
    EXPECT_GE(nJumps, nTicks / 12);
    EXPECT_GE(nLooks, nTicks / 12);
    EXPECT_EQ(g_pTessel->m_cProgressBar.m_bShowing, 0);
    for (int n = 0; n < PARTY_SIZE; n++) {
        CGameSprite* p = m_bed.Find(m_aParty[n]);
        ASSERT_NE(p, nullptr) << n;
        if (n == 3 && bAway) {
            ASSERT_NE(p->GetArea(), nullptr);
            EXPECT_EQ(p->GetArea()->m_resRef, CResRef(TravelBed::AREA_B));
            continue;
        }
        EXPECT_EQ(p->GetArea(), &Area()) << n;
        EXPECT_TRUE(InsideTheMap(p->m_pos)) << n;
        EXPECT_NE(p->m_pos.x / 16, WALL_COLUMN) << n << " stands in the wall";
        ASSERT_NE(p->GetAnimation(), nullptr) << n;
        EXPECT_EQ(p->GetAnimation()->m_animationID, aLastLook[n]) << n;
    }
}

namespace {

// The fixture with an item that may leave its owner (ITM flag 0x4) and the gold item in its set.
class CreatureThreadPilesTest : public CreatureThreadTest {
protected:
    void AddImages() override
    {
        SItmFile item = ItemPresets::FighterSword();
        item.nFlags = 0x4;
        m_bed.Set().Record("CTDROP", "ITM", ItemPresets::Bytes(item));
        SItmFile gold;
        gold.nFlags = 0x4;
        gold.nMaxStackAmount = 65535;
        m_bed.Set().Record("MISC07", "ITM", ItemPresets::Bytes(gold));
    }
    // 1 when a drop was made; 0 when it failed because its pile stayed held past the bounded wait
    // for it (the frame draws the piles, and a slow checker's frames may hold one that long):
    // nothing moves then. Any other answer is a fault.
    static int DroppedOrPileHeld(SHORT nResult)
    {
        EXPECT_TRUE(nResult == CGameAIBase::ACTION_DONE || nResult == CGameAIBase::ACTION_FAILED) << nResult;
        return nResult == CGameAIBase::ACTION_DONE ? 1 : 0;
    }
    // A new movable item in the creature's first empty slot of 15 to 33.
    static void GiveDrop(CGameSprite& c)
    {
        for (INT nSlot = 15; nSlot <= 33; nSlot++) {
            if (c.m_equipment.m_items[nSlot] == nullptr) {
                c.m_equipment.m_items[nSlot] = new CItem(CResRef("CTDROP"), 1, 0, 0, 0, 0);
                return;
            }
        }
    }
};

} // namespace

// Ground piles filled on the game loop while the main thread draws the area and its piles: in
// turn the visitor drops two items and a purse of 70,000 gold (in two stacks), a member drops one
// item (the single drop), the visitor hands its items to a party whose packs are full (onto the
// ground), and another member hands the visitor an item (a message copy, dropped in turn later).
// Afterwards the piles hold what was dropped (see the bounds below).
TEST_F(CreatureThreadPilesTest, PilesFillWithDropsAndHandOversWhileFramesAreDrawn)
{
    const LONG idVisitor = m_idVisitor;
    const LONG idFirst = m_aParty[0];
    const LONG idSecond = m_aParty[1];
    for (LONG id : m_aParty) {
        ASSERT_TRUE(WithCreature(id, [](CGameSprite& c) {
            for (INT nSlot = 18; nSlot <= 33; nSlot++) {
                delete c.m_equipment.m_items[nSlot];
                c.m_equipment.m_items[nSlot] = new CItem(CResRef("CTSWORD"), 1, 0, 0, 0, 0);
            }
        }));
    }
    // What ran (a turn whose creature the frame held at that moment is skipped): the visitor's
    // drops, the member's single drops, the hand-overs to the party and the gifts to the visitor.
    int aRan[4] = { 0, 0, 0, 0 };
    const int nFrames = RunAgainstFrames(TICKS, [&](int i) {
        Update();
        switch (i % 4) {
        case 0:
            WithCreature(idVisitor, [&](CGameSprite& c) {
                GiveDrop(c);
                GiveDrop(c);
                c.m_baseStats.m_gold = 70000;
                aRan[0] += DroppedOrPileHeld(c.DropItems(FALSE, FALSE));
            });
            break;
        case 1:
            WithCreature(idFirst, [&](CGameSprite& c) {
                GiveDrop(c);
                aRan[1] += DroppedOrPileHeld(c.DropItem(15));
            });
            break;
        case 2:
            WithCreature(idVisitor, [&](CGameSprite& c) {
                GiveDrop(c);
                aRan[2] += DroppedOrPileHeld(c.GiveItemsToParty());
            });
            break;
        default:
            WithCreature(idSecond, [&](CGameSprite& c) {
                GiveDrop(c);
                CGameObject* pVisitor = nullptr;
                if (Game().m_cObjectArray.GetShare(idVisitor, CGameObjectArray::THREAD_ASYNCH, &pVisitor, INFINITE)
                    == CGameObjectArray::SUCCESS) {
                    c.m_curAction.m_string1 = "CTDROP";
                    aRan[3] += c.GiveItem(pVisitor) == CGameAIBase::ACTION_DONE;
                    Game().m_cObjectArray.ReleaseShare(idVisitor, CGameObjectArray::THREAD_ASYNCH, INFINITE);
                }
            });
            break;
        }
    });
    // The last queued container items and the last gift arrive.
    Update();
    EXPECT_GE(nFrames, TICKS / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    for (int nRan : aRan) {
        EXPECT_GT(nRan, 0);
    }
    CGameSprite* pVisitor = m_bed.Find(idVisitor);
    CGameSprite* pFirst = m_bed.Find(idFirst);
    ASSERT_NE(pVisitor, nullptr);
    ASSERT_NE(pFirst, nullptr);
    size_t nCarried = 0;
    for (CItem* pItem : pVisitor->m_equipment.m_items) {
        nCarried += pItem != nullptr && pItem->GetResRef() == CResRef("CTDROP") ? 1 : 0;
    }
    // The piles take their items through container messages, which the message layer drops when
    // a pile stays held past its bounded wait (a slow checker's frames may): the piles hold
    // something, and never more than was handed to them.
    const size_t nVisitorItems = GroundPiles::Count(Game(), Area(), pVisitor->GetPos(), "CTDROP") + nCarried;
    EXPECT_GT(nVisitorItems, nCarried);
    EXPECT_LE(nVisitorItems, static_cast<size_t>(2 * aRan[0] + aRan[2] + aRan[3]));
    // The gold stacks may be merged in the pile; their sum is at most every purse.
    DWORD nGold = 0;
    for (const auto& entry : GroundPiles::At(Game(), Area(), pVisitor->GetPos())) {
        nGold += entry.first == "MISC07" ? entry.second : 0;
    }
    EXPECT_GT(nGold, 0u);
    EXPECT_LE(nGold, static_cast<DWORD>(70000 * aRan[0]));
    const size_t nSingles = GroundPiles::Count(Game(), Area(), pFirst->GetPos(), "CTDROP");
    EXPECT_GT(nSingles, 0u);
    EXPECT_LE(nSingles, static_cast<size_t>(aRan[1]));
}

// Creatures leave the area on foot on the game loop while the main thread draws the world screen:
// every few ticks a new one enters and is sent away (off screen, through 108's pass limit, after
// 176's limit of one second, or to a point of this area, which it jumps to), announcing its flag on
// every pass; those that nobody sees vanish at once. In the end every one that was to vanish has
// left the area and the one that jumped stands in it with its flag cleared.
TEST_F(CreatureThreadTest, CreaturesLeaveOnFootAndVanishWhileFramesAreDrawn)
{
    struct SEscapee {
        LONG id;
        BOOL bJumps;
    };
    std::vector<SEscapee> aEscapees;
    const CPoint aStarts[] = { CPoint(40, -30), CPoint(-60, 20), CPoint(30, 50), CPoint(-20, -40) };
    // The most passes any escape has run so far (read on the game loop).
    SHORT nMostPasses = 0;
    // Enough ticks for the last one to reach 120 passes (an AI pass on every second tick).
    const int nTicks = 400;
    const int nFrames = RunAgainstFrames(nTicks, [&](int i) {
        Update();
        for (const SEscapee& e : aEscapees) {
            WithCreature(e.id, [&](CGameSprite& c) {
                const SHORT nId = c.m_curAction.m_actionID;
                if (nId == 108 || nId == 176 || nId == 276 || nId == 277) {
                    nMostPasses = std::max(nMostPasses, c.m_actionCount);
                }
            });
        }
        if (i % 15 != 0 || i >= 120) {
            return;
        }
        const int n = i / 15;
        // Inside the view, about its centre.
        INT vx = 0;
        INT vy = 0;
        Area().m_cOmnara.GetViewPosition(vx, vy);
        const CRect& rPort = Area().m_cOmnara.rViewPort;
        const CPoint start(vx + rPort.Width() / 2 + aStarts[n % 4].x, vy + rPort.Height() / 2 + aStarts[n % 4].y);
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(PAPER_DOLL), start);
        if (p == nullptr) {
            return;
        }
        const BOOL bJumps = n == 3;
        const SHORT aIds[] = { 276, 108, 176, 108, 277, 176, 276, 108 };
        WithCreature(p->m_id, [&](CGameSprite& c) {
            CAIAction leave(aIds[n], CPoint(-1, -1), bJumps ? 300 + 8 : 1, bJumps ? 330 + 6 : 0);
            if (bJumps) {
                leave.m_string1 = CreatureTestBed::AREA;
            }
            // Every other one is unseen from the start; the others are seen for a while.
            c.m_nCountdown = n % 2 == 1 ? 0 : 200;
            c.SetCurrAction(leave);
        });
        aEscapees.push_back({ p->m_id, bJumps });
    });
    EXPECT_GE(nFrames, nTicks / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    ASSERT_EQ(aEscapees.size(), 8u);
    // The seen ones walked for several passes before they left.
    EXPECT_GT(nMostPasses, 10);
    for (const SEscapee& e : aEscapees) {
        CGameSprite* p = m_bed.Find(e.id);
        if (e.bJumps) {
            ASSERT_NE(p, nullptr) << e.id;
            EXPECT_EQ(p->GetArea(), &Area()) << e.id;
            EXPECT_EQ(p->m_bEscapingArea, 0) << e.id;
        } else {
            EXPECT_TRUE(p == nullptr || p->GetArea() == nullptr) << e.id;
        }
    }
}

// Colour lists on the game loop while the main thread draws the members: each few ticks a member's
// statistics gain colour ranges and effects, which are applied to it at once under its deny and
// carried in the colour message to the next member (run there as a receiving machine runs it,
// under that member's deny, on the game loop); now and then a list is emptied and applied, putting
// back the base colours and dropping the effects.
TEST_F(CreatureThreadTest, ColourListsAreAppliedWhileFramesAreDrawn)
{
    constexpr int COLOUR_TICKS = 150;
    int nSent = 0;
    int nRun = 0;
    const int nFrames = RunAgainstFrames(COLOUR_TICKS, [&](int i) {
        Update();
        if (i % 3 != 0) {
            return;
        }
        const int nRound = i / 3;
        const LONG id = m_aParty[static_cast<size_t>(nRound % PARTY_SIZE)];
        const LONG idNext = m_aParty[static_cast<size_t>((nRound + 1) % PARTY_SIZE)];
        // The member can be shared by the frame being drawn: its deny is asked for again until it
        // is given (each refusal waits a millisecond), so every round sends its message.
        std::unique_ptr<CMessageColorEffects> pMessage;
        const auto fnColour = [&](CGameSprite& c) {
            CDerivedStats& stats = c.m_derivedStats;
            if (nRound % 7 == 6) {
                stats.m_colorRanges.ClearAll();
                stats.m_colorEffects.ClearAll();
            } else {
                stats.m_colorRanges.AddRange(
                    static_cast<BYTE>((nRound % 2) * 0x10 + nRound % 7), static_cast<BYTE>(30 + nRound % 90));
                stats.m_colorEffects.AddEffect(1, static_cast<BYTE>(nRound % 7),
                    RGB(200, 60 + nRound % 100, 60), static_cast<BYTE>(1 + nRound % 30));
            }
            stats.m_colorRanges.Apply(&c);
            stats.m_colorEffects.Apply(&c);
            pMessage.reset(new CMessageColorEffects(&c, c.m_id, idNext));
            nSent++;
        };
        for (int nTry = 0; nTry < 5000 && !WithCreature(id, fnColour); nTry++) {
        }
        // The message never runs on its sender; the next member's copy runs it on receipt.
        if (pMessage != nullptr && pMessage->Run()) {
            nRun++;
        }
    });
    EXPECT_GE(nFrames, COLOUR_TICKS / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_EQ(nSent, COLOUR_TICKS / 3);
    EXPECT_GT(nRun, 0) << "no colour message ran on the game loop";
    for (LONG id : m_aParty) {
        CGameSprite* p = m_bed.Find(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_NE(p->GetAnimation(), nullptr) << id;
        EXPECT_EQ(p->GetArea(), &Area()) << id;
    }
}

// A member hides in shadows on the game loop, and fails again in turn (its modal state, its
// hidden flag, the stealth button's lockout and the invisibility effect it gives itself change),
// while the main thread draws the party with its markers and the action bar.
TEST_F(CreatureThreadTest, HidingWhileFramesAreDrawn)
{
    const LONG idThief = m_aParty[0];
    int nHidden = 0;
    int nFailed = 0;
    const int nFrames = RunAgainstFrames(TICKS, [&](int i) {
        Update();
        if (i % 3 != 0) {
            return;
        }
        WithCreature(idThief, [&](CGameSprite& c) {
            CDerivedStats* pStats = c.GetActiveStats();
            pStats->m_nMoveSilently = 100;
            pStats->m_nHideInShadows = 100;
            pStats->m_nLuck = 0;
            // Roll 1 hides (unless an enemy sees it), roll 100 fails.
            srand(RandSeedFor(i % 2 == 0 ? 0 : 32767));
            c.Hide();
            nHidden += c.m_nModalState == 3 ? 1 : 0;
            nFailed += c.m_nModalState == 0 ? 1 : 0;
            if (i % 4 == 0) {
                c.SetModalState2Action();
            }
        });
    });
    EXPECT_GE(nFrames, TICKS / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_GT(nHidden, 0);
    EXPECT_GT(nFailed, 0);
}

namespace {

// The fixture with a harmless spell to surge with (one hit point of healing for its target).
class CreatureThreadSurgeTest : public CreatureThreadTest {
protected:
    void AddImages() override
    {
        CItemEffectWriter::SItemEffect e;
        e.effectId = 17;
        e.target = 2;
        e.param1 = 1;
        ItemEffectBytes block {};
        CItemEffectWriter::WriteTo(e, block.data());
        SSplFile spell;
        spell.nSpellType = 1;
        SSplAbility a;
        a.nRange = 0xFFFF;
        a.nProjectileType = 21;
        a.aEffects = { block };
        spell.aAbilities.push_back(a);
        std::vector<BYTE> bytes;
        std::string sError;
        ASSERT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
        m_bed.Set().Record("CTSURGE", "SPL", bytes);
        m_bed.Set().Record("SPFLESHS", "BAM", VisualEffectProbe::Bam(3));
    }
};

} // namespace

// Wild surges on the game loop, each inside a party member's turn under its deny as its cast would
// run it: outcomes forced in turn (a spell at the caster and at another member, the cast spell
// redirected, a random target, repeats, rain or snow over the outdoor area, the plain cast) and
// the dice's own, with their random visuals, the effects they queue for the others and the closing
// burst, while the main thread draws the members, the visuals' hosts and the weather.
TEST_F(CreatureThreadSurgeTest, WildSurgesWithTheirVisualsAndWeatherWhileFramesAreDrawn)
{
    static const LONG FORCED[] = { 1, 12, 6, 39, 24, 51, 100, 0 }; // 0: the dice's own roll
    Area().m_header.m_areaType |= 1;
    CTestCallLog::Clear();
    int nSurges = 0;
    int nBursts = 0;
    const int nFrames = RunAgainstFrames(TICKS, [&](int i) {
        Update();
        if (i % 3 != 0 || i >= TICKS - 30) {
            return;
        }
        const int nRound = i / 3;
        const LONG idCaster = m_aParty[static_cast<size_t>(nRound % PARTY_SIZE)];
        const LONG idTarget = m_aParty[static_cast<size_t>((nRound + 1) % PARTY_SIZE)];
        CGameObject* pTarget = nullptr;
        if (Game().m_cObjectArray.GetShare(idTarget, CGameObjectArray::THREAD_ASYNCH, &pTarget, INFINITE)
            != CGameObjectArray::SUCCESS) {
            return;
        }
        WithCreature(idCaster, [&](CGameSprite& c) {
            const LONG r = FORCED[nRound % 8];
            const unsigned nSeed = static_cast<unsigned>(100 + nRound);
            const LONG nFirst = (static_cast<LONG>(CreatureTestBed::SeededDraw(nSeed, 1)[0]) * 100 >> 15) + 1;
            c.GetActiveStats()->m_nStat154 = r != 0 ? r - nFirst : 0;
            CSpell spell(CResRef("CTSURGE"));
            // The game loop alone changes the table: it counts the bursts it makes.
            std::set<LONG> before;
            for (CVisualEffect* pEffect : VisualEffectProbe::Living(Game(), "SPFLESHS")) {
                before.insert(pEffect->m_id);
            }
            c.WildSurge(&spell, nRound % 2 == 0 ? pTarget : nullptr, pTarget->m_pos, 0);
            int nNew = 0;
            for (CVisualEffect* pEffect : VisualEffectProbe::Living(Game(), "SPFLESHS")) {
                nNew += before.count(pEffect->m_id) == 0 ? 1 : 0;
            }
            // Every surge ends with its burst (a surge that surges again adds its own).
            EXPECT_GE(nNew, 1) << "outcome " << r << ", round " << nRound;
            nBursts += nNew;
            c.GetActiveStats()->m_nStat154 = 0;
            nSurges++;
        });
        Game().m_cObjectArray.ReleaseShare(idTarget, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    });
    Area().m_header.m_areaType &= static_cast<WORD>(~1);
    EXPECT_GE(nFrames, TICKS / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_GT(nSurges, 60);
    EXPECT_GE(nBursts, nSurges);
    // The surges started rain or snow, whose storms the frames drew.
    EXPECT_NE(g_pTavrelTessel->GetScreenWorld()->m_weather.m_nType, COMNARA_WEATHER_TYPE_NOWEATHER);
    for (LONG id : m_aParty) {
        CGameSprite* p = m_bed.Find(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->GetArea(), &Area()) << id;
    }
}

// The per-update upkeep on the game loop while frames are drawn: the party's hit points float over
// their heads (the texts made, renewed and aged in the area's top list), and the visitor falls
// asleep and wakes (the moves between the back and front lists, the sequences 16 and 1).
TEST_F(CreatureThreadTest, UpkeepTextsAndSleepWhileFramesAreDrawn)
{
    Game().GetOptions().m_bHPOverHead = 1;
    std::atomic<int> nTexts { 0 };
    const int nFrames = RunAgainstFrames(60, [&](int i) {
        Update();
        WithCreature(m_aParty[static_cast<size_t>(i % PARTY_SIZE)], [&](CGameSprite& c) {
            c.m_baseStats.m_hitPoints = static_cast<SHORT>(5 + i % 5);
            nTexts += c.m_lFloatingTextId != CGameObjectArray::INVALID_INDEX ? 1 : 0;
        });
        if (i % 10 == 0) {
            WithCreature(m_idVisitor, [&](CGameSprite& c) {
                c.m_baseStats.m_generalState ^= 0x1;
                c.m_bRefreshStats = TRUE;
            });
        }
    });
    Game().GetOptions().m_bHPOverHead = 0;
    EXPECT_GE(nFrames, 60 / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_GT(nTexts.load(), 0);
    CGameSprite* pVisitor = m_bed.Find(m_idVisitor);
    ASSERT_NE(pVisitor, nullptr);
    EXPECT_EQ(pVisitor->GetArea(), &Area());
}

// Animation changes and colour effects applied by the effect pass on the game loop while the main
// thread draws the members: each few ticks a member gains an animation change (kind 2, so it
// replaces the one before; alternating looks), a colour change, a solid and a pulsing glow and a
// single colour pulse, and its statistics are rebuilt under its deny, which deletes and makes its
// animation and writes the animation's ranges and effects.
TEST_F(CreatureThreadTest, AnimationChangesAndColourEffectsWhileFramesAreDrawn)
{
    constexpr int EFFECT_TICKS = 120;
    const WORD aLooks[2] = { 0x5000, PAPER_DOLL };
    const auto fnEffect = [](WORD nId, LONG nParam1, LONG nParam2) {
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, nId);
        record.param1 = nParam1;
        record.param2 = nParam2;
        record.timing = static_cast<WORD>(CGameEffect::TIMING_DURATION);
        record.duration = 60;
        return CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
    };
    int nChanges = 0;
    std::vector<WORD> aLastLook(PARTY_SIZE, 0);
    const int nFrames = RunAgainstFrames(EFFECT_TICKS, [&](int i) {
        Update();
        if (i % 3 != 0) {
            return;
        }
        const int nRound = i / 3;
        const size_t nMember = static_cast<size_t>(nRound % PARTY_SIZE);
        const WORD nLook = aLooks[(nRound / PARTY_SIZE) % 2];
        const auto fnChange = [&](CGameSprite& c) {
            c.AddEffect(fnEffect(53, nLook, 2), 1, TRUE, TRUE);
            c.AddEffect(fnEffect(7, 30 + nRound % 90, (nRound % 2) * 0x10 + nRound % 7), 1, TRUE, TRUE);
            c.AddEffect(fnEffect(8, RGB(0, 200, 60) << 8, nRound % 7), 1, TRUE, TRUE);
            c.AddEffect(fnEffect(9, RGB(60, 0, 200) << 8, (10 << 16) | 0x20), 1, TRUE, TRUE);
            if (nRound % 5 == 0) {
                c.AddEffect(fnEffect(50, RGB(0, 0, 250) << 8, 3 << 16), 1, TRUE, TRUE);
            }
            c.m_bRefreshStats = TRUE;
            c.UpdateEffectsAndStats();
            aLastLook[nMember] = nLook;
            nChanges++;
        };
        // The member can be shared by the frame being drawn: its deny is asked for again until it
        // is given.
        for (int nTry = 0; nTry < 5000 && !WithCreature(m_aParty[nMember], fnChange); nTry++) {
        }
    });
    EXPECT_GE(nFrames, EFFECT_TICKS / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_EQ(nChanges, EFFECT_TICKS / 3);
    for (size_t n = 0; n < PARTY_SIZE; n++) {
        CGameSprite* p = m_bed.Find(m_aParty[n]);
        ASSERT_NE(p, nullptr) << n;
        EXPECT_EQ(p->GetArea(), &Area()) << n;
        ASSERT_NE(p->GetAnimation(), nullptr) << n;
        EXPECT_EQ(p->GetAnimation()->m_animationID, aLastLook[n]) << n;
        EXPECT_FALSE(p->m_derivedStats.m_colorEffects.IsEmpty()) << n;
    }
}

namespace {

// The looks and the replacement of creatures changed on the game loop: a creature file to
// replace creatures with, and the hole dweller's images.
class CreatureThreadLooksTest : public CreatureThreadTest {
protected:
    void AddImages() override
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(PAPER_DOLL);
        cre.sScriptName = "CTNEW";
        m_bed.Set().Record("CTNEWCR", "CRE", CreatureTestBed::CreatureFile(cre));
        CreatureThreadBed::AddMonsterImages(m_bed, { { 0x3000, "", "", "" } });
    }
    // Runs fnChurn under the creature's deny, asked for again while a frame shares it; FALSE when
    // the id no longer resolves.
    BOOL Churn(LONG id, const std::function<void(CGameSprite&)>& fnChurn)
    {
        for (int nTry = 0; nTry < 5000; nTry++) {
            if (WithCreature(id, fnChurn)) {
                return TRUE;
            }
            if (m_bed.Find(id) == nullptr) {
                return FALSE;
            }
        }
        return FALSE;
    }
};

} // namespace

// While the main thread draws the frames, the game loop has a creature borrow a party member's
// looks (its animation object replaced) every few ticks, the hole dweller come up and burrow by
// its actions, and a creature outside the party replaced by a new one from a creature file, which
// is replaced in turn. Afterwards the last replacement stands in the area in the old one's place
// and every replaced one is gone.
TEST_F(CreatureThreadLooksTest, LooksAndReplacementsChangeWhileFramesAreDrawn)
{
    CGameSprite* pCopier = m_bed.AddCreature(CreatureTestBed::Creature(PAPER_DOLL), CPoint(250, 300));
    CGameSprite* pDweller = m_bed.AddCreature(CreatureTestBed::Creature(0x3000), CPoint(420, 300));
    ASSERT_NE(pCopier, nullptr);
    ASSERT_NE(pDweller, nullptr);
    ASSERT_NE(pDweller->GetAnimation(), nullptr);
    const LONG idCopier = pCopier->m_id;
    const LONG idDweller = pDweller->m_id;
    const LONG idModel = m_aParty[0];
    LONG idReplaced = m_idVisitor;
    std::vector<LONG> aGone;
    CPoint ptReplaced(-1, -1);
    int nCopies = 0;
    int nReplacements = 0;
    const int nFrames = RunAgainstFrames(TICKS, [&](int i) {
        Update();
        if (i % 10 == 3) {
            Churn(idCopier, [&](CGameSprite& c) {
                CGameObject* pModel = nullptr;
                if (Game().m_cObjectArray.GetShareWhileBusy(idModel, CGameObjectArray::THREAD_ASYNCH, &pModel)
                    != CGameObjectArray::SUCCESS) {
                    return;
                }
                c.SetCurrAction(CAIAction((i / 10) % 2 == 0 ? 270 : 285));
                nCopies += c.CopyTargetAppearance(static_cast<CGameSprite*>(pModel)) == CGameAIBase::ACTION_DONE;
                Game().m_cObjectArray.ReleaseShare(idModel, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            });
        } else if (i % 10 == 6) {
            Churn(idDweller, [&](CGameSprite& c) {
                c.SetCurrAction(CAIAction((i / 10) % 2 == 0 ? 128 : 129));
                c.ExecuteAction();
            });
        } else if (i % 50 == 25) {
            BOOL bDone = FALSE;
            Churn(idReplaced, [&](CGameSprite& c) {
                CAIAction action(219);
                action.m_string1 = "CTNEWCR";
                c.SetCurrAction(action);
                ptReplaced = c.GetPos();
                bDone = c.ChangeAnimation() == CGameAIBase::ACTION_DONE;
            });
            CVariable* pName = Area().m_namedObjects.FindKey(CString("CTNEW"));
            if (bDone && pName != nullptr && pName->m_nValue != idReplaced) {
                aGone.push_back(idReplaced);
                idReplaced = pName->m_nValue;
                nReplacements++;
            }
        }
    });
    for (int n = 0; n < 5; n++) {
        Update();
    }
    World().TimerSynchronousUpdate();
    EXPECT_GE(nFrames, TICKS / CREATURE_THREAD_TICKS_PER_FRAME_WAIT);
    EXPECT_EQ(nCopies, TICKS / 10);
    EXPECT_EQ(nReplacements, TICKS / 50);
    for (LONG id : aGone) {
        EXPECT_EQ(m_bed.Find(id), nullptr) << id;
    }
    CGameSprite* pLast = m_bed.Find(idReplaced);
    ASSERT_NE(pLast, nullptr);
    EXPECT_EQ(pLast->GetArea(), &Area());
    EXPECT_EQ(pLast->GetResRef(), CResRef("CTNEWCR"));
    EXPECT_EQ(pLast->GetPos(), ptReplaced);
    CGameSprite* pCopy = m_bed.Find(idCopier);
    ASSERT_NE(pCopy, nullptr);
    ASSERT_NE(pCopy->GetAnimation(), nullptr);
    EXPECT_EQ(pCopy->GetAnimation()->m_animationID, PAPER_DOLL);
    EXPECT_NE(m_bed.Find(idDweller), nullptr);
}
