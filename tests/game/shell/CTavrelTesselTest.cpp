// The game's application object: the slots that answer the base library, the talk tables that
// Init opens, the engines, game object and cursor it builds, what the destructor leaves in the ini
// file, the key-map editor and the one-instance lock of the program entry.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CEngine.h"
#include "CLoadingStatus.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "CScreenCharacter.h"
#include "CScreenConnection.h"
#include "CScreenCreateChar.h"
#include "CScreenInventory.h"
#include "CScreenJournal.h"
#include "CScreenLoad.h"
#include "CScreenMap.h"
#include "CScreenMovies.h"
#include "CScreenMultiPlayer.h"
#include "CScreenOptions.h"
#include "CScreenPriestSpell.h"
#include "CScreenSave.h"
#include "CScreenSplash.h"
#include "CScreenStart.h"
#include "CScreenStore.h"
#include "CScreenWizSpell.h"
#include "CScreenWorld.h"
#include "CScreenWorldMap.h"
#include "CTestCallLog.h"
#include "CStartupEngine.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CVidMode.h"
#include "ForkDeathTests.h"
#include "STR_RES.h"
#include "ShellFixture.h"
#include "win32/Resources.h"
#include "win32/MessageBox.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

namespace {

std::string TavrelTesselStr(const CString& s)
{
    return std::string(static_cast<LPCSTR>(s));
}

std::string TavrelTesselReadText(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A screen that counts the redraw requests it gets.
class CCountingScreen : public CTavrelEngine {
public:
    void InvalidateScreen() override { m_nInvalidated++; }
    int m_nInvalidated = 0;
};

// The text entry nStrref of the application's talk table under a variant.
std::string Fetch(CTavrelTessel& app, STRREF strref, BYTE nVariant)
{
    app.GetTlkTable()->m_nCurrentVariant = nVariant;
    STR_RES str;
    app.GetTlkTable()->Fetch(strref, str);
    app.GetTlkTable()->m_nCurrentVariant = g_nTlkVariantMale;
    return TavrelTesselStr(str.szText);
}

const std::vector<BYTE> NOT_A_TALK_TABLE = { 'N', 'O', 'T', ' ', 'T', 'L', 'K', '\n' };

} // namespace

// The informational slots: string-table ids with the texts registered for them, names, files,
// the redraw count, the normal font, the quit prompt and the version block.
TEST(CTavrelTesselTest, SlotAnswers)
{
    ShellFixture shell;
    CTavrelTessel& app = shell.Construct();

    struct SErrorId {
        const char* szSlot;
        UINT nId;
        UINT nExpected;
        const char* szText;
    };
    const SErrorId ERROR_IDS[] = {
        { "windows mode", app.GetWindowsModeErrorId(), 6,
            "Windows video mode not supported, use <ALT-Tab> to switch to Windows." },
        { "OpenGL library", app.GetOpenGLDllErrorId(), 7, "Can not open OpenGL DLL." },
        { "exclusive mode", app.GetExclusiveModeErrorId(), 5,
            "This program needs to run in \nDirect Draw Exclusive Mode\n\nPlease restart after closing other \n"
            "Direct Draw programs." },
        { "choose pixel format", app.GetChoosePixelFormatErrorId(), 1, "ChoosePixelFormat failed." },
        { "set pixel format", app.GetSetPixelFormatErrorId(), 2, "SetPixelFormat failed." },
        { "resolution", app.GetResolutionErrorId(), 9,
            "Can not set game resolution, user must change desktop resolution through Control Panel." },
        { "bit depth", app.GetBitDepthErrorId(), 10,
            "Can not set game bit depth, user must change desktop bit depth through Control Panel." },
        { "3d bit depth", app.Get3dBitDepthErrorId(), 11,
            "Can not run 3d when desktop bit depth is less than 16 bit (65536 colors), running 2d instead." },
        { "3d windows font", app.Get3dWindowsFontErrorId(), 12,
            "Window's fonts do not work with 3d, running 2d instead." },
    };
    for (const SErrorId& e : ERROR_IDS) {
        SCOPED_TRACE(e.szSlot);
        EXPECT_EQ(e.nId, e.nExpected);
        EXPECT_EQ(TavrelTesselStr(CTessel::LoadStringText(NULL, e.nId)), e.szText);
    }

    EXPECT_EQ(TavrelTesselStr(app.GetIconName()), "IDI_CORVANE");
    CString sName;
    app.GetAppName(sName);
    EXPECT_EQ(TavrelTesselStr(sName), "Tavrl");
    EXPECT_STREQ(app.GetIniFileName(), ".\\Tavrel.ini");
    EXPECT_STREQ(app.GetKeyFileName(), ".\\Tessel.key");
    EXPECT_STREQ(app.GetLogFileName(), ".\\Tavrel.log");
    EXPECT_STREQ(app.GetErrFileName(), ".\\Tavrel.err");

    // The redraw count follows the display's buffers; the base keeps its record as well.
    EXPECT_EQ(g_nRedrawCount, 2);
    app.SetNumDisplayBuffers(3);
    EXPECT_EQ(g_nRedrawCount, 3);
    EXPECT_EQ(app.m_nNumDisplayBuffers, 3);

    // A moved window redraws the active screen, and nothing without one.
    app.OnWindowMoved();
    CCountingScreen screen;
    app.m_pActiveEngine = &screen;
    app.OnWindowMoved();
    EXPECT_EQ(screen.m_nInvalidated, 1);
    app.m_pActiveEngine = NULL;

    app.RegisterFonts3d();
    EXPECT_TRUE(app.m_bNormalFontRegistered);
    EXPECT_EQ(app.m_cNormalFont.m_rgbForeground, 0xFFFFFFu);
    EXPECT_EQ(app.m_cNormalFont.m_rgbBackground, 0u);
    app.UnregisterFonts3d();
    EXPECT_FALSE(app.m_bNormalFontRegistered);

    EXPECT_EQ(app.GetExitMessageStyle(), 0x124u);
    EXPECT_EQ(app.m_strrefQuitPrompt, 20186u);

    g_sProductName.Empty();
    g_sProductVersion.Empty();
    g_sPrivateBuild.Empty();
    CTessel::GetVersionInfo(NULL);
    EXPECT_EQ(TavrelTesselStr(g_sProductName), "Tavrelgard II - Embervale - Ashcrown");
    EXPECT_EQ(TavrelTesselStr(g_sProductVersion), CTavrelTessel::PRODUCT_VERSION);
    EXPECT_EQ(TavrelTesselStr(g_sPrivateBuild), CTavrelTessel::PRIVATE_BUILD);
}

// Construction sets the members the application adds to their start values and the two global
// pointers; the destructor writes "Strref On" and "First Run" and clears them.
TEST(CTavrelTesselTest, ConstructionAndDestructionWithoutInit)
{
    ShellFixture shell;
    shell.Ini().Set("Other", "Key", "kept");
    CTavrelTessel& app = shell.Construct();
    EXPECT_EQ(g_pTavrelTessel, &app);
    EXPECT_EQ(g_pTessel, &app);
    EXPECT_EQ(app.m_pObjectCursor, nullptr);
    EXPECT_EQ(app.GetObjectGame(), nullptr);
    for (CEngine* pEngine : app.GetEngines()) {
        EXPECT_EQ(pEngine, nullptr);
    }
    EXPECT_EQ(app.m_nTextToggle, 0);
    EXPECT_EQ(app.GetTextToggle(), 0);
    EXPECT_EQ(app.m_nQuitPromptStyle, 0x124);
    EXPECT_EQ(app.m_strrefQuitPrompt, 20186u);
    EXPECT_TRUE(app.m_bConnectionScreenFlag);
    EXPECT_TRUE(app.m_bAllowHideInterface);
    EXPECT_FALSE(app.m_bDisableMovies);
    EXPECT_FALSE(app.m_bKeymapRequest);
    EXPECT_FALSE(app.m_bFrameStepRequest);
    EXPECT_EQ(app.GetTavrelMessage(), &app.m_cTavrelMessage);

    g_bStrrefOn = 1;
    shell.Destroy();
    EXPECT_EQ(g_pTavrelTessel, nullptr);
    const std::string sIni = TavrelTesselReadText(shell.Folder() / "Tavrel.ini");
    EXPECT_NE(sIni.find("Strref On=1"), std::string::npos) << sIni;
    EXPECT_NE(sIni.find("First Run=0"), std::string::npos) << sIni;
    EXPECT_NE(sIni.find("Key=kept"), std::string::npos) << sIni;
}

// Init: the override folder, the cursor, the 21 engines registered in creation order with the
// first as the starting engine, the game object; the destructor deletes them all.
TEST(CTavrelTesselTest, InitBuildsTheEnginesInOrder)
{
    ShellFixture shell;
    shell.WriteKeyFile();
    CTavrelTessel& app = shell.Start();
    ASSERT_NE(app.m_pObjectCursor, nullptr);
    ASSERT_NE(app.GetObjectGame(), nullptr);
    EXPECT_EQ(app.m_pStartingEngine, app.m_pEngineStartup);
    EXPECT_EQ(app.GetScreenWorld(), app.m_pEngineWorld);

    const std::vector<CEngine*> aEngines = app.GetEngines();
    ASSERT_EQ(aEngines.size(), 21u);
    ASSERT_EQ(app.m_lEngines.GetCount(), 21);
    // Each engine is of its class, in creation order, and the engine list holds them in that order.
    const std::vector<bool> aKinds = {
        dynamic_cast<CStartupEngine*>(aEngines[0]) != nullptr,
        dynamic_cast<CTavrelProjector*>(aEngines[1]) != nullptr,
        dynamic_cast<CScreenSplash*>(aEngines[2]) != nullptr,
        dynamic_cast<CScreenCharacter*>(aEngines[3]) != nullptr,
        dynamic_cast<CScreenCreateChar*>(aEngines[4]) != nullptr,
        dynamic_cast<CScreenInventory*>(aEngines[5]) != nullptr,
        dynamic_cast<CScreenJournal*>(aEngines[6]) != nullptr,
        dynamic_cast<CScreenLoad*>(aEngines[7]) != nullptr,
        dynamic_cast<CScreenMap*>(aEngines[8]) != nullptr,
        dynamic_cast<CScreenOptions*>(aEngines[9]) != nullptr,
        dynamic_cast<CScreenPriestSpell*>(aEngines[10]) != nullptr,
        dynamic_cast<CScreenSave*>(aEngines[11]) != nullptr,
        dynamic_cast<CScreenStart*>(aEngines[12]) != nullptr,
        dynamic_cast<CScreenWizSpell*>(aEngines[13]) != nullptr,
        dynamic_cast<CScreenWorld*>(aEngines[14]) != nullptr,
        dynamic_cast<CScreenStore*>(aEngines[15]) != nullptr,
        dynamic_cast<CScreenMultiPlayer*>(aEngines[16]) != nullptr,
        dynamic_cast<CScreenConnection*>(aEngines[17]) != nullptr,
        dynamic_cast<CScreenWorldMap*>(aEngines[18]) != nullptr,
        dynamic_cast<CScreenChapter*>(aEngines[19]) != nullptr,
        dynamic_cast<CScreenMovies*>(aEngines[20]) != nullptr,
    };
    POSITION pos = app.m_lEngines.GetHeadPosition();
    for (size_t i = 0; i < aEngines.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(aKinds[i]);
        EXPECT_EQ(static_cast<CEngine*>(app.m_lEngines.GetNext(pos)), aEngines[i]);
    }

    shell.Destroy();
    EXPECT_EQ(g_pTavrelTessel, nullptr);
}

// The engines' initialisation and the starting engine: the start screen becomes the active
// engine at once, with the starting engine as the engine before it.
TEST(CTavrelTesselTest, StartingEngineHandsOverToTheStartScreen)
{
    ShellFixture shell;
    shell.WriteKeyFile();
    CTavrelTessel& app = shell.Start();
    ASSERT_NE(app.m_pEngineStart, nullptr);
    app.m_pEngineStart->m_nEngineState = 2;
    CTestCallLog::Clear();
    app.InitializeEngines();
    EXPECT_EQ(app.m_pActiveEngine, app.m_pEngineStart);
    EXPECT_EQ(app.m_pEngineStart->pLastEngine, app.m_pEngineStartup);
    // The start screen opens on its top page; the cursor pictures were loaded once.
    EXPECT_EQ(app.m_pEngineStart->m_nEngineState, 0);
    int nLoads = 0;
    for (const std::string& sEntry : CTestCallLog::Entries()) {
        nLoads += sEntry.rfind("COmnCursor::LoadCursors", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(nLoads, 1);
}

// The constructor fits the loading screen (doubled once at the double-size resolutions) and the
// disc-swap overlay to the screen.
TEST(CTavrelTesselTest, ConstructionFitsTheLoadingScreenAndTheDiscPrompt)
{
    const struct {
        int nResolution;
        BOOL bDoubled;
        LONG nFirstLineY; // the overlay's first line, the 640 x 480 design centred (and doubled)
    } aCases[] = { { 640, FALSE, 175 }, { 1024, FALSE, 319 }, { 1280, TRUE, 350 }, { 2048, TRUE, 638 } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nResolution);
        ShellFixture shell;
        PlHookSystemMetric(SM_CXFULLSCREEN, 4096);
        PlHookSystemMetric(SM_CYFULLSCREEN, 4096);
        shell.Ini().Set("Program Options", "Resolution", c.nResolution);
        CTestCallLog::Clear();
        CTavrelTessel& app = shell.Construct();
        EXPECT_EQ(app.m_bDoubleSizeInterface, c.bDoubled);
        EXPECT_EQ(app.m_cLoadingStatus.m_bLayoutDoubled, c.bDoubled);
        EXPECT_EQ(app.m_cLoadingStatus.m_layout.nFrameWidth, c.bDoubled ? 1280 : 640);
        EXPECT_EQ(app.m_cLoadingStatus.m_layout.nSlotY, c.bDoubled ? 740 : 370);
        EXPECT_EQ(app.m_cSwitchCDStatus.m_aLineY[0], c.nFirstLineY);
        PlResetTestHooks();
    }
}

// The talk tables Init opens, by what the folder holds: the female table first when it opens,
// else female lookups read the male table; without the alias nothing is opened.
TEST(CTavrelTesselTest, TalkTables)
{
    const std::vector<BYTE> aMale = ShellFixture::TalkTable({ { 5, "male five" }, { 20186, "Quit?" } });
    const std::vector<BYTE> aFemale = ShellFixture::TalkTable({ { 5, "female five" }, { 20186, "Quit, she asks?" } });
    struct SCase {
        const char* szName;
        bool bAlias;
        const std::vector<BYTE>* pFemale; // null: no file
        std::string sFemaleFive; // what a female fetch of entry 5 gives
        std::string sQuit;
    };
    const SCase CASES[] = {
        { "both tables", true, &aFemale, "female five", "Quit?" },
        { "no female table", true, nullptr, "male five", "Quit?" },
        { "a female file that is no talk table", true, &NOT_A_TALK_TABLE, "male five", "Quit?" },
        { "no alias", false, &aFemale, "", "" },
    };
    for (const SCase& c : CASES) {
        SCOPED_TRACE(c.szName);
        ShellFixture shell;
        shell.WriteKeyFile();
        shell.WriteFile("dialog.tlk", aMale);
        if (c.pFemale != nullptr) {
            shell.WriteFile("dialogf.tlk", *c.pFemale);
        }
        if (c.bAlias) {
            shell.SetHd0Alias();
        }
        CTavrelTessel& app = shell.Start();
        EXPECT_EQ(g_nTlkVariantMale, 0);
        EXPECT_EQ(Fetch(app, 5, g_nTlkVariantMale), c.bAlias ? "male five" : "");
        EXPECT_EQ(Fetch(app, 5, g_nTlkVariantFemale), c.sFemaleFive);
        EXPECT_EQ(g_nTlkVariantFemale, c.pFemale == &aFemale && c.bAlias ? 1 : (c.bAlias ? 0 : 1));
        CString sQuit;
        app.GetExitMessageText(sQuit);
        EXPECT_EQ(TavrelTesselStr(sQuit), c.sQuit);
    }
}

class CTavrelTesselDeathTest : public ::testing::Test {
protected:
    CForkDeathTests m_forkDeathTests;
};

// A male table that resolves but does not open ends start-up through the assertion handler.
TEST_F(CTavrelTesselDeathTest, MaleTalkTableThatDoesNotOpen)
{
    const std::vector<BYTE> aTable = ShellFixture::TalkTable({ { 1, "one" } });
    struct SCase {
        const char* szName;
        const std::vector<BYTE>* pFemale;
        const std::vector<BYTE>* pMale;
        const char* szMessage;
    };
    const SCase CASES[] = {
        { "female opens, male missing", &aTable, nullptr, "Could not open male tlk file" },
        { "neither", nullptr, nullptr, "No tlk file" },
        { "no female, male not a talk table", nullptr, &NOT_A_TALK_TABLE, "No tlk file" },
    };
    for (const SCase& c : CASES) {
        SCOPED_TRACE(c.szName);
        ShellFixture shell;
        shell.WriteKeyFile();
        shell.SetHd0Alias();
        if (c.pFemale != nullptr) {
            shell.WriteFile("dialogf.tlk", *c.pFemale);
        }
        if (c.pMale != nullptr) {
            shell.WriteFile("dialog.tlk", *c.pMale);
        }
        EXPECT_DEATH(shell.Start(), c.szMessage);
    }
}

// The key-map editor: deactivating the application with the request set starts "TKSetup.exe
// -keymap" in the game folder once; a recorded editor or a missing program starts nothing, and
// the request is cleared either way. Activation never starts it.
TEST(CTavrelTesselTest, KeymapEditor)
{
    ShellFixture shell;
    // The editor in the game folder writes its arguments, one a line, then renames the file, so
    // that the file is complete once it exists.
    const std::string sScript = "#!/bin/sh\nfor a in \"$0\" \"$@\"; do echo \"$a\"; done > args.tmp\n"
                                "pwd >> args.tmp\nmv args.tmp args.txt\n";
    shell.WriteFile("TKSetup", std::vector<BYTE>(sScript.begin(), sScript.end()));
    ASSERT_EQ(chmod((shell.Folder() / "TKSetup").c_str(), 0755), 0);
    shell.WriteKeyFile();
    CTavrelTessel& app = shell.Start();

    app.m_bKeymapRequest = TRUE;
    app.OnActivateApp(NULL, TRUE);
    EXPECT_TRUE(app.m_bKeymapRequest);

    PROCESS_INFORMATION record = {};
    CTavrelTessel::StartKeymapEditor(record);
    EXPECT_NE(record.dwProcessId, 0u);
    EXPECT_EQ(record.hProcess, nullptr);
    EXPECT_EQ(record.hThread, nullptr);
    const std::string sArgs = shell.Folder() / "args.txt";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (access(sArgs.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    // A script sees the program's path in place of the name it was started under.
    EXPECT_EQ(TavrelTesselReadText(sArgs),
        shell.Folder() / "TKSetup" + "\n-keymap\n" + shell.Folder().Path() + "\n");

    // A recorded editor: nothing starts.
    ASSERT_EQ(unlink(sArgs.c_str()), 0);
    const DWORD dwRecorded = record.dwProcessId;
    CTavrelTessel::StartKeymapEditor(record);
    EXPECT_EQ(record.dwProcessId, dwRecorded);

    // The activation handler starts it into the options screen's record.
    ASSERT_NE(app.m_pEngineOptions, nullptr);
    EXPECT_EQ(app.m_pEngineOptions->m_piKeymapTool.dwProcessId, 0u);
    app.m_bKeymapRequest = TRUE;
    app.OnActivateApp(NULL, FALSE);
    EXPECT_FALSE(app.m_bKeymapRequest);
    EXPECT_NE(app.m_pEngineOptions->m_piKeymapTool.dwProcessId, 0u);
    const auto deadline2 = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (access(sArgs.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < deadline2) {
        std::this_thread::yield();
    }
    ASSERT_EQ(unlink(sArgs.c_str()), 0);

    // No program: the id stays 0 and nothing is said.
    ASSERT_EQ(unlink((shell.Folder() / "TKSetup").c_str()), 0);
    PROCESS_INFORMATION none = {};
    CTavrelTessel::StartKeymapEditor(none);
    EXPECT_EQ(none.dwProcessId, 0u);

    // Through the activation handler the request is cleared whatever happens.
    app.m_bKeymapRequest = TRUE;
    app.OnActivateApp(NULL, FALSE);
    EXPECT_FALSE(app.m_bKeymapRequest);
    EXPECT_EQ(access(sArgs.c_str(), F_OK), -1);
}

namespace {

// A display mode that records the drawing calls of a frame.
class CRecordingMode : public CVidMode {
public:
    BOOL FillSurface(INT nSurface, COLORREF rgbColor) override
    {
        m_aCalls.push_back("FillSurface(" + std::to_string(nSurface) + ", " + std::to_string(rgbColor) + ")");
        return TRUE;
    }
    BOOL DrawTextGDI(INT nSurface, const CString& sText, INT x, INT y, COLORREF rgbColor) override
    {
        char szCall[128];
        snprintf(szCall, sizeof(szCall), "DrawTextGDI(%d, %s, %d, %d, 0x%06X)", nSurface,
            static_cast<LPCSTR>(sText), x, y, static_cast<unsigned>(rgbColor));
        m_aCalls.push_back(szCall);
        return TRUE;
    }
    BOOL Flip(BOOL bRenderPointer) override
    {
        m_aCalls.push_back("Flip(" + std::to_string(bRenderPointer) + ")");
        return TRUE;
    }
    std::vector<std::string> m_aCalls;
};

} // namespace

// The starting engine's own frame: black, "Master Engine" at (30, 30) in white in the system font,
// presented with the pointer.
TEST(CTavrelTesselTest, StartingEngineFrame)
{
    ShellFixture shell;
    shell.Construct();
    CStartupEngine engine;
    EXPECT_NE(engine.pVidMode, nullptr);
    CRecordingMode mode;
    engine.pVidMode = &mode;
    engine.TimerSynchronousUpdate();
    EXPECT_EQ(mode.m_aCalls,
        (std::vector<std::string> { "FillSurface(0, 0)", "DrawTextGDI(0, Master Engine, 30, 30, 0xFFFFFF)", "Flip(1)" }));
    engine.pVidMode = nullptr;
}

// An assertion's shut-down shows its box and never touches the ini file; the ordinary one writes
// the options (the game's part), then runs the base's.
TEST(CTavrelTesselTest, ShutDownAfterAnAssertionLeavesTheIni)
{
    ShellFixture shell;
    shell.Ini().Set("Program Options", "Resolution", 1024).Set("Program Options", "Tooltips", 150);
    shell.WriteKeyFile();
    CTavrelTessel& app = shell.Start();
    const std::vector<BYTE> aBefore = shell.ReadFile("Tavrel.ini");
    std::vector<std::string> aBoxes;
    PlSetMessageBoxHook(
        [](void* pContext, LPCSTR /*lpCaption*/, LPCSTR lpText, UINT /*uType*/) {
            static_cast<std::vector<std::string>*>(pContext)->push_back(lpText);
            return IDOK;
        },
        &aBoxes);
    app.ShutDown(12, "x", "y");
    PlSetMessageBoxHook(nullptr, nullptr);
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_NE(aBoxes[0].find("y"), std::string::npos);
    EXPECT_TRUE(app.m_bShutDown);
    EXPECT_EQ(shell.ReadFile("Tavrel.ini"), aBefore);
    // A second shut-down does nothing.
    app.ShutDown(-1, nullptr, nullptr);
    EXPECT_EQ(shell.ReadFile("Tavrel.ini"), aBefore);
}
