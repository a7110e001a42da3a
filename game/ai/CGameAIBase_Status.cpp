// CGameAIBase: the answers of the status triggers on variables, timers, the clock and the state of
// the game, and the dispatch to the families on creatures, perception and the party.
#include "CGameAIBase.h"

#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"

namespace {

// The prefix of the game variables that count deaths by script name.
const char* const STATUS_SPRITE_IS_DEAD = "SPRITE_IS_DEAD";
// Characters of a variable name that a look-up uses.
constexpr int STATUS_NAME_LENGTH = 32;
// Characters of a scope.
constexpr int STATUS_SCOPE_LENGTH = 6;

COmnGame* StatusGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Equal, greater or less, as the three members of a comparison family ask.
enum EStatusCompare { STATUS_EQUAL, STATUS_GREATER, STATUS_LESS };

template <typename T> BOOL StatusCompare(T value, T n, EStatusCompare compare)
{
    switch (compare) {
    case STATUS_EQUAL:
        return value == n;
    case STATUS_GREATER:
        return value > n;
    case STATUS_LESS:
        return value < n;
    }
    return FALSE;
}

BOOL StatusCompareSigned(LONGLONG value, LONGLONG n, EStatusCompare compare)
{
    return StatusCompare<LONGLONG>(value, n, compare);
}

BOOL StatusCompareUnsigned(DWORD value, DWORD n, EStatusCompare compare)
{
    return StatusCompare<DWORD>(value, n, compare);
}

// The name of a death-count variable: the prefix and the script name, cut to 32 characters.
CString StatusDeathVariableName(const CString& sScriptName)
{
    CString sName = CString(STATUS_SPRITE_IS_DEAD) + sScriptName;
    if (sName.GetLength() > STATUS_NAME_LENGTH) {
        sName = sName.Left(STATUS_NAME_LENGTH);
    }
    return sName;
}

} // namespace

BOOL CGameAIBase::LookUpStatusVariable(const CString& sScope, const CString& sName, CVariable** ppVariable)
{
    *ppVariable = nullptr;
    CVariableHash* pTable = GetVariableTable(sScope, nullptr);
    if (pTable == nullptr) {
        return FALSE;
    }
    *ppVariable = pTable->FindKey(sName);
    return TRUE;
}

BOOL CGameAIBase::EvaluateStatusTrigger(const CAITrigger& trigger)
{
    COmnGame* pGame = StatusGame();
    if (pGame == nullptr) {
        return FALSE;
    }
    const SHORT nId = trigger.m_triggerID;
    const LONG n = trigger.m_specificID;

    // The value of a variable test: FALSE for the test when the table cannot be reached; a missing
    // variable counts as 0.
    auto valueOf = [this](const CString& sScope, const CString& sName, LONGLONG& nValue) -> BOOL {
        CVariable* pVariable = nullptr;
        if (!LookUpStatusVariable(sScope, sName, &pVariable)) {
            return FALSE;
        }
        nValue = pVariable != nullptr ? pVariable->m_nValue : 0;
        return TRUE;
    };
    // Scope and name in one string: the whole string upper-cased, the scope its first six
    // characters, the name the rest.
    auto scopedValue = [&](EStatusCompare compare) -> BOOL {
        CString sWhole = trigger.m_string1;
        sWhole.MakeUpper();
        const CString sScope = sWhole.Left(STATUS_SCOPE_LENGTH);
        const CString sName
            = sWhole.GetLength() > STATUS_SCOPE_LENGTH ? sWhole.Mid(STATUS_SCOPE_LENGTH) : CString();
        LONGLONG nValue = 0;
        return valueOf(sScope, sName, nValue) && StatusCompareSigned(nValue, n, compare);
    };
    auto globalValue = [&](const CString& sName, EStatusCompare compare) -> BOOL {
        LONGLONG nValue = 0;
        return valueOf("GLOBAL", sName, nValue) && StatusCompareSigned(nValue, n, compare);
    };
    auto twoValues = [&](const char* szScope, EStatusCompare compare) -> BOOL {
        LONGLONG nA = 0;
        LONGLONG nB = 0;
        return valueOf(szScope, trigger.m_string1, nA) && valueOf(szScope, trigger.m_string2, nB)
            && StatusCompareSigned(nA, nB, compare);
    };
    // A timer: scope in the second string, name the first string unchanged; FALSE when missing.
    auto timer = [&](DWORD nNow, EStatusCompare compare) -> BOOL {
        CString sScope = trigger.m_string2.Left(STATUS_SCOPE_LENGTH);
        sScope.MakeUpper();
        CVariable* pVariable = nullptr;
        if (!LookUpStatusVariable(sScope, trigger.m_string1, &pVariable) || pVariable == nullptr) {
            return FALSE;
        }
        return StatusCompareUnsigned(static_cast<DWORD>(pVariable->m_nValue), nNow, compare);
    };

    const DWORD nTime = pGame->m_worldTime.m_gameTime.load(std::memory_order_relaxed);
    const DWORD nTimeOfDay = nTime % CTimerWorld::TIMESCALE_DAY_SIZE;
    const LONGLONG nHour = ((nTime + CTimerWorld::TIMESCALE_HOUR_SIZE / 2) % CTimerWorld::TIMESCALE_DAY_SIZE)
        / CTimerWorld::TIMESCALE_HOUR_SIZE;
    const LONGLONG nDay = static_cast<WORD>(nTime / CTimerWorld::TIMESCALE_DAY_SIZE + 1);

    switch (nId) {
    // Variables.
    case 0x400F:
        return scopedValue(STATUS_EQUAL);
    case 0x4034:
        return scopedValue(STATUS_GREATER);
    case 0x4035:
        return scopedValue(STATUS_LESS);
    case 0x40C6:
        return globalValue(trigger.m_string1, STATUS_EQUAL);
    case 0x40C7:
        return globalValue(trigger.m_string1, STATUS_GREATER);
    case 0x40C8:
        return globalValue(trigger.m_string1, STATUS_LESS);
    case 0x4098:
        return twoValues("GLOBAL", STATUS_EQUAL);
    case 0x4099:
        return twoValues("GLOBAL", STATUS_GREATER);
    case 0x409A:
        return twoValues("GLOBAL", STATUS_LESS);
    case 0x409B:
        return twoValues("LOCALS", STATUS_EQUAL);
    case 0x409C:
        return twoValues("LOCALS", STATUS_GREATER);
    case 0x409D:
        return twoValues("LOCALS", STATUS_LESS);
    // Deaths by script name.
    case 0x4051: {
        CVariable* pVariable = nullptr;
        return LookUpStatusVariable("GLOBAL", StatusDeathVariableName(trigger.m_string1), &pVariable)
            && pVariable != nullptr && pVariable->m_nValue >= 1;
    }
    case 0x4071:
        return globalValue(StatusDeathVariableName(trigger.m_string1), STATUS_EQUAL);
    case 0x4072:
        return globalValue(StatusDeathVariableName(trigger.m_string1), STATUS_GREATER);
    case 0x4073:
        return globalValue(StatusDeathVariableName(trigger.m_string1), STATUS_LESS);
    // Timers against the game time and against the real-time counter.
    case 0x403F:
        return timer(nTime, STATUS_EQUAL);
    case 0x4040:
        return timer(nTime, STATUS_LESS);
    case 0x4041:
        return timer(nTime, STATUS_GREATER);
    case 0x40B5:
        return timer(pGame->m_nRealTime, STATUS_EQUAL);
    case 0x40B6:
        return timer(pGame->m_nRealTime, STATUS_LESS);
    case 0x40B7:
        return timer(pGame->m_nRealTime, STATUS_GREATER);
    // The clock.
    case 0x401E:
        return nHour == n;
    case 0x4068:
        return nHour > n;
    case 0x4069:
        return nHour < n;
    case 0x401F:
        switch (n) {
        case 0: // day
            return nTimeOfDay >= CTimerWorld::TIME_DAY && nTimeOfDay < CTimerWorld::TIME_DUSK;
        case 1: // dusk
            return nTimeOfDay >= CTimerWorld::TIME_DUSK && nTimeOfDay < CTimerWorld::TIME_NIGHT;
        case 2: // night
            return nTimeOfDay >= CTimerWorld::TIME_NIGHT || nTimeOfDay < CTimerWorld::TIME_DAWN;
        case 3: // dawn
            return nTimeOfDay >= CTimerWorld::TIME_DAWN && nTimeOfDay < CTimerWorld::TIME_DAY;
        default:
            return FALSE;
        }
    case 0x40A2:
        return nDay == n;
    case 0x40A3:
        return nDay > n;
    case 0x40A4:
        return nDay < n;
    // The state of the game.
    case 0x404E:
        return StatusCompareUnsigned(pGame->m_gameSave.m_nPartyGold, static_cast<DWORD>(n), STATUS_EQUAL);
    case 0x404F:
        return StatusCompareUnsigned(pGame->m_gameSave.m_nPartyGold, static_cast<DWORD>(n), STATUS_GREATER);
    case 0x4050:
        return StatusCompareUnsigned(pGame->m_gameSave.m_nPartyGold, static_cast<DWORD>(n), STATUS_LESS);
    case 0x40D0:
        return StatusCompareSigned(static_cast<LONG>(pGame->m_cOptions.m_nDifficultyLevel), n, STATUS_EQUAL);
    case 0x40D1:
        return StatusCompareSigned(
            static_cast<LONG>(pGame->m_cOptions.m_nDifficultyLevel), n, STATUS_GREATER);
    case 0x40D2:
        return StatusCompareSigned(static_cast<LONG>(pGame->m_cOptions.m_nDifficultyLevel), n, STATUS_LESS);
    case 0x406A:
        return StatusCompareSigned(pGame->m_nCharacters, n, STATUS_EQUAL);
    case 0x406B:
        return StatusCompareSigned(pGame->m_nCharacters, n, STATUS_GREATER);
    case 0x406C:
        return StatusCompareSigned(pGame->m_nCharacters, n, STATUS_LESS);
    // The random value of this pass; a range of 0 answers FALSE (it would divide by zero).
    case 0x4047:
    case 0x4048:
    case 0x4049: {
        if (n == 0) {
            return FALSE;
        }
        const LONGLONG x = static_cast<LONGLONG>(m_nRandom) % n + 1;
        return StatusCompareSigned(x, trigger.m_specificID2,
            nId == 0x4047 ? STATUS_EQUAL : (nId == 0x4048 ? STATUS_GREATER : STATUS_LESS));
    }
    // Every n-th pass, counting the passes skipped just before this one; n = 0 answers FALSE.
    case 0x4027:
        if (n == 0) {
            return FALSE;
        }
        return static_cast<LONGLONG>(m_nScriptPasses % static_cast<DWORD>(n)) <= m_nSkippedPasses;
    case 0x4023:
        return TRUE;
    case 0x4030:
        return FALSE;
    default: {
        // The families on creatures, on perception and areas, and on the party and items; the ids
        // without a test answer FALSE.
        BOOL bResult = FALSE;
        if (EvaluateCreatureStatus(trigger, bResult) || EvaluatePerceptionStatus(trigger, bResult)
            || EvaluatePartyStatus(trigger, bResult)) {
            return bResult;
        }
        return FALSE;
    }
    }
}
