// Tests of the application object: construction from the system's settings, the frame-rate and
// game-loop timing helpers, the thread table, Run's failure paths, the engine list, ShutDown and
// the end of the service threads.
#include "CTessel.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CBiffFixture.h"
#include "CEngine.h"
#include "CKeyFixture.h"
#include "CRecordingVidMode.h"
#include "CRes.h"
#include "CResRef.h"
#include "CTestCallLog.h"
#include "CTestEngine.h"
#include "CTestIni.h"
#include "CTestTessel.h"
#include "ForkDeathTests.h"
#include "MixerCallLog.h"
#include "CVidMosaic.h"
#include "TempDir.h"
#include "TsLog.h"
#include "WaitUntil.h"
#include "dx/DDrawTestHooks.h"
#include "win32/MessageBox.h"
#include "win32/Messages.h"
#include "win32/TestHooks.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "win32/Time.h"
#include "win32/User.h"

namespace {

// Boxes shown while the recording hook is set.
struct Box {
    std::string sCaption;
    std::string sText;
    UINT uType;
};
std::mutex s_boxMutex;
std::vector<Box> s_boxes;

int RecordingMessageBox(void* /*pContext*/, LPCSTR lpCaption, LPCSTR lpText, UINT uType)
{
    std::lock_guard<std::mutex> lock(s_boxMutex);
    s_boxes.push_back(Box { lpCaption, lpText, uType });
    return IDOK;
}

std::vector<Box> Boxes()
{
    std::lock_guard<std::mutex> lock(s_boxMutex);
    return s_boxes;
}

// The system's ids of this process's threads.
std::set<std::string> ThreadIds()
{
    std::set<std::string> ids;
    DIR* pDir = opendir("/proc/self/task");
    if (pDir == nullptr) {
        return ids;
    }
    while (dirent* pEntry = readdir(pDir)) {
        if (pEntry->d_name[0] != '.') {
            ids.insert(pEntry->d_name);
        }
    }
    closedir(pDir);
    return ids;
}

// The threads of this process that are not among those given.
std::set<std::string> ThreadsNotAmong(const std::set<std::string>& before)
{
    std::set<std::string> added;
    for (const std::string& sId : ThreadIds()) {
        if (before.count(sId) == 0) {
            added.insert(sId);
        }
    }
    return added;
}

// The names of this process's threads, for a failure message.
std::string ThreadNames()
{
    std::string sNames;
    DIR* pDir = opendir("/proc/self/task");
    if (pDir == nullptr) {
        return sNames;
    }
    while (dirent* pEntry = readdir(pDir)) {
        if (pEntry->d_name[0] == '.') {
            continue;
        }
        std::string sPath = std::string("/proc/self/task/") + pEntry->d_name + "/comm";
        FILE* pFile = fopen(sPath.c_str(), "r");
        char szName[64] = "";
        if (pFile != nullptr) {
            if (fgets(szName, sizeof(szName), pFile) == nullptr) {
                szName[0] = '\0';
            }
            fclose(pFile);
        }
        sNames += std::string(pEntry->d_name) + ":" + szName;
    }
    closedir(pDir);
    return sNames;
}

// The resource kind of CLoggingTessel: its destruction is recorded in the stand-ins' call log, so
// that a test sees when the key table released it relative to the members' destructors.
class CLoggingRes : public CRes {
public:
    ~CLoggingRes() override { CTestCallLog::Add("res:~CLoggingRes"); }
};

// A test application whose factory makes logging resource objects.
class CLoggingTessel : public CTestTessel {
public:
    using CTestTessel::CTestTessel;
    CRes* AllocResObject(WORD /*nType*/) override { return new CLoggingRes(); }
};

// The one resource of the small key written into every test folder.
const char* const KEY_RES_NAME = "SWORD01";
const WORD KEY_RES_TYPE = 1005;
const DWORD KEY_RES_LOCATOR = 0x00000003;
const DWORD KEY_RES_SIZE = 1000;

// A test application whose message pump the tests may run on their own.
class CPumpTessel : public CTestTessel {
public:
    using CTessel::RunMessagePump;
    using CTestTessel::CTestTessel;
};

class TesselTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestTessel::ResetProcessState();
        // The mixer's entry points that the application calls go into the log beside the others.
        LogMixerCalls();
        {
            std::lock_guard<std::mutex> lock(s_boxMutex);
            s_boxes.clear();
        }
        PlSetMessageBoxHook(RecordingMessageBox, nullptr);
        // Init loads the key file of the folder: a small valid one (one archive, one resource).
        CKeyFixture key;
        ASSERT_EQ(key.AddArchive("data\\BASE.bif", 100, 0x001), 0u);
        ASSERT_TRUE(key.AddResource(KEY_RES_NAME, KEY_RES_TYPE, KEY_RES_LOCATOR));
        ASSERT_TRUE(CBiffFixture::WriteFile(m_dir / "Tessel.key", key.Build()));
    }
    void TearDown() override
    {
        PlSetMessageBoxHook(nullptr, nullptr);
        PlResetTestHooks();
        PlResetDDrawTestHooks();
        LogClose();
        g_bLoggingOn = 0;
        g_sProductName.Empty();
        g_pTessel = nullptr;
        CTessel::FRAME_RATE = 30;
    }

    // Writes the key's archive, "<folder>/data/BASE.bif" (hd0: in the ini must name the folder):
    // four files of KEY_RES_SIZE bytes, the key's resource the last of them.
    void WriteBaseArchive()
    {
        CBiffFixture biff;
        for (int i = 0; i <= static_cast<int>(KEY_RES_LOCATOR); i++) {
            biff.AddFile(KEY_RES_NAME, KEY_RES_TYPE, KEY_RES_SIZE);
        }
        ASSERT_TRUE(CBiffFixture::WriteFile(m_dir / "data/BASE.bif", biff.Build()));
    }

    // Writes the ini of the test folder.
    void WriteIni(const CTestIni& ini) { ASSERT_TRUE(ini.Write(m_dir / "Tessel.ini")); }

    TempDir m_dir;
};

// ---------------------------------------------------------------------------------------------
// Construction from the system's settings

TEST_F(TesselTest, DoubleClickTimeBecomesUpdates)
{
    const struct {
        UINT nMilliseconds;
        DWORD nFrames;
    } cases[] = { { 500, 16 }, { 0, 16 }, { 200, 7 }, { 1000, 31 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nMilliseconds);
        PlHookDoubleClickTime(c.nMilliseconds);
        CTestTessel app(m_dir.Path().c_str());
        EXPECT_EQ(app.m_nDoubleClickFrames, c.nFrames);
        // No double click is pending at start.
        EXPECT_EQ(app.m_nLButtonFrames, c.nFrames);
        EXPECT_EQ(app.m_nRButtonFrames, c.nFrames);
        EXPECT_EQ(app.m_nMButtonFrames, c.nFrames);
    }
}

TEST_F(TesselTest, KeyboardSettingsGiveRepeatDelayAndPeriod)
{
    const struct {
        int nDelay;
        BOOL bDelayWorks;
        DWORD nRepeatDelay;
    } delays[] = { { 0, TRUE, 15 }, { 3, TRUE, 60 }, { 2, FALSE, 30 } };
    for (const auto& c : delays) {
        SCOPED_TRACE(c.nDelay);
        PlHookKeyboardDelay(c.nDelay, c.bDelayWorks);
        CTestTessel app(m_dir.Path().c_str());
        EXPECT_EQ(app.m_nKeyRepeatDelay, c.nRepeatDelay);
    }
    const struct {
        int nSpeed;
        BOOL bSpeedWorks;
        DWORD nRepeatRate;
    } speeds[] = { { 31, TRUE, 1 }, { 0, TRUE, 31 }, { 20, FALSE, 4 } };
    for (const auto& c : speeds) {
        SCOPED_TRACE(c.nSpeed);
        PlHookKeyboardSpeed(c.nSpeed, c.bSpeedWorks);
        CTestTessel app(m_dir.Path().c_str());
        EXPECT_EQ(app.m_nKeyRepeatRate, c.nRepeatRate);
    }
}

TEST_F(TesselTest, SwappedButtonsSwapThePolledKeys)
{
    {
        CTestTessel app(m_dir.Path().c_str());
        EXPECT_EQ(app.m_nLButtonKey, 1u);
        EXPECT_EQ(app.m_nRButtonKey, 2u);
    }
    PlHookSystemMetric(SM_SWAPBUTTON, 1);
    CTestTessel app(m_dir.Path().c_str());
    EXPECT_EQ(app.m_nLButtonKey, 2u);
    EXPECT_EQ(app.m_nRButtonKey, 1u);
}

TEST_F(TesselTest, ResourceBudgetFollowsPhysicalMemory)
{
    const struct {
        DWORD nPhysical;
        DWORD nPlatformId;
        DWORD nBudget;
    } cases[] = {
        { 64u << 20, 2, 50331648 },
        { 64u << 20, 1, 58720256 },
        { 8u << 20, 2, 12000000 }, // no more than the amount subtracted: the manager's own budget
        { 16u << 20, 2, 12000000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPhysical);
        PlHookPhysicalMemory(c.nPhysical);
        PlHookPlatformId(c.nPlatformId);
        CTestTessel app(m_dir.Path().c_str());
        EXPECT_EQ(app.m_dwPlatformId, c.nPlatformId);
        EXPECT_EQ(app.cDimm.m_nPhysicalMemory, c.nPhysical);
        EXPECT_EQ(app.cDimm.m_nResMemoryAvailable, c.nBudget);
    }
}

TEST_F(TesselTest, ConstructionAndDestructionOrderOfTheMembers)
{
    {
        CTestTessel app(m_dir.Path().c_str());
        EXPECT_EQ(app.m_nThreads, 1);
        EXPECT_EQ(app.m_nThreadIds[0], GetCurrentThreadId());
        EXPECT_EQ(app.m_pActiveEngine, nullptr);
        EXPECT_TRUE(app.m_bFrameDone);
        EXPECT_EQ(app.m_nMaxPlayers, 6);
        EXPECT_EQ(app.m_nTimingThreshold[15], 1000u);
    }
    std::vector<std::string> expected = {
        "CSoundMixer::CSoundMixer",
        "CSoundMixer::~CSoundMixer",
    };
    EXPECT_EQ(CTestCallLog::Entries(), expected);
}

TEST_F(TesselTest, DestructionReleasesTheKeyTableBeforeTheMembers)
{
    {
        CLoggingTessel app(m_dir.Path().c_str());
        ASSERT_TRUE(app.cDimm.LoadKeyFile());
        // An object still held when the application goes: the key table's release destroys it.
        CRes* pRes = app.cDimm.GetResObject(CResRef(KEY_RES_NAME), KEY_RES_TYPE);
        ASSERT_NE(pRes, nullptr);
        EXPECT_EQ(pRes->GetID(), KEY_RES_LOCATOR);
        CTestCallLog::Clear();
    }
    int nReleased = CTestCallLog::Find("res:~CLoggingRes");
    int nFirstMember = CTestCallLog::Find("CSoundMixer::~CSoundMixer");
    ASSERT_GE(nReleased, 0);
    EXPECT_EQ(CTestCallLog::Count("res:~CLoggingRes"), 1);
    EXPECT_LT(nReleased, nFirstMember);
}

// ---------------------------------------------------------------------------------------------
// Frame rate and the game loop's timing

TEST_F(TesselTest, MaximumFrameRateGivesRateTimerPeriodAndEarlyWakeThreshold)
{
    const struct {
        const char* szValue; // nullptr: the key is absent
        DWORD nRate;
        UINT nPeriod;
        DWORD nThreshold;
    } cases[] = {
        { nullptr, 30, 33, 23 },
        { "9", 30, 33, 23 },
        { "10", 10, 100, 90 },
        { "30", 30, 33, 23 },
        { "90", 90, 11, 1 },
        { "91", 30, 33, 23 },
        { "abc", 30, 33, 23 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szValue != nullptr ? c.szValue : "absent");
        CTestIni ini;
        ini.Set("Program Options", "Full Screen", 0);
        if (c.szValue != nullptr) {
            ini.Set("Program Options", "Maximum Frame Rate", c.szValue);
        }
        WriteIni(ini);
        CTessel::FRAME_RATE = 30;
        CTestTessel app(m_dir.Path().c_str());
        app.Init();
        // The first update ends the run.
        app.m_pTestEngine->m_fnOnCall = [&app](CTestEngine*, const std::string& sCall) {
            if (sCall == "TimerAsynchronousUpdate") {
                app.ShutDown(-1, NULL, NULL);
            }
        };
        EXPECT_EQ(app.Run(NULL, NULL, const_cast<LPSTR>(""), 1), 0);
        EXPECT_EQ(CTessel::FRAME_RATE, c.nRate);
        EXPECT_EQ(app.m_nTimerPeriod, c.nPeriod);
        EXPECT_FALSE(CTessel::IsUpdateDue(0, c.nThreshold - 1));
        EXPECT_TRUE(CTessel::IsUpdateDue(0, c.nThreshold));
    }
}

TEST_F(TesselTest, AdaptiveSleepFollowsRenderAndUpdateRates)
{
    const struct {
        DWORD nRenders;
        DWORD nUpdates;
        INT nBefore;
        INT nAfter; // also the time slept; 0: no sleep
    } cases[] = {
        { 10, 30, 0, 5 },
        { 10, 30, 25, 30 },
        { 10, 30, 30, 30 },
        { 10, 30, 29, 34 },
        { 20, 30, 30, 29 },
        { 20, 30, 1, 0 },
        { 14, 24, 10, 9 },
        { 15, 30, 10, 9 },
    };
    CTestTessel app(m_dir.Path().c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nRenders << "/" << c.nUpdates << "/" << c.nBefore);
        app.m_nRendersPerSecond = c.nRenders;
        app.m_nUpdatesPerSecond = c.nUpdates;
        app.m_nMainLoopSleep = c.nBefore;
        EXPECT_EQ(app.AdaptMainLoopSleep(), c.nAfter);
        EXPECT_EQ(app.m_nMainLoopSleep, c.nAfter);
    }
}

TEST_F(TesselTest, UpdateIsSkippedUntilTheThresholdEvenAcrossTheWrap)
{
    EXPECT_FALSE(CTessel::IsUpdateDue(1000, 1022));
    EXPECT_TRUE(CTessel::IsUpdateDue(1000, 1023));
    EXPECT_TRUE(CTessel::IsUpdateDue(0xFFFFFFF0u, 0x00000007u)); // 23 ms across the wrap
    EXPECT_FALSE(CTessel::IsUpdateDue(0xFFFFFFF0u, 0x00000005u));
}

TEST_F(TesselTest, UpdateRateIsPublishedOnceMoreThanASecondHasPassed)
{
    CTestTessel app(m_dir.Path().c_str());
    app.m_nUpdateRateTime = 5000;
    app.m_nUpdateCount = 29;
    app.m_nUpdatesPerSecond = 7;
    EXPECT_FALSE(app.CountUpdate(6000));
    EXPECT_EQ(app.m_nUpdateCount, 30u);
    EXPECT_EQ(app.m_nUpdatesPerSecond, 7u);
    EXPECT_TRUE(app.CountUpdate(6033));
    EXPECT_EQ(app.m_nUpdatesPerSecond, 31u);
    EXPECT_EQ(app.m_nUpdateCount, 0u);
    EXPECT_EQ(app.m_nUpdateRateTime, 6033u);

    app.m_nRenderRateTime = 0xFFFFFF00u;
    app.m_nRenderCount = 4;
    EXPECT_TRUE(app.CountRender(0x00000300u)); // more than a second across the wrap
    EXPECT_EQ(app.m_nRendersPerSecond, 5u);
}

// ---------------------------------------------------------------------------------------------
// Window position

TEST_F(TesselTest, SavedWindowPositionIsCentredWhenItWouldPushTheScreenOff)
{
    PlHookSystemMetric(SM_CXFULLSCREEN, 1024);
    PlHookSystemMetric(SM_CYFULLSCREEN, 768);
    const struct {
        INT nSaved;
        INT nUsed;
    } xs[] = { { -1, 192 }, { 384, 192 }, { 383, 383 }, { 0, 0 } }, ys[] = { { 288, 144 }, { 287, 287 } };
    for (const auto& c : xs) {
        SCOPED_TRACE(c.nSaved);
        CTestTessel app(m_dir.Path().c_str());
        app.m_nWindowX = c.nSaved;
        app.m_nWindowY = 0;
        app.CreateMainWindow();
        EXPECT_EQ(app.m_nWindowX, c.nUsed);
    }
    for (const auto& c : ys) {
        SCOPED_TRACE(c.nSaved);
        CTestTessel app(m_dir.Path().c_str());
        app.m_nWindowX = 0;
        app.m_nWindowY = c.nSaved;
        app.CreateMainWindow();
        EXPECT_EQ(app.m_nWindowY, c.nUsed);
    }
}

// ---------------------------------------------------------------------------------------------
// Thread table

TEST_F(TesselTest, NineThreadsRegisteringAtOnceGiveTenDistinctEntries)
{
    CTestTessel app(m_dir.Path().c_str());
    std::atomic<int> nReady(0);
    std::vector<std::thread> threads;
    for (int i = 0; i < 9; i++) {
        threads.emplace_back([&app, &nReady] {
            nReady++;
            while (nReady < 9) {
                std::this_thread::yield();
            }
            app.RegisterThread();
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    ASSERT_EQ(app.m_nThreads, TESSEL_MAX_THREADS);
    std::set<DWORD> ids(app.m_nThreadIds, app.m_nThreadIds + TESSEL_MAX_THREADS);
    EXPECT_EQ(ids.size(), static_cast<size_t>(TESSEL_MAX_THREADS));
    for (HANDLE hThread : app.m_hThreads) {
        EXPECT_NE(hThread, nullptr);
    }
}

// The error log of an assertion, shown on stderr by the box, so that a death test can match it.
std::string s_sDeathErrorLog;
int PrintErrorLogBox(void*, LPCSTR, LPCSTR lpText, UINT)
{
    FILE* pFile = fopen(s_sDeathErrorLog.c_str(), "rb");
    if (pFile != nullptr) {
        char buffer[2048];
        size_t n = fread(buffer, 1, sizeof(buffer) - 1, pFile);
        buffer[n] = '\0';
        fprintf(stderr, "%s\n", buffer);
        fclose(pFile);
    }
    fprintf(stderr, "box: %s\n", lpText);
    return IDOK;
}

TEST_F(TesselTest, EleventhThreadIsTheThreadTableAssertion)
{
    const CForkDeathTests forkDeathTests;
    s_sDeathErrorLog = m_dir / "Tessel.err";
    EXPECT_DEATH(
        {
            CTestTessel* pApp = new CTestTessel(m_dir.Path().c_str()); // the process ends
            g_bLoggingOn = 1;
            LogOpen();
            PlSetMessageBoxHook(PrintErrorLogBox, nullptr);
            for (int i = 0; i < 9; i++) {
                std::thread([pApp] { pApp->RegisterThread(); }).join();
            }
            std::thread([pApp] { pApp->RegisterThread(); }).join();
        },
        "Exp: m_nThreads < TESSEL_MAX_THREADS");
}

TEST_F(TesselTest, BadKeyFileIsAnAssertionInInit)
{
    const CForkDeathTests forkDeathTests;
    s_sDeathErrorLog = m_dir / "Tessel.err";
    const struct {
        const char* szCase;
        bool bMissing;
        CKeyFixture::KeyDamage eDamage;
    } cases[] = {
        { "damaged", false, CKeyFixture::BAD_SIGNATURE },
        { "missing", true, CKeyFixture::NO_DAMAGE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        if (c.bMissing) {
            ASSERT_EQ(remove((m_dir / "Tessel.key").c_str()), 0);
        } else {
            ASSERT_TRUE(CBiffFixture::WriteFile(m_dir / "Tessel.key", CKeyFixture::DamagedKey(c.eDamage)));
        }
        EXPECT_DEATH(
            {
                CTestTessel* pApp = new CTestTessel(m_dir.Path().c_str()); // the process ends
                g_bLoggingOn = 1;
                LogOpen();
                PlSetMessageBoxHook(PrintErrorLogBox, nullptr);
                pApp->Init();
            },
            "Exp: FALSE\n\nMsg: Error initializing key table, bad key file");
    }
}

TEST_F(TesselTest, InitLoadsTheKeyFileAndMakesTheInputMethodImage)
{
    CTestTessel app(m_dir.Path().c_str());
    app.Init();
    EXPECT_EQ(app.cDimm.GetResID(CResRef(KEY_RES_NAME), KEY_RES_TYPE), KEY_RES_LOCATOR);
    EXPECT_EQ(app.cDimm.GetBiffCount(), 1);
    ASSERT_NE(app.m_cImeUI.m_pImeUI, nullptr);
    // Made at single size; the fixture's key has no IMEUI, so the holder stays empty.
    EXPECT_FALSE(app.m_cImeUI.m_pImeUI->m_bDoubleSize);
    EXPECT_EQ(app.m_cImeUI.m_pImeUI->m_cResMosaic.GetRes(), nullptr);
    EXPECT_STREQ(app.m_sFontNames[0], "NORMAL");
    EXPECT_EQ(app.m_lEngines.GetCount(), 1);
    EXPECT_EQ(app.m_pStartingEngine, app.m_pTestEngine);
}

// With an IMEUI mosaic in the key the image holds the key table's object; an application that
// never reached its shut-down gives it back before the key table goes (the address sanitizer
// reports a use after free otherwise).
TEST_F(TesselTest, TheInputMethodImageGivesItsMosaicBackBeforeTheKeyTableGoes)
{
    CKeyFixture key;
    ASSERT_EQ(key.AddArchive("data\\BASE.bif", 100, 0x001), 0u);
    ASSERT_TRUE(key.AddResource(KEY_RES_NAME, KEY_RES_TYPE, KEY_RES_LOCATOR));
    ASSERT_TRUE(key.AddResource("IMEUI", 1004, 0x00000001));
    ASSERT_TRUE(CBiffFixture::WriteFile(m_dir / "Tessel.key", key.Build()));
    // The image is requested at once: its archive is there.
    WriteIni(CTestIni().Set("Program Options", "Full Screen", 0).Set("Alias", "HD0:", m_dir.Path()));
    WriteBaseArchive();
    {
        CTestTessel app(m_dir.Path().c_str());
        app.Init();
        ASSERT_NE(app.m_cImeUI.m_pImeUI, nullptr);
        EXPECT_NE(app.m_cImeUI.m_pImeUI->m_cResMosaic.GetRes(), nullptr);
    }
}

// ---------------------------------------------------------------------------------------------
// Run

TEST_F(TesselTest, WindowedRunOnAnEightBitDesktopShowsTheModeErrorAndEnds)
{
    WriteIni(CTestIni().Set("Program Options", "Full Screen", 0));
    PlHookDesktopBitsPerPixel(8);
    CTestTessel app(m_dir.Path().c_str());
    app.Init();
    EXPECT_EQ(app.Run(NULL, NULL, const_cast<LPSTR>(""), 1), 0);
    std::vector<Box> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].sText, CTestTessel::WINDOWS_MODE_ERROR_TEXT);
    EXPECT_EQ(boxes[0].uType, static_cast<UINT>(MB_OK));
    EXPECT_EQ(app.GetWnd()->GetSafeHwnd(), nullptr);
    EXPECT_EQ(app.m_nThreads, 1);
    EXPECT_EQ(app.m_hResourceThread, nullptr);
    EXPECT_FALSE(app.m_bServicesStarted);
    EXPECT_EQ(app.m_pTestEngine->CountCalls("EngineInitialized"), 0);
}

TEST_F(TesselTest, FullScreenRunOnAnEightBitDesktopRuns)
{
    WriteIni(CTestIni().Set("Program Options", "Full Screen", 1));
    PlHookDesktopBitsPerPixel(8);
    CTestTessel app(m_dir.Path().c_str());
    app.Init();
    app.m_pTestEngine->m_fnOnCall = [&app](CTestEngine*, const std::string& sCall) {
        if (sCall == "TimerAsynchronousUpdate") {
            app.ShutDown(-1, NULL, NULL);
        }
    };
    EXPECT_EQ(app.Run(NULL, NULL, const_cast<LPSTR>(""), 1), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_GE(app.m_nUpdates, 1u);
    EXPECT_TRUE(app.m_bServicesStarted);
}

TEST_F(TesselTest, FailedVideoSetUpEndsRunWithoutAnAssertionBox)
{
    CTestTessel app(m_dir.Path().c_str());
    app.Init();
    // The display refuses exclusive full screen: the video object says so in its own box.
    PlDDrawRefuseCooperativeLevel(DDERR_EXCLUSIVEMODEALREADYSET);
    EXPECT_EQ(app.Run(NULL, NULL, const_cast<LPSTR>(""), 1), 0);
    EXPECT_TRUE(app.m_bShutDown);
    EXPECT_FALSE(app.m_bServicesStarted);
    std::vector<Box> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].uType, static_cast<UINT>(MB_OK));
    EXPECT_EQ(app.m_hResourceThread, nullptr);
}

TEST_F(TesselTest, NoStartingEngineLogsAndShutsDownWithoutStartingAnything)
{
    WriteIni(CTestIni().Set("Program Options", "Logging On", 1).Set("Program Options", "Full Screen", 0));
    CTestTessel app(m_dir.Path().c_str());
    EXPECT_EQ(g_bLoggingOn, 1);
    app.m_bSetStartingEngine = FALSE;
    app.Init();
    EXPECT_EQ(app.Run(NULL, NULL, const_cast<LPSTR>(""), 1), 0);
    EXPECT_NE(m_dir.ReadFile("Tessel.err").find("Tessel: CTessel::InitializeEngines: No starting engine."),
        std::string::npos);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(app.m_bShutDown);
    EXPECT_FALSE(app.m_bServicesStarted);
    EXPECT_EQ(app.m_hResourceThread, nullptr);
    EXPECT_EQ(app.m_hNetworkThread, nullptr);
    EXPECT_EQ(app.m_hMainLoopThread.load(), nullptr);
    EXPECT_EQ(app.m_nTimerId, 0u);
    EXPECT_EQ(app.m_eventTimer, nullptr);
    EXPECT_EQ(app.m_pTestEngine->CountCalls("EngineInitialized"), 1);
    EXPECT_EQ(app.m_pTestEngine->CountCalls("EngineDestroyed"), 1);
}

// ---------------------------------------------------------------------------------------------
// Engine list

TEST_F(TesselTest, EngineListInitialisesInOrderThenSelectsTheStartingEngine)
{
    CTestTessel app(m_dir.Path().c_str());
    CTestEngine a("A");
    CTestEngine b("B");
    app.AddEngine(NULL);
    app.AddEngine(&a);
    app.AddEngine(&b);
    EXPECT_EQ(app.m_lEngines.GetCount(), 2);
    app.m_pStartingEngine = &b;
    CTestCallLog::Clear();
    app.InitializeEngines();
    std::vector<std::string> log = CTestCallLog::Entries();
    int nA = CTestCallLog::Find("A:EngineInitialized");
    int nB = CTestCallLog::Find("B:EngineInitialized");
    int nActivated = CTestCallLog::Find("B:EngineActivated");
    ASSERT_GE(nA, 0);
    EXPECT_LT(nA, nB);
    EXPECT_LT(nB, nActivated);
    EXPECT_EQ(app.m_pActiveEngine, &b);
    EXPECT_TRUE(app.m_bEngineReady);

    // Destroyed in order; the list is emptied and the engines are left alive.
    CTestCallLog::Clear();
    app.DestroyEngines();
    EXPECT_EQ(CTestCallLog::EntriesStartingWith("A:EngineDestroyed").size(), 1u);
    EXPECT_LT(CTestCallLog::Find("A:EngineDestroyed"), CTestCallLog::Find("B:EngineDestroyed"));
    EXPECT_TRUE(app.m_lEngines.IsEmpty());
    a.EngineGameInit(); // still alive (ASan)
}

TEST_F(TesselTest, GameInitUpdatesMusicRightBeforeEachEngine)
{
    CTestTessel app(m_dir.Path().c_str());
    CTestEngine a("A");
    CTestEngine b("B");
    app.AddEngine(&a);
    app.AddEngine(&b);
    LogMixerCalls(TRUE);
    CTestCallLog::Clear();
    app.EnginesGameInit();
    app.EnginesGameUninit();
    std::vector<std::string> expected = { "CSoundMixer::UpdateMusic", "A:EngineGameInit",
        "CSoundMixer::UpdateMusic", "B:EngineGameInit", "A:EngineGameUninit", "B:EngineGameUninit" };
    EXPECT_EQ(CTestCallLog::Entries(), expected);
}

// ---------------------------------------------------------------------------------------------
// ShutDown

TEST_F(TesselTest, AssertionBoxTextCaptionAndStyle)
{
    const struct {
        int nLine;
        const char* szFile;
        const char* szMessage;
        const char* szProduct;
        const char* szText;
        const char* szCaption;
    } cases[] = {
        { 42, "src\\dir\\Foo.cpp", NULL, "", "An Assertion failed in Foo.cpp at line number 42",
            "Assertion" },
        { 42, "src\\dir\\Foo.cpp", "boom", "",
            "An Assertion failed in Foo.cpp at line number 42 \n Programmer says: boom", "Assertion" },
        { 7, "/b/Foo.cpp", NULL, "Tessel Test", "An Assertion failed in Foo.cpp at line number 7",
            "Tessel Test" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szText);
        {
            std::lock_guard<std::mutex> lock(s_boxMutex);
            s_boxes.clear();
        }
        g_sProductName = c.szProduct;
        CTestTessel app(m_dir.Path().c_str());
        app.ShutDown(c.nLine, c.szFile, c.szMessage);
        std::vector<Box> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].sText, c.szText);
        EXPECT_EQ(boxes[0].sCaption, c.szCaption);
        EXPECT_EQ(boxes[0].uType, 0x1010u);
        // The quit was posted to this (the main) thread.
        MSG msg;
        EXPECT_TRUE(PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
}

TEST_F(TesselTest, ShutDownKeepsTheWindowPosition)
{
    PlHookSystemMetric(SM_CXFULLSCREEN, 1024);
    PlHookSystemMetric(SM_CYFULLSCREEN, 768);
    WriteIni(CTestIni().Set("Program Options", "Full Screen", 0));
    CTestTessel app(m_dir.Path().c_str());
    app.m_nWindowX = 200;
    app.m_nWindowY = 150;
    ASSERT_TRUE(app.InitInstance(NULL, 1));
    app.m_nWindowX = 0;
    app.m_nWindowY = 0;
    app.ShutDown(-1, NULL, NULL);
    EXPECT_EQ(app.m_nWindowX, 200);
    EXPECT_EQ(app.m_nWindowY, 150);
    EXPECT_TRUE(Boxes().empty()); // line -1: no box
    EXPECT_EQ(app.GetWnd()->GetSafeHwnd(), nullptr);
    MSG msg;
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_PAINT) {
            ValidateRect(msg.hwnd, NULL);
        }
    }
}

TEST_F(TesselTest, ShutDownFromTwoThreadsRunsEachStepOnceAndQuitsOnce)
{
    for (int nRound = 0; nRound < 20; nRound++) {
        SCOPED_TRACE(nRound);
        CTestCallLog::Clear();
        {
            std::lock_guard<std::mutex> lock(s_boxMutex);
            s_boxes.clear();
        }
        CPumpTessel app(m_dir.Path().c_str());
        CRecordingVidMode::Install(app.cVideo);
        app.Init();
        std::atomic<int> nReady(0);
        std::thread other([&] {
            nReady++;
            while (nReady < 2) { }
            app.ShutDown(-1, NULL, NULL);
        });
        nReady++;
        while (nReady < 2) { }
        app.ShutDown(-1, NULL, NULL);
        other.join();
        // The main thread's pump finishes the shut-down and ends at its one quit.
        app.RunMessagePump();
        MSG msg;
        EXPECT_FALSE(PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(CTestCallLog::Count("engine:EngineDestroyed"), 1);
        EXPECT_EQ(CTestCallLog::Count("CSoundMixer::CleanUp"), 1);
        EXPECT_EQ(CTestCallLog::Count("mode0::~CVidMode"), 1); // the modes released once
        EXPECT_EQ(app.m_cImeUI.m_pImeUI, nullptr); // the input-method image destroyed
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(TesselTest, AssertionShutDownFromTwoThreadsShowsOneBox)
{
    CTestTessel app(m_dir.Path().c_str());
    std::thread other([&app] { app.ShutDown(42, "a.cpp", NULL); });
    app.ShutDown(43, "b.cpp", NULL);
    other.join();
    EXPECT_EQ(Boxes().size(), 1u);
    MSG msg;
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_PAINT) {
            ValidateRect(msg.hwnd, NULL);
        }
    }
}

TEST_F(TesselTest, ShutDownFromTheGameLoopEndsRunAndEveryThread)
{
    // The platform's timer thread serves every multimedia timer of the process and stays once
    // it is made: it is made before counting.
    timeKillEvent(timeSetEvent(
        1000, 5, [](UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}, 0, TIME_ONESHOT));
    const std::set<std::string> threadsBefore = ThreadIds();
    WriteIni(CTestIni().Set("Program Options", "Full Screen", 0));
    {
        CLoggingTessel app(m_dir.Path().c_str());
        CRecordingVidMode::Install(app.cVideo);
        app.Init();
        // An object held to the end, destroyed when the key table is released.
        ASSERT_NE(app.cDimm.GetResObject(CResRef(KEY_RES_NAME), KEY_RES_TYPE), nullptr);
        CTestEngine* pEngine = app.m_pTestEngine;
        pEngine->SetKeys({ CKeyInfo('A', 0, 0) });
        std::atomic<DWORD> nShutDownThread(0);
        pEngine->m_fnOnCall = [&app, &nShutDownThread](CTestEngine*, const std::string& sCall) {
            if (sCall.compare(0, 9, "OnKeyDown") == 0 && nShutDownThread == 0) {
                nShutDownThread = GetCurrentThreadId();
                app.ShutDown(-1, NULL, NULL);
            }
        };
        PlInjectKey('A', TRUE);
        EXPECT_EQ(app.Run(NULL, NULL, const_cast<LPSTR>(""), 1), 0);
        PlInjectKey('A', FALSE);
        ASSERT_NE(nShutDownThread.load(), 0u);
        EXPECT_NE(nShutDownThread.load(), GetCurrentThreadId());
        // Video and sound were cleaned up, by the main thread.
        EXPECT_EQ(CTestCallLog::Count("mode0::DeactivateVideoMode(NULL)"), 1);
        EXPECT_EQ(CTestCallLog::Count("mode0:off-main-thread"), 0);
        CTestCallLog::Clear();
    }
    // The key table goes before the members.
    int nReleaseKeys = CTestCallLog::Find("res:~CLoggingRes");
    int nFirstMember = CTestCallLog::Find("CSoundMixer::~CSoundMixer");
    ASSERT_GE(nReleaseKeys, 0);
    EXPECT_LT(nReleaseKeys, nFirstMember);
    // No thread is left but those that were there before (once the ended ones have left the
    // system's list; one that an earlier test left ending may go meanwhile).
    EXPECT_TRUE(WaitUntil([&] { return ThreadsNotAmong(threadsBefore).empty(); })) << ThreadNames();
}

TEST_F(TesselTest, ServiceThreadsRegisterAndTheResourceThreadIsResumedEachUpdate)
{
    WriteIni(CTestIni().Set("Program Options", "Full Screen", 0).Set("Alias", "HD0:", m_dir.Path()));
    WriteBaseArchive();
    CTestTessel app(m_dir.Path().c_str());
    app.Init();
    // A request queued before the threads start: the updates resume the resource thread, which
    // loads it.
    CRes* pRes = app.cDimm.GetResObject(CResRef(KEY_RES_NAME), KEY_RES_TYPE);
    ASSERT_NE(pRes, nullptr);
    pRes->Request();
    // The run ends after five updates once the resource thread has loaded the request, however
    // late a loaded machine starts it (a fault ends it after a thousand updates, half a minute).
    std::atomic<int> nUpdates(0);
    app.m_pTestEngine->m_fnOnCall = [&app, &nUpdates, pRes](CTestEngine*, const std::string& sCall) {
        if (sCall == "TimerAsynchronousUpdate" && ++nUpdates >= 5
            && ((pRes->m_dwFlags.load() & CRES_LOADED) != 0 || nUpdates >= 1000)) {
            app.ShutDown(-1, NULL, NULL);
        }
    };
    EXPECT_EQ(app.Run(NULL, NULL, const_cast<LPSTR>(""), 1), 0);
    EXPECT_EQ(app.m_nThreads, 4); // main, resource, network, game loop
    EXPECT_GE(app.m_nRenders, 1u);
    EXPECT_GE(app.m_cMessageHandler.m_nAsynchronousUpdates, 5u);
    EXPECT_NE(app.m_hMainThread, nullptr);
    EXPECT_NE(pRes->m_dwFlags & CRES_LOADED, 0u);
    EXPECT_NE(pRes->m_pData, nullptr);
    EXPECT_EQ(app.cDimm.GetNumRequests(), 0);
    pRes->CancelRequest();
    app.cDimm.ReleaseResObject(pRes);
}

// An application whose resource thread ignores its exit request.
class CStuckTessel : public CTestTessel {
public:
    using CTestTessel::CTestTessel;
    void ResourceThreadLoop() override
    {
        RegisterThread();
        // Never ends. Once the engine has asked it to end, it moves the engine's clock on by a
        // second every turn: the join's time-out (TESSEL_THREAD_JOIN_MS of GetTickCount) passes
        // after a few turns instead of five real seconds, and the join is joining this thread,
        // the first one it waits for.
        DWORD dwOffset = 0;
        for (;;) {
            Sleep(10);
            if (m_bExitResourceThread) {
                dwOffset += 1000;
                PlSetTickCountOffset(dwOffset);
            }
        }
    }
};

TEST_F(TesselTest, AThreadThatWillNotEndIsNamedAndTheProcessEndsWithRunsCode)
{
    const CForkDeathTests forkDeathTests;
    // Where the child starts the program afresh (under the thread checker), it runs this test again
    // with a folder of its own; it uses the parent's instead.
    const char* szVariable = "TESSEL_STUCK_THREAD_DIR";
    if (getenv(szVariable) == nullptr) {
        setenv(szVariable, m_dir.Path().c_str(), 1);
    }
    const std::string sDir = getenv(szVariable);
    ASSERT_TRUE(CTestIni()
                    .Set("Program Options", "Logging On", 1)
                    .Set("Program Options", "Full Screen", 0)
                    .Write(sDir + "/Tessel.ini"));
    EXPECT_EXIT(
        {
            CStuckTessel app(sDir.c_str());
            app.Init();
            app.m_pTestEngine->m_fnOnCall = [&app](CTestEngine*, const std::string& sCall) {
                if (sCall == "TimerAsynchronousUpdate") {
                    app.ShutDown(-1, NULL, NULL);
                }
            };
            app.Run(NULL, NULL, const_cast<LPSTR>(""), 1);
            app.m_nExitCode = 7;
        },
        ::testing::ExitedWithCode(7), "");
    unsetenv(szVariable);
    EXPECT_NE(
        m_dir.ReadFile("Tessel.err").find("Tessel: CTessel::~CTessel: the resource thread did not end.\n"),
        std::string::npos)
        << m_dir.ReadFile("Tessel.err");
}

TEST_F(TesselTest, SuspendThreadsFreezesTheServiceLoops)
{
    CTestTessel app(m_dir.Path().c_str());
    std::atomic<int> nCount(0);
    std::atomic<bool> bStop(false);
    std::atomic<int> nHeads(0);
    std::thread worker([&] {
        while (!bStop) {
            nHeads++;
            CTessel::ParkIfFrozen();
            nCount++;
            if (bStop) {
                break;
            }
            Sleep(1);
        }
    });
    EXPECT_TRUE(WaitUntil([&] { return nCount >= 3; }));
    app.SuspendThreads();
    EXPECT_TRUE(CTessel::ThreadsFrozen());
    // A turn that was under way as the threads froze ends; the next head parks the loop.
    EXPECT_TRUE(WaitUntil([&] { return CTessel::ParkedThreadCount() == 1; }));
    const int nFrozen = nCount;
    Sleep(50); // time for a turn that should not come
    EXPECT_EQ(nCount.load(), nFrozen);
    EXPECT_EQ(nHeads.load(), nFrozen + 1);
    bStop = true;
    CTessel::ThawThreadsForTest();
    worker.join();
    EXPECT_EQ(CTessel::ParkedThreadCount(), 0);
}

} // namespace
