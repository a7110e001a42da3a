// COmnGame: construction, the search thread's start and stop, InitGame, DestroyGame, the progress
// step and the small accessors, on the session fixture's game folder.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CAIScript.h"
#include "CAIScriptFile.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CAreaFile.h"
#include "CAreaFixture.h"
#include "CGameRecordWriter.h"
#include "CGameSprite.h"
#include "GameRecordSupport.h"
#include "CGameTestTessel.h"
#include "CMessageHandler.h"
#include "CGameSaveJournalEntry.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSearchRequest.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CTestEngine.h"
#include "CVariable.h"
#include "SessionFixture.h"
#include "WaitUntil.h"
#include "win32/Files.h"
#include "win32/Kernel.h"
#include "win32/MessageBox.h"
#include "win32/TestHooks.h"
#include "win32/Thread.h"
#include "win32/Time.h"

namespace {

// Index of the first log entry equal to one of the names, from nFrom; -1 when none.
int IndexOf(const std::vector<std::string>& aEntries, const std::string& sEntry, int nFrom = 0)
{
    for (int i = nFrom; i < static_cast<int>(aEntries.size()); i++) {
        if (aEntries[i] == sEntry) {
            return i;
        }
    }
    return -1;
}

int Count(const std::vector<std::string>& aEntries, const std::string& sEntry)
{
    int n = 0;
    for (const std::string& s : aEntries) {
        n += s == sEntry ? 1 : 0;
    }
    return n;
}

class COmnGameTest : public ::testing::Test {
protected:
    void SetUp() override { CTestCallLog::Clear(); }
    void TearDown() override
    {
        PlSetTickCountOffset(0);
        PlHookThreadStartFailure(0);
    }

    SessionFixture m_fx;
};

} // namespace

TEST_F(COmnGameTest, ConstructionSetsTheStartValuesEmptiesTheTempFoldersAndRegistersTheSearchFolders)
{
    m_fx.WriteFile("temp/OLD.ARE", "old");
    m_fx.WriteFile("tempsave/OLD.GAM", "old");
    m_fx.WriteFile("tempsave/keep/INNER.TXT", "subfolders stay");
    COmnGame& game = m_fx.Build();

    EXPECT_FALSE(m_fx.Exists("temp/OLD.ARE"));
    EXPECT_FALSE(m_fx.Exists("tempsave/OLD.GAM"));
    EXPECT_TRUE(m_fx.Exists("tempsave/keep/INNER.TXT"));

    EXPECT_EQ(game.m_nIconIndex.load(std::memory_order_relaxed), 4);
    EXPECT_EQ(game.m_nTargetsRemaining, -1);
    EXPECT_EQ(game.m_nActionButtonMode, 0xFF);
    EXPECT_EQ(game.m_nDebugArmorLevel, 49);
    EXPECT_EQ(game.m_nDebugAnimationIndex, -1);
    EXPECT_EQ(game.m_iContainer, -1);
    EXPECT_EQ(game.m_iContainerSprite, -1);
    EXPECT_EQ(game.m_gameSave.m_curFormation, 1);
    for (WORD wFormation : game.m_gameSave.m_quickFormations) {
        EXPECT_EQ(wFormation, 0xFFFF);
    }
    EXPECT_EQ(game.m_gameSave.m_mode, 0xFFFFFFFFu);
    for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
        EXPECT_EQ(game.m_characters[n], -1);
        EXPECT_EQ(game.m_characterPortraits[n], -1);
    }
    EXPECT_EQ(game.m_nCharacters, 0);
    EXPECT_FALSE(game.m_bGameLoaded);
    EXPECT_EQ(game.m_bSearchIdle.load(), TRUE);
    EXPECT_EQ(game.m_bExitSearchThread.load(), FALSE);
    for (INT n = 0; n < 8; n++) {
        EXPECT_TRUE(game.m_singlePlayerPermissions.GetPermission(n));
    }
    EXPECT_EQ(game.m_playerGameModes.GetMode(0), CPlayerGameModes::MODE_NONE);
    EXPECT_EQ(game.m_cRemoteObjectArray.GetBucketCount(), 100);
    EXPECT_NE(game.m_pPathSearch, nullptr);
    EXPECT_NE(game.m_pPathSearchBuffer, nullptr);
    EXPECT_EQ(game.GetCharacterId(6), -1);

    const std::vector<std::pair<const CString*, const char*>> aFolders = { { &game.m_sSaveDir, ".\\save\\" },
        { &game.m_sMPSaveDir, ".\\mpsave\\" }, { &game.m_sArenasDir, ".\\arenas\\" },
        { &game.m_sTempDir, ".\\temp\\" }, { &game.m_sTempSaveDir, ".\\tempsave\\" },
        { &game.m_sScriptsDir, ".\\scripts\\" }, { &game.m_sPortraitsDir, ".\\portraits\\" },
        { &game.m_sSoundsDir, ".\\sounds\\" }, { &game.m_sCharactersDir, ".\\characters\\" } };
    for (const auto& folder : aFolders) {
        EXPECT_STREQ(static_cast<const char*>(*folder.first), folder.second);
    }

    // The four search folders, in this order, after the ones the data set added.
    CDimm& dimm = m_fx.App().cDimm;
    const int nScripts = dimm.GetDirectoryIndex(game.m_sScriptsDir);
    ASSERT_GE(nScripts, 0);
    EXPECT_EQ(dimm.GetDirectoryIndex(game.m_sSoundsDir), nScripts + 1);
    EXPECT_EQ(dimm.GetDirectoryIndex(game.m_sPortraitsDir), nScripts + 2);
    EXPECT_EQ(dimm.GetDirectoryIndex(game.m_sCharactersDir), nScripts + 3);

    // The semaphore starts at 0 of 1: nothing to take, one release fits, a second does not.
    game.m_searchLock.Lock();
    HANDLE hSemaphore = game.m_hSearchThreadSemaphore;
    game.m_searchLock.Unlock();
    ASSERT_NE(hSemaphore, nullptr);
    EXPECT_EQ(WaitForSingleObject(hSemaphore, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(ReleaseSemaphore(hSemaphore, 1, NULL));
    EXPECT_FALSE(ReleaseSemaphore(hSemaphore, 1, NULL));
    EXPECT_EQ(WaitForSingleObject(hSemaphore, 0), static_cast<DWORD>(WAIT_OBJECT_0));
}

using COmnGameDeathTest = COmnGameTest;


TEST_F(COmnGameDeathTest, AFolderFileThatCannotBeDeletedStopsTheConstruction)
{
    struct SCase {
        const char* szFolder;
        const char* szMessage;
    };
    const SCase aCases[] = {
        { "temp", "Problems removing files from Temp directory, delete the directory and try again" },
        { "tempsave", "Problems removing files from TempSave directory, delete the directory and try again" },
    };
    for (const SCase& c : aCases) {
        // The assertion's box, which reaches the error stream, carries the message.
        EXPECT_DEATH(
            {
                m_fx.WriteFile(std::string(c.szFolder) + "/HELD.BIN", "held");
                // Held without sharing: the file cannot be deleted while it is open.
                HANDLE hHeld = CreateFile((std::string(".\\") + c.szFolder + "\\HELD.BIN").c_str(), GENERIC_READ, 0,
                    NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
                if (hHeld == INVALID_HANDLE_VALUE) {
                    _exit(0);
                }
                m_fx.Build();
            },
            c.szMessage);
    }
}

TEST_F(COmnGameTest, ARefusedThreadStartLeavesTheHandleNullAndTheDestructorSkipsTheStop)
{
    COmnGame& game = m_fx.Build();
    PlHookThreadStartFailure(1);
    game.StartSearchThread();
    game.m_searchLock.Lock();
    EXPECT_EQ(game.m_hSearchThreadSemaphore, nullptr);
    game.m_searchLock.Unlock();
    EXPECT_FALSE(game.m_bSearchThreadStarted);
    // The destructor (run by the fixture) does not wait for a thread that never ran; a second
    // start does not try again either.
    game.StartSearchThread();
    EXPECT_FALSE(game.m_bSearchThreadStarted);
}

// Each game object's search thread takes an entry in the application's thread table while it runs
// and gives it back when it ends: game objects built one after another, more of them than the
// table has entries, never fill it.
TEST_F(COmnGameTest, EachSearchThreadGivesItsThreadTableEntryBack)
{
    m_fx.Build();
    CTessel& app = m_fx.App();
    auto threads = [&app] {
        app.m_csThreadTable.Lock();
        const int n = app.m_nThreads;
        app.m_csThreadTable.Unlock();
        return n;
    };
    const int nBefore = threads();
    for (int nRound = 0; nRound < 2 * TESSEL_MAX_THREADS; nRound++) {
        SCOPED_TRACE(nRound);
        COmnGame* pGame = new COmnGame();
        pGame->StartSearchThread();
        ASSERT_TRUE(WaitUntil([&] { return threads() == nBefore + 1; }))
            << "the search thread registers itself";
        delete pGame;
        ASSERT_EQ(threads(), nBefore);
    }
}

TEST_F(COmnGameTest, DestroyingTheObjectTearsDownOnlyAGameThatWasSetUp)
{
    m_fx.Build();
    m_fx.ServeFrames(TRUE);
    {
        // A second game object in the same application, never set up.
        COmnGame idle;
    }
    EXPECT_EQ(m_fx.Engine(0).CountCalls("EngineGameUninit"), 0);

    COmnGame* pGame = new COmnGame();
    pGame->InitGame();
    delete pGame;
    EXPECT_EQ(m_fx.Engine(0).CountCalls("EngineGameUninit"), 1);
    EXPECT_EQ(m_fx.Engine(1).CountCalls("EngineGameUninit"), 1);
    EXPECT_EQ(CAIScriptFile::GetInstanceCount(), 0);
}

// A load sets a game up over the running one without tearing it down first: the game keeps one
// script compiler, and the tear-down leaves none.
TEST_F(COmnGameTest, AGameSetUpOverAnotherKeepsOneScriptCompiler)
{
    COmnGame& game = m_fx.Build();
    m_fx.ServeFrames(TRUE);
    const LONG nBefore = CAIScriptFile::GetInstanceCount();
    game.InitGame();
    CAIScriptFile* pFirst = game.m_pGameScriptFile;
    ASSERT_NE(pFirst, nullptr);
    game.InitGame();
    EXPECT_NE(game.m_pGameScriptFile, nullptr);
    EXPECT_EQ(CAIScriptFile::GetInstanceCount(), nBefore + 1);
    game.DestroyGame(FALSE, FALSE);
    EXPECT_EQ(game.m_pGameScriptFile, nullptr);
    EXPECT_EQ(CAIScriptFile::GetInstanceCount(), nBefore);
}

TEST_F(COmnGameTest, InitGameSetsUpTheGameInItsOrder)
{
    COmnGame& game = m_fx.Build();
    m_fx.ServeFrames(TRUE);
    m_fx.App().cNetwork.m_bSessionOpen = FALSE;
    game.m_singlePlayerPermissions.SetPermission(6, FALSE);
    game.m_playerGameModes.SetMode(2, 7);
    game.m_bPartyAI = 0;
    CVariable chapter;
    strncpy(chapter.m_name, "CHAPTER", sizeof(chapter.m_name));
    chapter.m_nValue = 3;
    game.m_variables.AddKey(chapter);
    m_fx.WriteFile("temp/STALE.ARE", "stale");
    CGameSaveJournalEntry journalEntry;
    journalEntry.m_strText = 100;
    journalEntry.m_time = 5;
    journalEntry.m_chapter = 3;
    journalEntry.m_nCharacterMask = 1;
    game.m_cJournal.Unmarshal(&journalEntry, 1);
    game.m_bGetScreenShot = 1;
    // A loaded visible area that follows day and night: the new game's time 1 is night.
    CGameArea* pArea = new CGameArea(0);
    pArea->m_pGame = &game;
    pArea->m_header.m_areaType |= AREA_TYPE_DAYNIGHT;
    pArea->m_bAreaLoaded = 1;
    game.m_gameAreas[0] = pArea;
    game.m_nVisibleArea = 0;
    CTestCallLog::Clear();

    game.InitGame();

    const std::vector<std::string> aLog = CTestCallLog::Entries();
    const int nFirst = IndexOf(aLog, "first:EngineGameInit");
    const int nSecond = IndexOf(aLog, "second:EngineGameInit");
    const int nBar = IndexOf(aLog, "COmnButtonArray::SetState 0");
    // The pool took the display's VRAM tile surfaces (none without a display).
    CVidMode* pPoolMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
    const INT nVRam = pPoolMode != nullptr ? pPoolMode->GetNumVRamSurfaces() : 0;
    EXPECT_EQ(game.m_cVRamPool.nSlots, nVRam > 0 ? nVRam : 0);
    ASSERT_GE(nFirst, 0);
    EXPECT_LT(nFirst, nSecond);
    EXPECT_LT(nSecond, nBar);
    EXPECT_LT(nBar, IndexOf(aLog, "COmnara::SetNight"));
    EXPECT_EQ(game.m_cJournal.GetEntryCount(), 0u);
    EXPECT_EQ(game.m_bGetScreenShot.load(), 0u);

    EXPECT_TRUE(game.m_bGameLoaded);
    EXPECT_EQ(game.m_playerGameModes.GetMode(2), CPlayerGameModes::MODE_NONE);
    EXPECT_TRUE(game.m_singlePlayerPermissions.GetPermission(6));
    EXPECT_EQ(game.m_worldTime.m_gameTime, 1u);
    EXPECT_EQ(game.m_bPartyAI, 1);
    EXPECT_EQ(game.m_bShowMapNotes, 1);
    EXPECT_EQ(game.GetCurrentChapter(), 0); // the variables were cleared
    EXPECT_STREQ(static_cast<const char*>(game.m_strAreaTravelA.szText), "#16484");
    EXPECT_STREQ(static_cast<const char*>(game.m_strAreaTravelB.szText), "#15307");
    EXPECT_FALSE(m_fx.Exists("temp/STALE.ARE"));
    EXPECT_NE(game.m_pGameScriptFile, nullptr);
    EXPECT_EQ(game.m_aSharedCounters[0], 0u);
    EXPECT_EQ(game.m_aSharedCounters[1], 0xFFFFFFFFu);

    // The global AI object is in the table with the game script.
    CGameObject* pObject = nullptr;
    ASSERT_EQ(game.m_cObjectArray.GetShare(game.m_iGameAIObject, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
        CGameObjectArray::SUCCESS);
    CGameAIBase* pGlobal = static_cast<CGameAIBase*>(pObject);
    EXPECT_EQ(pGlobal->m_objectType, CGameObject::TYPE_GLOBAL_AI);
    ASSERT_NE(pGlobal->GetScript(7), nullptr);
    EXPECT_TRUE(pGlobal->GetScript(7)->GetResRef() == CResRef("TAVREL"));
    game.m_cObjectArray.ReleaseShare(game.m_iGameAIObject, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

TEST_F(COmnGameTest, DestroyGameAdvancesNineStepsThenCompletesTheBarAndLeavesNothingBehind)
{
    COmnGame& game = m_fx.Build();
    CGameTestTessel& app = m_fx.App();
    m_fx.ServeFrames(TRUE);
    game.InitGame();

    // Each of the thread's sleeps moves the clock by 300 ms, so every step asks for a frame, and
    // takes down what the progress record holds at that moment.
    std::vector<LONG> aProgress;
    DWORD nOffset = 0;
    PlHookSleep(TRUE, [&](DWORD) {
        aProgress.push_back(app.m_cProgressBar.m_nActionProgress);
        nOffset += 300;
        PlSetTickCountOffset(nOffset);
        app.m_bFrameRequested = FALSE;
    });
    // A party member the table holds, one it does not know, a global creature and a target point.
    CGameAIBase* pMember = new CGameAIBase();
    game.m_cObjectArray.Add(&pMember->m_id, pMember, INFINITE);
    game.m_characterPortraits[0] = pMember->m_id;
    game.m_characters[0] = pMember->m_id;
    game.m_characterPortraits[1] = 987654;
    game.m_nCharacters = 2;
    game.m_lstTargetPts.AddTail(new CPoint(1, 2));
    // A creature waiting in the join queue (the next game must not find it there).
    game.AddCharacterToJoinQueue(pMember->m_id + 1);
    game.m_bGetScreenShot = 1;
    game.m_bSearchIdle = FALSE;
    m_fx.WriteFile("temp/WORK.ARE", "work");
    ASSERT_TRUE(app.cDimm.AddDirectory(game.m_sTempDir, FALSE));
    m_fx.WriteFile("tempsave/LEFT.SAV", "left");
    CTestCallLog::Clear();
    CMessageHandler& handler = *app.GetMessageHandler();

    // A rain that runs ends with the game.
    m_fx.World().m_weather.m_nType = COMNARA_WEATHER_TYPE_RAIN;
    m_fx.World().m_weather.m_nStage = 8;
    game.DestroyGame(TRUE, FALSE);

    // Sleeps: the nine steps each ask for one frame, then the closing wait.
    ASSERT_GE(aProgress.size(), 10u);
    std::vector<LONG> aExpected;
    for (LONG n = 1; n <= 9; n++) {
        aExpected.push_back(555555 * n);
    }
    EXPECT_EQ(std::vector<LONG>(aProgress.begin(), aProgress.begin() + 9), aExpected);
    EXPECT_EQ(aProgress[9], 5000000);
    EXPECT_EQ(app.m_cProgressBar.m_bShowing, 0);

    EXPECT_FALSE(game.m_bGameLoaded);
    EXPECT_EQ(game.m_bInDestroyGame, 0);
    EXPECT_EQ(game.m_bGetScreenShot.load(), 0u);
    EXPECT_EQ(game.m_bSearchIdle.load(), TRUE);
    EXPECT_EQ(game.m_nCharacters, 0);
    for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
        EXPECT_EQ(game.m_characterPortraits[n], -1);
        EXPECT_EQ(game.m_characters[n], -1);
    }
    EXPECT_TRUE(game.m_lstTargetPts.IsEmpty());
    EXPECT_EQ(game.m_aPartyOverflow.GetSize(), 0);
    EXPECT_EQ(game.m_nPartyOverflowCount, 0);
    EXPECT_EQ(game.m_pGameScriptFile, nullptr);
    EXPECT_FALSE(app.cDimm.IsDirectoryListed(game.m_sTempDir));
    EXPECT_FALSE(m_fx.Exists("tempsave/LEFT.SAV"));
    EXPECT_FALSE(m_fx.Exists("temp/WORK.ARE"));
    EXPECT_TRUE(m_fx.World().m_bPaused);
    EXPECT_EQ(game.m_group.m_dwField, 1u);

    const std::vector<std::string> aLog = CTestCallLog::Entries();
    EXPECT_EQ(Count(aLog, "first:EngineGameUninit"), 1);
    // The messages left queued (the announcement of the game script) are dropped.
    EXPECT_TRUE(handler.m_lMessages.empty());
    EXPECT_EQ(game.m_cVRamPool.nSlots, 0);
    EXPECT_EQ(game.m_cVRamPool.pSlots, nullptr);
    EXPECT_EQ(m_fx.World().m_weather.GetWeatherWord() & 0x00CF, 0);

    // An empty game comes down too, and a second teardown changes nothing.
    CTestCallLog::Clear();
    game.DestroyGame(FALSE, FALSE);
    EXPECT_FALSE(game.m_bGameLoaded);
    EXPECT_EQ(game.m_pGameScriptFile, nullptr);
    EXPECT_EQ(Count(CTestCallLog::Entries(), "first:EngineGameUninit"), 1);
}

// A teardown in a session pauses this machine's world and tells nobody: a client's would reach
// the host as a pause request (the host then pauses the session's next game for it), a host's
// would pause its clients' next games.
TEST_F(COmnGameTest, DestroyGameInASessionPausesOnlyThisMachine)
{
    COmnGame& game = m_fx.Build();
    CGameTestTessel& app = m_fx.App();
    m_fx.ServeFrames(TRUE);
    // Everybody may pause, so that a client's toggle would become a request.
    game.GetMultiplayerSettings().m_cDefaultPermission.SetPermission(4, TRUE);
    for (const BOOL bHost : { TRUE, FALSE }) {
        SCOPED_TRACE(bHost ? "host" : "client");
        CSessionNetworkDouble net;
        if (bHost) {
            net.Host(10, "Host");
            net.SetPlayer(1, 20, "Ana");
        } else {
            net.Client(1, 20, "Ana", 0, 10, "Host");
        }
        net.Install();
        net.InstallHandler();
        app.cNetwork.m_bSessionOpen = TRUE;
        app.cNetwork.m_bSessionHosting = bHost;
        game.InitGame();
        ASSERT_FALSE(m_fx.World().m_bPaused);

        game.DestroyGame(FALSE, FALSE);

        EXPECT_TRUE(m_fx.World().m_bPaused);
        for (const CSessionNetworkDouble::SSend& send : net.m_aSends) {
            ASSERT_GE(send.message.size(), 2u);
            EXPECT_NE(send.message[1], 'Q') << "a pause message went to " << send.sName;
        }
        app.cNetwork.m_bSessionOpen = FALSE;
        app.cNetwork.m_bSessionHosting = FALSE;
    }
}

TEST_F(COmnGameTest, ProgressBarStepRedrawsAtMostEvery250MsAndReportsAtMostEverySecond)
{
    COmnGame& game = m_fx.Build();
    CGameTestTessel& app = m_fx.App();
    CSessionNetworkDouble net;
    net.Host(10, "Host");
    net.Install();
    m_fx.ServeFrames(TRUE);
    app.cNetwork.m_bSessionOpen = TRUE;
    app.cDimm.m_bServiceBusy = FALSE;
    app.cDimm.m_bStopService = FALSE;
    app.m_cProgressBar.m_nActionProgress = 0;
    PlSetTickCountOffset(0);
    CTestCallLog::Clear();

    struct SStep {
        DWORD nAdvanceMs; // clock move before the call
        BOOL bReset;
        int nReports; // reports so far
        size_t nSleeps; // sleeps so far
    };
    const SStep aSteps[] = {
        { 0, TRUE, 1, 1 }, // reset: redraw and report on this very call
        { 100, FALSE, 1, 1 }, // 100 ms later: nothing
        { 200, FALSE, 1, 2 }, // 300 ms after the redraw: a redraw, no report
        { 1000, FALSE, 2, 3 }, // a second later: both
    };
    DWORD nOffset = 0;
    for (const SStep& step : aSteps) {
        nOffset += step.nAdvanceMs;
        PlSetTickCountOffset(nOffset);
        game.ProgressBarStep(10, step.bReset);
        EXPECT_EQ(static_cast<int>(net.m_aSends.size()), step.nReports)
            << nOffset;
        EXPECT_EQ(m_fx.Sleeps().size(), step.nSleeps) << nOffset;
    }
    EXPECT_EQ(app.m_cProgressBar.m_nActionProgress, 40);
    EXPECT_TRUE(app.cDimm.m_bServiceBusy);
    EXPECT_TRUE(app.cDimm.m_bStopService);
    app.cNetwork.m_bSessionOpen = FALSE;

    // Outside a session nothing is sent.
    net.m_aSends.clear();
    net.m_bSessionOpen = FALSE;
    game.ProgressBarStep(5, TRUE);
    EXPECT_TRUE(net.m_aSends.empty());
}

TEST_F(COmnGameTest, CurrentChapterIsTheChapterVariableOrZero)
{
    COmnGame& game = m_fx.Build();
    EXPECT_EQ(game.GetCurrentChapter(), 0);
    CVariable chapter;
    strncpy(chapter.m_name, "CHAPTER", sizeof(chapter.m_name));
    chapter.m_nValue = 3;
    ASSERT_TRUE(game.m_variables.AddKey(chapter));
    EXPECT_EQ(game.GetCurrentChapter(), 3);
    for (SHORT nSlot : { -1, 6, 7 }) {
        EXPECT_EQ(game.GetCharacterId(nSlot), -1);
    }
}

// 100 game objects built and torn down in one application while a thread queues path requests
// with each one's search thread; every request is served or handed back, none outlives its game.
TEST(COmnGameThreadTest, HundredBuildsAndTeardownsWhileAThreadQueuesPathRequests)
{
    SessionFixture fx;
    fx.Build();
    CTessel& app = fx.App();
    const WORD nThreads = app.m_nThreads;
    for (int nRound = 0; nRound < 100; nRound++) {
        COmnGame* pGame = new COmnGame();
        pGame->StartSearchThread();
        std::atomic<BOOL> bStop { FALSE };
        std::atomic<int> nQueued { 0 };
        std::thread requester([&]() {
            while (!bStop) {
                CSearchRequest* pRequest = new CSearchRequest();
                pRequest->m_serviceState = CSearchRequest::STATE_STALE;
                pGame->m_searchLock.Lock();
                if (pGame->m_hSearchThreadSemaphore != nullptr) {
                    pGame->m_lstSearchRequests.AddTail(pRequest);
                    ReleaseSemaphore(pGame->m_hSearchThreadSemaphore, 1, NULL);
                    pRequest = nullptr;
                    nQueued++;
                }
                pGame->m_searchLock.Unlock();
                delete pRequest;
                std::this_thread::yield();
            }
        });
        while (nQueued < 3) {
            std::this_thread::yield();
        }
        bStop = TRUE;
        requester.join();
        delete pGame;
        // The program builds one game object a run, so a search thread's slot in the thread
        // table is never given back; the test gives it back to build a hundred.
        app.m_csThreadTable.Lock();
        while (app.m_nThreads > nThreads) {
            app.m_nThreads--;
            CloseHandle(app.m_hThreads[app.m_nThreads]);
        }
        app.m_csThreadTable.Unlock();
    }
}

// A save that an earlier run left between its two renames (the complete new folder and the old
// one beside a missing save folder) is finished when the game object is built: the new folder
// takes the save's name and nothing of the commit is left.
TEST_F(COmnGameTest, ConstructionFinishesAHalfCommittedSave)
{
    m_fx.WriteFile("save/.000000001-Quick-Save.new/TAVREL.GAM", "the newer record");
    m_fx.WriteFile("save/.000000001-Quick-Save.old/TAVREL.GAM", "the older record");
    m_fx.WriteFile("mpsave/.Lobby.old/TAVREL.GAM", "kept");
    m_fx.Build();
    std::ifstream in(m_fx.Path("save/000000001-Quick-Save/TAVREL.GAM"), std::ios::binary);
    const std::string sRecord((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(sRecord, "the newer record");
    EXPECT_FALSE(m_fx.Exists("save/.000000001-Quick-Save.new"));
    EXPECT_FALSE(m_fx.Exists("save/.000000001-Quick-Save.old"));
    // An interrupted first save of a name: the old folder comes back under the name.
    EXPECT_TRUE(m_fx.Exists("mpsave/Lobby/TAVREL.GAM"));
    EXPECT_FALSE(m_fx.Exists("mpsave/.Lobby.old"));
}

// A character slot's id is the slot's entry, not the portrait order's; slots past the six have none.
TEST_F(COmnGameTest, CharacterIdIsTheSlotsEntry)
{
    COmnGame& game = m_fx.Build();
    game.m_characters[2] = 42;
    game.m_characterPortraits[2] = 7;
    EXPECT_EQ(game.GetCharacterId(2), 42);
    EXPECT_EQ(game.GetCharacterId(6), -1);
    EXPECT_EQ(game.GetCharacterId(-1), -1);
    game.m_characters[2] = -1;
    game.m_characterPortraits[2] = -1;
}

// A game read from a record whose party stands in an area read from its record, with an actor in it
// and a global creature, comes down cleanly: through DestroyGame, through DestroyGame after the
// application has let go of the game, and when the game object is deleted after that (as the
// fixture deletes it). A record whose second member stands in an area that has no record is
// refused, after the load has made that area and put the member into it; the game it leaves comes
// down as cleanly. Nothing is left in the table or the area slots.
TEST(COmnGameTeardownTest, AGameReadFromARecordComesDownCleanly)
{
    CAreaFixture fx("ZZAR01");
    fx.Record().AddActor(300, 200);
    COmnGame& game = fx.Build();
    CGameRecordWriter::SGame g;
    g.sVersion = "V2.0";
    g.nGamePhase = 4;
    const char* const aszArea[] = { "ZZAR01", "ZZAR01" };
    for (int i = 0; i < 2; i++) {
        CGameRecordWriter::SPartyMember m;
        m.sResRef = i == 0 ? "*MHERO" : "*MMAGE";
        m.nFirstChar = 'D';
        m.nPartyPosition = static_cast<WORD>(i);
        m.sArea = aszArea[i];
        m.nX = static_cast<WORD>(100 + 20 * i);
        m.nY = 100;
        m.aCreature
            = GameRecordSupport::CreatureBytes(GameRecordSupport::Creature(i == 0 ? "DMHERO" : "DMMAGE"));
        g.aParty.push_back(m);
    }
    CGameRecordWriter::SPartyMember global;
    global.sResRef = "*MFRIEND";
    global.nFirstChar = 'D';
    global.aCreature = GameRecordSupport::CreatureBytes(GameRecordSupport::Creature("DMFRIEND"));
    g.aGlobalCreatures = { global };
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CGameRecordWriter::WriteToBuffer(g, a, sError)) << sError;
    g.aParty[1].sArea = "ZZNONE";
    std::vector<BYTE> aNoArea;
    ASSERT_TRUE(CGameRecordWriter::WriteToBuffer(g, aNoArea, sError)) << sError;
    auto read = [&]() {
        game.InitGame();
        ASSERT_TRUE(game.Unmarshal(a.data(), static_cast<LONG>(a.size()), FALSE));
        ASSERT_EQ(game.m_nCharacters, 2);
        ASSERT_NE(game.GetArea(CString("ZZAR01")), nullptr);
    };
    auto expectGone = [&]() {
        EXPECT_FALSE(game.m_bGameLoaded);
        EXPECT_EQ(game.m_nCharacters, 0);
        for (CGameArea* pArea : game.m_gameAreas) {
            EXPECT_EQ(pArea, nullptr);
        }
        EXPECT_TRUE(game.m_lstGlobalCreatures.IsEmpty());
        CGameObjectArray& table = game.m_cObjectArray;
        for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
            EXPECT_EQ(table.m_pArray[i].m_nCheckId, -1) << "entry " << i;
        }
    };

    read();
    game.DestroyGame(FALSE, FALSE);
    expectGone();

    read();
    g_pTavrelTessel->m_pObjectGame = nullptr;
    game.DestroyGame(FALSE, FALSE);
    EXPECT_EQ(g_pTavrelTessel->m_pObjectGame, nullptr) << "the application's choice comes back";
    g_pTavrelTessel->m_pObjectGame = &game;
    expectGone();

    game.InitGame();
    ASSERT_FALSE(game.Unmarshal(aNoArea.data(), static_cast<LONG>(aNoArea.size()), FALSE));
    ASSERT_NE(game.GetArea(CString("ZZNONE")), nullptr);
    game.DestroyGame(FALSE, FALSE);
    expectGone();

    // The fixture lets go of the game before it deletes it.
    read();
}
