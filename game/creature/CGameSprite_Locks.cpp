// CGameSprite: actions 145 and 148, the creature walks to a locked door or container and picks its
// lock by skill or forces it by strength; and the steps the thieving actions share (the walk up to
// the object, the triggers they send it, the experience of a skill used well).
//
// Threads: the game-loop thread, with the creature held under a THREAD_ASYNCH deny by its area and
// the target by the dispatcher's share. The target's own state changes go out as messages except
// where noted: a picked or forced door's flags are also changed here at once.
#include "CGameSprite.h"

#include "CAITrigger.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CMessageHandler.h"
#include "CMessageOpenDoor.h"
#include "CMessageSetAIFlag.h"
#include "CMessageSetObjectFlags.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsUtil.h"

namespace {

// The squared cell distances within which the lock is worked without walking.
constexpr LONGLONG LOCKS_PICK_REACH = 16;
constexpr LONGLONG LOCKS_BASH_REACH = 9;
// A lock of this difficulty never opens to these actions.
constexpr LONG LOCKS_NEVER = 100;
// Triggers to the target: the lock opened, the attempt failed.
constexpr SHORT LOCKS_TRIGGER_UNLOCKED = 87;
constexpr SHORT LOCKS_TRIGGER_FAILED = 96;
// Feedback: picked, failed, cannot be picked (with the object's text); forced or failed on a door
// and on a container.
constexpr WORD LOCKS_FEEDBACK_PICKED = 8;
constexpr WORD LOCKS_FEEDBACK_PICK_FAILED = 9;
constexpr WORD LOCKS_FEEDBACK_UNPICKABLE = 49;
constexpr WORD LOCKS_FEEDBACK_DOOR_FORCED = 24;
constexpr WORD LOCKS_FEEDBACK_DOOR_FORCE_FAILED = 25;
constexpr WORD LOCKS_FEEDBACK_CONTAINER_FORCED = 26;
constexpr WORD LOCKS_FEEDBACK_CONTAINER_FORCE_FAILED = 27;
// The experience row of "XPBonus" for a picked lock, and the allegiance limit for experience.
constexpr INT LOCKS_XP_ROW = 0;
constexpr BYTE LOCKS_XP_EA_LIMIT = 15;

COmnGame* LocksGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

LONGLONG LocksCellDistance(const CPoint& a, const CPoint& b)
{
    const LONGLONG dx = a.x / 16 - b.x / 16;
    const LONGLONG dy = a.y / 12 - b.y / 12;
    return dx * dx + dy * dy;
}

// A door or a container, NULL for any other target.
BOOL LocksIsLockable(CGameAIBase* pTarget)
{
    return pTarget != nullptr
        && (pTarget->GetObjectType() == CGameObject::TYPE_DOOR
            || pTarget->GetObjectType() == CGameObject::TYPE_CONTAINER);
}

// Where the creature works the lock: the door's use point nearer to it, the container's position.
CPoint LocksApproachPoint(CGameAIBase* pTarget, const CPoint& from)
{
    if (pTarget->GetObjectType() == CGameObject::TYPE_DOOR) {
        return static_cast<CGameDoor*>(pTarget)->GetNearestUsePoint(from);
    }
    return pTarget->GetPos();
}

void LocksFeedBack(CGameSprite& sprite, WORD nCode, LONG nText = -1)
{
    sprite.FeedBack(nCode, 0, 0, 0, nText, 0, CString());
}

} // namespace

void CGameSprite::SendTriggerTo(LONG idTarget, SHORT nTrigger)
{
    SessionServices::SendGameMessage(
        new CMessageSetTrigger(CAITrigger(nTrigger, m_typeAI, 0), m_id, idTarget));
}

SHORT CGameSprite::ApproachForSkill(CGameAIBase* pTarget, const CPoint& pt, LONGLONG nReach)
{
    SessionServices::SendGameMessage(new CMessageSetAIFlag(1, m_id, pTarget->m_id));
    if (LocksCellDistance(m_pos, pt) > nReach) {
        m_curAction.m_dest = pt;
        const SHORT nWalk = WalkToPoint(pt);
        if (nWalk != ACTION_DONE) {
            return nWalk;
        }
    }
    return ACTION_DONE;
}

void CGameSprite::AddSkillExperience(INT nRow)
{
    COmnGame* pGame = LocksGame();
    if (pGame == nullptr || m_typeAI.GetEA() > LOCKS_XP_EA_LIMIT) {
        return;
    }
    const INT nLevel = GetActiveStats()->GetAverageLevel(m_typeAI.GetClass());
    const INT nExperience = pGame->GetRuleTables().m_tXPBonus.GetIntAtPoint(CPoint(nLevel - 1, nRow));
    pGame->AddExperienceParty(static_cast<DWORD>(nExperience));
}

SHORT CGameSprite::PickLock(CGameAIBase* pTarget)
{
    // 1.-4.
    if (!LocksIsLockable(pTarget)) {
        return ACTION_FAILED;
    }
    const CPoint pt = LocksApproachPoint(pTarget, m_pos);
    const SHORT nWalk = ApproachForSkill(pTarget, pt, LOCKS_PICK_REACH);
    if (nWalk != ACTION_DONE) {
        return nWalk;
    }
    if (LocksCellDistance(m_pos, pt) > LOCKS_PICK_REACH) {
        return ACTION_FAILED;
    }
    // 5.
    RevealIfInvisible();

    CDerivedStats* pStats = GetActiveStats();
    const LONG nRoll = pStats->m_nLockPicking + RandomWithBias(10, pStats->m_nLuck);
    const LONG idTarget = pTarget->m_id;
    CGameDoor* pDoor = nullptr;
    CGameContainer* pContainer = nullptr;
    BOOL bLocked;
    LONG nDifficulty;
    STRREF strUnpickable;
    if (pTarget->GetObjectType() == CGameObject::TYPE_DOOR) {
        pDoor = static_cast<CGameDoor*>(pTarget);
        bLocked = (pDoor->m_dwFlags & CGameDoor::FLAG_LOCKED) != 0;
        nDifficulty = static_cast<LONG>(pDoor->m_lockDifficulty);
        strUnpickable = pDoor->m_lockedText;
    } else {
        pContainer = static_cast<CGameContainer*>(pTarget);
        bLocked = (pContainer->m_dwFlags & CGameContainer::FLAG_LOCKED) != 0;
        nDifficulty = pContainer->m_lockDifficulty;
        strUnpickable = pContainer->m_lockedText;
    }
    // 4.
    if (!bLocked) {
        return ACTION_DONE;
    }
    // 2., 3. A door's flags change here and are announced after the feedback; a container's
    // change is only asked for, right after the trigger.
    if (nRoll > nDifficulty && nDifficulty != LOCKS_NEVER) {
        SendTriggerTo(idTarget, LOCKS_TRIGGER_UNLOCKED);
        if (pDoor != nullptr) {
            pDoor->m_dwFlags &= ~CGameDoor::FLAG_LOCKED;
        } else {
            SessionServices::SendGameMessage(new CMessageSetObjectFlags(
                pContainer->m_dwFlags & ~CGameContainer::FLAG_LOCKED, m_id, idTarget));
        }
        LocksFeedBack(*this, LOCKS_FEEDBACK_PICKED);
        PlaySoundResRef(CResRef("AMB_D21D"));
        if (pDoor != nullptr) {
            SessionServices::SendGameMessage(new CMessageSetObjectFlags(pDoor->m_dwFlags, m_id, idTarget));
        }
        // 5.
        AddSkillExperience(LOCKS_XP_ROW);
    } else {
        SendTriggerTo(idTarget, LOCKS_TRIGGER_FAILED);
        if (nDifficulty == LOCKS_NEVER) {
            LocksFeedBack(*this, LOCKS_FEEDBACK_UNPICKABLE, static_cast<LONG>(strUnpickable));
        } else {
            LocksFeedBack(*this, LOCKS_FEEDBACK_PICK_FAILED);
        }
        PlaySoundResRef(CResRef("AMB_D21"));
    }
    // 6.
    return ACTION_DONE;
}

SHORT CGameSprite::BashLock(CGameAIBase* pTarget)
{
    if (!LocksIsLockable(pTarget)) {
        return ACTION_FAILED;
    }
    const SHORT nWalk = ApproachForSkill(pTarget, LocksApproachPoint(pTarget, m_pos), LOCKS_BASH_REACH);
    if (nWalk != ACTION_DONE) {
        return nWalk;
    }
    RevealIfInvisible();

    // 1. Strength's bashing bonus of both tables (column 2), moved by luck.
    COmnGame* pGame = LocksGame();
    CDerivedStats* pStats = GetActiveStats();
    LONG nRoll = RandomWithBias(10, pStats->m_nLuck);
    if (pGame != nullptr) {
        const CRuleTables& rules = pGame->GetRuleTables();
        nRoll += rules.m_tSTRMOD.GetIntAtPoint(CPoint(2, pStats->m_nSTR))
            + rules.m_tSTRMODEX.GetIntAtPoint(CPoint(2, pStats->m_nSTRExtra));
    }
    const LONG idTarget = pTarget->m_id;
    if (pTarget->GetObjectType() == CGameObject::TYPE_DOOR) {
        // 2.
        CGameDoor* pDoor = static_cast<CGameDoor*>(pTarget);
        if ((pDoor->m_dwFlags & CGameDoor::FLAG_LOCKED) == 0) {
            LocksFeedBack(*this, LOCKS_FEEDBACK_DOOR_FORCED);
            return ACTION_DONE;
        }
        if (static_cast<SHORT>(nRoll) > static_cast<SHORT>(pDoor->m_lockDifficulty)
            && pDoor->m_lockDifficulty != static_cast<DWORD>(LOCKS_NEVER)) {
            SendTriggerTo(idTarget, LOCKS_TRIGGER_UNLOCKED);
            pDoor->m_dwFlags = (pDoor->m_dwFlags & ~CGameDoor::FLAG_LOCKED) | CGameDoor::FLAG_FORCED;
            LocksFeedBack(*this, LOCKS_FEEDBACK_DOOR_FORCED);
            SessionServices::SendGameMessage(new CMessageSetObjectFlags(pDoor->m_dwFlags, m_id, idTarget));
            if (!pDoor->IsOpen()) {
                if (IsDoorControlledHere(*pDoor)) {
                    pDoor->SetOpenState(m_typeAI, FALSE);
                } else {
                    SessionServices::SendGameMessage(new CMessageOpenDoor(TRUE, m_id, idTarget));
                }
            }
        } else {
            LocksFeedBack(*this, LOCKS_FEEDBACK_DOOR_FORCE_FAILED);
        }
        return ACTION_DONE;
    }
    // 3.
    CGameContainer* pContainer = static_cast<CGameContainer*>(pTarget);
    if ((pContainer->m_dwFlags & CGameContainer::FLAG_LOCKED) == 0) {
        LocksFeedBack(*this, LOCKS_FEEDBACK_CONTAINER_FORCED);
        return ACTION_DONE;
    }
    const LONG nDifficulty = pContainer->m_lockDifficulty;
    if (nRoll > nDifficulty && nDifficulty != LOCKS_NEVER) {
        LocksFeedBack(*this, LOCKS_FEEDBACK_CONTAINER_FORCED);
        SendTriggerTo(idTarget, LOCKS_TRIGGER_UNLOCKED);
        SessionServices::SendGameMessage(
            new CMessageSetObjectFlags(pContainer->m_dwFlags & ~CGameContainer::FLAG_LOCKED, m_id, idTarget));
    } else {
        SendTriggerTo(idTarget, LOCKS_TRIGGER_FAILED);
        LocksFeedBack(*this, LOCKS_FEEDBACK_CONTAINER_FORCE_FAILED);
    }
    return ACTION_DONE;
}
