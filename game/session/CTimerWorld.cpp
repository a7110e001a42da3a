// CTimerWorld: the world clock (see the header).
#include "CTimerWorld.h"

#include "C2DArray.h"
#include "CGameArea.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "RuleNumbers.h"
#include "STR_RES.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"

const char* const CTimerWorld::TOKEN_MINUTE = "MINUTE";
const char* const CTimerWorld::TOKEN_HOUR = "HOUR";
const char* const CTimerWorld::TOKEN_DAY = "DAY";
const char* const CTimerWorld::TOKEN_MONTH = "MONTH";
const char* const CTimerWorld::TOKEN_YEAR = "YEAR";
const char* const CTimerWorld::TOKEN_MONTHNAME = "MONTHNAME";
const char* const CTimerWorld::TOKEN_DAYANDMONTH = "DAYANDMONTH";
const char* const CTimerWorld::TOKEN_GAMEDAY = "GAMEDAY";
const char* const CTimerWorld::TOKEN_GAMEDAYS = "GAMEDAYS";
const char* const CTimerWorld::TOKEN_DURATION = "DURATION";
const char* const CTimerWorld::TOKEN_DURATIONNOAND = "DURATIONNOAND";

using namespace SessionServices;

namespace {

// The two cut-scene input modes, in which starting and stopping the clock leaves the interface
// alone.
constexpr DWORD MODE_CUTSCENE = 0x1016E;
constexpr DWORD MODE_CUTSCENE_PARTY = 0x3016E;

// The duration texts: more than one day, one day, "and", hours, one hour.
constexpr STRREF STRREF_DAYS = 10697;
constexpr STRREF STRREF_ONE_DAY = 10698;
constexpr STRREF STRREF_AND = 10699;
constexpr STRREF STRREF_HOURS = 10700;
constexpr STRREF STRREF_ONE_HOUR = 10701;

// A session peer may differ from the host by this many ticks before it takes the host's time.
constexpr LONGLONG SYNC_TOLERANCE = 5;

COmnGame* Game() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

CScreenWorld* World() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr; }

BOOL IsCutSceneMode()
{
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return FALSE;
    }
    const DWORD mode = pGame->GetGameSave().m_mode;
    return mode == MODE_CUTSCENE || mode == MODE_CUTSCENE_PARTY;
}

// The dawn blend level at time of day t (27000 <= t < 31500): 0 to 255.
BYTE DawnLevel(DWORD t) { return static_cast<BYTE>(((t - CTimerWorld::TIME_DAWN) * 256) / 4500); }

// The dusk blend level at time of day t (94500 <= t < 99000): 255 down to 0.
BYTE DuskLevel(DWORD t) { return static_cast<BYTE>(255 - ((t - CTimerWorld::TIME_DUSK) * 256) / 4500); }

// ---- the time text ----

CTlkTable* Tlk() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetTlkTable() : nullptr; }

CString FetchText(STRREF strref)
{
    CTlkTable* pTlk = Tlk();
    if (pTlk == nullptr) {
        return CString();
    }
    STR_RES str;
    pTlk->Fetch(strref, str);
    return str.szText;
}

void SetToken(const char* szName, const CString& sValue)
{
    if (CTlkTable* pTlk = Tlk()) {
        pTlk->SetToken(CString(szName), sValue);
    }
}

// A number as the "%d" of a 32-bit value: 64-bit results are taken modulo 2^32 first.
void SetNumberToken(const char* szName, LONGLONG nValue)
{
    CString sValue;
    sValue.Format("%d", static_cast<INT>(static_cast<DWORD>(static_cast<ULONGLONG>(nValue))));
    SetToken(szName, sValue);
}

CString RowName(DWORD n)
{
    CString sRow;
    sRow.Format("%u", static_cast<unsigned>(n));
    return sRow;
}

// The day count of month n; a negative count reads as 0 (it ends the months).
ULONGLONG MonthDays(const C2DArray& tMonths, DWORD n)
{
    const INT nDays = RuleAtoi(tMonths.GetAt(CString("DAYS"), RowName(n)));
    return nDays > 0 ? static_cast<ULONGLONG>(nDays) : 0;
}

} // namespace

CTimerWorld::CTimerWorld()
    : m_gameTime(0)
    , m_active(0)
    , m_nDayNightLevel(0)
{
}

CGameArea* CTimerWorld::GetLoadedVisibleArea()
{
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return nullptr;
    }
    CGameArea* pArea = pGame->GetVisibleArea();
    return (pArea != nullptr && pArea->m_bAreaLoaded) ? pArea : nullptr;
}

void CTimerWorld::UpdateTime(BOOL bForce)
{
    if (!m_active.load(std::memory_order_relaxed) && !bForce) {
        return;
    }
    // The clock moves on every second update of the game loop.
    if (g_pTessel != nullptr && (g_pTessel->m_nUpdateCount & 1) != 0) {
        return;
    }
    m_gameTime.fetch_add(1, std::memory_order_relaxed);
    CheckDayNightTransition();
}

void CTimerWorld::CheckDayNightTransition()
{
    CGameArea* pArea = GetLoadedVisibleArea();
    if (pArea == nullptr) {
        return;
    }
    const DWORD t = m_gameTime.load(std::memory_order_relaxed) % TIMESCALE_DAY_SIZE;
    if (t == TIME_DAY) {
        pArea->SetDay();
        m_nDayNightLevel = 255;
    } else if (t == TIME_NIGHT) {
        pArea->SetNight();
        m_nDayNightLevel = 255;
    } else if (t == TIME_DAWN - TIME_PREPARE_AHEAD) {
        pArea->StartDawn();
    } else if (t >= TIME_DAWN && t < TIME_DAY) {
        const BYTE b = DawnLevel(t);
        if (b != m_nDayNightLevel) {
            pArea->UpdateDawn(b, TRUE);
            m_nDayNightLevel = b;
        }
    } else if (t == TIME_DUSK - TIME_PREPARE_AHEAD) {
        pArea->StartDusk();
    } else if (t >= TIME_DUSK && t < TIME_NIGHT) {
        const BYTE c = DuskLevel(t);
        if (c != m_nDayNightLevel) {
            pArea->UpdateDusk(c, TRUE);
            m_nDayNightLevel = c;
        }
    }
}

void CTimerWorld::UpdateDayNight()
{
    CGameArea* pArea = GetLoadedVisibleArea();
    if (pArea == nullptr) {
        return;
    }
    const DWORD t = m_gameTime.load(std::memory_order_relaxed) % TIMESCALE_DAY_SIZE;
    if (t >= TIME_DAY && t < TIME_DUSK) {
        pArea->SetDay();
        m_nDayNightLevel = 255;
        if (t >= TIME_DUSK - TIME_PREPARE_AHEAD) {
            pArea->StartDusk();
        }
    } else if (t >= TIME_NIGHT || t < TIME_DAWN) {
        pArea->SetNight();
        m_nDayNightLevel = 255;
        if (t >= TIME_DAWN - TIME_PREPARE_AHEAD && t < TIME_DAWN) {
            pArea->StartDawn();
        }
    } else if (t < TIME_DAY) {
        const BYTE b = DawnLevel(t);
        if (b != m_nDayNightLevel) {
            pArea->UpdateDawn(b, TRUE);
            m_nDayNightLevel = b;
        }
    } else {
        const BYTE c = DuskLevel(t);
        if (c != m_nDayNightLevel) {
            pArea->UpdateDusk(c, TRUE);
            m_nDayNightLevel = c;
        }
    }
}

void CTimerWorld::AdvanceCurrentTime(DWORD timeOfDay)
{
    const DWORD now = m_gameTime.load(std::memory_order_relaxed) % TIMESCALE_DAY_SIZE;
    // A target earlier in the day is reached the next day; a target of a day or more is not
    // reduced (unsigned arithmetic, as the clock's own).
    DWORD delta = timeOfDay - now;
    if (timeOfDay < now) {
        delta += TIMESCALE_DAY_SIZE;
    }
    if (delta <= MINIMUM_JUMP) {
        return;
    }
    JumpForward(delta);
}

void CTimerWorld::AddCurrentTime(DWORD deltaTime)
{
    if (deltaTime <= MINIMUM_JUMP) {
        return;
    }
    JumpForward(deltaTime);
}

void CTimerWorld::JumpForward(DWORD deltaTime)
{
    if (InSession() && !IsHost()) {
        // A client's clock moves only when the host's synchronisation arrives.
        if (g_pTavrelTessel != nullptr) {
            g_pTavrelTessel->GetTavrelMessage()->RequestTimeAdvance(deltaTime);
        }
        return;
    }
    const DWORD nTime = m_gameTime.fetch_add(deltaTime, std::memory_order_relaxed) + deltaTime;
    if (InSession() && IsHost() && g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->GetTavrelMessage()->TimeSynchronize(nTime, TRUE);
    }
    UpdateDayNight();
    if (CScreenWorld* pWorld = World()) {
        pWorld->m_nPendingCompressTime = static_cast<INT>(deltaTime);
    }
}

void CTimerWorld::OnTimeSynchronize(DWORD nTime, BOOL bAdvanced)
{
    if (!InSession() || IsHost()) {
        return;
    }
    const DWORD old = m_gameTime.load(std::memory_order_relaxed);
    // The window T - 5 ... T + 5, bounds included, in 64 bits so that it does not wrap.
    const LONGLONG nOff = static_cast<LONGLONG>(old) - static_cast<LONGLONG>(nTime);
    if (!bAdvanced && nOff >= -SYNC_TOLERANCE && nOff <= SYNC_TOLERANCE) {
        return;
    }
    m_gameTime.store(nTime, std::memory_order_relaxed);
    UpdateDayNight();
    if (bAdvanced && m_nRestLineDream != NO_REST_LINE) {
        LogRest(m_nRestLineDream, nTime);
        m_nRestLineDream = NO_REST_LINE;
    }
    if (bAdvanced) {
        if (CScreenWorld* pWorld = World()) {
            // Only a host ahead of this clock leaves time to catch up: a client ahead would
            // otherwise jump about four billion ticks.
            pWorld->m_nPendingCompressTime = nTime > old ? static_cast<INT>(nTime - old) : 0;
        }
    }
}

void CTimerWorld::LogRest(LONG nDream, DWORD nClock)
{
    CString sLine;
    sLine.Format(
        "TKMain: rest, dream %ld, clock %lu", static_cast<long>(nDream), static_cast<unsigned long>(nClock));
    LogLineEndedWhenOn(&g_logFile, sLine);
}

void CTimerWorld::StartTime()
{
    m_active.store(1, std::memory_order_relaxed);
    if (IsCutSceneMode()) {
        return;
    }
    CScreenWorld* pWorld = World();
    if (pWorld != nullptr && pWorld->m_nHideInterfaceCount > 0) {
        pWorld->m_nHideInterfaceCount--;
        pWorld->HideInterface();
    }
}

void CTimerWorld::StopTime()
{
    m_active.store(0, std::memory_order_relaxed);
    m_gameTime.fetch_sub(1, std::memory_order_relaxed);
    m_nDayNightLevel = 255;
    if (IsCutSceneMode()) {
        return;
    }
    CScreenWorld* pWorld = World();
    if (pWorld == nullptr) {
        return;
    }
    if (pWorld->m_cUIManager.m_bHidden) {
        pWorld->m_nHideInterfaceCount++;
        pWorld->UnhideInterface();
    } else if (pWorld->m_nHideInterfaceCount > 0) {
        pWorld->m_nHideInterfaceCount++;
    }
}

// ---- the time text ----

DWORD CTimerWorld::CountMonths(const C2DArray& tMonths, ULONGLONG* pnDaysPerYear)
{
    // A table whose default value is a day count would give months without end: rows past the
    // table's row count end the year.
    const DWORD nRows = tMonths.GetHeight() > 0 ? static_cast<DWORD>(tMonths.GetHeight()) : 0;
    ULONGLONG nDays = 0;
    DWORD n = 0;
    for (; n < nRows; n++) {
        const ULONGLONG nMonthDays = MonthDays(tMonths, n);
        if (nMonthDays == 0) {
            break;
        }
        nDays += nMonthDays;
    }
    if (pnDaysPerYear != nullptr) {
        *pnDaysPerYear = nDays;
    }
    return n;
}

void CTimerWorld::GetCurrentTimeString(DWORD nTime, STRREF strFormat, CString& sResult)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != nullptr);
    CRuleTables& rules = pGame->GetRuleTables();
    GetCurrentTimeString(nTime, strFormat, sResult, rules.m_tMONTHS, rules.m_tYEARS);
}

void CTimerWorld::GetCurrentTimeString(
    DWORD nTime, STRREF strFormat, CString& sResult, const C2DArray& tMonths, const C2DArray& tYears)
{
    ULONGLONG dwDaysPerYear = 0;
    const DWORD dwMonthsPerYear = CountMonths(tMonths, &dwDaysPerYear);
    TESSEL_ASSERT(dwMonthsPerYear > 0);
    TESSEL_ASSERT(dwDaysPerYear > 0);

    const CString sValue("VALUE");
    const LONGLONG nStartYear = RuleAtoi(tYears.GetAt(sValue, CString("STARTYEAR")));
    const LONGLONG nStartSeconds = RuleAtoi(tYears.GetAt(sValue, CString("STARTTIME")));
    const STRREF strNormal = static_cast<STRREF>(RuleAtoi(tYears.GetAt(sValue, CString("NORMALDAYMONTHFORMAT"))));
    const STRREF strSpecial = static_cast<STRREF>(RuleAtoi(tYears.GetAt(sValue, CString("SPECIALDAYMONTHFORMAT"))));

    // The calendar time: the start seconds added in 64 bits, then kept to 32 bits as the clock's
    // own arithmetic is.
    const DWORD g = static_cast<DWORD>(static_cast<ULONGLONG>(
        static_cast<LONGLONG>(nTime) + nStartSeconds * static_cast<LONGLONG>(TIMESCALE_MSEC_PER_SEC)));
    const DWORD dayNumber = g / TIMESCALE_DAY_SIZE;
    const DWORD hourOfDay = (g % TIMESCALE_DAY_SIZE) / TIMESCALE_HOUR_SIZE;
    const DWORD minute = (g % TIMESCALE_HOUR_SIZE) / MINIMUM_JUMP;
    ULONGLONG dayOfYear = dayNumber % dwDaysPerYear;

    DWORD dwMonth = 0;
    ULONGLONG nMonthDays = MonthDays(tMonths, dwMonth);
    while (dayOfYear >= nMonthDays) {
        dayOfYear -= nMonthDays;
        dwMonth++;
        nMonthDays = MonthDays(tMonths, dwMonth);
    }
    TESSEL_ASSERT(dwMonth < dwMonthsPerYear);
    const LONGLONG year = static_cast<LONGLONG>(dayNumber / dwDaysPerYear) + nStartYear;

    SetNumberToken(TOKEN_MINUTE, minute);
    SetNumberToken(TOKEN_HOUR, hourOfDay);
    SetNumberToken(TOKEN_DAY, static_cast<LONGLONG>(dayOfYear) + 1);
    SetNumberToken(TOKEN_MONTH, static_cast<LONGLONG>(dwMonth) + 1);
    SetNumberToken(TOKEN_YEAR, year);
    SetToken(TOKEN_MONTHNAME,
        FetchText(static_cast<STRREF>(RuleAtoi(tMonths.GetAt(CString("NAME"), RowName(dwMonth))))));
    SetNumberToken(TOKEN_GAMEDAY, static_cast<LONGLONG>(nTime / TIMESCALE_DAY_SIZE) + 1);
    SetNumberToken(TOKEN_GAMEDAYS, nTime / TIMESCALE_DAY_SIZE);
    SetToken(TOKEN_DAYANDMONTH, FetchText(nMonthDays == 1 ? strSpecial : strNormal));

    // The duration counts from nTime alone.
    const DWORD days = nTime / TIMESCALE_DAY_SIZE;
    const DWORD hours = (nTime % TIMESCALE_DAY_SIZE) / TIMESCALE_HOUR_SIZE;
    CString sWithAnd;
    CString sWithoutAnd;
    if (days > 1) {
        sWithAnd += FetchText(STRREF_DAYS);
        sWithoutAnd += FetchText(STRREF_DAYS);
    } else if (days == 1) {
        sWithAnd += FetchText(STRREF_ONE_DAY);
        sWithoutAnd += FetchText(STRREF_ONE_DAY);
    }
    if (days > 0) {
        sWithAnd += " " + FetchText(STRREF_AND) + " ";
        sWithoutAnd += " ";
    }
    const CString sHours = FetchText(hours == 1 ? STRREF_ONE_HOUR : STRREF_HOURS);
    sWithAnd += sHours;
    sWithoutAnd += sHours;
    SetToken(TOKEN_DURATION, sWithAnd);
    SetToken(TOKEN_DURATIONNOAND, sWithoutAnd);

    sResult = FetchText(strFormat);
}
