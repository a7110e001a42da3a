// Tests of the stand-ins the screen base class and the application shell lean on: the start
// screen (activation, the splash hand-over, the first tick's song, the pointer), the cursor
// (cursor resources, picture cursors, scroll arrows, visibility) and the game object's
// path-search node limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameVariables.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenSplash.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "ErrLogCapture.h"
#include "MixerCallLog.h"
#include "ShellFixture.h"

namespace {

class CEngineStandInsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_pApp = &m_shell.Construct();
        m_pGame = std::make_unique<COmnGame>();
        m_pApp->m_pObjectGame = m_pGame.get();
        m_pApp->m_pObjectCursor = &m_cursor;
        m_pStart = std::make_unique<CScreenStart>();
        m_pApp->m_pEngineStart = m_pStart.get();
    }

    void TearDown() override
    {
        StopLoggingMixerCalls();
        m_pApp->m_pActiveEngine = NULL;
        m_pApp->m_pObjectGame = NULL;
        m_pApp->m_pObjectCursor = NULL;
        m_pApp->m_pEngineStart = NULL;
        m_pApp->m_pEngineSplash = NULL;
        m_shell.Destroy();
    }

    ShellFixture m_shell;
    CTavrelTessel* m_pApp = nullptr;
    std::unique_ptr<COmnGame> m_pGame;
    COmnCursor m_cursor;
    std::unique_ptr<CScreenStart> m_pStart;
};

TEST_F(CEngineStandInsTest, StartScreenLogsItsMenuModeAndHandsOverToTheSplash)
{
    CScreenStart& start = *m_pStart;
    EXPECT_NE(start.pVidMode, nullptr);
    start.m_nEngineState = 2;
    ErrLogCapture log;
    m_pApp->SelectEngine(&start);
    EXPECT_NE(log.LogText().find("CScreenStart: activated, menu mode 2\n"), std::string::npos) << log.LogText();
    EXPECT_EQ(m_pApp->m_pActiveEngine, &start);

    CScreenSplash splash;
    m_pApp->m_pEngineSplash = &splash;
    start.m_nEngineState = 0;
    start.m_bSplashPending = TRUE;
    CTestCallLog::Clear();
    m_pApp->SelectEngine(&start);
    EXPECT_NE(log.LogText().find("CScreenStart: activated, menu mode 0\n"), std::string::npos) << log.LogText();
    // The next tick hands over.
    EXPECT_EQ(m_pApp->m_pActiveEngine, &start);
    start.TimerAsynchronousUpdate();
    EXPECT_FALSE(start.m_bSplashPending);
    EXPECT_EQ(m_pApp->m_pActiveEngine, &splash);
    EXPECT_EQ(splash.pLastEngine, &start);
    m_pApp->m_pActiveEngine = NULL;
}

// Without a logo-movie archive the first tick starts the start-up song, once; every tick shows
// the normal pointer.
TEST_F(CEngineStandInsTest, StartScreenFirstTickStartsTheSongOnce)
{
    for (BYTE bExpansion : { static_cast<BYTE>(0), static_cast<BYTE>(1) }) {
        SCOPED_TRACE(bExpansion ? "expansion" : "base game");
        CScreenStart start;
        m_pGame->m_bExpansion = bExpansion;
        m_pApp->m_pActiveEngine = &start;
        LogMixerCalls();
        CTestCallLog::Clear();
        start.TimerAsynchronousUpdate();
        start.TimerAsynchronousUpdate();
        const std::vector<std::string> aSongs = CTestCallLog::EntriesStartingWith("CSoundMixer::StartSong");
        ASSERT_EQ(aSongs.size(), 1u);
        EXPECT_EQ(
            aSongs[0], bExpansion ? "CSoundMixer::StartSong(81, 1, 0)" : "CSoundMixer::StartSong(33, 1, 0)");
        EXPECT_EQ(m_cursor.m_nCurrentCursor, 0);
        EXPECT_FALSE(start.m_bFirstActivation);
        m_pApp->m_pActiveEngine = NULL;
    }
}

TEST_F(CEngineStandInsTest, CursorShowsPictureCursorsAndScrollArrowsOnTheActiveMode)
{
    CScreenStart& start = *m_pStart;
    m_pApp->m_pActiveEngine = &start;
    CVidMode* pMode = start.pVidMode;
    ASSERT_NE(pMode, nullptr);

    m_cursor.m_bVisible = TRUE;
    m_cursor.SetCursor(6, FALSE, -1);
    EXPECT_EQ(pMode->GetPointer(), &m_cursor.m_vcCursors);
    EXPECT_TRUE(pMode->m_bPointerVisible);
    EXPECT_EQ(m_cursor.m_nCurrentCursor, 6);

    // The pressed picture is the next sequence; odd numbers and unknown numbers show none.
    const struct {
        INT nCursor;
        BOOL bPressed;
        WORD nSequence;
    } pictures[] = { { 6, FALSE, 6 }, { 6, TRUE, 7 }, { 0, TRUE, 1 }, { 46, FALSE, 46 } };
    for (const auto& c : pictures) {
        SCOPED_TRACE(testing::Message() << "cursor " << c.nCursor << (c.bPressed ? " pressed" : ""));
        m_cursor.SetCursor(c.nCursor, FALSE, -1);
        m_cursor.m_bPressed = c.bPressed;
        m_cursor.ApplyToVidMode(pMode);
        EXPECT_EQ(m_cursor.m_vcCursors.m_nCurrentSequence, c.nSequence);
        EXPECT_EQ(pMode->GetPointer(), &m_cursor.m_vcCursors);
    }
    m_cursor.m_bPressed = FALSE;

    // Scroll arrows by direction.
    const WORD aArrowSequences[] = { 2, 1, 0, 7, 6, 5, 4, 3, 3 };
    for (INT nDirection = 0; nDirection < 9; nDirection++) {
        m_cursor.m_nScrollDirection = nDirection;
        m_cursor.SetCursor(100, TRUE, -1);
        EXPECT_EQ(m_cursor.m_vcArrows.m_nCurrentSequence, aArrowSequences[nDirection]) << nDirection;
        EXPECT_EQ(pMode->GetPointer(), &m_cursor.m_vcArrows);
    }

    // Unchanged number, no force: nothing changes; force re-applies.
    m_cursor.SetCursor(4, FALSE, 12);
    EXPECT_EQ(pMode->GetPointerNumber(), 12);
    pMode->SetPointer(NULL, FALSE, 12);
    m_cursor.SetCursor(4, FALSE, 12);
    EXPECT_EQ(pMode->GetPointer(), nullptr);
    m_cursor.SetCursor(4, TRUE, 12);
    EXPECT_EQ(pMode->GetPointer(), &m_cursor.m_vcCursors);

    // Invisible: the mode draws no pointer.
    m_cursor.m_bVisible = FALSE;
    m_cursor.ApplyToVidMode(pMode);
    EXPECT_EQ(pMode->GetPointer(), nullptr);
    EXPECT_FALSE(pMode->m_bPointerVisible);
    m_cursor.ApplyToVidMode(NULL);
    m_pApp->m_pActiveEngine = NULL;
}

// Without a key table nothing is found; the pointer is made visible all the same.
TEST_F(CEngineStandInsTest, CursorLoadsWhatItFinds)
{
    EXPECT_FALSE(m_cursor.m_bVisible);
    m_cursor.LoadCursors();
    EXPECT_EQ(CTestCallLog::Count("COmnCursor::LoadCursors 0"), 1);
    EXPECT_TRUE(m_cursor.m_bVisible);
    EXPECT_EQ(m_cursor.m_vcCursors.m_cResCell.GetRes(), nullptr);
}

// The game object reads the node limit when the first one of the run is built.
TEST(COmnGamePathSearchNodesTest, ReadsTheSettingWithinItsRange)
{
    const struct {
        const char* szValue; // nullptr: key absent
        LONG nExpected;
    } cases[] = {
        { nullptr, 32000 },
        { "100", 32000 },
        { "1999", 32000 },
        { "2000", 2000 },
        { "400000", 400000 },
        { "400001", 32000 },
        { "-5", 32000 },
        { "64000", 64000 },
        { "many", 32000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szValue != nullptr ? c.szValue : "absent");
        ShellFixture shell;
        if (c.szValue != nullptr) {
            shell.Ini().Set("Program Options", "Path Search Nodes", c.szValue);
        }
        shell.Construct();
        g_nPathSearchNodes = 1;
        {
            COmnGame game;
            EXPECT_EQ(g_nPathSearchNodes, c.nExpected);
            // A second game object while the first lives keeps the figure.
            g_nPathSearchNodes = 7;
            COmnGame second;
            EXPECT_EQ(g_nPathSearchNodes, 7);
        }
    }
}

TEST(COmnGameStandInTest, CurrentChapterAndDefaults)
{
    ShellFixture shell;
    shell.Construct();
    COmnGame game;
    EXPECT_EQ(game.GetCurrentChapter(), 0);
    SetGameVariable(game.m_variables, "CHAPTER", 6);
    EXPECT_EQ(game.GetCurrentChapter(), 6);
    EXPECT_EQ(game.m_nIconIndex.load(std::memory_order_relaxed), 4);
    EXPECT_EQ(game.m_nCharacters, 0);
    EXPECT_EQ(game.GetGameSave().m_mode, 0xFFFFFFFFu);
    for (LONG id : game.m_characterPortraits) {
        EXPECT_EQ(id, -1);
    }
    const CGameOptions& options = game.GetOptions();
    EXPECT_EQ(options.m_toolTips, 60);
    EXPECT_EQ(options.m_soundMusicVolume, 80);
    EXPECT_EQ(options.m_soundMovieVolume, 100);
    EXPECT_EQ(options.m_graphicsTranslucentShadows, 1);
    EXPECT_EQ(options.m_bDebugMode, 0);
}

} // namespace

namespace {

// Every paragraph handed to the world screen is noted in the call record; without a game or
// with the option set nothing is shown (the message window's own tests cover the display).
TEST_F(CEngineStandInsTest, WorldScreenShowsMessagesOnlyInAGame)
{
    CScreenWorld world;
    const struct {
        BOOL bGameLoaded;
        LONG bDisableDisplayText;
    } cases[] = { { FALSE, 0 }, { TRUE, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "game " << c.bGameLoaded << ", text off " << c.bDisableDisplayText);
        m_pGame->m_bGameLoaded = c.bGameLoaded;
        m_pGame->GetOptions().m_bDisableDisplayText = c.bDisableDisplayText;
        CTestCallLog::Clear();
        EXPECT_EQ(world.DisplayText(CString("Ann"), CString("hello"), -1, FALSE), nullptr);
        EXPECT_EQ(world.DisplayTextColored(CString(""), CString("hint"), 0x96F5F5, 0x96F5F5, -1, FALSE), nullptr);
        EXPECT_EQ(CTestCallLog::Count("CScreenWorld::DisplayText Ann|hello|-1|0"), 1);
        EXPECT_EQ(CTestCallLog::Count("CScreenWorld::DisplayTextColored |hint|96F5F5|96F5F5|-1|0"), 1);
    }
    m_pGame->m_bGameLoaded = FALSE;
    m_pGame->GetOptions().m_bDisableDisplayText = 0;
}

} // namespace
