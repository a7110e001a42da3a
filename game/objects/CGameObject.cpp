// CGameObject: the base of every object in an area.
#include "CGameObject.h"

#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnButtonArray.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "TsAssert.h"

namespace {

// The game object of the application (none without one).
COmnGame* ObjectGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Whether the world screen's shift key is held.
BOOL ShiftKeyHeld()
{
    // Without an application or a world screen the key counts as not held, so a move order
    // replaces the earlier ones.
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    return pWorld != nullptr && pWorld->GetShiftKey();
}

// Ends the game's targeting mode: no pending action, no picks, no pending action button.
void EndTargetingMode(COmnGame* pGame)
{
    // State 0 is the one in which a ground click orders a move. The button array is refreshed
    // last, when the new state and selected type are in place.
    pGame->m_nTargetAction = 0;
    pGame->m_nState = 0;
    pGame->ClearTargetLists();
    pGame->GetButtonArray()->m_nSelectedType = 100;
    pGame->GetButtonArray()->RefreshState();
}

} // namespace

// A new object belongs to no area: its position of (-1, -1) fails IsOnMap, and its id is invalid
// until CGameObjectArray::Add stamps one.
CGameObject::CGameObject()
    : m_objectType(TYPE_NONE)
    , m_pos(-1, -1)
    , m_posZ(0)
    , m_pArea(nullptr)
    , m_posVertList(nullptr)
    , m_listType(LIST_FRONT)
    , m_typeAI(CAIObjectType::INVALID)
    , m_id(CGameObjectArray::INVALID_INDEX)
    , m_nCountdown(0)
    , m_remotePlayerId(0)
    , m_remoteObjectId(CGameObjectArray::INVALID_INDEX)
    , m_nUpdateMask(1)
    , m_nSkipCount(0)
{
}

// Derived parts are already destroyed here, so the base removal is called directly. It does
// nothing if the object has left its area before.
CGameObject::~CGameObject() { RemoveFromAreaBase(); }

void CGameObject::AddToArea(CGameArea* pNewArea, const CPoint& pos, LONG posZ, BYTE listType)
{
    TESSEL_ASSERT(pNewArea != nullptr);
    // An object already in an area (or on a list) stays where it is: the caller removes it first.
    if (m_posVertList != nullptr || m_pArea != nullptr) {
        return;
    }
    // The object needs its id from the object table before this point, because the area is handed
    // only m_id and the list type. m_posVertList stays null here, which RemoveFromAreaBase takes
    // to mean the object is still on the add list.
    m_pos = pos;
    m_posZ = posZ;
    m_pArea = pNewArea;
    m_listType = listType;
    pNewArea->AddObject(m_id, listType);
}

LONG CGameObject::GetTargetId() { return CGameObjectArray::INVALID_INDEX; }

// The base answer is a refusal with a fixed string reference; pStrError is written unchecked.
BOOL CGameObject::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    *pStrError = 16502;
    return FALSE;
}

BOOL CGameObject::CompressTime(DWORD deltaTime)
{
    // Time is skipped in steps above one game minute.
    TESSEL_ASSERT(deltaTime > static_cast<DWORD>(CTimerWorld::TIMESCALE_MSEC_PER_SEC) * CTimerWorld::TIMESCALE_SEC_PER_MIN);
    // An object without handling of its own doesn't stay through a time skip. It leaves its area
    // but is not deleted here and keeps its id.
    RemoveFromArea();
    return FALSE;
}

void CGameObject::DebugDump(const CString& /*sHeading*/, BOOL /*bShow*/) { }

BOOL CGameObject::IsOver(const CPoint& /*pt*/) { return FALSE; }

BOOL CGameObject::IsWithinRect(CRect /*r*/) { return FALSE; }

// Removal sets the position back to (-1, -1), so both the area and the coordinates must be valid.
BOOL CGameObject::IsOnMap() { return m_pArea != nullptr && m_pos.x >= 0 && m_pos.y >= 0; }

// A click on an object without a reaction of its own acts as a click on the ground.
void CGameObject::OnLeftClick(const CPoint& pt)
{
    COmnGame* pGame = ObjectGame();
    if (pGame == nullptr) {
        return;
    }
    CAIGroup* pGroup = pGame->GetGroup();
    switch (pGame->m_nState) {
    case 0: {
        // A repeated click on the same point issues no new order.
        if (!pGroup->m_bChanged && pt == pGame->m_ptLastOrder) {
            return;
        }
        pGroup->m_bChanged = FALSE;
        // The point is remembered even when the group turns out to be empty. The target is -1
        // because the order is for ground, not for an object.
        pGame->m_ptLastOrder = pt;
        pGame->m_iLastOrderTarget = -1;
        const SHORT nMembers = pGroup->GetCount();
        if (nMembers <= 0) {
            return;
        }
        const BOOL bShift = ShiftKeyHeld();
        // Without shift the move replaces the pending actions; with shift they are kept.
        if (!bShift) {
            pGroup->ClearActions();
        }
        if (nMembers == 1) {
            // A single member ignores the chosen formation and uses the fixed value 12. The
            // closing -1, -1 means no facing point.
            pGroup->GroupMove(pt.x, pt.y, bShift, 12, -1, -1);
        } else if (m_pArea == nullptr || !m_pArea->m_bFormationDrag) {
            pGroup->GroupMove(pt.x, pt.y, bShift, pGame->m_gameSave.m_curFormation, -1, -1);
        } else {
            // Facing: pt reflected through the drag start.
            const CPoint start = m_pArea->m_ptFormationStart;
            // The group goes to the drag start, and pt only sets the facing: start (100, 100) with
            // pt (130, 80) gives the facing point (70, 120).
            const LONG nFacingX = 2 * start.x - pt.x;
            const LONG nFacingY = 2 * start.y - pt.y;
            pGroup->ShowDestinations(start.x, start.y, pGame->m_gameSave.m_curFormation, nFacingX, nFacingY);
            pGroup->GroupMove(start.x, start.y, bShift, pGame->m_gameSave.m_curFormation, nFacingX, nFacingY);
        }
        break;
    }
    case 2:
        // The ground is no target in this state, so targeting goes on. Forgetting the last order
        // lets a later click on the same point count as new.
        pGame->m_ptLastOrder = CPoint(-1, -1);
        pGame->m_iLastOrderTarget = -1;
        break;
    case 3:
        pGame->m_ptLastOrder = CPoint(-1, -1);
        pGame->m_iLastOrderTarget = -1;
        // Without an area there is no start point to move to, but targeting mode still ends below.
        if (m_pArea != nullptr) {
            pGroup->GroupMoveRange(
                m_pArea->m_ptFormationStart.x, m_pArea->m_ptFormationStart.y, pGame->m_gameSave.m_curFormation, -1, -1, 0);
            m_pArea->m_bFormationDrag = FALSE;
        }
        EndTargetingMode(pGame);
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "nTargetMode == 0 || nTargetMode == 2 || nTargetMode == 3",
            "targeting mode without a left-click reaction");
    }
}

void CGameObject::OnRightClick(const CPoint& pt)
{
    COmnGame* pGame = ObjectGame();
    if (pGame == nullptr) {
        return;
    }
    switch (pGame->m_nState) {
    case 0:
        // During a formation drag the click goes to the area; otherwise a right click in state 0
        // does nothing.
        if (m_pArea != nullptr && m_pArea->m_bFormationDrag) {
            m_pArea->OnActionButtonClickGround(pt);
        }
        break;
    // In either of these targeting states a right click cancels the pending action.
    case 1:
    case 2:
        EndTargetingMode(pGame);
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "nTargetMode >= 0 && nTargetMode <= 2",
            "targeting mode without a right-click reaction");
    }
}

void CGameObject::RemoveFromArea() { RemoveFromAreaBase(); }

void CGameObject::RemoveFromAreaBase()
{
    // Makes repeated calls harmless, such as a removal followed by the destructor.
    if (m_pArea == nullptr) {
        return;
    }
    // A list position means the object has reached its vertical list; without one it is still
    // waiting on the add list where AddToArea put it.
    if (m_posVertList != nullptr) {
        m_pArea->RemoveFromVertList(m_posVertList, m_listType, m_id);
        m_posVertList = nullptr;
    } else {
        m_pArea->RemoveFromAddList(m_id, m_listType);
    }
    // Cleared only after the area has been used above. With both pointers null, AddToArea accepts
    // the object again.
    m_pArea = nullptr;
    m_pos = CPoint(-1, -1);
    m_posZ = 0;
}

void CGameObject::Render(CGameArea* /*pArea*/, CVidMode* /*pVidMode*/, INT /*nSurface*/) { }

BOOL CGameObject::IsProcessed(BOOL bActive, DWORD nFrameCount)
{
    // The low id bits choose the frame, which spreads objects over frames. With mask 1 an odd id
    // runs on odd frames; with mask 3 an id ending in binary 01 runs on frames 1, 5, 9. Inactive
    // objects never run.
    return bActive && (nFrameCount & m_nUpdateMask) == (static_cast<DWORD>(m_id) & m_nUpdateMask);
}

// The whole type is replaced, instance id included, so a caller must put the object's id into it
// first, as CGameObjectArray::StampId does.
void CGameObject::SetAIType(const CAIObjectType& type, BOOL /*bFlag*/) { m_typeAI = type; }

void CGameObject::SetCursor(LONG /*nPickedTime*/)
{
    COmnGame* pGame = ObjectGame();
    COmnCursor* pCursor = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pObjectCursor : nullptr;
    if (pGame == nullptr || pCursor == nullptr) {
        return;
    }
    switch (pGame->m_nState) {
    case 0:
        // The cursor depends on whether anyone is selected to receive a move order.
        pCursor->SetCursor(pGame->GetGroup()->GetCount() > 0 ? 4 : 0, FALSE, -1);
        break;
    case 1:
        pCursor->SetCursor(pGame->m_nActionButtonMode == 255 ? 20 : pGame->m_nActionButtonMode, FALSE, pGame->m_nTargetsRemaining);
        break;
    case 2:
        // Mode 255 has no cursor of its own, so the pointer is drawn from the targeting resource.
        if (pGame->m_nActionButtonMode == 255) {
            pCursor->SetCursor(102, FALSE, -1);
            pCursor->SetItemPointer(pGame->m_targetingResRef, 0, pGame->m_nTargetsRemaining);
        } else {
            pCursor->SetCursor(pGame->m_nActionButtonMode, FALSE, pGame->m_nTargetsRemaining);
            // Greyed because the ground can't be picked in this state; state 1 shows the same
            // cursor without the grey.
            pCursor->SetGreyScale(TRUE);
        }
        break;
    case 3:
        pCursor->SetCursor(16, FALSE, -1);
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "nTargetMode >= 0 && nTargetMode <= 3", "unknown targeting mode");
    }
}

BOOL CGameObject::EvaluateStatusTrigger(const CAITrigger& /*trigger*/) { return FALSE; }
