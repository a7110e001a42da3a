// CGameSprite: the creature's AI pass. Once per update the creature runs its one-off set-ups, its
// counters and per-pass checks, its statistics refresh, its scripts when they are due and one step
// of its current action; while the world clock stands only "Instant" actions run.
//
// Work is spread over passes by the object id: timers every 15 passes (id % 15), scripts every 16
// (id & 15), the combat boost on alternate frames, and the AI clock's phase point (id % 100) is
// never skipped when the clock advances by 2.
#include "CGameSprite.h"

#include <cstdlib>

#include "CAIIdList.h"
#include "CDeferredFeedback.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CMessageAddAction.h"
#include "CMessageFacePoint.h"
#include "CMessageHandler.h"
#include "CMessageSetDialogState.h"
#include "CMessageSetDialogStateValue.h"
#include "CMessageSetDialogTimer.h"
#include "CMessageSetSequence.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenInventory.h"
#include "CScreenStore.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "SessionServices.h"
#include "afx/CSingleLock.h"

namespace {

// The party's innate abilities at a member's first pass: outside the expansion the pocket plane
// goes; in it the first member holds the leader's abilities and the others their replacements,
// one per copy memorised before.
void SetUpPartyInnateAbilities(CGameSprite& sprite, COmnGame& game)
{
    static const char* const REPLACED[6][2] = { { "SPIN101", "SPIN200" }, { "SPIN102", "SPIN201" },
        { "SPIN103", "SPIN103" }, { "SPIN104", "SPIN202" }, { "SPIN105", "SPIN203" }, { "SPIN106", "SPIN106" } };
    static const char* const REMOVED[8]
        = { "SPIN101", "SPIN102", "SPIN103", "SPIN104", "SPIN105", "SPIN106", "SPIN649", "SPIN822" };
    if (game.m_bExpansion == 0) {
        sprite.RemoveSpell(CResRef("SPIN649"));
        return;
    }
    const BOOL bPocketPlane = game.GetVariables().FindKey("GavePocketPlane") != nullptr;
    if (game.GetCharacterPortraitNum(sprite.m_id) == 0) {
        for (const char* sz : REMOVED) {
            sprite.RemoveSpell(CResRef(sz));
        }
        sprite.AddSpell(CResRef("SPIN822"), FALSE);
        CGameArea* pArea = sprite.GetArea();
        if (bPocketPlane && (pArea == nullptr || !(pArea->m_resRef == CResRef("AR6200")))) {
            sprite.AddSpell(CResRef("SPIN649"), FALSE);
        }
        return;
    }
    INT aCount[6] = {};
    for (INT nLevel = 0; nLevel < CGameSprite::INNATE_LEVELS; nLevel++) {
        for (POSITION pos = sprite.m_memorizedSpellsInnate[nLevel].GetHeadPosition(); pos != nullptr;) {
            const auto* p = static_cast<const CCreatureFileMemorizedSpell*>(sprite.m_memorizedSpellsInnate[nLevel].GetNext(pos));
            for (INT k = 0; k < 6; k++) {
                aCount[k] += p->m_spellId == CResRef(REPLACED[k][0]) ? 1 : 0;
            }
        }
    }
    for (const char* sz : REMOVED) {
        sprite.RemoveSpell(CResRef(sz));
    }
    for (INT k = 0; k < 6; k++) {
        for (INT n = 0; n < aCount[k]; n++) {
            sprite.AddSpell(CResRef(REPLACED[k][1]), FALSE);
        }
    }
}

// The game's input modes of the two dialog kinds.
constexpr DWORD AI_MODE_DIALOG = 0x182;
constexpr DWORD AI_MODE_DIALOG_PAUSED = 0x502;
// State bits that slow or speed the AI clock.
constexpr DWORD AI_STATE_SLOW = 0x8000;
constexpr DWORD AI_STATE_FAST = 0x10000;
// State bits that stop every action (stoned, frozen).
constexpr DWORD AI_STATE_HELD = 0x80 | 0x40;
// The action that moves a party to another area (never run for a sleeping creature in a session).
constexpr SHORT AI_ACTION_LEAVEAREALUA = 110;
// Effects of the combat boost.
constexpr WORD AI_EFFECT_BOOST_SPEED = 213;
constexpr WORD AI_EFFECT_BOOST_MARK = 312;

COmnGame* AIPassGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void AIPassSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

BOOL AIPassSessionOpen()
{
    return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
}

BOOL AIPassInDialogMode(COmnGame* pGame)
{
    const DWORD nMode = pGame->GetGameSave().m_mode;
    return nMode == AI_MODE_DIALOG || nMode == AI_MODE_DIALOG_PAUSED;
}

// The id is in the rule tables' "Instant" list and, in a session, is not the area move.
BOOL AIPassInstant(SHORT nActionId)
{
    return CGameAIBase::IsInstantAction(nActionId)
        && !(AIPassSessionOpen() && nActionId == AI_ACTION_LEAVEAREALUA);
}

BOOL AIPassActSleep(SHORT nActionId)
{
    COmnGame* pGame = AIPassGame();
    return pGame != nullptr && pGame->GetRuleTables().m_tACTSLEEP.Find(nActionId) != nullptr
        && !(AIPassSessionOpen() && nActionId == AI_ACTION_LEAVEAREALUA);
}

// Walking: a path, a search for one, or a scripted move (a wander move) still running. A scripted
// move walks in sequence 10 without a path: counted as standing, the pass would end it after its
// first step.
BOOL AIPassWalking(const CGameSprite& sprite)
{
    return sprite.m_pPath != nullptr || sprite.m_currentSearchRequest != nullptr
        || sprite.m_fScriptedMoveDone < sprite.m_fScriptedMoveTotal;
}

DWORD AIPassFrameCount()
{
    return g_pTessel != nullptr ? g_pTessel->m_nFrameCount.load() : 0;
}

// The statistics that the pass tests by their meaning (their positions in CDerivedStats).
LONG AIPassPuppetMasterId(CDerivedStats* pStats)
{
    return pStats->m_nStat138;
}
BOOL AIPassHeld(CDerivedStats* pStats)
{
    return pStats->m_nStat173 > 0 || pStats->m_nStat174 != 0;
}
BOOL AIPassActionBlocked(CDerivedStats* pStats)
{
    return pStats->m_nStat175 != 0;
}
BOOL AIPassWaitBlocked(CDerivedStats* pStats)
{
    return pStats->m_nStat82 != 0;
}
LONG AIPassBoost(CDerivedStats* pStats)
{
    return pStats->m_nStat176;
}

// The combat boost of a hostile creature in a busy fight (main road of the pass).
void AIPassCombatBoost(CGameSprite& sprite, BOOL bParty)
{
    COmnGame* pGame = AIPassGame();
    if (sprite.m_typeAI.m_ea < 200 || sprite.m_nCountdown <= 0 || sprite.m_typeAI.m_gender == 6
        || sprite.m_typeAI.m_gender == 9 || bParty || !sprite.IsAlive()
        || (sprite.m_nUpdateMask == 0 && (AIPassFrameCount() & 1) != (static_cast<DWORD>(sprite.m_id) & 1))) {
        return;
    }
    if (sprite.m_pArea == nullptr) {
        return;
    }
    const LONG nValue = static_cast<LONG>(pGame->GetOptions().m_bSuperAtomicSpeedFightingAction);
    CGameArea* pArea = sprite.m_pArea;
    if (nValue < pArea->m_tickHistoryA[1] + pArea->m_tickHistoryA[2] - pArea->m_nTickCounterB
        && pArea->m_nCombatCountdown > 0 && AIPassBoost(sprite.GetActiveStats()) == 0 && nValue != 0) {
        pArea->m_nTickCounterB++;
        for (const auto& boost :
            { std::make_pair(AI_EFFECT_BOOST_SPEED, 4), std::make_pair(AI_EFFECT_BOOST_MARK, 6) }) {
            ITEM_EFFECT record;
            CGameEffect::ClearItemEffect(&record, boost.first);
            record.param2 = 1;
            record.timing = 0;
            record.duration = boost.second;
            CGameEffect* pEffect = CGameEffect::CreateEffect(
                &record, sprite.m_pos, sprite.m_id, CPoint(-1, -1), CGameObjectArray::INVALID_INDEX);
            if (pEffect != nullptr) {
                sprite.AddEffect(pEffect, 1, TRUE, TRUE);
            }
        }
        return;
    }
    pArea->m_tickHistoryA[0]++;
}

} // namespace

// ---- the pass ----------------------------------------------------------------------------------

void CGameSprite::ProcessAI()
{
    COmnGame* pGame = AIPassGame();
    if (pGame == nullptr) {
        return;
    }
    const BOOL bParty = pGame->GetCharacterPortraitNum(m_id) != -1;
    const BOOL bOwned = IsControlledHere();
    CDerivedStats* pStats = GetActiveStats();

    // 1. Party allegiance.
    if (bParty) {
        for (CAIObjectType* pType : { &m_typeAI, &m_typeAIOriginal, &m_typeAIPersistent }) {
            if (pType->m_ea < 31) {
                pType->m_ea = 2;
            }
        }
    }
    // 2. Gathering: in a session, while the first party member stands in "AR4000" (the tick's
    // flag, for its first 15 ticks), every other member in another area is sent there.
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pWorld != nullptr && pWorld->m_bPartyInAR4000 && pWorld->m_nTicksInAR4000 < 15 && bParty
        && pGame->GetCharacterId(0) != m_id && m_pArea != nullptr && m_pArea->m_resRef != CResRef("AR4000")) {
        CAIAction gather(CAIAction::LEAVEAREALUA, CPoint(1300, 1840), (std::rand() * 16) >> 15, 0);
        gather.SetString1("AR4000");
        gather.m_internalFlags |= 1;
        g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageAddAction(gather, m_id, m_id), FALSE);
    }
    // 3. The item this creature held on the inventory cursor when its record was read in a
    // session goes back onto the cursor once, on the machine that controls it.
    if (SessionServices::InSession() && m_equipment.m_pItemInHand != nullptr && bOwned && !m_bCursorItemHandled) {
        m_bCursorItemHandled = TRUE;
        if (CScreenInventory* pInventory = g_pTavrelTessel->m_pEngineInventory) {
            CSingleLock renderLock(&pInventory->m_cUIManager.m_csRender, TRUE);
            delete pInventory->m_pTempItem;
            pInventory->m_pTempItem = m_equipment.m_pItemInHand;
            m_equipment.m_pItemInHand = nullptr;
        }
    }
    // 4. First pass.
    if (!m_bFirstPassDone && bOwned) {
        m_bFirstPassDone = TRUE;
        if (bParty) {
            // The next state broadcast is a full one.
            m_lastUpdate.m_bForceFull = TRUE;
            m_bSpriteUpdatePending = 1;
            if ((GetKit() & 0x80000000u) != 0) {
                AddKnownSpellMage(CResRef("SPWI723"), 6);
                AddKnownSpellMage(CResRef("SPWI222"), 1);
                AddKnownSpellMage(CResRef("SPWI124"), 0);
            }
            SetUpPartyInnateAbilities(*this, *pGame);
        }
    }
    if (m_nMoraleHitPoints < 0) {
        m_nMoraleHitPoints = m_baseStats.m_hitPoints;
    }
    // 5. List moves asked for while the creature stood in no list.
    if (m_nPendingFrontMoves > 0) {
        m_nPendingFrontMoves--;
        MoveToFrontList();
    }
    if (m_nPendingBackMoves > 0) {
        m_nPendingBackMoves--;
        if (GetVertListType() == LIST_BACK) {
            m_derivedStats.m_generalState |= STATE_SLEEPING;
        }
        MoveToBackList();
    }
    // 6. Feedback throttles.
    if (m_nFeedback14Countdown > 0) {
        m_nFeedback14Countdown--;
    }
    if (m_nFeedback15Countdown > 0) {
        m_nFeedback15Countdown--;
    }
    // 7.
    ShowHitPointText(FALSE, 75, 75);
    SyncRememberedObjects();
    CheckRestScript();
    CheckExtraDestruction();
    UpdateArenaVisibility();
    CheckPuppetMaster();
    // 8. Dialog-state repair; the first value is left alone while the store screen is the
    // active screen.
    if (bOwned) {
        const BOOL bInStore = g_pTavrelTessel != NULL && g_pTavrelTessel->m_pEngineStore != NULL
            && g_pTavrelTessel->m_pActiveEngine == g_pTavrelTessel->m_pEngineStore;
        if (m_nDialogStateA != 0 && !bInStore) {
            AIPassSend(new CMessageSetDialogStateValue(0, m_id, m_id));
        }
        if (m_nDialogStateB != 0 && !AIPassInDialogMode(pGame)) {
            AIPassSend(new CMessageSetDialogState(0, 1, m_id, m_id));
        }
    }
    // 9.
    if (bParty && pGame->GetCharacterPortraitNum(m_id) == 0 && m_dialog == CResRef("multig")) {
        m_dialog = CResRef("");
    }
    // 10.
    if (!m_bActive) {
        ClearDisablingStates();
    }
    // 11. No-interrupt release.
    if (m_nPlayerOrderTimer >= 1 || (m_curAction.m_actionID == 0 && m_queuedActions.IsEmpty())) {
        m_baseStats.m_flags &= ~0x80000000u;
    }
    // 12, 13.
    if (m_nDamageFeedbackCountdown > 0) {
        m_nDamageFeedbackCountdown--;
    }
    UpdateCutSceneSpeed();
    m_nRandom = (std::rand() * 32767) >> 15;
    // 14.
    if (UpdateDeadState()) {
        return;
    }
    // 15.
    if (!AIPassWalking(*this) && m_nSequence == SEQ_WALK && GetVertListType() != LIST_TOP
        && AIPassPuppetMasterId(pStats) == -1) {
        SetSequence(SEQ_READY);
    }
    // 16.
    if (m_bSelected && !IsControllable(FALSE)) {
        Unselect();
        pGame->UpdateActionBar();
    }
    // 17.
    if (!bOwned) {
        return;
    }
    // 18.
    CheckDialogWait();
    CheckDialogWaitTriggers();
    CheckIdle();
    SendSpriteUpdate();
    // 19. Feedback kept back during a conversation.
    if (!AIPassInDialogMode(pGame)) {
        while (!m_deferredFeedback.IsEmpty()) {
            CDeferredFeedback* pRecord = static_cast<CDeferredFeedback*>(m_deferredFeedback.RemoveHead());
            FeedBack(pRecord->m_nCode, pRecord->m_n1, pRecord->m_n2, pRecord->m_n3, pRecord->m_n4,
                pRecord->m_n5, pRecord->m_sText);
            delete pRecord;
        }
    }
    // 20.
    const BOOL bClockRuns = pGame->GetWorldTimer().m_active.load() != 0;
    if (bClockRuns) {
        CheckFatigue();
        if (m_nScriptHold > 0) {
            m_nScriptHold--;
        }
    }
    UpdateContingencyTimer();
    // 21. Clock running, an activity flag clear.
    if (bClockRuns && !(m_bScheduled && m_bEnabled && m_bActive)) {
        if (!m_bActive) {
            AdvanceAICounters();
            UpdateEffectsAndStats();
        } else if (!m_bEnabled) {
            AdvanceAICounters();
            UpdateScriptPass();
            RunInstantActions(TRUE);
        }
        return;
    }
    // 22. Clock stopped.
    CAIAction next;
    if (!bClockRuns) {
        const BOOL bUninterruptible = (m_baseStats.m_flags & 0x80000000u) != 0;
        if (m_bInterruptPending && !bUninterruptible && (m_nPlayerOrderTimer > 0 || m_nDialogWaitTicks > 0)) {
            POSITION pos = m_queuedActions.GetHeadPosition();
            if (pos != nullptr) {
                CAIAction* pFirst = static_cast<CAIAction*>(m_queuedActions.GetAt(pos));
                m_queuedActions.GetNext(pos);
                UpdateMarkers(pFirst, pos);
            }
        } else {
            UpdateMarkers(&m_curAction, m_queuedActions.GetHeadPosition());
        }
        if (m_curAction.m_actionID == 0 && !m_queuedActions.IsEmpty()) {
            SetCurrAction(GetNextAction(next));
            m_bInterruptPending = FALSE;
        }
        if (m_bInterruptPending && (m_baseStats.m_flags & 0x80000000u) == 0) {
            SetCurrAction(GetNextAction(next));
            m_bInterruptPending = FALSE;
        }
        if (AIPassInstant(m_curAction.m_actionID)) {
            RunCurrentAction(FALSE);
        }
        return;
    }
    // 23. The main road.
    AIPassCombatBoost(*this, bParty);
    AdvanceAICounters();
    if (bParty) {
        if (pGame->GetGameSave().m_mode == AI_MODE_DIALOG_PAUSED) {
            if (m_nDialogWait < 2) {
                AIPassSend(new CMessageSetDialogTimer(150, -1, m_id, m_id));
            }
        } else {
            AIPassSend(new CMessageSetDialogTimer(0, -1, m_id, m_id));
        }
    }
    // 24.
    CheckHappinessRemark();
    CheckPeriodicStatEffect();
    CheckItemExpiry();
    ClearDisablingStates();
    // 25. Morale and waiting.
    BOOL bSecondBranch = FALSE;
    const BOOL bAlive = IsAlive();
    if (bAlive && !CheckMorale()) {
        StartMoraleFailure();
    } else if (InDialogHold() && (GetActiveStats()->m_generalState & STATE_SLEEPING) == 0) {
        EndMoraleFailure();
        m_nDialogWait--;
        switch (m_nSequence) {
        case 7:
        case 5:
        case 9:
        case 16:
        case 1:
        case 2:
            break;
        default:
            AIPassSend(new CMessageSetSequence(m_id, m_id, SEQ_READY));
            break;
        }
        CGameObject* pTalker = nullptr;
        if (pGame->GetObjectArray().GetShare(
                m_idDialogWaitTalker, CGameObjectArray::THREAD_ASYNCH, &pTalker, INFINITE)
                == CGameObjectArray::SUCCESS
            && pTalker != nullptr) {
            const SHORT nDirection = GetDirectionTo(pTalker->m_pos);
            if (nDirection != m_nDirection) {
                AIPassSend(new CMessageFacePoint(m_id, m_id, pTalker->m_pos));
            }
            pGame->GetObjectArray().ReleaseShare(
                m_idDialogWaitTalker, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        if (AIPassWalking(*this)) {
            AIPassSend(new CMessageStopMoving(m_id, m_id));
        }
    } else {
        bSecondBranch = TRUE;
        EndMoraleFailure();
        if (m_nAITicks % 15 == static_cast<DWORD>(m_id) % 15) {
            UpdateTimers(1);
        }
        if (!CheckStateActions()) {
            UpdateBerserk();
            ProcessModalAction();
            if (m_nPlayerOrderTimer > 0 || m_nDialogWaitTicks > 0) {
                ClearTriggers();
            }
            UpdateScriptPass();
        }
    }
    // 26. Statistics and action.
    const BOOL bStats = UpdateEffectsAndStats();
    if (bSecondBranch) {
        UpdateSleepState();
    }
    if (!bStats || m_posVertList == nullptr) {
        return;
    }
    pStats = GetActiveStats();
    if (m_nDialogWait > 0 && m_typeAI.m_ea < 200 && m_bInterruptible && !AIPassWaitBlocked(pStats)) {
        return;
    }
    if (!IsAlive()) {
        RunInstantActions(TRUE);
        return;
    }
    if (!AIPassHeld(pStats) && (pStats->m_generalState & AI_STATE_HELD) == 0 && !TimeStoppedForMe()
        && !AIPassActionBlocked(pStats)) {
        // The repeats go on only after a step that reached the dispatch, and at most
        // MAX_INSTANT_STEPS steps run in one tick.
        BOOL bRan = RunCurrentAction(TRUE);
        for (INT nSteps = 1; nSteps < MAX_INSTANT_STEPS && bRan && AIPassInstant(m_curAction.m_actionID)
             && m_nLastActionResult != ACTION_NORMAL && m_nLastActionResult != ACTION_INTERRUPTABLE;
             nSteps++) {
            bRan = RunCurrentAction(TRUE);
        }
        return;
    }
    RunInstantActions(FALSE);
}

void CGameSprite::AdvanceAICounters()
{
    m_nAITicks++;
    const DWORD nState = GetActiveStats()->m_generalState;
    const DWORD nPhase = static_cast<DWORD>(m_id) % 100;
    if ((nState & AI_STATE_SLOW) != 0) {
        if (m_nAITicks % 2 == 0 || m_nUpdateTicks % 100 == nPhase) {
            m_nUpdateTicks++;
        }
    } else if ((nState & AI_STATE_FAST) != 0) {
        m_nUpdateTicks += 2;
        if ((m_nUpdateTicks - 1) % 100 == nPhase) {
            m_nUpdateTicks--;
        }
    } else {
        m_nUpdateTicks++;
    }
    m_nPlayerOrderTimer--;
    m_nDialogWaitTicks--;
}

// ---- one action step ---------------------------------------------------------------------------

BOOL CGameSprite::RunCurrentAction(BOOL bIdleSequence)
{
    // A creature held in a debug sequence takes no action step.
    if (m_bSequenceTest != 0) {
        return FALSE;
    }
    const DWORD nState = GetActiveStats()->m_generalState;
    // 1, 2. Casting and attack progress.
    if (m_castCounter >= 0) {
        if (!((nState & AI_STATE_SLOW) != 0 && m_castCounter != 0
                && (AIPassFrameCount() & 1) != (static_cast<DWORD>(m_id) & 1))) {
            m_castCounter++;
        }
        if (m_castCounter > 99 && !m_bCastStarted) {
            m_castCounter = -1;
        }
    }
    if (m_nSwingCounter >= -1) {
        m_nSwingCounter++;
        if (m_nSwingCounter > 99) {
            m_nSwingCounter = -2;
        }
    }
    // 3. A dead or sleeping creature runs only the actions of "ACTSLEEP".
    if ((nState & (STATE_DEAD | STATE_SLEEPING)) != 0 && !AIPassActSleep(m_curAction.m_actionID)) {
        return FALSE;
    }
    // 4.
    m_typeAI.m_instanceId = m_id;
    m_typeAIOriginal.m_instanceId = m_id;
    m_typeAIPersistent.m_instanceId = m_id;
    // 5. A creature this machine controls has something to do: the party is not idle, and the
    // count toward the next bored line starts again.
    if (m_curAction.m_actionID != 0 && IsControllable(FALSE)) {
        CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
        if (pWorld != nullptr) {
            pWorld->m_nBoredTicks = 0;
            pWorld->m_bBoredTimerStarted = FALSE;
        }
    }
    // 6.
    const SHORT nActionId = m_curAction.m_actionID;
    const SHORT nState6 = ExecuteAction();
    if (nActionId != 3) {
        m_nLastActionId = nActionId;
    }
    // 7.
    CAIAction next;
    if (nState6 == ACTION_DONE || nState6 == ACTION_FAILED || nState6 == ACTION_STOPPED) {
        SetCurrAction(GetNextAction(next));
        if (m_curAction.m_actionID == 0) {
            m_curResponseNum = -1;
            m_curResponseSetNum = -1;
            m_curScriptNum = -1;
        }
    } else if (nState6 == ACTION_INTERRUPTABLE && m_bInterruptPending
        && ((m_baseStats.m_flags & 0x80000000u) == 0 || m_bNoInterrupt)) {
        if (AIPassWalking(*this)) {
            AIPassSend(new CMessageStopMoving(m_id, m_id));
        }
        m_actionCount++;
        SetCurrAction(GetNextAction(next));
        m_bInterruptPending = FALSE;
    } else {
        m_actionCount++;
    }
    // 8. Idle sequence.
    if (bIdleSequence && m_bKeepSequence == 0 && m_nIdleTicks > 60) {
        switch (m_nSequence) {
        case 6:
        case 9:
        case 5:
        case 4:
        case 1:
        case 16:
            break;
        default: {
            const BOOL bWalking = AIPassWalking(*this);
            const BOOL bTop = GetVertListType() == LIST_TOP;
            if (!bWalking && m_nSequence != SEQ_READY && !bTop && m_pArea != nullptr
                && m_pArea->m_nCombatCountdown > 0) {
                AIPassSend(new CMessageSetSequence(m_id, m_id, SEQ_READY));
            } else if (!bWalking && m_nSequence != SEQ_PAUSE && !bTop) {
                AIPassSend(new CMessageSetSequence(m_id, m_id, SEQ_PAUSE));
            } else if (m_nSequence != SEQ_WALK) {
                AIPassSend(new CMessageSetSequence(m_id, m_id, SEQ_WALK));
            }
            break;
        }
        }
    }
    // 9.
    m_bHitThisPass = FALSE;
    return TRUE;
}
