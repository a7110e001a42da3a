// CGameSprite: what decides a creature's next action besides its scripts, once per update on the
// machine that controls it: the instant actions (the rule tables' "Instant" list) that run to their
// end within the update, the morale failure (wander, run or go berserk) and its end, the actions
// that berserk, feeblemind, confusion and charm force, the script pass every 16 updates, and the
// completion of an area escape that a new action cut short.
//
// A forced action is written into one shared scratch action and inserted at the head of the
// queue; the fields a routine does not write keep their previous values there (only the confused
// action 94 and the charm attack 134 name a target; the berserk 124 and the flight 184 are given
// empty object specifiers, their handlers choose their own targets).
// Game-loop thread, inside the creature's update (under its deny).
#include "CGameSprite.h"

#include <cstdlib>

#include "CMessageSetSequence.h"
#include "CMessageSetSpriteFlagOff.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"

namespace {

// Actions forced or looked at here.
constexpr SHORT STATE_ACTION_ATTACK = 3;
constexpr SHORT STATE_ACTION_RANDOM_WALK = 24;
constexpr SHORT STATE_ACTION_STAND_UP = 40;
constexpr SHORT STATE_ACTION_CONFUSED = 94;
constexpr SHORT STATE_ACTION_ESCAPE_AREA = 108;
constexpr SHORT STATE_ACTION_LEAVE_AREA_LUA = 110;
constexpr SHORT STATE_ACTION_BERSERK = 124;
constexpr SHORT STATE_ACTION_CHARMED_ATTACK = 134;
constexpr SHORT STATE_ACTION_RUN_AWAY = 184;
// State bits.
constexpr DWORD STATE_BIT_BERSERK = 0x2;
constexpr DWORD STATE_BIT_PANIC = 0x4;
constexpr DWORD STATE_BIT_DEAD = 0x800;
constexpr DWORD STATE_BIT_CHARMED = 0x2000;
constexpr DWORD STATE_BIT_FEEBLEMINDED = 0x100000;
constexpr DWORD STATE_BIT_CONFUSED = 0x80000000u;
// The sequence a stood-up creature takes.
constexpr BYTE STATE_SEQ_GET_UP = 1;
// EA limits of the charm rules.
constexpr BYTE STATE_EA_GOOD_CUTOFF = 30;
constexpr BYTE STATE_EA_ENEMY = 255;
constexpr BYTE STATE_EA_NEUTRAL_CHARMED = 254;

// The shared scratch action of the forced actions.
CAIAction& StateScratch()
{
    static CAIAction s_scratch;
    return s_scratch;
}

// A random value 0 .. n - 1 from the C library's 15-bit generator.
LONG StateRandom(LONG n)
{
    return static_cast<LONG>((static_cast<LONGLONG>(std::rand() & 0x7FFF) * n) >> 15);
}

BOOL StateSessionOpen()
{
    return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
}

// The scratch action as the forced flight or rampage: first number 0x7FFFFFFF, no destination,
// other numbers 0, empty strings and specifiers, flags 0.
CAIAction& ScratchRampage(SHORT nActionId)
{
    CAIAction& scratch = StateScratch();
    scratch = CAIAction();
    scratch.m_actionID = nActionId;
    scratch.m_specificID = 0x7FFFFFFF;
    scratch.m_specificID2 = 0;
    scratch.m_specificID3 = 0;
    scratch.m_dest = CPoint(-1, -1);
    scratch.m_internalFlags = 0;
    return scratch;
}

// The scratch action as the empty action.
CAIAction& ScratchEmpty()
{
    CAIAction& scratch = StateScratch();
    scratch = CAIAction::EMPTY;
    return scratch;
}

} // namespace

void CGameSprite::RunInstantActions(BOOL bTakeNext)
{
    if (CGameAIBase::IsInstantAction(m_curAction.m_actionID)
        && !(StateSessionOpen() && m_curAction.m_actionID == STATE_ACTION_LEAVE_AREA_LUA)) {
        // The repeats go on only after a step that reached the dispatch (a refused step leaves the
        // state of an earlier one), and at most MAX_INSTANT_STEPS run in one tick.
        for (INT nSteps = 0; nSteps < MAX_INSTANT_STEPS; nSteps++) {
            if (!RunCurrentAction(FALSE) || m_nLastActionResult == ACTION_NORMAL
                || m_nLastActionResult == ACTION_INTERRUPTABLE) {
                break;
            }
            if (!CGameAIBase::IsInstantAction(m_curAction.m_actionID)
                || (StateSessionOpen() && m_curAction.m_actionID == STATE_ACTION_LEAVE_AREA_LUA)) {
                break;
            }
        }
        return;
    }
    if (bTakeNext) {
        CAIAction& scratch = StateScratch();
        SetCurrAction(GetNextAction(scratch));
        m_bInterruptPending = FALSE;
    }
}

void CGameSprite::StartMoraleFailure()
{
    // 1.
    if (m_bMoraleBroken) {
        return;
    }
    m_bMoraleBroken = TRUE;
    if (IsControlledHere()) {
        m_bSpriteUpdatePending = 1;
    }
    // 2.
    PlaySoundSet(2, TRUE, 0, 0);
    // 3. The same forcing as a state's, keeping the walking path.
    const LONG d = StateRandom(100);
    CAIAction& scratch = StateScratch();
    if (d < 10) {
        FeedBack(18, 0, 0, 0, 0, 0, CString());
        scratch.m_actionID = STATE_ACTION_RANDOM_WALK;
        scratch.m_specificID = 0;
        scratch.m_dest = CPoint(-1, -1);
        scratch.m_specificID2 = -1;
        scratch.m_specificID3 = 0;
        scratch.m_string1 = CString();
        scratch.m_string2 = CString();
        scratch.m_internalFlags = 0;
        m_baseStats.m_generalState |= STATE_BIT_PANIC;
    } else if (d < 90) {
        FeedBack(19, 0, 0, 0, 0, 0, CString());
        ScratchRampage(STATE_ACTION_RUN_AWAY);
        m_baseStats.m_generalState |= STATE_BIT_PANIC;
    } else {
        FeedBack(20, 0, 0, 0, 0, 0, CString());
        m_bBerserkActive = TRUE;
        ScratchRampage(STATE_ACTION_BERSERK);
    }
    ClearActions(FALSE);
    m_bInterruptPending = TRUE;
    InsertAction(scratch);
}

void CGameSprite::EndMoraleFailure()
{
    if (!m_bMoraleBroken) {
        return;
    }
    m_bMoraleBroken = FALSE;
    if (IsControlledHere()) {
        m_bSpriteUpdatePending = 1;
    }
    ClearActions(FALSE);
    SessionServices::SendGameMessage(new CMessageStopMoving(m_id, m_id));
    CAIAction& scratch = StateScratch();
    SetCurrAction(GetNextAction(scratch));
    m_baseStats.m_generalState &= ~STATE_BIT_PANIC;
    GetActiveStats()->m_generalState &= ~STATE_BIT_PANIC;
}

BOOL CGameSprite::CheckStateActions()
{
    if (!IsFreeToAct()) {
        return FALSE;
    }
    // Forcing: the queue emptied, the path dropped, the interruption set, the scratch first.
    auto force = [this](const CAIAction& action) {
        ClearActions(FALSE);
        ClearPath();
        m_bInterruptPending = TRUE;
        InsertAction(action);
    };
    const DWORD nState = GetActiveStats()->m_generalState;
    const SHORT nCurrent = m_curAction.m_actionID;
    const BYTE nStartEA = m_typeAIPersistent.m_ea;
    BOOL bResult = FALSE;
    if ((nState & STATE_BIT_BERSERK) != 0 && m_bBerserkActive) {
        // 1.
        UpdateBerserk();
        if (nCurrent != STATE_ACTION_ATTACK && nCurrent != STATE_ACTION_BERSERK) {
            force(ScratchRampage(STATE_ACTION_BERSERK));
        }
        bResult = TRUE;
    } else if ((nState & STATE_BIT_FEEBLEMINDED) != 0) {
        // 2.
        if (nCurrent != CAIACTION_NO_ACTION) {
            force(ScratchEmpty());
        }
        bResult = TRUE;
    } else if ((nState & STATE_BIT_CONFUSED) != 0) {
        // 3. The forced action changes on the confusion phase only.
        if (m_nAITicks % 100 == static_cast<DWORD>(m_id) % 100) {
            const LONG r = StateRandom(10);
            if (r <= 2) {
                force(ScratchRampage(STATE_ACTION_RUN_AWAY));
            } else if (r <= 5) {
                force(ScratchEmpty());
            } else {
                CAIAction& scratch = StateScratch();
                scratch.m_actionID = STATE_ACTION_CONFUSED;
                scratch.m_target = CAIObjectType::ANYONE;
                scratch.m_specificID = 0;
                scratch.m_specificID2 = 0;
                scratch.m_specificID3 = 0;
                scratch.m_string1 = CString();
                scratch.m_string2 = CString();
                scratch.m_internalFlags = 0;
                force(scratch);
            }
        }
        bResult = TRUE;
    } else if ((nState & STATE_BIT_CHARMED) != 0 && nStartEA <= STATE_EA_GOOD_CUTOFF
        && m_typeAI.m_ea == STATE_EA_ENEMY) {
        // 4.
        if (!(nCurrent == STATE_ACTION_CHARMED_ATTACK && m_curAction.m_target.m_ea <= STATE_EA_GOOD_CUTOFF)) {
            CAIAction& scratch = StateScratch();
            scratch.m_actionID = STATE_ACTION_CHARMED_ATTACK;
            scratch.m_specificID = 0;
            scratch.m_dest = CPoint(-1, -1);
            scratch.m_specificID2 = -1;
            scratch.m_specificID3 = 0;
            scratch.m_string1 = CString();
            scratch.m_string2 = CString();
            scratch.m_target = CAIObjectType::ANYONE;
            scratch.m_target.m_ea = STATE_EA_GOOD_CUTOFF;
            force(scratch);
        }
        bResult = TRUE;
    } else if ((nState & STATE_BIT_CHARMED) != 0 && nStartEA <= STATE_EA_GOOD_CUTOFF
        && m_typeAI.m_ea == STATE_EA_NEUTRAL_CHARMED) {
        // 5.
        if (nCurrent != CAIACTION_NO_ACTION) {
            force(ScratchEmpty());
        }
        bResult = TRUE;
    }
    if (bResult) {
        m_bForcedAction = TRUE;
    } else if (m_bForcedAction) {
        // The state went: its action goes once.
        m_bForcedAction = FALSE;
        if (m_curAction.m_actionID != CAIACTION_NO_ACTION) {
            force(ScratchEmpty());
        }
        bResult = TRUE;
    }
    if (bResult) {
        ProcessPendingTriggers();
    }
    return bResult;
}

void CGameSprite::UpdateScriptPass()
{
    // 1. The first quick-button field is not read: the quick-button record keeps no such bits.
    const BOOL bBusy = m_nPlayerOrderTimer > 0 || m_nDialogWaitTicks > 0;
    const BOOL bAlive = (GetActiveStats()->m_generalState & STATE_BIT_DEAD) == 0;
    // 2. The phase, or a forced pass that a message or an order asked for.
    const BOOL bPhase
        = m_nAITicks % 16 == static_cast<DWORD>(m_id) % 16 || m_bForceAIPass || m_bForceScriptPass;
    if (bPhase && (bAlive || m_bScriptsRan)) {
        m_bForceAIPass = FALSE;
        m_bForceScriptPass = FALSE;
        m_bScriptsRan = TRUE;
        m_nScriptPasses++;
        const BOOL bCharmed = (GetActiveStats()->m_generalState & STATE_BIT_CHARMED) != 0;
        if (m_curAction.m_actionID != CAIACTION_NO_ACTION && !m_bNewTrigger && m_nSkippedPasses < 15
            && m_nTriggerPasses <= 0 && !IsOnScreen(FALSE)) {
            m_nSkippedPasses++;
        } else if (bCharmed && m_nSkippedPasses < 5) {
            m_nSkippedPasses++;
        } else {
            if (!bAlive) {
                m_bScriptsRan = FALSE;
            }
            if (!m_pendingTriggers.IsEmpty()) {
                m_nTriggerPasses = 5;
            }
            m_bNewTrigger = FALSE;
            RunScripts(bBusy);
            if (m_nTriggerPasses > 0) {
                m_nTriggerPasses--;
            }
            m_nSkippedPasses = 0;
        }
        m_nPlayerOrderTimer = 0;
        m_nDialogWaitTicks = 0;
    }
    // 3.
    if (m_curAction.m_actionID == CAIACTION_NO_ACTION && !m_queuedActions.IsEmpty()) {
        CAIAction& scratch = StateScratch();
        SetCurrAction(GetNextAction(scratch));
        m_bInterruptPending = FALSE;
    }
}

void CGameSprite::OnActionReplaced(const CAIAction& oldAction)
{
    // 1.
    if (m_nLastActionResult == ACTION_DONE) {
        return;
    }
    // The old action may be the current action itself, which step 3 empties.
    const SHORT nOldId = oldAction.m_actionID;
    // 2.
    if (m_bInExecuteAction) {
        if (nOldId == STATE_ACTION_STAND_UP) {
            SessionServices::SendGameMessage(new CMessageSetSequence(m_id, m_id, STATE_SEQ_GET_UP));
        }
        return;
    }
    // 3.
    if (nOldId == STATE_ACTION_ESCAPE_AREA && !oldAction.m_string1.IsEmpty()) {
        const CAIAction escape(oldAction);
        const CPoint dest(escape.m_specificID, escape.m_specificID2);
        const BYTE nFacing = static_cast<BYTE>(escape.m_specificID3);
        m_curAction = CAIAction::EMPTY;
        SessionServices::SendGameMessage(new CMessageSetSpriteFlagOff(m_id, m_id));
        m_bEscapingArea = 0;
        JumpToArea(escape.m_string1, dest, nFacing, 0, FALSE);
    }
    if (nOldId == STATE_ACTION_STAND_UP) {
        SessionServices::SendGameMessage(new CMessageSetSequence(m_id, m_id, STATE_SEQ_GET_UP));
    }
}
