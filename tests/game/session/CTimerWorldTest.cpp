// The world clock: ticks, day and night, jumps, session synchronisation, starting and stopping,
// and the calendar texts.
#include <atomic>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "C2DArray.h"
#include "CDeathLogFolder.h"
#include "CGameArea.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CTlkTable.h"
#include "ForkDeathTests.h"
#include "RuleSetBuilder.h"
#include "win32/MessageBox.h"

namespace {

using Calls = std::vector<std::string>;

int TimerWorldQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

// The game object over a rule set, a world screen, and a loaded visible area that follows day
// and night (its light calls are recorded by the viewport: "COmnara::SetDay" ...).
class CTimerWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pGame = &m_set.Build();
        m_pWorld = std::make_unique<CScreenWorld>();
        g_pTavrelTessel->m_pEngineWorld = m_pWorld.get();
        m_pArea = std::make_unique<CGameArea>(0);
        m_pArea->m_pGame = m_pGame;
        m_pArea->m_header.m_areaType |= AREA_TYPE_DAYNIGHT;
        m_pArea->m_bAreaLoaded = 1;
        m_pGame->m_gameAreas[0] = m_pArea.get();
        m_pGame->m_nVisibleArea = 0;
        g_pTessel->m_nUpdateCount = 0;
        CTestCallLog::Clear();
    }

    void TearDown() override
    {
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
        m_pGame->m_gameAreas[0] = nullptr;
        m_pArea.reset();
        g_pTavrelTessel->m_pEngineWorld = nullptr;
        m_pWorld.reset();
    }

    CTimerWorld& Clock() { return m_pGame->m_worldTime; }

    // The clock at time t with the blend level given, the record cleared.
    void At(DWORD t, BYTE nLevel = 255)
    {
        Clock().m_gameTime = t;
        Clock().m_nDayNightLevel = nLevel;
        CTestCallLog::Clear();
    }

    // The area's light calls recorded since the last At.
    static Calls Light()
    {
        Calls calls;
        for (const std::string& s : CTestCallLog::EntriesStartingWith("COmnara::")) {
            if (s.rfind("COmnara::ApplyLighting", 0) != 0) {
                calls.push_back(s);
            }
        }
        return calls;
    }

    void Session(BOOL bHosting)
    {
        g_pTessel->cNetwork.m_bSessionOpen = TRUE;
        g_pTessel->cNetwork.m_bSessionHosting = bHosting;
    }

    RuleSetBuilder m_set;
    COmnGame* m_pGame = nullptr;
    std::unique_ptr<CScreenWorld> m_pWorld;
    std::unique_ptr<CGameArea> m_pArea;
};

TEST_F(CTimerWorldTest, ConstantsAndConstruction)
{
    EXPECT_EQ(CTimerWorld::TIMESCALE_HOUR_SIZE, 4500u);
    EXPECT_EQ(CTimerWorld::TIMESCALE_DAY_SIZE, 108000u);
    EXPECT_EQ(CRuleTables::EIGHT_HOURS, 36000);
    EXPECT_EQ(CRuleTables::FOUR_HOURS, 18000);
    CTimerWorld clock;
    EXPECT_EQ(clock.m_gameTime.load(), 0u);
    EXPECT_EQ(clock.m_active.load(), 0);
    EXPECT_EQ(clock.m_nDayNightLevel, 0);
}

// A stopped clock stays without force; a running one moves on even update counts only; force
// moves a stopped clock.
TEST_F(CTimerWorldTest, Ticks)
{
    At(5000);
    Clock().UpdateTime(FALSE);
    EXPECT_EQ(Clock().m_gameTime.load(), 5000u);
    Clock().StartTime();
    g_pTessel->m_nUpdateCount = 7;
    Clock().UpdateTime(FALSE);
    EXPECT_EQ(Clock().m_gameTime.load(), 5000u);
    g_pTessel->m_nUpdateCount = 8;
    Clock().UpdateTime(FALSE);
    EXPECT_EQ(Clock().m_gameTime.load(), 5001u);
    Clock().m_active = 0;
    Clock().UpdateTime(TRUE);
    EXPECT_EQ(Clock().m_gameTime.load(), 5002u);
}

// A whole day of ticks from the set-up time 1: one full day, one full night, one preparation of
// each, 256 dawn levels 0..255 and 255 dusk levels 254..0, in order.
TEST_F(CTimerWorldTest, WholeDay)
{
    At(1);
    Clock().UpdateDayNight();
    EXPECT_EQ(Light(), Calls({ "COmnara::SetNight" }));
    CTestCallLog::Clear();
    for (DWORD i = 0; i < CTimerWorld::TIMESCALE_DAY_SIZE; i++) {
        Clock().UpdateTime(TRUE);
    }
    Calls expected = { "COmnara::StartDawn" };
    for (int b = 0; b <= 255; b++) {
        expected.push_back("COmnara::UpdateDawn " + std::to_string(b) + " 1");
    }
    expected.push_back("COmnara::SetDay");
    expected.push_back("COmnara::StartDusk");
    for (int c = 254; c >= 0; c--) {
        expected.push_back("COmnara::UpdateDusk " + std::to_string(c) + " 1");
    }
    expected.push_back("COmnara::SetNight");
    EXPECT_EQ(Light(), expected);
    EXPECT_EQ(Clock().m_gameTime.load(), CTimerWorld::TIMESCALE_DAY_SIZE + 1);
}

// Single ticks into a time of day (the tick lands on t), with the level stored before it.
TEST_F(CTimerWorldTest, TransitionsAtEachTick)
{
    struct Case {
        DWORD t;
        BYTE nStored;
        Calls calls;
        BYTE nLevel;
    };
    const std::vector<Case> cases = {
        { 27000, 255, { "COmnara::UpdateDawn 0 1" }, 0 },
        { 29250, 127, { "COmnara::UpdateDawn 128 1" }, 128 },
        { 31482, 253, { "COmnara::UpdateDawn 254 1" }, 254 },
        { 31483, 254, { "COmnara::UpdateDawn 255 1" }, 255 },
        { 31500, 255, { "COmnara::SetDay" }, 255 },
        { 94500, 255, {}, 255 },
        { 94517, 255, {}, 255 },
        { 94518, 255, { "COmnara::UpdateDusk 254 1" }, 254 },
        { 98999, 1, { "COmnara::UpdateDusk 0 1" }, 0 },
        { 99000, 0, { "COmnara::SetNight" }, 255 },
        { 26550, 255, { "COmnara::StartDawn" }, 255 },
        { 94050, 255, { "COmnara::StartDusk" }, 255 },
        { 50000, 17, {}, 17 },
        { 3 * 108000 + 27000, 255, { "COmnara::UpdateDawn 0 1" }, 0 },
    };
    for (const Case& k : cases) {
        At(k.t - 1, k.nStored);
        Clock().UpdateTime(TRUE);
        EXPECT_EQ(Light(), k.calls) << k.t;
        EXPECT_EQ(Clock().m_nDayNightLevel, k.nLevel) << k.t;
    }
}

// The light state of a time of day; nothing without a loaded visible area (the clock counts on).
TEST_F(CTimerWorldTest, UpdateDayNight)
{
    struct Case {
        DWORD t;
        BYTE nStored;
        Calls calls;
    };
    const std::vector<Case> cases = {
        { 94100, 0, { "COmnara::SetDay", "COmnara::StartDusk" } },
        { 50000, 0, { "COmnara::SetDay" } },
        { 26600, 0, { "COmnara::SetNight", "COmnara::StartDawn" } },
        { 107999, 0, { "COmnara::SetNight" } },
        { 30000, 255, { "COmnara::UpdateDawn 170 1" } },
        { 30000, 170, {} },
        { 96750, 255, { "COmnara::UpdateDusk 127 1" } },
    };
    for (const Case& k : cases) {
        At(k.t, k.nStored);
        Clock().UpdateDayNight();
        EXPECT_EQ(Light(), k.calls) << k.t;
    }
    m_pArea->m_bAreaLoaded = 0;
    At(31499, 254);
    Clock().UpdateDayNight();
    Clock().UpdateTime(TRUE);
    EXPECT_EQ(Light(), Calls());
    EXPECT_EQ(Clock().m_gameTime.load(), 31500u);
    m_pGame->m_gameAreas[0] = nullptr;
    Clock().UpdateDayNight();
    EXPECT_EQ(Light(), Calls());
}

// Jumps: to a time of day (a game minute or less ahead is ignored, an earlier time is reached the
// next day) and by a number of ticks; a jump hands its ticks to the world screen.
TEST_F(CTimerWorldTest, Jumps)
{
    struct Case {
        BOOL bAdvance; // AdvanceCurrentTime (else AddCurrentTime)
        DWORD nFrom;
        DWORD nArgument;
        DWORD nDelta; // 0: nothing happens
    };
    const std::vector<Case> cases = {
        { TRUE, 26100, CTimerWorld::TIME_DAWN, 0 },
        { TRUE, 26099, CTimerWorld::TIME_DAWN, 901 },
        { TRUE, 31500, 31499, 107999 },
        { TRUE, 31500, 31500, 0 },
        { TRUE, 0, 120000, 120000 },
        { TRUE, 5 * 108000 + 100, 4500, 4400 },
        { FALSE, 1000, 900, 0 },
        { FALSE, 1000, 901, 901 },
        { FALSE, 0xFFFFFFF0u, 36000, 36000 },
    };
    for (const Case& k : cases) {
        At(k.nFrom);
        m_pWorld->m_nPendingCompressTime = 7;
        if (k.bAdvance) {
            Clock().AdvanceCurrentTime(k.nArgument);
        } else {
            Clock().AddCurrentTime(k.nArgument);
        }
        EXPECT_EQ(Clock().m_gameTime.load(), k.nFrom + k.nDelta) << k.nFrom << " " << k.nArgument;
        EXPECT_EQ(static_cast<DWORD>(m_pWorld->m_nPendingCompressTime), k.nDelta != 0 ? k.nDelta : 7u) << k.nFrom;
        EXPECT_EQ(CTestCallLog::EntriesStartingWith("CTavrelMessage::").size(), 0u);
    }
    // The light follows a jump: from night into the dawn.
    At(20000);
    Clock().AdvanceCurrentTime(29250);
    EXPECT_EQ(Light(), Calls({ "COmnara::UpdateDawn 128 1" }));
    // Without a loaded visible area the time still moves.
    m_pGame->m_gameAreas[0] = nullptr;
    At(20000);
    Clock().AdvanceCurrentTime(CTimerWorld::TIME_DAY);
    EXPECT_EQ(Clock().m_gameTime.load(), 31500u);
    EXPECT_EQ(Light(), Calls());
}

// A client asks the host and keeps its time; the host moves and tells every player.
TEST_F(CTimerWorldTest, JumpsInASession)
{
    using Packet = std::vector<BYTE>;
    Session(FALSE);
    {
        CSessionNetworkDouble net;
        net.Client(1, 20, "Ana", 0, 10, "Host");
        net.Install();
        At(5000);
        m_pWorld->m_nPendingCompressTime = 0;
        Clock().AddCurrentTime(36000);
        EXPECT_EQ(Clock().m_gameTime.load(), 5000u);
        EXPECT_EQ(m_pWorld->m_nPendingCompressTime, 0);
        Clock().AddCurrentTime(900);
        ASSERT_EQ(net.m_aSends.size(), 1u);
        EXPECT_EQ(net.m_aSends[0].sName, "Host");
        EXPECT_EQ(net.m_aSends[0].message, (Packet { 0xFF, 'T', 'c', 0xA0, 0x8C, 0x00, 0x00 }));
    }

    Session(TRUE);
    CSessionNetworkDouble net;
    net.Host(10, "Host");
    net.Install();
    At(5000);
    Clock().AddCurrentTime(36000);
    EXPECT_EQ(Clock().m_gameTime.load(), 41000u);
    EXPECT_EQ(m_pWorld->m_nPendingCompressTime, 36000);
    ASSERT_EQ(net.m_aSends.size(), 1u);
    EXPECT_EQ(net.m_aSends[0].message, (Packet { 0xFF, 'T', 't', 0x28, 0xA0, 0x00, 0x00, 1 }));
}

// A client keeps its time within 5 ticks of a periodic synchronisation and takes the host's
// beyond; a jump's synchronisation is always taken and leaves the difference to catch up.
TEST_F(CTimerWorldTest, ClientSynchronisation)
{
    struct Case {
        DWORD nOwn;
        DWORD nHost;
        BOOL bAdvanced;
        BOOL bAdopted;
        DWORD nPending;
    };
    const std::vector<Case> cases = {
        { 60005, 60000, FALSE, FALSE, 0 },
        { 59995, 60000, FALSE, FALSE, 0 },
        { 60006, 60000, FALSE, TRUE, 0 },
        { 59994, 60000, FALSE, TRUE, 0 },
        { 2, 0xFFFFFFFEu, FALSE, TRUE, 0 },
        { 60000, 96000, TRUE, TRUE, 36000 },
        { 60000, 60000, TRUE, TRUE, 0 },
        // A clock ahead of the host's jump takes the host's time and has nothing to catch up.
        { 60010, 60000, TRUE, TRUE, 0 },
    };
    Session(FALSE);
    for (const Case& k : cases) {
        At(k.nOwn);
        m_pWorld->m_nPendingCompressTime = 0;
        Clock().OnTimeSynchronize(k.nHost, k.bAdvanced);
        EXPECT_EQ(Clock().m_gameTime.load(), k.bAdopted ? k.nHost : k.nOwn) << k.nOwn << " " << k.nHost;
        EXPECT_EQ(static_cast<DWORD>(m_pWorld->m_nPendingCompressTime), k.nPending) << k.nOwn << " " << k.nHost;
        // An adopted time sets the light of its time of day.
        EXPECT_EQ(Light().size(), k.bAdopted ? 1u : 0u) << k.nOwn << " " << k.nHost;
    }
    // The host and a game outside a session ignore it.
    for (BOOL bSession : { TRUE, FALSE }) {
        g_pTessel->cNetwork.m_bSessionOpen = bSession;
        g_pTessel->cNetwork.m_bSessionHosting = bSession;
        At(1000);
        Clock().OnTimeSynchronize(50000, TRUE);
        EXPECT_EQ(Clock().m_gameTime.load(), 1000u);
    }
}

// Stopping takes the last tick back and ends a blend; it shows a hidden interface and counts it,
// and starting hides it again; in the cut-scene modes only the running flag changes.
TEST_F(CTimerWorldTest, StartAndStop)
{
    At(0, 17);
    Clock().StopTime();
    EXPECT_EQ(Clock().m_gameTime.load(), 0xFFFFFFFFu);
    EXPECT_EQ(Clock().m_nDayNightLevel, 255);

    At(5000, 17);
    g_pTessel->m_nUpdateCount = 0;
    Clock().StartTime();
    Clock().UpdateTime(FALSE);
    Clock().StopTime();
    EXPECT_EQ(Clock().m_gameTime.load(), 5000u);
    EXPECT_EQ(Clock().m_active.load(), 0);
    EXPECT_EQ(Clock().m_nDayNightLevel, 255);

    m_pWorld->m_cUIManager.m_bHidden = TRUE;
    CTestCallLog::Clear();
    Clock().StopTime();
    EXPECT_EQ(m_pWorld->m_nHideInterfaceCount, 1);
    EXPECT_FALSE(m_pWorld->m_cUIManager.m_bHidden);
    Clock().StopTime(); // shown already: counted on
    EXPECT_EQ(m_pWorld->m_nHideInterfaceCount, 2);
    Clock().StartTime();
    EXPECT_EQ(m_pWorld->m_nHideInterfaceCount, 1);
    EXPECT_TRUE(m_pWorld->m_cUIManager.m_bHidden);
    Clock().StartTime();
    EXPECT_EQ(m_pWorld->m_nHideInterfaceCount, 0);
    Clock().StartTime();
    EXPECT_EQ(m_pWorld->m_nHideInterfaceCount, 0);
    // Hiding and showing also post the view's rectangle; the sequence of the two is what counts.
    std::vector<std::string> aHiding;
    for (const std::string& sEntry : CTestCallLog::EntriesStartingWith("CScreenWorld::")) {
        if (sEntry.find("HideInterface") != std::string::npos || sEntry.find("UnhideInterface") != std::string::npos) {
            aHiding.push_back(sEntry);
        }
    }
    EXPECT_EQ(aHiding,
        Calls({ "CScreenWorld::UnhideInterface", "CScreenWorld::HideInterface", "CScreenWorld::HideInterface" }));
    EXPECT_EQ(Clock().m_active.load(), 1);

    for (DWORD mode : { 0x1016Eu, 0x3016Eu }) {
        m_pGame->GetGameSave().m_mode = mode;
        m_pWorld->m_cUIManager.m_bHidden = TRUE;
        m_pWorld->m_nHideInterfaceCount = 1;
        CTestCallLog::Clear();
        Clock().StopTime();
        EXPECT_EQ(Clock().m_active.load(), 0);
        Clock().StartTime();
        EXPECT_EQ(Clock().m_active.load(), 1);
        EXPECT_EQ(m_pWorld->m_nHideInterfaceCount, 1);
        EXPECT_TRUE(m_pWorld->m_cUIManager.m_bHidden);
        EXPECT_EQ(CTestCallLog::EntriesStartingWith("CScreenWorld::").size(), 0u);
    }
}

class CTimerWorldConcurrentTest : public CTimerWorldTest { };

// The render path reads the time and the running flag while the game loop ticks, jumps, stops
// and starts the clock: every time read is one the clock held, and the reads end at the last.
TEST_F(CTimerWorldConcurrentTest, ReadWhileTicking)
{
    At(1000);
    std::atomic<BOOL> bDone { FALSE };
    std::atomic<int> nBackwards { 0 };
    std::thread reader([&] {
        DWORD nLast = 0;
        while (!bDone) {
            const DWORD t = Clock().m_gameTime.load(std::memory_order_relaxed);
            // Only StopTime steps back, by one tick.
            if (t + 1 < nLast) {
                nBackwards++;
            }
            nLast = t;
            (void)Clock().m_active.load(std::memory_order_relaxed);
        }
    });
    Clock().StartTime();
    for (int i = 0; i < 2000; i++) {
        Clock().UpdateTime(FALSE);
        if (i % 100 == 0) {
            Clock().AddCurrentTime(1000);
            Clock().StopTime();
            Clock().StartTime();
        }
    }
    bDone = TRUE;
    reader.join();
    EXPECT_EQ(nBackwards.load(), 0);
    EXPECT_EQ(Clock().m_gameTime.load(), 1000u + 2000u + 20u * 1000u - 20u);
}

// ---- the calendar texts ------------------------------------------------------------------------

C2DArray* TimerWorldTable(const std::string& sText)
{
    C2DArray* pTable = new C2DArray();
    pTable->Parse(sText.c_str(), static_cast<int>(sText.size()), FALSE);
    return pTable;
}

std::string Months(const std::vector<std::pair<std::string, std::string>>& aRows)
{
    std::string s = "2DA V1.0\n0\nDAYS NAME\n";
    int n = 0;
    for (const auto& row : aRows) {
        s += std::to_string(n++) + " " + row.first + " " + row.second + "\n";
    }
    return s;
}

std::string Years(int nStartTime)
{
    return "2DA V1.0\n0\nVALUE\nSTARTYEAR 1300\nSTARTTIME " + std::to_string(nStartTime)
        + "\nNORMALDAYMONTHFORMAT 200\nSPECIALDAYMONTHFORMAT 201\n";
}

class CTimerWorldTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_set.Table("MONTHS", Months({ { "30", "100" }, { "1", "101" }, { "30", "102" }, { "0", "103" } }));
        m_set.Table("YEARS", Years(0));
        m_set.Build();
    }

    std::string Token(const char* szName)
    {
        CString sValue;
        EXPECT_TRUE(m_set.Tlk().LookupToken(CString(szName), sValue)) << szName;
        return static_cast<const char*>(sValue);
    }

    RuleSetBuilder m_set;
};

// The tokens of a time over the game's calendar (30, 1 and 30 days, the year of 61 days), and the
// text of the format.
TEST_F(CTimerWorldTextTest, Tokens)
{
    struct Case {
        DWORD nTime;
        std::vector<std::pair<const char*, std::string>> tokens;
    };
    const DWORD DAY = 108000;
    const std::vector<Case> cases = {
        { 0,
            { { "DAY", "1" }, { "MONTH", "1" }, { "YEAR", "1300" }, { "GAMEDAY", "1" }, { "GAMEDAYS", "0" },
                { "HOUR", "0" }, { "MINUTE", "0" }, { "MONTHNAME", "#100" }, { "DAYANDMONTH", "#200" },
                { "DURATION", "#10700" }, { "DURATIONNOAND", "#10700" } } },
        { 4499, { { "HOUR", "0" }, { "MINUTE", "4" } } },
        { 30 * DAY, { { "DAY", "1" }, { "MONTH", "2" }, { "MONTHNAME", "#101" }, { "DAYANDMONTH", "#201" } } },
        { 31 * DAY + 4 * 4500, { { "DAY", "1" }, { "MONTH", "3" }, { "HOUR", "4" }, { "DAYANDMONTH", "#200" } } },
        { 61 * DAY, { { "YEAR", "1301" }, { "MONTH", "1" }, { "DAY", "1" }, { "GAMEDAY", "62" } } },
        { DAY + 4500, { { "DURATION", "#10698 #10699 #10701" }, { "DURATIONNOAND", "#10698 #10701" } } },
        { 2 * DAY + 13500,
            { { "GAMEDAY", "3" }, { "GAMEDAYS", "2" }, { "DURATION", "#10697 #10699 #10700" },
                { "DURATIONNOAND", "#10697 #10700" } } },
        { 0xFFFFFFFFu, { { "GAMEDAY", "39769" }, { "HOUR", "5" } } },
    };
    for (const Case& k : cases) {
        CString sResult;
        CTimerWorld::GetCurrentTimeString(k.nTime, 16410, sResult);
        EXPECT_STREQ(sResult, "#16410");
        for (const auto& token : k.tokens) {
            EXPECT_EQ(Token(token.first), token.second) << k.nTime << " " << token.first;
        }
    }
}

// The start seconds move the calendar but not the game-day count or the duration; a start that
// overflows 32 bits wraps as the clock does; a month count past the table's rows ends the year.
TEST_F(CTimerWorldTextTest, CalendarVariants)
{
    const std::unique_ptr<C2DArray> pMonths(
        TimerWorldTable(Months({ { "30", "100" }, { "1", "101" }, { "30", "102" } })));
    std::unique_ptr<C2DArray> pYears(TimerWorldTable(Years(3600)));
    CString sResult;
    CTimerWorld::GetCurrentTimeString(2 * 108000 + 13500, 15980, sResult, *pMonths, *pYears);
    EXPECT_STREQ(sResult, "#15980");
    EXPECT_EQ(Token("HOUR"), "15");
    EXPECT_EQ(Token("GAMEDAY"), "3");
    EXPECT_EQ(Token("DURATION"), "#10697 #10699 #10700");

    // Start seconds of 2^31 - 1: 15 + (2^31 - 1) * 15 ticks taken modulo 2^32 is 2^31, which is
    // hour 2, minute 2 of its day.
    pYears.reset(TimerWorldTable(Years(2147483647)));
    CTimerWorld::GetCurrentTimeString(15, 15980, sResult, *pMonths, *pYears);
    EXPECT_EQ(Token("GAMEDAY"), "1");
    EXPECT_EQ(Token("HOUR"), "2");
    EXPECT_EQ(Token("MINUTE"), "2");
    pYears.reset(TimerWorldTable(Years(0)));

    // A default value that is a day count: the three rows are the year.
    const std::unique_ptr<C2DArray> pDefault7(
        TimerWorldTable("2DA V1.0\n7\nDAYS NAME\n0 30 100\n1 1 101\n2 30 102\n"));
    ULONGLONG nDays = 0;
    EXPECT_EQ(CTimerWorld::CountMonths(*pDefault7, &nDays), 3u);
    EXPECT_EQ(nDays, 61u);
    CTimerWorld::GetCurrentTimeString(61 * 108000, 15980, sResult, *pDefault7, *pYears);
    EXPECT_EQ(Token("MONTH"), "1");
}

class CTimerWorldDeathTest : public ::testing::Test {
    CForkDeathTests m_forkDeathTests;
};

// A calendar without a month stops on the first assertion; a negative day count ends the months
// as 0 does.
TEST_F(CTimerWorldDeathTest, CalendarWithoutMonths)
{
    for (const char* szMonths :
        { "2DA V1.0\n0\nDAYS NAME\n", "2DA V1.0\n0\nDAYS NAME\n0 -5 100\n1 30 101\n" }) {
        CDeathLogFolder logs("TAVREL_TIMEWORLD_DEATH_DIR");
        EXPECT_DEATH(
            {
                logs.OpenLogs();
                PlSetMessageBoxHook(TimerWorldQuietBox, nullptr);
                const std::unique_ptr<C2DArray> pMonths(TimerWorldTable(szMonths));
                const std::unique_ptr<C2DArray> pYears(TimerWorldTable(Years(0)));
                CString sResult;
                CTimerWorld::GetCurrentTimeString(0, 15980, sResult, *pMonths, *pYears);
            },
            "");
        if (logs.IsParent()) {
            EXPECT_NE(logs.ErrorLog().find("dwMonthsPerYear > 0"), std::string::npos) << logs.ErrorLog();
        }
    }
}

} // namespace
