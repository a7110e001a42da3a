// CGameAIBase: the actions on doors, containers, trigger regions and tile groups that every
// scripted object shares (see the header's "doors" lines). Each finishes in one pass. The doors
// are changed directly under an exclusive hold; everything else reaches the objects, here and on
// the other machines, as messages.
#include "CGameAIBase.h"

#include "CAITrigger.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameObjectArray.h"
#include "CGameTiledObject.h"
#include "CGameTrigger.h"
#include "CMessageContainerStatus.h"
#include "CMessageDoorStatus.h"
#include "CMessageOpenDoor.h"
#include "CMessageSetAIFlag.h"
#include "CMessageSetObjectFlags.h"
#include "CMessageSetTrigger.h"
#include "CMessageTriggerStatus.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

// The triggers these actions raise on their target.
constexpr SHORT DOOR_TRIGGER_OPENED = 82;
constexpr SHORT DOOR_TRIGGER_CLOSED = 83;
constexpr SHORT DOOR_TRIGGER_DISARMED = 86;
// Raised for locking and unlocking alike; the trigger does not say which of the two happened.
constexpr SHORT DOOR_TRIGGER_LOCK_CHANGED = 87;
// Ticks for which a revealed secret door shows its outline.
constexpr WORD DOOR_REVEAL_HIGHLIGHT_TICKS = 400;

COmnGame* DoorGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void DoorLogLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// The script name of a target for the action's log line.
CString DoorTargetName(CGameObject* pTarget)
{
    if (pTarget == nullptr) {
        return "-";
    }
    switch (pTarget->GetObjectType()) {
    case CGameObject::TYPE_DOOR:
        return static_cast<CGameDoor*>(pTarget)->m_scriptName;
    case CGameObject::TYPE_CONTAINER:
        return static_cast<CGameContainer*>(pTarget)->m_scriptName;
    case CGameObject::TYPE_TRIGGER:
        return static_cast<CGameTrigger*>(pTarget)->m_scriptName;
    case CGameObject::TYPE_TILED_OBJECT:
        return static_cast<CGameTiledObject*>(pTarget)->m_scriptName;
    default: {
        // Other objects have no script name read here, so the name in their AI type stands in,
        // with a dash when that is empty.
        const CString sName = pTarget->GetAIType().GetName();
        return sName.IsEmpty() ? CString("-") : sName;
    }
    }
}

// The trigger to the target, naming the caster as its cause.
void DoorRaise(CGameAIBase& caster, LONG targetId, SHORT nTrigger)
{
    // The target is addressed by id, so the message does not depend on the caller keeping its
    // share until it runs.
    SessionServices::SendGameMessage(
        new CMessageSetTrigger(CAITrigger(nTrigger, caster.GetAIType(), 0), caster.m_id, targetId));
}

// Exclusive access to the door for the game-update thread; FALSE when it cannot be had.
BOOL DoorDeny(LONG id, BOOL bRetryDenied)
{
    // TRUE means the hold was obtained, and the caller must then end it with DoorReleaseDeny on
    // every path. After FALSE there is nothing to release.
    COmnGame* pGame = DoorGame();
    if (pGame == nullptr) {
        return FALSE;
    }
    CGameObject* pObject = nullptr;
    BYTE rc = CGameObjectArray::SUCCESS;
    if (bRetryDenied) {
        // The table does the waiting in this mode, which RevealSecretDoor uses; opening, closing
        // and locking take the bounded loop below.
        rc = pGame->m_cObjectArray.GetDenyWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &pObject);
    } else {
        // Retried while shared, a bounded number of times (the table's busy limit).
        for (INT n = 0; n < pGame->m_cObjectArray.m_nBusyTries; n++) {
            rc = pGame->m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1);
            // Only SHARED is worth another try; success and every other answer end the loop at
            // once. With a limit of 3, the answers SHARED, SHARED, SUCCESS give the hold on the
            // last try.
            if (rc != CGameObjectArray::SHARED) {
                break;
            }
        }
    }
    return rc == CGameObjectArray::SUCCESS;
}

void DoorReleaseDeny(LONG id)
{
    COmnGame* pGame = DoorGame();
    if (pGame != nullptr) {
        // The thread must be the same one that DoorDeny named when it took the hold.
        pGame->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, -1);
    }
}

// Actions 143 (bOpen) and 144.
SHORT DoorOpenOrClose(CGameAIBase& caster, CGameObject* pTarget, BOOL bOpen, BOOL bControlledHere)
{
    // The type test comes before the cast below. Null and wrong types are errors here, so OpenDoor
    // and CloseDoor can pass whatever the lookup gave them.
    if (pTarget == nullptr || pTarget->GetObjectType() != CGameObject::TYPE_DOOR) {
        return CGameAIBase::ACTION_ERROR;
    }
    CGameDoor* pDoor = static_cast<CGameDoor*>(pTarget);
    // 1. Already in the asked state.
    if ((pDoor->IsOpen() != FALSE) == (bOpen != FALSE)) {
        return CGameAIBase::ACTION_DONE;
    }
    // 2. The machine that controls the door carries it out.
    if (!bControlledHere) {
        // Nothing is changed or raised on this machine. The action is done once the request is
        // sent, and no result comes back to the script.
        SessionServices::SendGameMessage(new CMessageOpenDoor(bOpen, caster.m_id, pDoor->m_id));
        return CGameAIBase::ACTION_DONE;
    }
    // 3. The door exclusively. The caster already shares it from the dispatcher, which does not
    // stand in the way of its own thread; only another thread's lasting hold does.
    if (!DoorDeny(pDoor->m_id, FALSE)) {
        CString sLine;
        sLine.Format("CGameAIBase: %d cannot hold door %s", bOpen ? 143 : 144,
            static_cast<const char*>(pDoor->m_scriptName));
        DoorLogLine(sLine);
        return CGameAIBase::ACTION_ERROR;
    }
    // 4, 5. The trigger, then the door switched; a locked door stops creatures only.
    DoorRaise(caster, pDoor->m_id, bOpen ? DOOR_TRIGGER_OPENED : DOOR_TRIGGER_CLOSED);
    // The second argument is FALSE for a creature and TRUE for every other kind of caster, such as
    // a region or a door.
    pDoor->SetOpenState(caster.GetAIType(), caster.GetObjectType() != CGameObject::TYPE_SPRITE);
    // 6.
    DoorReleaseDeny(pDoor->m_id);
    return CGameAIBase::ACTION_DONE;
}

// Actions 196 (bLock FALSE) and 195.
SHORT DoorLockOrUnlock(CGameAIBase& caster, CGameObject* pTarget, BOOL bLock)
{
    if (pTarget == nullptr) {
        return CGameAIBase::ACTION_ERROR;
    }
    const BYTE nType = pTarget->GetObjectType();
    // Only doors and containers carry a lock here; any other type is an error, and it is turned
    // away before a message is sent.
    if (nType != CGameObject::TYPE_DOOR && nType != CGameObject::TYPE_CONTAINER) {
        return CGameAIBase::ACTION_ERROR;
    }
    // The target evaluates its scripts at its next pass.
    SessionServices::SendGameMessage(new CMessageSetAIFlag(1, caster.m_id, pTarget->m_id));
    if (nType == CGameObject::TYPE_DOOR) {
        CGameDoor* pDoor = static_cast<CGameDoor*>(pTarget);
        const BOOL bLocked = (pDoor->m_dwFlags & CGameDoor::FLAG_LOCKED) != 0;
        // Compared as true or false, because bLocked is computed as a comparison but bLock comes
        // from the caller. A target already in the asked state raises no trigger and sends no
        // flags, yet the action still counts as done.
        if ((bLocked != FALSE) != (bLock != FALSE)) {
            // The door exclusively while its flags change: the main thread draws its outline from
            // them (as the opening does).
            if (!DoorDeny(pDoor->m_id, FALSE)) {
                CString sLine;
                sLine.Format("CGameAIBase: %d cannot hold door %s", bLock ? 195 : 196,
                    static_cast<const char*>(pDoor->m_scriptName));
                DoorLogLine(sLine);
                return CGameAIBase::ACTION_ERROR;
            }
            DoorRaise(caster, pDoor->m_id, DOOR_TRIGGER_LOCK_CHANGED);
            if (bLock) {
                pDoor->m_dwFlags |= CGameDoor::FLAG_LOCKED;
            } else {
                pDoor->m_dwFlags &= ~CGameDoor::FLAG_LOCKED;
            }
            // Copied while the door is still held, so the message carries exactly the word written
            // above, even if another thread changes the flags after the release.
            const DWORD dwFlags = pDoor->m_dwFlags;
            DoorReleaseDeny(pDoor->m_id);
            SessionServices::SendGameMessage(new CMessageSetObjectFlags(dwFlags, caster.m_id, pDoor->m_id));
        }
    } else {
        // No hold is taken for a container, since its flags are only read here. The message
        // carries the whole flag word with just the lock bit changed, not the bit alone.
        CGameContainer* pContainer = static_cast<CGameContainer*>(pTarget);
        const BOOL bLocked = (pContainer->m_dwFlags & CGameContainer::FLAG_LOCKED) != 0;
        if ((bLocked != FALSE) != (bLock != FALSE)) {
            DoorRaise(caster, pContainer->m_id, DOOR_TRIGGER_LOCK_CHANGED);
            // The container itself changes when the message runs.
            const DWORD dwFlags = bLock ? (pContainer->m_dwFlags | CGameContainer::FLAG_LOCKED)
                                        : (pContainer->m_dwFlags & ~CGameContainer::FLAG_LOCKED);
            SessionServices::SendGameMessage(new CMessageSetObjectFlags(dwFlags, caster.m_id, pContainer->m_id));
        }
    }
    return CGameAIBase::ACTION_DONE;
}

} // namespace

// IsControlledHere is asked only once the target is known to be a door, because && stops before
// the cast on null or another type. The FALSE that results then has no effect: DoorOpenOrClose
// refuses such targets before it looks at it.
SHORT CGameAIBase::OpenDoor(CGameObject* pTarget)
{
    return DoorOpenOrClose(*this, pTarget, TRUE,
        pTarget != nullptr && pTarget->GetObjectType() == TYPE_DOOR
            && static_cast<CGameAIBase*>(pTarget)->IsControlledHere());
}

SHORT CGameAIBase::CloseDoor(CGameObject* pTarget)
{
    return DoorOpenOrClose(*this, pTarget, FALSE,
        pTarget != nullptr && pTarget->GetObjectType() == TYPE_DOOR
            && static_cast<CGameAIBase*>(pTarget)->IsControlledHere());
}

SHORT CGameAIBase::Unlock(CGameObject* pTarget)
{
    return DoorLockOrUnlock(*this, pTarget, FALSE);
}

SHORT CGameAIBase::Lock(CGameObject* pTarget)
{
    return DoorLockOrUnlock(*this, pTarget, TRUE);
}

// Disarms a door, container or region. The trigger and the status message go out only if a trap
// was set; a target without one is still reported as done.
SHORT CGameAIBase::RemoveTraps(CGameObject* pTarget)
{
    if (pTarget == nullptr) {
        return ACTION_ERROR;
    }
    const BYTE nType = pTarget->GetObjectType();
    if (nType != TYPE_DOOR && nType != TYPE_CONTAINER && nType != TYPE_TRIGGER) {
        return ACTION_ERROR;
    }
    // Sent before the trap is looked at, so the target is flagged even when there is nothing to
    // disarm.
    SessionServices::SendGameMessage(new CMessageSetAIFlag(1, m_id, pTarget->m_id));
    switch (nType) {
    case TYPE_DOOR: {
        CGameDoor* pDoor = static_cast<CGameDoor*>(pTarget);
        if (pDoor->m_trapped != 0) {
            DoorRaise(*this, pDoor->m_id, DOOR_TRIGGER_DISARMED);
            pDoor->m_trapped = 0;
            pDoor->SetTrapHighlightTime(0);
            // The message is built from the door itself, so the trap and its highlight have to be
            // cleared first; otherwise the old state would be sent.
            SessionServices::SendGameMessage(new CMessageDoorStatus(*pDoor, m_id, pDoor->m_id));
        }
        break;
    }
    case TYPE_TRIGGER: {
        CGameTrigger* pRegion = static_cast<CGameTrigger*>(pTarget);
        // A region that is deactivated or inactive keeps its trap and raises nothing, though the
        // action still ends as done.
        if (pRegion->m_trapped != 0
            && (pRegion->m_dwFlags & (CGameTrigger::FLAG_DEACTIVATED | CGameTrigger::FLAG_INACTIVE)) == 0) {
            DoorRaise(*this, pRegion->m_id, DOOR_TRIGGER_DISARMED);
            pRegion->m_trapped = 0;
            pRegion->SetTrapHighlightTime(0);
            // The three values are read when the message is created, after m_trapped has become 0,
            // so the other machines learn that the trap is gone.
            SessionServices::SendGameMessage(new CMessageSetAIState(
                pRegion->m_dwFlags, pRegion->m_trapDetected, pRegion->m_trapped, m_id, pRegion->m_id));
        }
        break;
    }
    default: {
        // The type check at the top leaves only containers for this branch, which makes the cast
        // valid.
        CGameContainer* pContainer = static_cast<CGameContainer*>(pTarget);
        if (pContainer->m_trapped != 0) {
            DoorRaise(*this, pContainer->m_id, DOOR_TRIGGER_DISARMED);
            pContainer->SetTrapHighlightTime(0);
            pContainer->SetTrapped(0);
            // The detected mark goes together with the trap. Both are cleared before the status
            // message below reads them.
            pContainer->SetTrapDetected(0);
            SessionServices::SendGameMessage(new CMessageContainerStatus(pContainer->m_dwFlags,
                pContainer->m_trapDetected, pContainer->m_trapped, m_id, pContainer->m_id));
        }
        break;
    }
    }
    return ACTION_DONE;
}

SHORT CGameAIBase::RevealSecretDoor(CGameObject* pTarget)
{
    if (pTarget == nullptr || pTarget->GetObjectType() != TYPE_DOOR) {
        return ACTION_ERROR;
    }
    CGameDoor* pDoor = static_cast<CGameDoor*>(pTarget);
    // Uses the waiting form of the hold, and keeps it over the flag change and the building of the
    // message.
    if (!DoorDeny(pDoor->m_id, TRUE)) {
        return ACTION_ERROR;
    }
    if ((pDoor->m_dwFlags & CGameDoor::FLAG_SECRET) != 0) {
        // The outline timer restarts on each call, but the found flag and its message happen only
        // once. A second call on the same door sets the timer to 400 again and sends nothing.
        pDoor->SetTrapHighlightTime(DOOR_REVEAL_HIGHLIGHT_TICKS);
        if ((pDoor->m_dwFlags & CGameDoor::FLAG_SECRET_FOUND) == 0) {
            pDoor->m_dwFlags |= CGameDoor::FLAG_SECRET_FOUND;
            SessionServices::SendGameMessage(new CMessageDoorStatus(*pDoor, m_id, pDoor->m_id));
        }
    }
    // Reached for ordinary doors as well: one that is not secret is held, left unchanged and
    // released, and the action is done.
    DoorReleaseDeny(pDoor->m_id);
    return ACTION_DONE;
}

SHORT CGameAIBase::SetTiledObjectState(CGameObject* pTarget)
{
    if (pTarget == nullptr || pTarget->GetObjectType() != TYPE_TILED_OBJECT) {
        return ACTION_ERROR;
    }
    CGameTiledObject* pTiles = static_cast<CGameTiledObject*>(pTarget);
    // Both values come from comparisons and are exactly 0 or 1, so they can be compared directly
    // below.
    const BOOL bZero = m_curAction.m_specificID == 0;
    const BOOL bSecondary = (pTiles->m_dwFlags & CGameTiledObject::FLAG_SECONDARY) != 0;
    // Number 0 asks for the secondary state, any other number for the primary one.
    if (bZero != bSecondary) {
        pTiles->Toggle();
    }
    // The flag is written outright, so it matches the order whether or not Toggle ran.
    if (bZero) {
        pTiles->m_dwFlags |= CGameTiledObject::FLAG_SECONDARY;
    } else {
        pTiles->m_dwFlags &= ~CGameTiledObject::FLAG_SECONDARY;
    }
    return ACTION_DONE;
}

SHORT CGameAIBase::SetTriggerActive(CGameObject* pTarget)
{
    if (pTarget == nullptr || pTarget->GetObjectType() != TYPE_TRIGGER) {
        return ACTION_ERROR;
    }
    CGameTrigger* pRegion = static_cast<CGameTrigger*>(pTarget);
    if (m_curAction.m_specificID != 0) {
        // Only the deactivated bit is lifted. A region that also has FLAG_INACTIVE keeps that one,
        // and RemoveTraps goes on skipping it.
        pRegion->m_dwFlags &= ~CGameTrigger::FLAG_DEACTIVATED;
    } else {
        pRegion->m_dwFlags |= CGameTrigger::FLAG_DEACTIVATED;
        // A region that is switched off must not go on showing a trap outline.
        pRegion->SetTrapHighlightTime(0);
    }
    // Sent on every call, even if the flag already had this value, and after the change so that it
    // carries the new flags.
    SessionServices::SendGameMessage(new CMessageSetAIState(
        pRegion->m_dwFlags, pRegion->m_trapDetected, pRegion->m_trapped, m_id, pRegion->m_id));
    return ACTION_DONE;
}

SHORT CGameAIBase::SetContainerEnabled(CGameObject* pTarget)
{
    if (pTarget == nullptr || pTarget->GetObjectType() != TYPE_CONTAINER) {
        return ACTION_ERROR;
    }
    CGameContainer* pContainer = static_cast<CGameContainer*>(pTarget);
    const BOOL bDisabled = (pContainer->m_dwFlags & CGameContainer::FLAG_DISABLED) != 0;
    // Any non-zero number enables, zero disables. A message goes out only if the state would
    // change, and the container's own flags are not touched here: they change when the message
    // runs.
    if (m_curAction.m_specificID != 0) {
        if (bDisabled) {
            SessionServices::SendGameMessage(new CMessageSetObjectFlags(
                pContainer->m_dwFlags & ~CGameContainer::FLAG_DISABLED, m_id, pContainer->m_id));
        }
    } else if (!bDisabled) {
        SessionServices::SendGameMessage(new CMessageSetObjectFlags(
            pContainer->m_dwFlags | CGameContainer::FLAG_DISABLED, m_id, pContainer->m_id));
    }
    return ACTION_DONE;
}

SHORT CGameAIBase::SetDoorLinkedTrigger(CGameObject* pTarget)
{
    if (pTarget == nullptr || pTarget->GetObjectType() != TYPE_DOOR) {
        return ACTION_ERROR;
    }
    CGameDoor* pDoor = static_cast<CGameDoor*>(pTarget);
    // At most the 32 characters of the record's name field.
    pDoor->m_linkedTriggerName = m_curAction.m_string1.Left(32);
    // Called after the name is stored, so that the update works with the new link. The argument is
    // TRUE for a closed door and FALSE for an open one.
    pDoor->UpdateLinkedTrigger(!pDoor->IsOpen());
    return ACTION_DONE;
}

// The return value says whether the number belongs to this family, not whether the action worked:
// a failed action gives TRUE with the error in nResult. On FALSE, nResult is left as it was.
BOOL CGameAIBase::ExecuteDoorAction(SHORT nActionId, SHORT& nResult)
{
    BYTE nType = TYPE_NONE;
    switch (nActionId) {
    case 143:
    case 144:
    case 201:
    case 302:
        nType = TYPE_DOOR;
        break;
    case 28:
    case 195:
    case 196:
        // Disarming, locking and unlocking accept several kinds of target, so the lookup asks for
        // the general type and the methods narrow it down themselves.
        nType = TYPE_AIBASE;
        break;
    case 172:
        nType = TYPE_TILED_OBJECT;
        break;
    case 177:
        nType = TYPE_TRIGGER;
        break;
    case 253:
        nType = TYPE_CONTAINER;
        break;
    default:
        // Leaves before any share is taken, so there is nothing to release on this path.
        return FALSE;
    }
    CGameObject* pTarget = GetTargetShareOfType(nType);
    // Logged on the action's first pass only, and before the action runs, so the line appears even
    // if it then fails. DoorTargetName copes with a target that was not found.
    if (m_actionCount == 0 && g_bLoggingOn) {
        CString sLine;
        sLine.Format("TKMain: %s %d %s", static_cast<const char*>(GetAIType().GetName()),
            static_cast<int>(nActionId), static_cast<const char*>(DoorTargetName(pTarget)));
        DoorLogLine(sLine);
    }
    switch (nActionId) {
    case 143:
        nResult = OpenDoor(pTarget);
        break;
    case 144:
        nResult = CloseDoor(pTarget);
        break;
    case 196:
        nResult = Unlock(pTarget);
        break;
    case 195:
        nResult = Lock(pTarget);
        break;
    case 28:
        nResult = RemoveTraps(pTarget);
        break;
    case 201:
        nResult = RevealSecretDoor(pTarget);
        break;
    case 172:
        nResult = SetTiledObjectState(pTarget);
        break;
    case 177:
        nResult = SetTriggerActive(pTarget);
        break;
    case 253:
        nResult = SetContainerEnabled(pTarget);
        break;
    default:
        // Only 302 can arrive here, as the first switch has turned unknown numbers away. A number
        // added there needs its own case here, or it would set a door's linked trigger.
        nResult = SetDoorLinkedTrigger(pTarget);
        break;
    }
    COmnGame* pGame = DoorGame();
    // The one place where the share from the lookup is given back, whatever the action returned.
    // The methods above must not release it themselves.
    if (pTarget != nullptr && pGame != nullptr) {
        pGame->m_cObjectArray.ReleaseShare(pTarget->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
    }
    return TRUE;
}
