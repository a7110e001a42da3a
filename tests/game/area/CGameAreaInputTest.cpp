// The area's mouse handling: click or drag, rectangle selection, ground moves, the aimed point
// action, travel to an edge, edge scrolling, and the pointer's cursor, hover pick and hover time.
#include <algorithm>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "AreaPointerFixture.h"
#include "CGameObjectArray.h"
#include "ForkDeathTests.h"
#include "PathSearchMaps.h"
#include "win32/MessageBox.h"
#include "VisibleAreaSlot.h"

namespace {

using GameAreaInputStrings = std::vector<std::string>;

class CGameAreaInputTest : public AreaPointerFixture {
protected:
    // Press at p, move to q, release at q (screen points; the view is at (0, 0)).
    void LeftGesture(const CPoint& p, const CPoint& q)
    {
        m_pArea->OnLButtonDown(p);
        m_pArea->OnMouseMove(q);
        m_pArea->OnLButtonUp(q);
    }
};

TEST_F(CGameAreaInputTest, ReleaseWithinEightPixelsIsAClickNineIsADrag)
{
    SetGroup({ 11, 12 });
    m_pGame->m_gameSave.m_curFormation = 3;
    struct Case {
        CPoint release;
        bool bClick;
    } aCases[] = { { { 108, 108 }, true }, { { 109, 100 }, false }, { { 100, 109 }, false }, { { 92, 92 }, true },
        { { 91, 100 }, false } };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.release.x << "," << c.release.y);
        CTestCallLog::Clear();
        m_pGame->m_group.m_bChanged = TRUE;
        LeftGesture(CPoint(100, 100), c.release);
        GameAreaInputStrings aMoves = Calls({ "CAIGroup::GroupMove" });
        if (c.bClick) {
            EXPECT_EQ(aMoves, GameAreaInputStrings({ "CAIGroup::GroupMove 100 100 0 3 -1 -1" }));
        } else {
            EXPECT_TRUE(aMoves.empty());
        }
        EXPECT_EQ(m_pArea->m_rSelectionBox, CRect(-1, -1, -1, -1));
        EXPECT_EQ(m_pGame->m_nIconIndex.load(std::memory_order_relaxed), 4);
    }
}

TEST_F(CGameAreaInputTest, GroundMovesOncePerPointUnlessTheSelectionChanged)
{
    // Several members without shift: stop, then move in formation; one member: formation 12;
    // with shift the move is additive and nothing is stopped.
    SetGroup({ 11, 12, 13 });
    m_pGame->m_gameSave.m_curFormation = 5;
    m_pArea->OnActionButtonClickGround(CPoint(200, 150));
    m_pArea->OnActionButtonClickGround(CPoint(200, 150));
    EXPECT_EQ(Orders(),
        GameAreaInputStrings({ "CAIGroup::ClearActions", "CAIGroup::GroupMove 200 150 0 5 -1 -1" }));
    EXPECT_EQ(m_pGame->m_ptLastOrder, CPoint(200, 150));

    CTestCallLog::Clear();
    m_pGame->m_group.m_bChanged = TRUE;
    SetGroup({ 11 });
    m_pWorld->m_bShiftKeyDown = TRUE;
    m_pArea->OnActionButtonClickGround(CPoint(200, 150));
    EXPECT_EQ(Orders(), GameAreaInputStrings({ "CAIGroup::GroupMove 200 150 1 12 -1 -1" }));
    EXPECT_FALSE(m_pGame->m_group.m_bChanged);
}

TEST_F(CGameAreaInputTest, RectangleSelectsSeenControllablePartyMembersInEitherDirection)
{
    CPointerCreature* pA = AddCreature(CRect(90, 90, 110, 110)); // centre (100, 100)
    CPointerCreature* pB = AddCreature(CRect(140, 140, 160, 160)); // centre (150, 150)
    CPointerCreature* pUnseen = AddCreature(CRect(120, 120, 140, 140));
    CPointerCreature* pOutside = AddCreature(CRect(390, 390, 410, 410));
    CPointerCreature* pAlly = AddCreature(CRect(110, 100, 130, 120));
    pUnseen->m_nCountdown = 0;
    m_pGame->m_nCharacters = 4;
    m_pGame->m_characterPortraits[0] = pB->GetId();
    m_pGame->m_characterPortraits[1] = pUnseen->GetId();
    m_pGame->m_characterPortraits[2] = pOutside->GetId();
    m_pGame->m_characterPortraits[3] = pA->GetId();
    m_pGame->m_lstAllies.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(pAlly->GetId())));

    const std::string sSound = "CGameSprite::PlaySoundSet " + std::to_string(pB->GetId()) + " 20";
    const std::vector<LONG> aAll = { pB->GetId(), pA->GetId(), pAlly->GetId() };
    auto check = [&](const std::vector<LONG>& aGroup, INT nBar) {
        EXPECT_EQ(m_pGame->m_group.GetMembers(), aGroup);
        for (CPointerCreature* p : { pA, pB, pAlly, pUnseen, pOutside }) {
            const bool bIn = std::find(aGroup.begin(), aGroup.end(), p->GetId()) != aGroup.end();
            EXPECT_EQ(p->m_bSelected, bIn ? TRUE : FALSE) << p->GetId();
        }
        EXPECT_EQ(m_pGame->m_cButtonArray.m_nState, nBar);
    };
    // Left to right, then right to left: the same members, party first (in portrait order), then
    // the ally; the first one says its selection line.
    LeftGesture(CPoint(80, 80), CPoint(170, 170));
    check(aAll, 109);
    EXPECT_EQ(SaidLines(), GameAreaInputStrings({ sSound }));
    CTestCallLog::Clear();
    SaidLines();
    LeftGesture(CPoint(170, 170), CPoint(80, 80));
    check(aAll, 109);
    EXPECT_EQ(SaidLines(), GameAreaInputStrings({ sSound }));
    // Shift keeps the selection and adds to it; control without shift flips the members off.
    CTestCallLog::Clear();
    SaidLines();
    m_pWorld->m_bShiftKeyDown = TRUE;
    LeftGesture(CPoint(80, 80), CPoint(170, 170));
    check(aAll, 109);
    m_pWorld->m_bShiftKeyDown = FALSE;
    m_pWorld->m_bCtrlKeyDown = TRUE;
    CTestCallLog::Clear();
    SaidLines();
    LeftGesture(CPoint(80, 80), CPoint(170, 170));
    check({}, 0);
    EXPECT_EQ(SaidLines(), GameAreaInputStrings({ sSound }));
    // A creature this machine may not command is skipped; an empty rectangle changes nothing.
    m_pWorld->m_bCtrlKeyDown = FALSE;
    pB->m_bControllable = FALSE;
    pA->m_bControllable = FALSE;
    pAlly->m_bControllable = FALSE;
    CTestCallLog::Clear();
    // (A state the selection never gives: the bar is refreshed, not chosen again.)
    m_pGame->m_cButtonArray.SetState(112);
    LeftGesture(CPoint(80, 80), CPoint(170, 170));
    check({}, 112);
    EXPECT_TRUE(Calls({ "CGameSprite::" }).empty());
}

TEST_F(CGameAreaInputTest, ClickOnACreatureGoesToItsLeftClickUnlessTheTileIsUnexplored)
{
    CPointerCreature* pA = AddCreature(CRect(90, 90, 110, 110));
    // The tick picked it with the pointer at the press point.
    m_pArea->m_iPicked = pA->GetId();
    m_pArea->m_ptPointerArea = CPoint(100, 100);
    LeftGesture(CPoint(100, 100), CPoint(103, 104));
    EXPECT_EQ(Calls({ "Creature::" }),
        GameAreaInputStrings({ "Creature::OnLeftClick " + std::to_string(pA->GetId()) + " 100 100" }));
    CTestCallLog::Clear();
    s_unexplored.insert({ 3, 3 });
    LeftGesture(CPoint(100, 100), CPoint(100, 100));
    EXPECT_TRUE(Calls({ "Creature::", "CAIGroup::GroupMove" }).empty());
}

TEST_F(CGameAreaInputTest, PointActionAimsFromThePressFacingAwayFromTheRelease)
{
    SetGroup({ 11, 12 });
    m_pGame->m_gameSave.m_curFormation = 2;
    m_pGame->m_nState = 3;
    m_pGame->m_nTargetAction = 77;
    m_pGame->m_lstTargetIds.AddTail(reinterpret_cast<void*>(5));
    m_pGame->m_lstTargetPts.AddTail(new CPoint(1, 2));
    m_pGame->m_cButtonArray.m_nSelectedType = 7;
    LeftGesture(CPoint(100, 100), CPoint(130, 109));
    EXPECT_EQ(Calls({ "CAIGroup::GroupMoveRange" }), GameAreaInputStrings({ "CAIGroup::GroupMoveRange 100 100 2 70 91 32" }));
    EXPECT_FALSE(m_pArea->m_bFormationDrag);
    EXPECT_EQ(m_pGame->m_nState, 0);
    EXPECT_EQ(m_pGame->m_nTargetAction, 0u);
    EXPECT_TRUE(m_pGame->m_lstTargetIds.IsEmpty());
    EXPECT_TRUE(m_pGame->m_lstTargetPts.IsEmpty());
    EXPECT_EQ(m_pGame->m_cButtonArray.m_nSelectedType, 100);
    EXPECT_EQ(CTestCallLog::Count("COmnButtonArray::RefreshState"), 1);
}

TEST_F(CGameAreaInputTest, TravelToEdgeTakesTheBorderOrTheCornerNinth)
{
    SetGroup({ 11 });
    struct Case {
        CPoint pt;
        int nDirection; // -1 nothing
    } aCases[] = { { { 20, 300 }, 4 }, { { 1010, 300 }, 12 }, { { 300, 10 }, 8 }, { { 300, 760 }, 0 },
        { { 100, 100 }, 8 }, { { 100, 700 }, 4 }, { { 900, 700 }, 0 }, { { 900, 100 }, 12 }, { { 512, 100 }, -1 },
        { { 100, 384 }, -1 } };
    m_pArea->m_header.m_northArea = "DMAR02";
    m_pArea->m_header.m_northFlags = 1;
    m_pArea->m_header.m_southArea = "DMAR03";
    m_pArea->m_header.m_westArea = "DMAR04";
    m_pArea->m_header.m_eastArea = "DMAR05";
    m_pArea->m_header.m_eastFlags = 6;
    const char* aNames[16] = {};
    aNames[0] = "DMAR03";
    aNames[4] = "DMAR04";
    aNames[8] = "DMAR02";
    aNames[12] = "DMAR05";
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
        CTestCallLog::Clear();
        m_pArea->TravelToEdge(c.pt);
        GameAreaInputStrings aActions = Calls({ "CAIGroup::GroupAction " });
        if (c.nDirection < 0) {
            EXPECT_TRUE(aActions.empty());
            continue;
        }
        DWORD nFirst = static_cast<DWORD>(c.nDirection) | (c.nDirection == 8 ? 0x10000u : 0u);
        std::string sDest = std::to_string(c.pt.x) + " " + std::to_string(c.pt.y);
        EXPECT_EQ(aActions,
            GameAreaInputStrings({ "CAIGroup::GroupAction 91 " + std::string(aNames[c.nDirection]) + " "
                    + std::to_string(nFirst) + " 0 " + sDest + " 1",
                "CAIGroup::GroupAction 23  0 -1 " + sDest + " 0" }));
        EXPECT_EQ(m_pGame->m_ptLastOrder, CPoint(-1, -1));
    }
    // The travel cursor turns a ground click into the edge travel.
    CTestCallLog::Clear();
    m_pArea->m_bTravelCursor = TRUE;
    LeftGesture(CPoint(100, 100), CPoint(100, 100));
    EXPECT_EQ(Calls({ "CAIGroup::GroupAction " }).size(), 2u);
    EXPECT_GE(CTestCallLog::Find("CAIGroup::GroupAction 91 DMAR02 65544 0 100 100 1"), 0);
}

TEST_F(CGameAreaInputTest, EdgeScrollingScrollsOrShowsTheBlockedBorder)
{
    // 800 x 600 screen, a 1024 x 768 area seen through a 800 x 600 view: maxX 223, maxY 167.
    struct Case {
        CPoint pt;
        CPoint view;
        int nCursor; // -1 none set
        LONG nState;
        int nDirection;
    } aCases[] = {
        { { 0, 300 }, { 0, 0 }, 6, 9, 6 },
        { { 0, 300 }, { 1, 0 }, 100, 7, 6 },
        { { 0, 20 }, { 0, 0 }, 6, 9, 7 },
        { { 0, 20 }, { 0, 1 }, 100, 8, 7 },
        { { 0, 549 }, { 0, 0 }, 100, 6, 5 },
        { { 0, 549 }, { 0, 167 }, 6, 9, 5 },
        { { 799, 300 }, { 222, 0 }, 100, 3, 2 },
        { { 799, 300 }, { 223, 0 }, 6, 9, 2 },
        { { 799, 300 }, { 224, 0 }, 6, 9, 2 },
        { { 799, 50 }, { 224, 0 }, 6, 9, 1 },
        { { 799, 590 }, { 224, 167 }, 6, 9, 3 },
        { { 400, 0 }, { 0, 0 }, 6, 9, 0 },
        { { 400, 0 }, { 0, 5 }, 100, 1, 0 },
        { { 749, 0 }, { 0, 0 }, 100, 2, 1 },
        { { 50, 0 }, { 0, 0 }, 6, 9, 7 },
        { { 400, 599 }, { 0, 167 }, 6, 9, 4 },
        { { 400, 599 }, { 0, 0 }, 100, 5, 4 },
        { { 50, 599 }, { 0, 0 }, 100, 6, 5 },
        { { 760, 599 }, { 224, 167 }, 6, 9, 3 },
        { { 400, 300 }, { 0, 0 }, -1, 0, 99 },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y << " view " << c.view.x << "," << c.view.y);
        CTestCallLog::Clear();
        m_cursor.m_nScrollDirection = 99;
        m_pArea->m_nScrollState = 42;
        m_pArea->m_cOmnara.nNewX = c.view.x;
        m_pArea->m_cOmnara.nNewY = c.view.y;
        m_pArea->OnMouseMove(c.pt);
        EXPECT_EQ(m_pArea->m_nScrollState, c.nState);
        EXPECT_EQ(m_cursor.m_nScrollDirection, c.nDirection);
        if (c.nCursor >= 0) {
            EXPECT_EQ(LastCursor(), "COmnCursor::SetCursor " + std::to_string(c.nCursor) + " 0 -1");
        } else {
            EXPECT_TRUE(Cursors().empty());
        }
        EXPECT_EQ(m_pArea->m_ptMousePos, c.pt);
        EXPECT_EQ(m_pArea->m_nPickedTime, 0);
    }
    // During the start delay nothing scrolls and the view holds still for 15 ticks.
    m_pArea->m_nStartDelay = 3;
    m_pArea->OnMouseMove(CPoint(0, 300));
    EXPECT_EQ(m_pArea->m_nScrollState, 0);
    EXPECT_EQ(m_pArea->m_cOmnara.nScrollSlowdown, 15);
}

TEST_F(CGameAreaInputTest, TickChoosesTheCursorByTargetingModeAndGround)
{
    // Pointer at (200, 120): cell (12, 10), tile (6, 3).
    const CPoint pt(200, 120);
    m_pGame->m_targetingResRef = "DMICON";
    m_pGame->m_nTargetsRemaining = 2;
    struct Case {
        SHORT nMode;
        SHORT nCode; // terrain code of the cell
        BYTE nTargetCursor;
        INT nBarState;
        bool bExplored;
        bool bGroup;
        GameAreaInputStrings aExpected;
        BOOL bTravel;
    } aCases[] = {
        { 0, 1, 0, 0, true, true, { "COmnCursor::SetCursor 4 0 -1" }, FALSE },
        { 0, 0, 0, 0, true, true, { "COmnCursor::SetCursor 6 0 -1" }, FALSE },
        { 0, 14, 0, 0, true, true, { "COmnCursor::SetCursor 6 0 -1" }, FALSE },
        { 0, 14, 0, 1, true, true, { "COmnCursor::SetCursor 34 0 -1" }, TRUE },
        { 0, 1, 0, 0, false, true, { "COmnCursor::SetCursor 6 0 -1" }, FALSE },
        { 0, 1, 0, 0, true, false, { "COmnCursor::SetCursor 0 0 -1" }, FALSE },
        { 1, 1, 255, 0, true, true, { "COmnCursor::SetCursor 20 0 2" }, FALSE },
        { 1, 1, 12, 0, true, true, { "COmnCursor::SetCursor 12 0 2" }, FALSE },
        { 1, 0, 255, 0, true, true, { "COmnCursor::SetCursor 102 0 -1", "COmnCursor::SetItemPointer DMICON 0 2" }, FALSE },
        { 1, 0, 12, 0, true, true, { "COmnCursor::SetCursor 6 0 -1" }, FALSE },
        { 2, 1, 255, 0, true, true, { "COmnCursor::SetCursor 102 0 -1", "COmnCursor::SetItemPointer DMICON 0 2" }, FALSE },
        { 2, 1, 12, 0, true, true, { "COmnCursor::SetCursor 12 0 2", "COmnCursor::SetGreyScale 1" }, FALSE },
        { 2, 0, 12, 0, true, true, { "COmnCursor::SetCursor 6 0 -1" }, FALSE },
        { 3, 1, 0, 0, true, true, { "COmnCursor::SetCursor 16 0 -1" }, FALSE },
        { 3, 0, 0, 0, true, true, { "COmnCursor::SetCursor 6 0 -1" }, FALSE },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.nMode << " code " << c.nCode << " target "
                                        << int(c.nTargetCursor) << " bar " << c.nBarState << " explored "
                                        << c.bExplored << " group " << c.bGroup);
        m_pGame->m_nState = c.nMode;
        m_pGame->m_nActionButtonMode = c.nTargetCursor;
        m_pGame->m_cButtonArray.m_nState = c.nBarState;
        s_cellCodes[{ 12, 10 }] = c.nCode;
        s_unexplored.clear();
        if (!c.bExplored) {
            s_unexplored.insert({ 6, 3 });
        }
        SetGroup(c.bGroup ? std::vector<LONG> { 11 } : std::vector<LONG> {});
        m_pArea->m_ptMousePos = pt;
        CTestCallLog::Clear();
        m_pArea->AIUpdatePointer();
        GameAreaInputStrings aCalls
            = Calls({ "COmnCursor::SetCursor ", "COmnCursor::SetItemPointer", "COmnCursor::SetGreyScale 1" });
        aCalls.erase(std::remove(aCalls.begin(), aCalls.end(), "COmnCursor::SetCursor item"), aCalls.end());
        EXPECT_EQ(aCalls, c.aExpected);
        EXPECT_EQ(m_pArea->m_bTravelCursor, c.bTravel);
    }
}

TEST_F(CGameAreaInputTest, TickCursorOutsideTheViewAndInCutScenes)
{
    CPointerCreature* pA = AddCreature(CRect(190, 110, 210, 130));
    // The picked object chooses while the game lets it (cursor 4), on an explored tile.
    m_pArea->m_iPicked = pA->GetId();
    m_pArea->m_nPickedTime = 6;
    m_pArea->m_ptMousePos = CPoint(200, 120);
    m_pArea->AIUpdatePointer();
    EXPECT_EQ(Calls({ "Creature::SetCursor" }),
        GameAreaInputStrings({ "Creature::SetCursor " + std::to_string(pA->GetId()) + " 6" }));
    // Another game cursor wins; a picked object that is gone gives the arrow.
    CTestCallLog::Clear();
    m_pGame->m_nIconIndex.store(8, std::memory_order_relaxed);
    m_pArea->AIUpdatePointer();
    EXPECT_EQ(LastCursor(), "COmnCursor::SetCursor 8 0 -1");
    m_pGame->m_nIconIndex.store(4, std::memory_order_relaxed);
    m_pArea->m_iPicked = 0x7777;
    m_pArea->m_ptMousePos = CPoint(900, 700); // outside the view
    CTestCallLog::Clear();
    m_pArea->AIUpdatePointer();
    EXPECT_EQ(Cursors(), GameAreaInputStrings({ "COmnCursor::SetCursor 0 0 -1" }));
    // Cut scene: no scrolling, the arrow instead of "object chooses".
    m_pGame->m_gameSave.m_mode = 0x1016E;
    m_pArea->m_nScrollState = 7;
    m_pArea->m_nScrollStateOnce = 1;
    CTestCallLog::Clear();
    m_pArea->AIUpdatePointer();
    EXPECT_EQ(Cursors(), GameAreaInputStrings({ "COmnCursor::SetCursor 0 0 -1" }));
    EXPECT_EQ(m_pArea->m_nScrollState, 0);
    EXPECT_EQ(m_pArea->m_nScrollStateOnce, 0);
}

TEST_F(CGameAreaInputTest, TickStopsScrollingAtTheAreaBorder)
{
    // Scrolling left with the pointer on the left edge: at view x 0 the border blocks.
    m_pArea->m_ptMousePos = CPoint(0, 300);
    m_pArea->m_nScrollState = 7;
    m_pArea->m_lastViewPos = CPoint(5, 0);
    m_pArea->AIUpdatePointer();
    EXPECT_EQ(Cursors(), GameAreaInputStrings({ "COmnCursor::SetCursor 6 0 -1" }));
    EXPECT_EQ(m_cursor.m_nScrollDirection, 6);
    EXPECT_EQ(m_pArea->m_nScrollState, 9);
    EXPECT_EQ(m_pArea->m_lastViewPos, CPoint(0, 0));
    // With room left nothing is blocked and, while scrolling, no cursor is chosen.
    CTestCallLog::Clear();
    m_pArea->m_nScrollState = 7;
    m_pArea->m_cOmnara.nNewX = 10;
    m_pArea->AIUpdatePointer();
    EXPECT_EQ(m_pArea->m_nScrollState, 7);
    EXPECT_TRUE(Cursors().empty());
    // A dragged rectangle moves with the view.
    m_pArea->m_rSelectionBox.SetRect(100, 100, 150, 150);
    m_pArea->m_cOmnara.nNewX = 30;
    m_pArea->AIUpdatePointer();
    EXPECT_EQ(m_pArea->m_rSelectionBox, CRect(100, 100, 170, 150));
    EXPECT_EQ(m_pGame->m_nIconIndex.load(std::memory_order_relaxed), 0);
}

TEST_F(CGameAreaInputTest, TickHoverPickAndHoverTime)
{
    CPointerCreature* pA = AddCreature(CRect(190, 110, 210, 130));
    CPointerCreature* pB = AddCreature(CRect(180, 100, 220, 140));
    CPointerCreature* pFar = AddCreature(CRect(500, 500, 520, 520));
    m_pArea->m_ptMousePos = CPoint(200, 120);
    auto tick = [&](std::initializer_list<CPointerCreature*> aWalk) {
        m_pArea->m_bPickDone = FALSE;
        m_pArea->AIUpdatePointer();
        for (CPointerCreature* p : aWalk) {
            m_pArea->AIUpdatePick(p);
        }
        m_pArea->AIUpdatePickEnd();
    };
    // The first object found under the pointer wins and keeps counting while the pointer rests.
    tick({ pFar, pA, pB });
    EXPECT_EQ(m_pArea->m_iPicked, pA->GetId());
    EXPECT_EQ(m_pArea->m_iPickedTarget, pA->GetId() + 1000);
    EXPECT_EQ(m_pArea->m_nPickedTime, 0);
    tick({ pA, pB });
    tick({ pA, pB });
    EXPECT_EQ(m_pArea->m_nPickedTime, 2);
    // Another object restarts the count and a waiting tooltip cursor returns to 4.
    m_pGame->m_nIconIndex.store(101, std::memory_order_relaxed);
    tick({ pB, pA });
    EXPECT_EQ(m_pArea->m_iPicked, pB->GetId());
    EXPECT_EQ(m_pArea->m_nPickedTime, 0);
    EXPECT_EQ(m_pGame->m_nIconIndex.load(std::memory_order_relaxed), 4);
    // A creature this machine does not command is picked without a target.
    pA->m_bControllable = FALSE;
    m_pArea->m_iPickedTarget = 5;
    tick({ pA });
    EXPECT_EQ(m_pArea->m_iPicked, pA->GetId());
    EXPECT_EQ(m_pArea->m_iPickedTarget, 5);
    // Nothing under the pointer (or an unexplored tile) clears the pick.
    s_unexplored.insert({ 6, 3 });
    m_pGame->m_nIconIndex.store(101, std::memory_order_relaxed);
    tick({ pA, pB });
    EXPECT_EQ(m_pArea->m_iPicked, CGameObjectArray::INVALID_INDEX);
    EXPECT_EQ(m_pArea->m_iPickedTarget, CGameObjectArray::INVALID_INDEX);
    EXPECT_EQ(m_pArea->m_nPickedTime, 0);
    EXPECT_EQ(m_pGame->m_nIconIndex.load(std::memory_order_relaxed), 4);
    // A hidden area picks nothing and keeps its pick fields.
    s_unexplored.clear();
    ShowArea(*m_pGame, nullptr);
    m_pArea->m_iPicked = 77;
    tick({ pA });
    EXPECT_EQ(m_pArea->m_iPicked, 77);
}

// The pick pass as the area tick runs it, tick after tick, with nothing reset in between: the
// pick follows the pointer, also after the pick has been cleared, and a click goes to the
// creature under the pointer.
TEST_F(CGameAreaInputTest, PickFollowsThePointerFromTickToTick)
{
    CPointerCreature* pA = AddCreature(CRect(190, 110, 210, 130));
    CPointerCreature* pB = AddCreature(CRect(390, 110, 410, 130));
    auto tickAt = [&](const CPoint& pt) {
        m_pArea->m_ptMousePos = pt;
        m_pArea->AIUpdatePointer();
        m_pArea->AIUpdatePick(pA);
        m_pArea->AIUpdatePick(pB);
        m_pArea->AIUpdatePickEnd();
    };
    tickAt(CPoint(200, 120));
    EXPECT_EQ(m_pArea->m_iPicked, pA->GetId());
    tickAt(CPoint(400, 120));
    EXPECT_EQ(m_pArea->m_iPicked, pB->GetId());
    tickAt(CPoint(300, 300));
    EXPECT_EQ(m_pArea->m_iPicked, CGameObjectArray::INVALID_INDEX);
    tickAt(CPoint(200, 120));
    EXPECT_EQ(m_pArea->m_iPicked, pA->GetId());
    // Cleared from outside (as a change of selection does), the pick returns on the next tick.
    m_pArea->ClearPick();
    tickAt(CPoint(400, 120));
    EXPECT_EQ(m_pArea->m_iPicked, pB->GetId());
    CTestCallLog::Clear();
    LeftGesture(CPoint(400, 120), CPoint(400, 120));
    EXPECT_EQ(Calls({ "Creature::", "CAIGroup::GroupMove" }),
        GameAreaInputStrings({ "Creature::OnLeftClick " + std::to_string(pB->GetId()) + " 400 120" }));
}

// The pointer moved and the button went down within one update: the press takes the object under
// its own point, not the one the tick picked at the pointer's former place.
TEST_F(CGameAreaInputTest, APressInTheUpdateOfAMoveTakesTheObjectUnderThePress)
{
    SetGroup({ 11, 12 });
    m_pGame->m_gameSave.m_curFormation = 3;
    CPointerCreature* pA = AddCreature(CRect(190, 110, 210, 130));
    CPointerCreature* pB = AddCreature(CRect(390, 110, 410, 130));
    for (CPointerCreature* p : { pA, pB }) {
        m_pArea->m_lVertSort.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(p->GetId())));
    }
    auto tickAt = [&](const CPoint& pt) {
        m_pArea->m_ptMousePos = pt;
        m_pArea->AIUpdatePointer();
        m_pArea->AIUpdatePick(pA);
        m_pArea->AIUpdatePick(pB);
        m_pArea->AIUpdatePickEnd();
    };
    const CPoint ptA(200, 120);
    const CPoint ptB(400, 120);
    const CPoint ptGround(300, 300);
    const std::string sClickA = "Creature::OnLeftClick " + std::to_string(pA->GetId()) + " ";
    const std::string sClickB = "Creature::OnLeftClick " + std::to_string(pB->GetId()) + " ";
    struct Case {
        const char* szCase;
        CPoint tick; // where the last tick saw the pointer
        CPoint press; // moved to and pressed within the next update
        LONG iExpected; // the object pressed on
        std::string sExpected;
    } aCases[] = {
        { "from one creature to another", ptA, ptB, pB->GetId(), sClickB + "400 120" },
        { "from a creature onto open ground", ptA, ptGround, CGameObjectArray::INVALID_INDEX,
            "CAIGroup::GroupMove 300 300 0 3 -1 -1" },
        { "from open ground onto a creature", ptGround, ptA, pA->GetId(), sClickA + "200 120" },
        { "within one creature", CPoint(195, 115), ptA, pA->GetId(), sClickA + "200 120" },
        { "not moved", ptB, ptB, pB->GetId(), sClickB + "400 120" },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szCase);
        tickAt(c.tick);
        CTestCallLog::Clear();
        m_pGame->m_group.m_bChanged = TRUE;
        m_pArea->OnMouseMove(c.press);
        m_pArea->OnLButtonDown(c.press);
        EXPECT_EQ(m_pArea->m_iLastClicked, c.iExpected);
        m_pArea->OnLButtonUp(c.press);
        EXPECT_EQ(
            Calls({ "Creature::OnLeftClick", "CAIGroup::GroupMove" }), GameAreaInputStrings({ c.sExpected }));
    }
    // On an unexplored tile nothing is picked, even over a creature.
    tickAt(ptGround);
    s_unexplored.insert({ ptB.x / 32, ptB.y / 32 });
    m_pArea->OnMouseMove(ptB);
    m_pArea->OnLButtonDown(ptB);
    EXPECT_EQ(m_pArea->m_iLastClicked, CGameObjectArray::INVALID_INDEX);
    m_pArea->OnLButtonUp(ptB);
    m_pArea->m_lVertSort.RemoveAll();
}

TEST_F(CGameAreaInputTest, RightButtonTurnsTheFormationOrClicksThePickedObject)
{
    SetGroup({ 11, 12 });
    m_pGame->m_gameSave.m_curFormation = 4;
    m_pGame->m_group.m_bChanged = TRUE;
    // A right drag of more than 8 pixels moves the group to the drag start facing away.
    m_pArea->OnRButtonDown(CPoint(300, 200));
    EXPECT_TRUE(m_pArea->m_bFormationDrag);
    m_pArea->OnMouseMove(CPoint(340, 230));
    m_pArea->OnRButtonUp(CPoint(340, 230));
    EXPECT_EQ(Calls({ "CAIGroup::GroupMove", "CAIGroup::ShowDestinations 300 200 4 260" }),
        GameAreaInputStrings({ "CAIGroup::ShowDestinations 300 200 4 260 170", "CAIGroup::ShowDestinations 300 200 4 260 170",
            "CAIGroup::GroupMove 300 200 0 4 260 170" }));
    EXPECT_FALSE(m_pArea->m_bFormationDrag);
    EXPECT_EQ(m_pGame->m_nIconIndex.load(std::memory_order_relaxed), 4);
    // A right click on a picked creature goes to its right-click reaction.
    CPointerCreature* pA = AddCreature(CRect(190, 110, 210, 130));
    m_pArea->m_iPicked = pA->GetId();
    CTestCallLog::Clear();
    m_pArea->OnRButtonDown(CPoint(200, 120));
    m_pArea->OnRButtonUp(CPoint(204, 125));
    EXPECT_EQ(Calls({ "Creature::", "CAIGroup::GroupMove" }),
        GameAreaInputStrings({ "Creature::OnRightClick " + std::to_string(pA->GetId()) + " 204 125" }));
    // On unexplored ground no drag starts.
    s_unexplored.insert({ 0, 0 });
    m_pArea->OnRButtonDown(CPoint(10, 10));
    EXPECT_FALSE(m_pArea->m_bFormationDrag);
    EXPECT_EQ(m_pArea->m_ptFormationStart, CPoint(-9, -9));
    // In a targeting mode the right button ends it.
    m_pGame->m_nState = 2;
    m_pArea->OnRButtonUp(CPoint(10, 10));
    EXPECT_EQ(m_pGame->m_nState, 0);
}

TEST_F(CGameAreaInputTest, TargetingClicksAndDoubleClicks)
{
    // Mode 1: a passable point goes to the pending action; the last pick ends the targeting mode
    // (the leader, not in the object table here, gets no action).
    SetGroup({ 11 });
    m_pGame->m_nState = 1;
    m_pGame->m_nActionButtonMode = 255;
    m_pGame->m_nTargetsRemaining = 2;
    m_pArea->OnActionButtonClickGround(CPoint(50, 50));
    EXPECT_EQ(m_pGame->m_nState, 1);
    ASSERT_EQ(m_pGame->m_lstTargetPts.GetCount(), 1);
    EXPECT_EQ(*static_cast<CPoint*>(m_pGame->m_lstTargetPts.GetHead()), CPoint(50, 50));
    s_cellCodes[{ 4, 5 }] = 0;
    m_pArea->OnActionButtonClickGround(CPoint(70, 65)); // impassable: ignored
    EXPECT_EQ(m_pGame->m_lstTargetPts.GetCount(), 1);
    m_pArea->OnActionButtonClickGround(CPoint(60, 50));
    EXPECT_EQ(m_pGame->m_nState, 0);
    EXPECT_TRUE(m_pGame->m_lstTargetPts.IsEmpty());
    // Double clicks: mode 0 centres the view, modes 1 and 2 finish the action with what was picked.
    CTestCallLog::Clear();
    m_pArea->OnLButtonDblClk(CPoint(600, 500));
    EXPECT_EQ(m_pArea->m_cOmnara.nNewX, 200);
    EXPECT_EQ(m_pArea->m_cOmnara.nNewY, 168); // clamped to the area
    m_pGame->m_nState = 2;
    m_pGame->m_nTargetsRemaining = 1;
    m_pArea->OnLButtonDblClk(CPoint(10, 10));
    EXPECT_EQ(m_pGame->m_nState, 0);
    EXPECT_TRUE(m_pGame->m_lstTargetIds.IsEmpty());
    SetGroup({});
}

TEST_F(CGameAreaInputTest, CancelAndClearPick)
{
    m_pArea->m_iPicked = 3;
    m_pArea->m_nPickedTime = 9;
    m_pArea->m_bFormationDrag = TRUE;
    m_pArea->m_rSelectionBox.SetRect(1, 2, 3, 4);
    m_pArea->ClearPick();
    EXPECT_EQ(m_pArea->m_iPicked, -1);
    EXPECT_EQ(m_pArea->m_nPickedTime, 0);
    EXPECT_EQ(m_pGame->m_nIconIndex.load(std::memory_order_relaxed), 0);
    m_pArea->CancelPointerState();
    EXPECT_EQ(m_pGame->m_nIconIndex.load(std::memory_order_relaxed), 4);
    EXPECT_FALSE(m_pArea->m_bFormationDrag);
    EXPECT_EQ(m_pArea->m_rSelectionBox, CRect(-1, -1, -1, -1));
    EXPECT_EQ(CTestCallLog::Count("CAIGroup::HideDestinations"), 1);
}

int GameAreaInputQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

class CGameAreaInputDeathTest : public CGameAreaInputTest {
    CForkDeathTests m_forkDeathTests;
};

TEST_F(CGameAreaInputDeathTest, UnexpectedTargetingModesAreBrokenInvariants)
{
    SetGroup({ 11 });
    m_pArea->m_ptMousePos = CPoint(200, 120);
    m_pGame->m_nState = 4;
    EXPECT_DEATH(
        {
            PlSetMessageBoxHook(GameAreaInputQuietBox, nullptr);
            m_pArea->AIUpdatePointer();
        },
        "");
    EXPECT_DEATH(
        {
            PlSetMessageBoxHook(GameAreaInputQuietBox, nullptr);
            m_pArea->OnActionButtonClickGround(CPoint(50, 50));
        },
        "");
    EXPECT_DEATH(
        {
            PlSetMessageBoxHook(GameAreaInputQuietBox, nullptr);
            m_pArea->OnLButtonDblClk(CPoint(50, 50));
        },
        "");
    m_pGame->m_nState = 1;
    m_pGame->m_nActionButtonMode = 12;
    EXPECT_DEATH(
        {
            PlSetMessageBoxHook(GameAreaInputQuietBox, nullptr);
            m_pArea->OnActionButtonClickGround(CPoint(50, 50));
        },
        "");
}

} // namespace

// Without the test hooks the pointer's two map questions are the area's own maps: the explored bit
// of the 32 x 32 fog tile, and the search map's cost of the 16 x 12 cell with the walking table.
TEST_F(CGameAreaInputTest, WithoutTheTestHooksThePointerReadsTheAreasMaps)
{
    AreaPointer::s_pfnTileExplored = nullptr;
    AreaPointer::s_pfnCellCost = nullptr;
    MakeSearchMap(m_pArea->m_search, 64, 64, 1);
    SetSearchCell(m_pArea->m_search, 3, 4, 0);
    m_pArea->m_visibility.Init(m_pArea.get());
    SHORT nCode = -1;
    EXPECT_EQ(AreaPointer::CellCost(m_pArea.get(), CPoint(3 * 16 + 1, 4 * 12 + 1), &nCode), 255);
    EXPECT_EQ(nCode, 0);
    EXPECT_EQ(AreaPointer::CellCost(m_pArea.get(), CPoint(1, 1), &nCode), 5);
    EXPECT_EQ(nCode, 1);
    EXPECT_FALSE(AreaPointer::TileExplored(m_pArea.get(), CPoint(40, 40)));
    m_pArea->m_visibility.ExploreAll();
    EXPECT_TRUE(AreaPointer::TileExplored(m_pArea.get(), CPoint(40, 40)));
    EXPECT_FALSE(AreaPointer::TileExplored(m_pArea.get(), CPoint(-1, 40)));
    m_pArea->m_visibility.Uninit();
}
