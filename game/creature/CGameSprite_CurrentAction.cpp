// CGameSprite: the creature's overrides of the action slots. A creature's action carries state
// that other scripted objects do not have (walking, casting, swinging, conversations, the modal
// action and the markers that show the player what a selected character aims at); a new current
// action resets it, and the target's selection marker is hidden while it is the target.
#include "CGameSprite.h"

#include "CAIGroup.h"
#include "CMessageHandler.h"
#include "CMessageSetSequence.h"
#include "CMessageSetSpriteShort.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CScreenWorld.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "DialogActions.h"
#include "TsUtil.h"

namespace {

// The popup of the container panel.
constexpr LONG ACTION_POPUP_CONTAINER = 8;
// Passes of a player's order above which a new action flashes the markers.
constexpr SHORT ACTION_ORDER_FLASH_TICKS = 73;
constexpr BYTE ACTION_MARKER_FLASH = 15;

COmnGame* ActionGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Actions during which a modal action goes on.
BOOL ActionKeepsModalState(SHORT nId)
{
    switch (nId) {
    case 0:
    case 18:
    case 22:
    case 23:
    case 63:
    case 83:
    case 84:
    case 89:
    case 90:
    case 99:
    case 215:
        return TRUE;
    default:
        return FALSE;
    }
}

// Actions announced to the other machines (conversations, and those that keep a creature busy).
BOOL ActionIsAnnounced(SHORT nId)
{
    switch (nId) {
    case 8:
    case 28:
    case 108:
    case 137:
    case 176:
    case 179:
    case 198:
    case 266:
    case 267:
    case 293:
    case 294:
    case 334:
        return TRUE;
    default:
        return FALSE;
    }
}

// Takes the object exclusively, waiting while the table answers SHARED or DENIED; NULL when it
// is gone (deleted, bad index).
CGameObject* ActionTakeDeny(LONG nId)
{
    COmnGame* pGame = ActionGame();
    if (pGame == nullptr || nId == CGameObjectArray::INVALID_INDEX) {
        return nullptr;
    }
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = pGame->GetObjectArray().GetDeny(nId, CGameObjectArray::THREAD_ASYNCH, &pObject, -1);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    return rc == CGameObjectArray::SUCCESS ? pObject : nullptr;
}

// Shows the marker of the object again (its hide undone) when it is a creature; FALSE when the
// object could not be taken.
BOOL ActionShowMarkerOf(LONG nId)
{
    CGameObject* pObject = ActionTakeDeny(nId);
    if (pObject == nullptr) {
        return FALSE;
    }
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pObject)->m_markerSelection.SetHidden(1);
    }
    ActionGame()->GetObjectArray().ReleaseDeny(nId, CGameObjectArray::THREAD_ASYNCH, -1);
    return TRUE;
}

} // namespace

void CGameSprite::SetCurrAction(const CAIAction& action)
{
    // The action replaced before it ended is told so.
    if (m_nLastActionResult != -1) {
        OnActionReplaced(m_curAction);
        m_nLastActionResult = -1;
    }
    COmnGame* pGame = ActionGame();
    if (action.m_actionID == CAIAction::EMPTY.m_actionID) {
        m_curResponseNum = -1;
        m_curResponseSetNum = -1;
        m_curScriptNum = -1;
    } else if (pGame != nullptr && g_pTavrelTessel != nullptr) {
        CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
        if (pWorld != nullptr && pWorld->GetTopPopupId() == ACTION_POPUP_CONTAINER
            && pGame->m_iContainerSprite == m_id) {
            pWorld->StopContainer();
        }
    }

    // The per-action state.
    m_ptGoal = CPoint(-1, -1);
    m_bWaitingForAreaMove = FALSE;
    m_bSwinging = FALSE;
    m_nMovePasses = 0;
    m_nApproachCounter = 0;
    m_actionCount = 0;
    m_bCastingEffectsStarted = FALSE;
    m_bInterruptPending = FALSE;
    m_bSwingNow = FALSE;
    m_bOffHandSwing = FALSE;
    m_dialogStartStatus = 0;
    m_bCastStarted = FALSE;
    m_nOtherAreaPasses = 0;
    m_bLeaveAreaPending = FALSE;

    if (!ActionKeepsModalState(action.m_actionID) && m_nModalState != 0) {
        SetModalState(0, TRUE);
    }
    if (m_curAction.m_actionID != 0 || action.m_actionID != 0) {
        SetDestinationMarker(const_cast<CAIAction*>(&action), m_queuedActions.GetHeadPosition());
    }
    if (action.m_actionID != 92) {
        m_nLastSelectedWeapon = m_equipment.m_selectedWeapon;
        m_nLastSelectedWeaponAbility = m_equipment.m_selectedWeaponAbility;
    }
    m_curAction = action;
    m_bFeedback14Shown = FALSE;
    m_bFeedback15Shown = FALSE;

    // The other machines learn of the actions that keep a creature busy, and of their end; the
    // announced id is what they hold now.
    if (m_nAnnouncedAction != action.m_actionID && g_pTavrelTessel != nullptr) {
        if (ActionIsAnnounced(action.m_actionID)) {
            m_nAnnouncedAction = action.m_actionID;
            g_pTavrelTessel->m_cMessageHandler.AddMessage(
                new CMessageSetSpriteShort(action.m_actionID, m_id, m_id), FALSE);
        } else if (m_nAnnouncedAction != 0) {
            m_nAnnouncedAction = 0;
            g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageSetSpriteShort(0, m_id, m_id), FALSE);
        }
    }

    // The old target's marker is shown again.
    if (m_targetId != CGameObjectArray::INVALID_INDEX) {
        if (m_bSelected && IsControllable(FALSE)) {
            ActionShowMarkerOf(m_targetId);
        }
    }
    m_targetId = CGameObjectArray::INVALID_INDEX;

    // The previous cast's spell and the item of an item use are given up.
    if (m_pCurrentSpell != nullptr) {
        delete m_pCurrentSpell;
        m_pCurrentSpell = nullptr;
    }
    m_pUseItem = nullptr;

    if (action.m_actionID != 0) {
        delete m_pPendingProjectile;
        m_pPendingProjectile = nullptr;
        m_bGoalRequested = FALSE;
        if (!IsNoDecodeAction(m_curAction.m_actionID)) {
            m_curAction.Decode(this);
        }
        // The first path request of the new action comes after 0 to 7 passes, sooner for a lucky
        // creature.
        m_nMovePasses
            = static_cast<SHORT>(RandomWithBias(8, -static_cast<int>(GetActiveStats()->GetAtOffset(32))));
        m_nIdleTicks = 0;
        const SHORT nSeq = m_nSequence;
        const SHORT nId = action.m_actionID;
        const BOOL bKeep = nSeq == SEQ_READY || nSeq == SEQ_TWITCH || nSeq == SEQ_DIE || nSeq == SEQ_WALK
            || nSeq == SEQ_AWAKE || nSeq == SEQ_SLEEP || nSeq == SEQ_CAST
            || (nSeq == SEQ_PAUSE && (nId == 63 || nId == 146 || nId == 160 || nId == 181));
        if (!bKeep) {
            SetSequence(SEQ_READY);
        }
        if (m_nPlayerOrderTimer > ACTION_ORDER_FLASH_TICKS) {
            m_markerSelection.m_nShowTicks = ACTION_MARKER_FLASH;
        }
    }
}

void CGameSprite::SetTarget(CGameObject* pTarget)
{
    const LONG nNewId = pTarget != nullptr ? pTarget->m_id : CGameObjectArray::INVALID_INDEX;
    if (nNewId == m_targetId) {
        return;
    }
    const BOOL bShowsMarkers = m_bSelected && IsControllable(FALSE);
    if (m_targetId != CGameObjectArray::INVALID_INDEX) {
        CGameObject* pOld = ActionTakeDeny(m_targetId);
        if (pOld == nullptr) {
            return;
        }
        if (pOld->GetObjectType() == CGameObject::TYPE_SPRITE && bShowsMarkers) {
            static_cast<CGameSprite*>(pOld)->m_markerSelection.SetHidden(1);
        }
        ActionGame()->GetObjectArray().ReleaseDeny(m_targetId, CGameObjectArray::THREAD_ASYNCH, -1);
    }
    if (pTarget != nullptr && pTarget->GetObjectType() == CGameObject::TYPE_SPRITE && bShowsMarkers) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(pTarget);
        pSprite->m_markerSelection.SetHidden(0);
        if (m_actionCount == 0 && m_nPlayerOrderTimer > ACTION_ORDER_FLASH_TICKS) {
            pSprite->m_markerSelection.m_nFlashTicks = ACTION_MARKER_FLASH;
        }
    }
    m_targetId = nNewId;
}

void CGameSprite::ClearAllActions()
{
    ClearAllActions(FALSE);
}

void CGameSprite::ClearAllActions(BOOL bStand)
{
    ClearActions(FALSE);
    ClearTriggers();
    SetCurrAction(CAIAction::EMPTY);
    m_curAction = CAIAction::EMPTY;
    if (bStand) {
        const SHORT nSeq = m_nSequence;
        if (nSeq != SEQ_PAUSE && nSeq != SEQ_TWITCH && nSeq != SEQ_DIE && nSeq != SEQ_SLEEP
            && nSeq != SEQ_AWAKE && GetVertListType() != LIST_TOP && g_pTavrelTessel != nullptr) {
            g_pTavrelTessel->m_cMessageHandler.AddMessage(
                new CMessageSetSequence(m_id, m_id, SEQ_PAUSE), FALSE);
        }
    }
}

CGameObject* CGameSprite::GetCurrentActionTarget()
{
    CGameObject* pTarget = m_curAction.m_target.GetShare(this, FALSE);
    const BOOL bShowsMarkers = m_bSelected && IsControllable(FALSE);
    if (pTarget != nullptr) {
        // The action keeps to the object it found first.
        if (m_curAction.m_target.GetInstance() == -1) {
            m_curAction.m_target.SetInstance(pTarget->m_id);
        }
        if (pTarget->m_id != m_targetId) {
            BOOL bOldReleased = TRUE;
            if (m_targetId != CGameObjectArray::INVALID_INDEX) {
                CGameObject* pOld = ActionTakeDeny(m_targetId);
                if (pOld == nullptr) {
                    bOldReleased = FALSE;
                } else {
                    if (pOld->GetObjectType() == CGameObject::TYPE_SPRITE && bShowsMarkers) {
                        static_cast<CGameSprite*>(pOld)->m_markerSelection.SetHidden(1);
                    }
                    ActionGame()->GetObjectArray().ReleaseDeny(
                        m_targetId, CGameObjectArray::THREAD_ASYNCH, -1);
                }
            }
            if (bOldReleased) {
                if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE && bShowsMarkers) {
                    static_cast<CGameSprite*>(pTarget)->m_markerSelection.SetHidden(0);
                }
                m_targetId = pTarget->m_id;
            }
        }
    } else {
        if (m_targetId != CGameObjectArray::INVALID_INDEX && bShowsMarkers) {
            ActionShowMarkerOf(m_targetId);
        }
        m_targetId = CGameObjectArray::INVALID_INDEX;
        return nullptr;
    }
    // A creature immune to this creature's type, or inactive, cannot be the target.
    if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(pTarget);
        if (pSprite->GetActiveStats()->m_creatureTypeProtections.OnList(m_typeAI) || !pSprite->m_bActive) {
            ReleaseObjectShare(pTarget);
            return nullptr;
        }
    }
    return pTarget;
}

LONG CGameSprite::ReleaseObjectShare(CGameObject* pObject)
{
    COmnGame* pGame = ActionGame();
    if (pObject == nullptr || pGame == nullptr) {
        return 0;
    }
    return pGame->GetObjectArray().ReleaseShare(pObject->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
}

void CGameSprite::ReleaseObjectDeny(CGameObject* pObject)
{
    COmnGame* pGame = ActionGame();
    if (pObject != nullptr && pGame != nullptr) {
        pGame->GetObjectArray().ReleaseDeny(pObject->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
    }
}

void CGameSprite::StopDialogAction()
{
    if (!DialogActions::IsConversation(m_curAction.m_actionID)) {
        return;
    }
    SetCurrAction(CAIAction::EMPTY);
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageStopMoving(m_id, m_id), FALSE);
    }
}
