// CGameAIBase: the actions on game variables, object timers, signals to other objects, the
// object's scripts and plain waits. Changes that other machines must share travel as messages.
#include "CGameAIBase.h"

#include <climits>
#include <limits>

#include "CAIObjectType.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTimer.h"
#include "CMessageSetTrigger.h"
#include "CMessageSetVariable.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "SessionServices.h"

namespace {

constexpr LONG VARIABLES_LONG_MAX = std::numeric_limits<LONG>::max();
constexpr LONG VARIABLES_LONG_MIN = std::numeric_limits<LONG>::min();

constexpr int VARIABLES_SCOPE_LENGTH = 6;
// The trigger a signalled object receives: from one object, and from an object in range.
constexpr SHORT VARIABLES_TRIGGER_SIGNAL = 36;
constexpr SHORT VARIABLES_TRIGGER_SIGNAL_IN_RANGE = 47;
// The range of action 212: the whole area.
constexpr LONG VARIABLES_RANGE_WHOLE_AREA = 32767;

// Gives the record the name (at most 32 characters; no terminator when all are used).
void VariablesSetName(CVariable& variable, const CString& sName)
{
    const int nLength = sName.GetLength() < static_cast<int>(CVariableHash::NAME_LENGTH)
        ? sName.GetLength()
        : static_cast<int>(CVariableHash::NAME_LENGTH);
    for (int n = 0; n < nLength; n++) {
        variable.m_name[n] = sName[n];
    }
}

// a + b with the wrap of 32-bit arithmetic.
LONG VariablesAdd(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<DWORD>(a) + static_cast<DWORD>(b));
}

} // namespace

SHORT CGameAIBase::ChangeVariable(BOOL bAdd)
{
    // 1, 2. The scope and the name: a scoped name, or (action 307) the whole string as a game
    // variable.
    CString sWhole = m_curAction.m_string1;
    sWhole.MakeUpper();
    CString sScope = sWhole.Left(VARIABLES_SCOPE_LENGTH);
    CString sName
        = sWhole.GetLength() > VARIABLES_SCOPE_LENGTH ? sWhole.Mid(VARIABLES_SCOPE_LENGTH) : CString();
    if (m_curAction.m_actionID == 307) {
        sScope = "GLOBAL";
        sName = sWhole;
    }
    // 3. The table; nothing changes without one.
    CString sMessageScope = sScope;
    CVariableHash* pTable = GetVariableTable(sScope, &sMessageScope);
    if (pTable == nullptr) {
        return -1;
    }
    // 4. Set or add, creating the variable when it is missing.
    const LONG nAmount = m_curAction.m_specificID;
    LONG nValue = nAmount;
    CVariable* pVariable = pTable->FindKey(sName);
    if (pVariable != nullptr) {
        nValue = bAdd ? VariablesAdd(pVariable->m_nValue, nAmount) : nAmount;
        pVariable->m_nValue = nValue;
    } else {
        CVariable variable;
        VariablesSetName(variable, sName);
        variable.m_nValue = nValue;
        pTable->AddKey(variable);
    }
    // 5. Every machine sets the resulting value (here again too, which changes nothing).
    SessionServices::SendGameMessage(new CMessageSetVariable(m_id, m_id, sMessageScope, sName, nValue, 0));
    return -1;
}

SHORT CGameAIBase::SetVariable()
{
    return ChangeVariable(FALSE);
}

SHORT CGameAIBase::IncrementVariable()
{
    return ChangeVariable(TRUE);
}

SHORT CGameAIBase::StartTimer()
{
    const BYTE nTimerId = static_cast<BYTE>(m_curAction.m_specificID);
    POSITION pos = m_timers.GetHeadPosition();
    while (pos != nullptr) {
        CGameTimer* pTimer = static_cast<CGameTimer*>(m_timers.GetNext(pos));
        if (pTimer->m_timerID == nTimerId) {
            pTimer->m_time = m_curAction.m_specificID2;
            return -1;
        }
    }
    m_timers.AddTail(new CGameTimer(m_curAction.m_specificID2, nTimerId));
    return -1;
}

void CGameAIBase::SendSignal(LONG nTargetId, SHORT nTriggerId)
{
    const CAITrigger signal(nTriggerId, GetAIType(), m_curAction.m_specificID);
    SessionServices::SendGameMessage(new CMessageSetTrigger(signal, m_id, nTargetId));
}

SHORT CGameAIBase::SignalObject(CGameObject* pTarget)
{
    if (pTarget == nullptr) {
        return -2;
    }
    SendSignal(pTarget->m_id, VARIABLES_TRIGGER_SIGNAL);
    return -1;
}

SHORT CGameAIBase::SignalInRange()
{
    const LONG nRange = m_curAction.m_actionID == 212 ? VARIABLES_RANGE_WHOLE_AREA : GetVisualRangeLong();
    if (m_pArea == nullptr) {
        return -1;
    }
    CPtrList ids;
    const CAIObjectType everyone(0, 0, 0, 0, 0, 0, 0, -1);
    m_pArea->GetAllInRange(GetPos(), everyone, static_cast<SHORT>(nRange > SHRT_MAX ? SHRT_MAX : nRange),
        GetVisibleTerrainTable(), ids, FALSE, FALSE);
    POSITION pos = ids.GetHeadPosition();
    while (pos != nullptr) {
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetNext(pos)));
        SendSignal(id, VARIABLES_TRIGGER_SIGNAL_IN_RANGE);
    }
    return -1;
}

SHORT CGameAIBase::ChangeScript()
{
    CAIScript* pScript = new CAIScript(CResRef(m_curAction.m_string1));
    SetScript(static_cast<SHORT>(m_curAction.m_specificID), pScript);
    return -1;
}

SHORT CGameAIBase::WaitSeconds()
{
    // 1. Seconds to ticks on the first tick, kept within a LONG.
    if (m_actionCount == 0) {
        const LONGLONG nTicks = static_cast<LONGLONG>(m_curAction.m_specificID) * 15;
        m_curAction.m_specificID = nTicks > VARIABLES_LONG_MAX
            ? VARIABLES_LONG_MAX
            : (nTicks < VARIABLES_LONG_MIN ? VARIABLES_LONG_MIN : static_cast<LONG>(nTicks));
    }
    return WaitTicks();
}

SHORT CGameAIBase::WaitTicks()
{
    // 2. A slowed creature counts on every other update (the parity of its id), a hastened one
    // twice a tick.
    LONG nStep = 1;
    if (GetObjectType() == CGameObject::TYPE_SPRITE) {
        const DWORD nState = static_cast<CGameSprite*>(this)->GetActiveStats()->m_generalState;
        if ((nState & 0x8000) != 0) {
            const DWORD nUpdates
                = g_pTessel != nullptr ? g_pTessel->m_nFrameCount.load(std::memory_order_relaxed) : 0;
            nStep = (nUpdates & 1) == (static_cast<DWORD>(m_id) & 1) ? 1 : 0;
        } else if ((nState & 0x10000) != 0) {
            nStep = 2;
        }
    }
    LONG& nCount = m_curAction.m_specificID;
    nCount = nCount < VARIABLES_LONG_MIN + nStep ? VARIABLES_LONG_MIN : nCount - nStep;
    // 3. Going on may give way to a newly queued action.
    return nCount > 0 ? 1 : -1;
}

BOOL CGameAIBase::ExecuteVariableAction(SHORT nActionId, SHORT& nResult)
{
    switch (nActionId) {
    case 30:
    case 307:
        nResult = SetVariable();
        return TRUE;
    case 109:
        nResult = IncrementVariable();
        return TRUE;
    case 60:
        nResult = ChangeScript();
        return TRUE;
    case 61:
        nResult = StartTimer();
        return TRUE;
    case 62: {
        CGameObject* pTarget = GetActionTargetShare();
        nResult = SignalObject(pTarget);
        if (pTarget != nullptr) {
            COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
            if (pGame != nullptr) {
                pGame->GetObjectArray().ReleaseShare(pTarget->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
            }
        }
        return TRUE;
    }
    case 63:
    case 205:
        nResult = WaitSeconds();
        return TRUE;
    case 83:
        nResult = WaitTicks();
        return TRUE;
    case 106:
    case 212:
        nResult = SignalInRange();
        return TRUE;
    default:
        return FALSE;
    }
}
