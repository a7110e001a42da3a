// CGameAIBase: construction, destruction, scripts and the CGameObject overrides of the scripted
// object base (see the header).
#include "CGameAIBase.h"

#include <cstdlib>

#include "CAIScript.h"
#include "CAITrigger.h"
#include "CGameObjectArray.h"
#include "CGameTimer.h"
#include "CItem.h"
#include "CMessageHandler.h"
#include "CMessageSetScript.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

COmnGame* AIBaseGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

} // namespace

CGameAIBase::CGameAIBase()
    : m_nLastTriggerValue(0)
    , m_scripts {}
    , m_queuedActions(10)
    , m_pendingTriggers(10)
    , m_nAITicks(0)
    , m_nUpdateTicks(0)
    , m_timers(10)
    , m_curResponseNum(-1)
    , m_curResponseSetNum(-1)
    , m_curScriptNum(-1)
    , m_bInterruptPending(FALSE)
    , m_actionCount(0)
    , m_curAction() // the empty action, as CAIAction::EMPTY is made
    , m_nScriptPasses(0)
    , m_nSkippedPasses(0)
    , m_nTriggerPasses(0)
    , m_bScriptsSuspended(FALSE)
    , m_bForceAIPass(FALSE)
    , m_bForceScriptPass(FALSE)
    , m_nRandom(0)
    , m_nReactionBase(10)
    , m_nLastActionResult(-1)
    , m_nVisualRange(14)
    , m_lFloatingTextId(CGameObjectArray::INVALID_INDEX)
    , m_bInExecuteAction(FALSE)
    , m_bNewTrigger(FALSE)
    , m_bNoInterrupt(FALSE)
    , m_nSyncCounter(0)
{
    // Every slot but the unused slot 12 starts as no one. A fresh slot already has no one's
    // name, instance, functions and classes: only its seven type bytes differ.
    const CAIObjectType& noOne = CAIObjectType::NOONE;
    for (INT n = 0; n < REMEMBERED_SLOT_COUNT; n++) {
        if (n != 12) {
            CAIObjectType& slot = m_rememberedObjects[n];
            slot.m_ea = noOne.m_ea;
            slot.m_general = noOne.m_general;
            slot.m_race = noOne.m_race;
            slot.m_class = noOne.m_class;
            slot.m_specific = noOne.m_specific;
            slot.m_gender = noOne.m_gender;
            slot.m_align = noOne.m_align;
        }
    }
    m_objectType = TYPE_AIBASE;
    // Objects made together do not all run their first forced script pass on the same tick.
    m_nSkippedPasses = static_cast<SHORT>((std::rand() * 15) >> 15);
    // The "on creation" trigger (54), queued as SetTrigger queues one but made in its place: many
    // objects are built at an area's load, and a copy of a trigger costs as much as the trigger.
    CAITrigger* pCreated = new CAITrigger(54, 0);
    m_pendingTriggers.AddTail(pCreated);
    m_bNewTrigger = TRUE;
    pCreated->m_flags |= TRIGGER_FLAG_APPLIED;
    ApplyTriggerEffects(*pCreated, TRUE);
    m_bForceAIPass = TRUE;
    m_nRandom = (std::rand() * 32767) >> 15;
}

CGameAIBase::~CGameAIBase()
{
    while (!m_pendingTriggers.IsEmpty()) {
        delete static_cast<CAITrigger*>(m_pendingTriggers.RemoveHead());
    }
    while (!m_queuedActions.IsEmpty()) {
        delete static_cast<CAIAction*>(m_queuedActions.RemoveHead());
    }
    while (!m_timers.IsEmpty()) {
        delete static_cast<CGameTimer*>(m_timers.RemoveHead());
    }
    for (CAIScript*& pScript : m_scripts) {
        delete pScript;
        pScript = nullptr;
    }
}

INT CGameAIBase::ScriptEntry(SHORT level)
{
    if (level < 0 || level > 7 || level == 3) {
        return -1;
    }
    return level < 3 ? level : level - 1;
}

CAIScript* CGameAIBase::GetScript(SHORT level) const
{
    const INT entry = ScriptEntry(level);
    return entry >= 0 ? m_scripts[entry] : nullptr;
}

void CGameAIBase::SetScript(SHORT level, CAIScript* pScript)
{
    const INT entry = ScriptEntry(level);
    CResRef name;
    if (pScript != nullptr) {
        name = pScript->m_cResRef;
    }
    if (entry >= 0) {
        if (m_scripts[entry] != pScript) {
            delete m_scripts[entry];
            m_scripts[entry] = pScript;
        }
    } else {
        // A level without an entry cannot keep the script: it is freed here, not leaked.
        delete pScript;
    }
    if (pScript != nullptr && IsControlledHere() && g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageSetScript(name, level, m_id, m_id), FALSE);
    }
}

BOOL CGameAIBase::IsControlledHere() const
{
    if (g_pTessel == nullptr || !g_pTessel->cNetwork.GetSessionOpen()) {
        return TRUE;
    }
    return static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) == m_remotePlayerId;
}

BOOL CGameAIBase::CompressTime(DWORD deltaTime)
{
    const LONG nSeconds = static_cast<LONG>(deltaTime / 15);
    POSITION pos = m_timers.GetHeadPosition();
    while (pos != nullptr) {
        CGameTimer* pTimer = static_cast<CGameTimer*>(m_timers.GetNext(pos));
        pTimer->m_time -= nSeconds;
    }
    m_lFloatingTextId = CGameObjectArray::INVALID_INDEX;
    return TRUE;
}

void CGameAIBase::RemoveFromArea()
{
    // An object in no area has nothing to leave; it stays its owner's.
    const BOOL bInArea = m_pArea != nullptr;
    CGameObject::RemoveFromArea();
    if (m_objectType == TYPE_GLOBAL_AI || !bInArea) {
        return;
    }
    COmnGame* pGame = AIBaseGame();
    if (pGame == nullptr || m_id == CGameObjectArray::INVALID_INDEX) {
        // An object that never made it into a table is its owner's to delete.
        return;
    }
    if (pGame->m_cObjectArray.Delete(m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE)
        != CGameObjectArray::SUCCESS) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    delete this;
}

void CGameAIBase::RecordAddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate)
{
    SAddEffectCall call {};
    if (pEffect != nullptr) {
        call.block = *pEffect;
        call.sourceId = pEffect->m_sourceId;
        call.sourceTarget = pEffect->m_sourceTarget;
    }
    call.list = list;
    call.bFlag = bFlag;
    call.bImmediate = bImmediate;
    m_aAddEffectCalls.push_back(call);
    if (m_fnOnAddEffect && pEffect != nullptr) {
        m_fnOnAddEffect(*this, *pEffect);
    }
}

void CGameAIBase::AddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate)
{
    RecordAddEffect(pEffect, list, bFlag, bImmediate);
    delete pEffect;
}

