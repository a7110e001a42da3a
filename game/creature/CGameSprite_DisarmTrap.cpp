// CGameSprite: action 28, the creature walks to a trapped door, region or container and tries to
// remove its trap with its find-traps skill. A bad failure (the difficulty above the check by more
// than 25) sets the trap off; a door or container whose flags say so keeps its trap then.
//
// Threads: the game-loop thread, with the creature held under a THREAD_ASYNCH deny by its area and
// the target by the dispatcher's share. The trap's new state is set here and announced.
#include "CGameSprite.h"

#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameTrigger.h"
#include "CMessageContainerStatus.h"
#include "CMessageDoorStatus.h"
#include "CMessageHandler.h"
#include "CMessageStopMoving.h"
#include "CMessageTriggerStatus.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsUtil.h"

namespace {

constexpr LONGLONG DISARM_REACH = 16;
constexpr LONG DISARM_NEVER = 100;
// A shortfall above this sets the trap off.
constexpr LONG DISARM_BAD_FAILURE = 25;
constexpr SHORT DISARM_TRIGGER_REMOVED = 86;
constexpr SHORT DISARM_TRIGGER_FAILED = 95;
constexpr SHORT DISARM_TRIGGER_SPRUNG = 82;
constexpr SHORT DISARM_TRIGGER_REGION_SPRUNG = 76;
constexpr WORD DISARM_FEEDBACK_REMOVED = 10;
constexpr WORD DISARM_FEEDBACK_FAILED = 39;
// Region flags that make its trap not count.
constexpr DWORD DISARM_REGION_UNTRAPPED = CGameTrigger::FLAG_DEACTIVATED | CGameTrigger::FLAG_INACTIVE;
// The experience row of "XPBonus" for a removed trap.
constexpr INT DISARM_XP_ROW = 1;

} // namespace

SHORT CGameSprite::DisarmTrap(CGameAIBase* pTarget)
{
    // 1.
    if (pTarget == nullptr
        || (pTarget->GetObjectType() != CGameObject::TYPE_DOOR
            && pTarget->GetObjectType() != CGameObject::TYPE_TRIGGER
            && pTarget->GetObjectType() != CGameObject::TYPE_CONTAINER)) {
        return ACTION_FAILED;
    }
    // 2., 3.
    const SHORT nWalk = ApproachForSkill(pTarget, pTarget->GetPos(), DISARM_REACH);
    if (nWalk != ACTION_DONE) {
        return nWalk;
    }
    // 4.
    if (m_pPath != nullptr) {
        SessionServices::SendGameMessage(new CMessageStopMoving(m_id, m_id));
    }
    // 5.
    CDerivedStats* pStats = GetActiveStats();
    const LONG nCheck = pStats->m_nTraps + RandomWithBias(10, pStats->m_nLuck);

    // 6. The trap's fields by kind.
    const BYTE nType = pTarget->GetObjectType();
    CGameDoor* pDoor = nType == CGameObject::TYPE_DOOR ? static_cast<CGameDoor*>(pTarget) : nullptr;
    CGameTrigger* pRegion
        = nType == CGameObject::TYPE_TRIGGER ? static_cast<CGameTrigger*>(pTarget) : nullptr;
    CGameContainer* pContainer
        = nType == CGameObject::TYPE_CONTAINER ? static_cast<CGameContainer*>(pTarget) : nullptr;
    BOOL bTrapSet;
    LONG nDifficulty;
    if (pDoor != nullptr) {
        bTrapSet = pDoor->m_trapped != 0;
        nDifficulty = pDoor->m_trapRemovalDifficulty;
    } else if (pRegion != nullptr) {
        bTrapSet = pRegion->m_trapped != 0 && (pRegion->m_dwFlags & DISARM_REGION_UNTRAPPED) == 0;
        nDifficulty = pRegion->m_trapRemovalDifficulty;
    } else {
        bTrapSet = pContainer->m_trapped != 0;
        nDifficulty = pContainer->m_trapRemovalDifficulty;
    }
    if (!bTrapSet) {
        return ACTION_DONE;
    }
    const LONG idTarget = pTarget->m_id;
    BOOL bChanged = FALSE;
    if (nCheck > nDifficulty && nDifficulty != DISARM_NEVER) {
        SendTriggerTo(idTarget, DISARM_TRIGGER_REMOVED);
        if (pDoor != nullptr) {
            pDoor->m_trapped = 0;
            pDoor->SetTrapHighlightTime(0);
        } else if (pRegion != nullptr) {
            pRegion->m_trapped = 0;
            pRegion->SetTrapHighlightTime(0);
        } else {
            pContainer->SetTrapHighlightTime(0);
            pContainer->SetTrapped(0);
            pContainer->SetTrapDetected(0);
        }
        bChanged = TRUE;
        FeedBack(DISARM_FEEDBACK_REMOVED, 0, 0, 0, -1, 0, CString());
        AddSkillExperience(DISARM_XP_ROW);
    } else {
        if (nDifficulty - nCheck > DISARM_BAD_FAILURE) {
            SendTriggerTo(
                idTarget, pRegion != nullptr ? DISARM_TRIGGER_REGION_SPRUNG : DISARM_TRIGGER_SPRUNG);
            if (pDoor != nullptr && (pDoor->m_dwFlags & CGameDoor::FLAG_RESET_TRAP) == 0) {
                pDoor->m_trapped = 0;
                bChanged = TRUE;
            } else if (pContainer != nullptr
                && (pContainer->m_dwFlags & CGameContainer::FLAG_RESET_TRAP) == 0) {
                pContainer->SetTrapped(0);
                bChanged = TRUE;
            }
        }
        SendTriggerTo(idTarget, DISARM_TRIGGER_FAILED);
        FeedBack(DISARM_FEEDBACK_FAILED, 0, 0, 0, -1, 0, CString());
    }
    // 7.
    if (bChanged) {
        if (pDoor != nullptr) {
            SessionServices::SendGameMessage(new CMessageDoorStatus(*pDoor, m_id, idTarget));
        } else if (pRegion != nullptr) {
            SessionServices::SendGameMessage(new CMessageSetAIState(
                pRegion->m_dwFlags, pRegion->m_trapDetected, pRegion->m_trapped, m_id, idTarget));
        } else {
            SessionServices::SendGameMessage(new CMessageContainerStatus(
                pContainer->m_dwFlags, pContainer->m_trapDetected, pContainer->m_trapped, m_id, idTarget));
        }
    }
    // 8.
    return ACTION_DONE;
}
