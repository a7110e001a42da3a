// CGameSprite: the pointer over a creature, the player's clicks on it and the cursor that
// announces what a left click does. The area's mouse handling finds the creature with IsOver and
// calls these on the game loop while it holds the creature with a share.
//
// The click and the cursor decide alike, case by case: a creature the party does not see is
// ground; with nothing selected only one of ours is selected; in normal mode a selection
// candidate that is ours is selected, another player's is followed, a hostile creature (EA 200 or
// more, or 28) is attacked, any other one is talked to by a party group whose talk button is
// enabled; in the object-targeting mode the pending action (attack, talk, use, thieving) is given.
// A pending cursor outside these takes the base object's operation, with one log line; an unknown
// targeting mode is only logged (the base object's operation stops the program on it).
#include "CGameSprite.h"

#include "CAIAction.h"
#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CMessageHandler.h"
#include "CMessageSetDialogTimer.h"
#include "COmnButtonArray.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace {

constexpr BYTE CLICK_EA_HOSTILE = 200;
constexpr BYTE CLICK_EA_ATTACKABLE = 28;
constexpr BYTE CLICK_EA_SELECTABLE = 30;
constexpr BYTE CURSOR_EA_SELECTABLE = 15;
constexpr LONG CLICK_DIALOG_WAIT = 150;
constexpr SHORT ACTION_FOLLOW = 180;
constexpr SHORT ACTION_THIEVING = 25;
constexpr SHORT ACTION_GUARD = 87;
constexpr SHORT ACTION_TALK = 139;
constexpr BYTE SOUND_SELECTION = 20;
constexpr WORD FEEDBACK_USE = 70;
constexpr WORD FEEDBACK_ATTACK = 71;
constexpr INT CURSOR_NORMAL = 0;
constexpr INT CURSOR_ATTACK = 12;
constexpr INT CURSOR_GUARD = 16;
constexpr INT CURSOR_TALK = 18;
constexpr INT CURSOR_USE = 20;
constexpr INT CURSOR_THIEVING = 40;
constexpr INT CURSOR_FOLLOW = 46;
constexpr INT TARGET_CURSOR_ITEM = 255;
constexpr INT TARGET_CURSOR_THIEVING_A = 36;
constexpr DWORD STATE_INVISIBLE = 0x10;
constexpr BYTE BAR_STATE_NONE = 0;

COmnGame* ClickGame() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

BOOL ClickSessionOpen() { return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen(); }

BOOL ListHolds(const CPtrList& list, LONG id)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<LONG>(reinterpret_cast<intptr_t>(list.GetNext(pos))) == id) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL ModifierHeld()
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    return pWorld != nullptr && (pWorld->GetCtrlKey() || pWorld->GetShiftKey());
}

BOOL GamePaused()
{
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    return pWorld != nullptr && pWorld->m_bPaused.load(std::memory_order_relaxed) != 0;
}

void LogPointerState(const char* szWhere, INT nMode, INT nCursor)
{
    if (!g_bLoggingOn) {
        return;
    }
    g_logLine.Format("Tavrel: CGameSprite::%s: targeting mode %d, cursor %d has no creature reaction; "
                     "the object's is taken\n",
        szWhere, nMode, nCursor);
    LogWrite(&g_errFile, &g_logLine);
    LogFlush(&g_errFile);
}

// Ends the targeting mode: no action, mode 0, no pending targets, no pressed button.
void LeaveTargetMode(COmnGame* pGame)
{
    pGame->m_nTargetAction = 0;
    pGame->m_nState = 0;
    pGame->ClearTargetLists();
    pGame->m_cButtonArray.m_nSelectedType = 100;
    pGame->m_cButtonArray.RefreshState();
}

void ForgetLastOrder(COmnGame* pGame)
{
    pGame->m_ptLastOrder = CPoint(-1, -1);
    pGame->m_iLastOrderTarget = -1;
}

// The specifier of one object: every type byte 0, the instance its id.
CAIObjectType Specifier(LONG id) { return CAIObjectType(0, 0, 0, 0, 0, 0, 0, id); }

// The leader talks to the creature; everyone else stops (queued actions cleared).
void OrderTalk(COmnGame* pGame, CGameSprite& target)
{
    CAIGroup* pGroup = pGame->GetGroup();
    g_pTavrelTessel->m_cMessageHandler.AddMessage(
        new CMessageSetDialogTimer(CLICK_DIALOG_WAIT, pGroup->GetGroupLeader(), target.m_id, target.m_id), FALSE);
    CAIAction main;
    main.m_dest = CPoint(-1, -1);
    main.m_specificID2 = -1;
    CAIAction talk(ACTION_TALK);
    talk.m_target = Specifier(target.m_id);
    pGroup->GroupAction(main, TRUE, &talk);
}

// The order feedback of the group's first member while the game is paused and "Extra Feedback"
// is on: 71 (attack) with the target's name reference, 70 (use) with the spell's name.
void OrderFeedback(COmnGame* pGame, CGameSprite& target, WORD nCode)
{
    if (pGame->m_cOptions.m_bExtraFeedback == 0 || !GamePaused()) {
        return;
    }
    LONG* pMembers = pGame->GetGroup()->GetGroupList();
    if (pMembers == nullptr) {
        return;
    }
    const LONG idFirst = pGame->GetGroup()->GetCount() > 0 ? pMembers[0] : CGameObjectArray::INVALID_INDEX;
    delete[] pMembers;
    auto give = [&](CGameSprite& member) {
        if (nCode == FEEDBACK_ATTACK) {
            member.FeedBack(FEEDBACK_ATTACK, 0, 0, 0, target.GetNameRef(), 0, CString());
            return;
        }
        LONG nSpellName = -1;
        CSpell spell(member.m_currentButton.m_abilityId.m_spellResRef);
        if (!member.m_currentButton.m_abilityId.m_spellResRef.IsEmpty() && spell.Demand()) {
            nSpellName = static_cast<LONG>(spell.GetNameStrRef());
            spell.Release();
        }
        member.FeedBack(FEEDBACK_USE, 1, 0, 0, nSpellName, 0, target.GetName());
    };
    // The clicked creature itself is already held by this thread.
    if (idFirst == target.m_id) {
        give(target);
        return;
    }
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = pGame->m_cObjectArray.GetDeny(idFirst, CGameObjectArray::THREAD_ASYNCH, &pObject, -1);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS) {
        return;
    }
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        give(*static_cast<CGameSprite*>(pObject));
    }
    pGame->m_cObjectArray.ReleaseDeny(idFirst, CGameObjectArray::THREAD_ASYNCH, -1);
}

} // namespace

BOOL CGameSprite::IsOver(const CPoint& pt) { return IsOverAt(pt, TRUE); }

BOOL CGameSprite::IsOverFeet(const CPoint& pt) { return IsOverAt(pt, FALSE); }

BOOL CGameSprite::IsOverAt(const CPoint& pt, BOOL bFigure)
{
    if (m_nCountdown <= 0 || !m_bScheduled || !m_bEnabled || !m_bActive || !IsAlive()) {
        return FALSE;
    }
    CDerivedStats* pStats = GetActiveStats();
    if (GetAIType().GetEA() > CURSOR_EA_SELECTABLE && m_bInvisibleShimmer
        && (pStats->m_generalState & STATE_INVISIBLE) != 0) {
        return FALSE;
    }
    if (pStats->m_nStat169 != 0 || GetAnimation() == nullptr) {
        return FALSE;
    }
    // The animation's rectangle round the feet, cut by a circle of its right edge flattened 4:3.
    const RECT r = *m_animation.GetBoundingRect();
    const LONG dx = pt.x - m_pos.x;
    const LONG dy = pt.y - m_pos.y;
    if (dx >= r.left && dx <= r.right && dy >= r.top && dy <= r.bottom) {
        const LONGLONG dyScaled = static_cast<LONGLONG>(dy) * 4 / 3;
        if (static_cast<LONGLONG>(dx) * dx + dyScaled * dyScaled <= static_cast<LONGLONG>(r.right) * r.right) {
            return TRUE;
        }
    }
    if (!bFigure) {
        return FALSE;
    }
    // The figure as it is drawn: the rectangle of its current frame above the feet (raised by the
    // ground's height as the area draws it). A player points at the body they see; the circle
    // round the feet alone left the whole figure dead to clicks.
    RECT rFrame = { 0, 0, 0, 0 };
    POINT ptCenter = { 0, 0 };
    m_animation.GetCurrentCenter(rFrame, ptCenter, m_posZ);
    if (rFrame.right <= rFrame.left || rFrame.bottom <= rFrame.top) {
        return FALSE;
    }
    POINT ptDraw = { m_pos.x, m_pos.y };
    if (m_pArea != nullptr) {
        ptDraw.y += m_pArea->GetHeightOffset(m_pos, m_listType);
    }
    RECT rBounds = { 0, 0, 0, 0 };
    m_animation.CalculateBoundsRect(
        rBounds, ptDraw, ptCenter, m_posZ, rFrame.right - rFrame.left, rFrame.bottom - rFrame.top);
    return pt.x >= rBounds.left && pt.x < rBounds.right && pt.y >= rBounds.top && pt.y < rBounds.bottom;
}

void CGameSprite::OnLeftClick(const CPoint& pt)
{
    COmnGame* pGame = ClickGame();
    if (pGame == nullptr) {
        return;
    }
    // 1. Unseen: the ground under it.
    if (m_nCountdown <= 0) {
        CGameObject::OnLeftClick(pt);
        return;
    }
    const BOOL bOurs = !ClickSessionOpen() || IsControlledHere();
    const BOOL bPartyLike = pGame->GetCharacterPortraitNum(m_id) != -1 || ListHolds(pGame->m_lstAllies, m_id)
        || ListHolds(pGame->m_lstFamiliars, m_id);
    auto selectByClick = [&]() {
        ForgetLastOrder(pGame);
        if (m_bPanicking) {
            return;
        }
        const BOOL bWasSelected = m_bSelected;
        if (!ModifierHeld()) {
            pGame->UnselectAll();
        }
        pGame->SelectCharacter(m_id, !bWasSelected);
        pGame->UpdateActionBar();
    };
    // 2. Nothing selected: only one of ours is selected.
    if (pGame->m_cButtonArray.m_nState == BAR_STATE_NONE) {
        if (pGame->m_nState == 0 && bPartyLike && bOurs) {
            selectByClick();
        }
        return;
    }
    CAIGroup* pGroup = pGame->GetGroup();
    const BYTE nEA = GetAIType().GetEA();
    const SHORT nMode = pGame->m_nState;
    const INT nCursor = pGame->m_nActionButtonMode;
    switch (nMode) {
    case 0: {
        const BOOL bCandidate = bPartyLike
            || (static_cast<LONG>(GetActiveStats()->m_nStat138) != -1 && nEA <= CLICK_EA_SELECTABLE
                && nEA != CLICK_EA_ATTACKABLE);
        if (bCandidate && !(pGame->m_gameSave.m_bArenaMode != 0 && !bOurs)) {
            if (bOurs) {
                selectByClick();
                return;
            }
            // Another player's creature: followed when it is in view, else its area is shown.
            if (pGroup->GetCount() > 0 && m_pArea != nullptr && m_pArea == pGame->GetVisibleArea()) {
                CAIAction follow(ACTION_FOLLOW);
                follow.m_target = Specifier(m_id);
                pGroup->GroupAction(follow, TRUE, nullptr);
                return;
            }
            pGame->UnselectAll();
            if (m_pArea != nullptr) {
                CGameArea* pVisible = pGame->GetVisibleArea();
                if (pVisible != nullptr) {
                    pVisible->OnDeactivate();
                }
                pGame->SetVisibleArea(m_pArea->m_nAreaId);
                m_pArea->OnActivate();
            }
            return;
        }
        // Acting on the creature.
        if (pGroup->GetCount() <= 0) {
            ForgetLastOrder(pGame);
            PlaySoundSet(SOUND_SELECTION, TRUE, FALSE, FALSE);
            return;
        }
        if (nEA >= CLICK_EA_HOSTILE || nEA == CLICK_EA_ATTACKABLE) {
            // The same attack order is not given twice in a row.
            if (!pGroup->m_bChanged && pGame->m_iLastOrderTarget == m_id && nEA >= CLICK_EA_HOSTILE) {
                return;
            }
            pGroup->m_bChanged = FALSE;
            pGame->m_ptLastOrder = CPoint(-1, -1);
            pGame->m_iLastOrderTarget = m_id;
            pGroup->GroupAttack(m_id);
            OrderFeedback(pGame, *this, FEEDBACK_ATTACK);
            return;
        }
        if (pGroup->IsPartyGroup() && pGame->m_cButtonArray.IsButtonTypeUsable(COmnButtonArray::TYPE_TALK)) {
            OrderTalk(pGame, *this);
        }
        return;
    }
    case 2: {
        ForgetLastOrder(pGame);
        BOOL bEndMode = TRUE;
        switch (nCursor) {
        case CURSOR_ATTACK:
            if (m_bSelected && pGroup->GetCount() == 1) {
                return;
            }
            pGroup->GroupAttack(m_id);
            OrderFeedback(pGame, *this, FEEDBACK_ATTACK);
            break;
        case CURSOR_TALK:
            if (!pGroup->IsPartyGroup()) {
                return;
            }
            OrderTalk(pGame, *this);
            break;
        case CURSOR_USE:
        case TARGET_CURSOR_ITEM:
            bEndMode = pGame->ActOnObject(m_id);
            OrderFeedback(pGame, *this, FEEDBACK_USE);
            break;
        case TARGET_CURSOR_THIEVING_A:
        case CURSOR_THIEVING: {
            if (m_bSelected) {
                return;
            }
            CAIAction thieving(ACTION_THIEVING);
            thieving.m_target = Specifier(m_id);
            pGroup->GroupAction(CAIAction(), TRUE, &thieving);
            break;
        }
        default:
            LogPointerState("OnLeftClick", nMode, nCursor);
            CGameObject::OnLeftClick(pt);
            return;
        }
        if (bEndMode) {
            LeaveTargetMode(pGame);
        }
        return;
    }
    case 3: {
        if (m_pArea == nullptr) {
            LeaveTargetMode(pGame);
            return;
        }
        ForgetLastOrder(pGame);
        CAIAction guard(ACTION_GUARD);
        guard.m_target = Specifier(m_id);
        pGroup->GroupAction(guard, TRUE, nullptr);
        m_pArea->m_bFormationDrag = FALSE;
        LeaveTargetMode(pGame);
        return;
    }
    default:
        // Mode 1 and unknown modes: the object's click would only report them.
        LogPointerState("OnLeftClick", nMode, nCursor);
        return;
    }
}

void CGameSprite::OnRightClick(const CPoint& pt)
{
    if (m_nCountdown <= 0) {
        CGameObject::OnRightClick(pt);
        return;
    }
    PlaySoundSet(SOUND_SELECTION, TRUE, FALSE, TRUE);
}

void CGameSprite::SetCursor(LONG nPickedTime)
{
    COmnGame* pGame = ClickGame();
    COmnCursor* pCursor = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pObjectCursor : nullptr;
    if (pGame == nullptr || pCursor == nullptr) {
        return;
    }
    if (m_nCountdown <= 0) {
        CGameObject::SetCursor(nPickedTime);
        return;
    }
    const BOOL bTooltipTime = static_cast<DWORD>(nPickedTime) >= pGame->m_cOptions.m_toolTips && nPickedTime >= 0;
    const SHORT nMode = pGame->m_nState;
    const INT nCursor = pGame->m_nActionButtonMode;
    const INT nFrame = pGame->m_nTargetsRemaining.load(std::memory_order_relaxed);
    auto show = [&](INT nNumber, INT nCursorFrame, BOOL bGrey) {
        pCursor->SetCursor(nNumber, FALSE, nCursorFrame);
        if (bGrey) {
            pCursor->SetGreyScale(TRUE);
        }
    };
    if (pGame->m_cButtonArray.m_nState == BAR_STATE_NONE) {
        if (nMode == 0 && bTooltipTime) {
            GetTooltip(nullptr);
        } else {
            show(CURSOR_NORMAL, -1, FALSE);
        }
        return;
    }
    CAIGroup* pGroup = pGame->GetGroup();
    switch (nMode) {
    case 0: {
        if (bTooltipTime) {
            GetTooltip(nullptr);
            return;
        }
        if (pGroup->GetCount() <= 0) {
            show(CURSOR_NORMAL, -1, FALSE);
            return;
        }
        const BYTE nEA = GetAIType().GetEA();
        const BOOL bOurs = !ClickSessionOpen() || IsControlledHere();
        const BOOL bSelectable = pGame->GetCharacterPortraitNum(m_id) != -1 || ListHolds(pGame->m_lstAllies, m_id)
            || ListHolds(pGame->m_lstFamiliars, m_id)
            || (static_cast<LONG>(GetActiveStats()->m_nStat138) != -1 && nEA <= CURSOR_EA_SELECTABLE);
        if (bSelectable && !(pGame->m_gameSave.m_bArenaMode != 0 && !bOurs)) {
            show(bOurs ? CURSOR_NORMAL : CURSOR_FOLLOW, -1, FALSE);
        } else if (nEA >= CLICK_EA_HOSTILE || nEA == CLICK_EA_ATTACKABLE) {
            show(CURSOR_ATTACK, -1, FALSE);
        } else if (pGroup->IsPartyGroup() && pGame->m_cButtonArray.IsButtonTypeUsable(COmnButtonArray::TYPE_TALK)) {
            show(CURSOR_TALK, -1, FALSE);
        } else {
            show(CURSOR_NORMAL, -1, FALSE);
        }
        return;
    }
    case 1:
        show(nCursor == TARGET_CURSOR_ITEM ? CURSOR_USE : nCursor, nFrame, FALSE);
        return;
    case 2:
        switch (nCursor) {
        case CURSOR_ATTACK:
            show(CURSOR_ATTACK, -1, m_bSelected && pGroup->GetCount() == 1);
            return;
        case CURSOR_TALK:
            show(CURSOR_TALK, -1, !pGroup->IsPartyGroup());
            return;
        case TARGET_CURSOR_THIEVING_A:
        case CURSOR_THIEVING:
            show(CURSOR_THIEVING, -1, m_bSelected);
            return;
        case TARGET_CURSOR_ITEM:
            show(CURSOR_USE, nFrame, FALSE);
            return;
        case CURSOR_USE:
            show(CURSOR_USE, nFrame, FALSE);
            return;
        default:
            LogPointerState("SetCursor", nMode, nCursor);
            CGameObject::SetCursor(nPickedTime);
            return;
        }
    case 3:
        show(CURSOR_GUARD, -1, FALSE);
        return;
    default:
        // Unknown modes: the object's cursor would only report them.
        LogPointerState("SetCursor", nMode, nCursor);
        show(CURSOR_NORMAL, -1, FALSE);
        return;
    }
}
