// CGameAIBase: the actions on game variables, object timers, signals to other objects, the
// object's scripts and plain waits. Changes that other machines must share travel as messages.
#include "CGameAIBase.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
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
#include "CMessageSetVariableRecord.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "TsLog.h"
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

// The wish powers: the game variables WISHPOWER00 to WISHPOWER49.
constexpr INT VARIABLES_WISH_POWERS = 50;
constexpr INT VARIABLES_WISH_DRAWN = 5;

COmnGame* VariablesGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void VariablesLogLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// The first 32 characters of the text into a 32-character field (no terminator when all are used).
void VariablesSetField(char* pField, const CString& sText)
{
    for (size_t n = 0; n < CVariableHash::NAME_LENGTH; n++) {
        pField[n] = static_cast<INT>(n) < sText.GetLength() ? sText[static_cast<INT>(n)] : '\0';
    }
}

// Sets the variable of the table to the value, creating it when it is missing.
void VariablesSetOrCreate(CVariableHash& table, const CString& sName, LONG nValue)
{
    CVariable* pVariable = table.FindKey(sName);
    if (pVariable != nullptr) {
        pVariable->m_nValue = nValue;
        return;
    }
    CVariable variable;
    VariablesSetName(variable, sName);
    variable.m_nValue = nValue;
    // A full table refuses the record; the message still goes out.
    table.AddKey(variable);
}

CString VariablesWishName(LONG n)
{
    CString sName;
    sName.Format("WISHPOWER%02ld", static_cast<long>(n));
    return sName;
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
    SessionServices::SendGameMessage(new CMessageSetVariable(sMessageScope, sName, nValue, 0, m_id, m_id));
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

SHORT CGameAIBase::AddExperienceFromVariable()
{
    CString sName = m_curAction.m_string1;
    CString sScope = m_curAction.m_string2;
    sName.MakeUpper();
    sScope.MakeUpper();
    CVariableHash* pTable = GetVariableTable(sScope, nullptr);
    CVariable* pVariable = pTable != nullptr ? pTable->FindKey(sName) : nullptr;
    const LONG nValue = pVariable != nullptr ? pVariable->m_nValue : 0;
    COmnGame* pGame = VariablesGame();
    if (pGame != nullptr) {
        pGame->AddExperienceParty(static_cast<DWORD>(nValue));
    }
    return ACTION_DONE;
}

namespace {

// Actions 244 and 245: the value into the scoped variable, then announced.
void VariablesStore(CGameAIBase& caster, LONG nValue)
{
    CString sScope = caster.m_curAction.m_string1;
    CString sName = caster.m_curAction.m_string2;
    sScope.MakeUpper();
    sName.MakeUpper();
    CString sMessageScope = sScope;
    CVariableHash* pTable = caster.GetVariableTable(sScope, &sMessageScope);
    if (pTable == nullptr) {
        return;
    }
    VariablesSetOrCreate(*pTable, sName, nValue);
    SessionServices::SendGameMessage(
        new CMessageSetVariable(sMessageScope, sName, nValue, 0, caster.m_id, caster.m_id));
}

// x * 65536 + y with the wrap of 32-bit arithmetic.
LONG VariablesPackPoint(const CPoint& pt)
{
    return static_cast<LONG>(static_cast<DWORD>(pt.x) * 65536u + static_cast<DWORD>(pt.y));
}

} // namespace

SHORT CGameAIBase::StorePointInVariable()
{
    VariablesStore(*this, VariablesPackPoint(m_curAction.m_dest));
    return ACTION_DONE;
}

SHORT CGameAIBase::StoreObjectPositionInVariable(CGameObject* pTarget)
{
    if (pTarget == nullptr) {
        return ACTION_ERROR;
    }
    VariablesStore(*this, VariablesPackPoint(pTarget->GetPos()));
    return ACTION_DONE;
}

SHORT CGameAIBase::AddGlobalToGlobal()
{
    COmnGame* pGame = VariablesGame();
    if (pGame == nullptr) {
        return ACTION_ERROR;
    }
    CVariableHash& table = pGame->m_variables;
    const CString sDestination = m_curAction.m_string1;
    CVariable* pSource = table.FindKey(m_curAction.m_string2);
    if (pSource == nullptr) {
        return ACTION_ERROR;
    }
    const LONG nSource = pSource->m_nValue;
    CVariable* pDestination = table.FindKey(sDestination);
    LONG nValue = nSource;
    if (pDestination != nullptr) {
        nValue = VariablesAdd(pDestination->m_nValue, nSource);
        pDestination->m_nValue = nValue;
    } else {
        VariablesSetOrCreate(table, sDestination, nValue);
    }
    SessionServices::SendGameMessage(new CMessageSetVariable("GLOBAL", sDestination, nValue, 0, m_id, m_id));
    return ACTION_DONE;
}

SHORT CGameAIBase::SetResurrectionPoint()
{
    CString sName;
    sName.Format("DEATHMATCH_RESURRECT%ld", static_cast<long>(m_curAction.m_specificID));
    CString sScope;
    CVariableHash* pTable = nullptr;
    switch (m_curAction.m_actionID) {
    case 303: {
        COmnGame* pGame = VariablesGame();
        sScope = "GLOBAL";
        pTable = pGame != nullptr ? &pGame->m_variables : nullptr;
        break;
    }
    case 304:
        // An object in no area (the game's own script object) has no area table.
        if (m_pArea != nullptr) {
            sScope = m_pArea->m_resRef.GetResRefStr();
            pTable = &m_pArea->m_variables;
        }
        break;
    default:
        sScope = "LOCALS";
        pTable = GetObjectType() == TYPE_SPRITE ? static_cast<CGameSprite*>(this)->m_pLocalVariables : nullptr;
        break;
    }
    if (pTable == nullptr) {
        return ACTION_DONE;
    }
    CVariable* pVariable = pTable->FindKey(sName);
    if (pVariable == nullptr) {
        CVariable variable;
        VariablesSetName(variable, sName);
        pTable->AddKey(variable);
        pVariable = pTable->FindKey(sName);
    }
    CVariable record;
    if (pVariable != nullptr) {
        pVariable->m_nValue = m_curAction.m_dest.x;
        pVariable->m_dwData = static_cast<DWORD>(m_curAction.m_dest.y);
        VariablesSetField(pVariable->m_string, m_curAction.m_string1);
        record = *pVariable;
    } else {
        // A full table: the other machines still learn the point.
        VariablesSetName(record, sName);
        record.m_nValue = m_curAction.m_dest.x;
        record.m_dwData = static_cast<DWORD>(m_curAction.m_dest.y);
        VariablesSetField(record.m_string, m_curAction.m_string1);
    }
    SessionServices::SendGameMessage(new CMessageSetVariableRecord(sScope, record, m_id, m_id));
    return ACTION_DONE;
}

SHORT CGameAIBase::DrawWishPowers(LONG nColumn)
{
    COmnGame* pGame = VariablesGame();
    if (pGame == nullptr) {
        return ACTION_DONE;
    }
    CVariableHash& table = pGame->m_variables;
    // 1. Every power set before the draw goes back to 0.
    for (INT i = 0; i < VARIABLES_WISH_POWERS; i++) {
        const CString sName = VariablesWishName(i);
        CVariable* pVariable = table.FindKey(sName);
        if (pVariable != nullptr && pVariable->m_nValue != 0) {
            pVariable->m_nValue = 0;
            SessionServices::SendGameMessage(new CMessageSetVariable("GLOBAL", sName, 0, 0, m_id, m_id));
        }
    }
    // 2. Five powers, each drawn until an unused one is found; a column that offers too few
    // usable numbers ends the draw with the powers found.
    const C2DArray& wish = pGame->GetRuleTables().m_tWish;
    const CString sDefault = wish.GetDefault();
    const LONG nRows = wish.GetHeight();
    INT nFound = 0;
    for (INT nPower = 0; nPower < VARIABLES_WISH_DRAWN; nPower++) {
        BOOL bSet = FALSE;
        for (INT nDraw = 0; nDraw < WISH_DRAWS_PER_POWER && !bSet; nDraw++) {
            const LONG r = static_cast<LONG>((static_cast<LONGLONG>(std::rand()) * nRows) >> 15);
            // Columns are numbered from 1; an index outside the table reads the default value.
            const LONG nX = nColumn - 1;
            const CString& sCell = nX >= 0 && nX <= SHRT_MAX ? wish.GetAtPoint(CPoint(nX, r)) : sDefault;
            if (sCell == sDefault) {
                continue;
            }
            const LONG n = std::atol(sCell);
            const CString sName = VariablesWishName(n);
            CVariable* pVariable = table.FindKey(sName);
            if (pVariable != nullptr && pVariable->m_nValue != 0) {
                continue;
            }
            VariablesSetOrCreate(table, sName, 1);
            SessionServices::SendGameMessage(new CMessageSetVariable("GLOBAL", sName, 1, 0, m_id, m_id));
            bSet = TRUE;
        }
        if (bSet) {
            nFound++;
        }
    }
    if (nFound < VARIABLES_WISH_DRAWN) {
        CString sLine;
        sLine.Format("CGameAIBase::DrawWishPowers: column %ld gave %d of %d powers", static_cast<long>(nColumn),
            nFound, VARIABLES_WISH_DRAWN);
        VariablesLogLine(sLine);
    }
    return ACTION_DONE;
}

BOOL CGameAIBase::ExecuteVariableAction(SHORT nActionId, SHORT& nResult)
{
    switch (nActionId) {
    case 165:
        nResult = AddExperienceFromVariable();
        return TRUE;
    case 244:
        nResult = StorePointInVariable();
        return TRUE;
    case 245: {
        CGameObject* pTarget = GetActionTargetShare();
        nResult = StoreObjectPositionInVariable(pTarget);
        COmnGame* pGame = VariablesGame();
        if (pTarget != nullptr && pGame != nullptr) {
            pGame->GetObjectArray().ReleaseShare(pTarget->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
        }
        return TRUE;
    }
    case 255:
        nResult = AddGlobalToGlobal();
        return TRUE;
    case 303:
    case 304:
    case 305:
        nResult = SetResurrectionPoint();
        return TRUE;
    case 348:
        nResult = DrawWishPowers(m_curAction.m_specificID);
        return TRUE;
    case 349: {
        // The target's wisdom is the column; without a creature target the handler is not run.
        CGameObject* pTarget = GetTargetShareOfType(TYPE_SPRITE);
        nResult = ACTION_ERROR;
        if (pTarget != nullptr) {
            const LONG nWisdom = static_cast<CGameSprite*>(pTarget)->GetActiveStats()->GetAtOffset(39);
            COmnGame* pGame = VariablesGame();
            if (pGame != nullptr) {
                pGame->GetObjectArray().ReleaseShare(pTarget->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
            }
            nResult = DrawWishPowers(nWisdom);
        }
        return TRUE;
    }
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
