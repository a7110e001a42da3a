// COmnGame's new, load and save: names, roots, the listing, deletion, the free-space rule, the
// refusals of CanSaveGame, the save's file steps under a full disk and hostile save folders.
//
// The game object is built over a rule set; its folders are pointed into the set's folder.
// Operations that wait for the main thread run on a thread of their own (tests named Thread).
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CAIScript.h"
#include "CDataSetBuilder.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameRecordWriter.h"
#include "CGameSprite.h"
#include "CGameTestTessel.h"
#include "COmnGame.h"
#include "CResArea.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CSaveFolder.h"
#include "CScreenChapter.h"
#include "CScreenStore.h"
#include "CScreenWorld.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "CTestIni.h"
#include "CTestTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CWorldMapWriter.h"
#include "DemoSetFolder.h"
#include "RuleSetBuilder.h"
#include "SaveFolderBuilder.h"
#include "SessionFixture.h"
#include "TempDir.h"
#include "TsLog.h"
#include "win32/FileWriteHooks.h"
#include "win32/Files.h"
#include "win32/Ini.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"

namespace {

using OmnGameSavesTree = SaveFolderBuilder::Tree;

class COmnGameSavesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlResetDiskTestHooks();
        m_pGame = &m_set.Build();
        m_sRoot = m_set.Folder() + "/game";
        COmnGame& game = *m_pGame;
        game.m_sTempDir = Engine("temp");
        game.m_sTempSaveDir = Engine("tempsave");
        game.m_sSaveDir = Engine("save");
        game.m_sMPSaveDir = Engine("mpsave");
        game.m_sArenasDir = Engine("arenas");
        for (const char* szFolder : { "temp", "tempsave", "save", "mpsave", "arenas" }) {
            SaveFolderBuilder::Write(m_sRoot + "/" + szFolder, {});
        }
    }
    void TearDown() override
    {
        PlResetDiskTestHooks();
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    }
    CString Engine(const char* szFolder) const { return CString((m_sRoot + "/" + szFolder + "/").c_str()); }
    OmnGameSavesTree Folder(const std::string& sPath) const
    {
        return SaveFolderBuilder::Read(m_sRoot + "/" + sPath);
    }
    // Runs f on a thread of its own (the long operations never run on the main thread).
    template <class F> void OffMain(F f)
    {
        std::thread t(f);
        t.join();
    }

    RuleSetBuilder m_set;
    COmnGame* m_pGame = nullptr;
    std::string m_sRoot;
};

TEST_F(COmnGameSavesTest, ReservedNamesRootsAndFolder)
{
    COmnGame& game = *m_pGame;
    const char* const names[] = { "000000000-Auto-Save", "000000001-Quick-Save", "000000002-Final-Save",
        "000000003-Auto-Save-ACW", "000000004-Quick-Save-ACW", "000000005-Final-Save-ACW" };
    for (BYTE n = 0; n < 6; n++) {
        EXPECT_EQ(game.GetReservedSaveName(n), CString(names[n]));
    }
    EXPECT_EQ(game.GetReservedSaveName(6), CString());

    // The root by kind, through the alias list (which makes ".\\" the game folder).
    game.m_sSaveDir = ".\\save\\";
    game.m_sMPSaveDir = ".\\mpsave\\";
    game.m_sArenasDir = ".\\arenas\\";
    // The last folder of a root, with its separators.
    auto root = [&](BYTE nKind) {
        const std::string sRoot(static_cast<const char*>(game.GetSaveRoot(nKind)));
        const size_t nStart = sRoot.find_last_of("\\/", sRoot.size() - 2);
        return sRoot.substr(nStart);
    };
    EXPECT_EQ(root(1), "\\save\\");
    EXPECT_EQ(root(2), "\\mpsave\\");
    EXPECT_EQ(root(3), "\\arenas\\");
    EXPECT_EQ(root(0), "\\save\\");
    game.m_sSaveGame = "000000001-Quick-Save";
    EXPECT_EQ(game.GetSaveGameFolder(), CString(".\\save\\000000001-Quick-Save\\"));
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    EXPECT_EQ(root(0), "\\mpsave\\");
    game.m_gameSave.m_bArenaMode = 1;
    EXPECT_EQ(root(0), "\\arenas\\");
    EXPECT_EQ(game.GetSaveGameFolder(), CString(".\\arenas\\000000001-Quick-Save\\"));
    // An alias is resolved.
    game.m_sSaveDir = "hd0:\\save\\";
    EXPECT_EQ(game.GetSaveRoot(1).Find("hd0:"), -1);
    EXPECT_NE(game.GetSaveRoot(1).Find("save"), -1);
    game.m_gameSave.m_bArenaMode = 0;
}

TEST_F(COmnGameSavesTest, ListingOrderFiltersAndReadOnly)
{
    COmnGame& game = *m_pGame;
    const OmnGameSavesTree save = { { "TAVREL.GAM", "GAMEV2.0" } };
    for (const char* szName : { "000000000-Auto-Save", "000000001-Quick-Save", "000000002-Final-Save",
             "000000003-Auto-Save-ACW", "000000004-Quick-Save-ACW", "000000005-Final-Save-ACW", "000000006-Alpha",
             "000000007-Zed", ".x.new", "NoRecord" }) {
        SaveFolderBuilder::Write(
            m_sRoot + "/save/" + szName, std::string(szName) == "NoRecord" ? OmnGameSavesTree() : save);
    }
    SaveFolderBuilder::Write(m_sRoot + "/outside/Linked", save);
    SaveFolderBuilder::Link(m_sRoot + "/outside/Linked", m_sRoot + "/save/000000008-Linked");
    // The expansion marker on the ACW saves.
    for (const char* szName : { "000000003-Auto-Save-ACW", "000000004-Quick-Save-ACW", "000000005-Final-Save-ACW" }) {
        SaveFolderBuilder::Write(m_sRoot + "/save/" + szName, { { "ACWTEMP.bmp", "BM" } });
    }

    auto list = [&](BOOL bHideExpansion, BOOL bHideOther) {
        std::vector<std::string> names;
        CStringList* pList = game.GetSaveGames(FALSE, FALSE, FALSE, bHideExpansion, bHideOther);
        POSITION pos = pList->GetHeadPosition();
        while (pos != nullptr) {
            names.push_back(static_cast<const char*>(pList->GetNext(pos)));
        }
        delete pList;
        return names;
    };
    const std::vector<std::string> all = { "000000002-Final-Save", "000000005-Final-Save-ACW", "000000006-Alpha",
        "000000007-Zed", "000000000-Auto-Save", "000000001-Quick-Save", "000000003-Auto-Save-ACW",
        "000000004-Quick-Save-ACW" };
    EXPECT_EQ(list(FALSE, FALSE), all);
    EXPECT_EQ(list(TRUE, FALSE), (std::vector<std::string> { "000000002-Final-Save", "000000006-Alpha", "000000007-Zed",
                                     "000000000-Auto-Save", "000000001-Quick-Save" }));
    EXPECT_EQ(list(FALSE, TRUE), (std::vector<std::string> { "000000005-Final-Save-ACW", "000000003-Auto-Save-ACW",
                                     "000000004-Quick-Save-ACW" }));
    // "Filter Games" 0 turns both hide flags off.
    WritePrivateProfileString("Game Options", "Filter Games", "0", g_pTessel->GetIniFileName());
    EXPECT_EQ(list(TRUE, TRUE), all);

    // A read-only record is listed only when read-only saves are allowed.
    chmod((m_sRoot + "/save/000000006-Alpha/TAVREL.GAM").c_str(), 0444);
    EXPECT_FALSE(game.IsSaveGameFolder("000000006-Alpha", 1, FALSE));
    EXPECT_TRUE(game.IsSaveGameFolder("000000006-Alpha", 1, TRUE));
    CStringList* pList = game.GetSaveGames(TRUE, TRUE, FALSE, FALSE, FALSE);
    EXPECT_EQ(pList->GetCount(), 7);
    EXPECT_EQ(pList->GetHead(), game.m_sSaveDir + "000000002-Final-Save");
    delete pList;
    chmod((m_sRoot + "/save/000000006-Alpha/TAVREL.GAM").c_str(), 0644);
    // Names that are not one plain folder name are no save folders.
    for (const char* szName : { "..", "..\\outside\\Linked", "000000008-Linked", ".x.new", "" }) {
        EXPECT_FALSE(game.IsSaveGameFolder(szName, 1, TRUE)) << szName;
    }
    EXPECT_TRUE(game.IsExpansionSaveGame("000000004-Quick-Save-ACW", 0, FALSE));
    EXPECT_FALSE(game.IsExpansionSaveGame("000000001-Quick-Save", 0, FALSE));
}

TEST_F(COmnGameSavesTest, DeleteSaveGame)
{
    COmnGame& game = *m_pGame;
    SaveFolderBuilder::Write(m_sRoot + "/save/Plain", { { "TAVREL.GAM", "x" }, { "TAVREL.SAV", "y" } });
    SaveFolderBuilder::Write(m_sRoot + "/save/WithSub", { { "TAVREL.GAM", "x" }, { "Sub/", "" } });
    SaveFolderBuilder::Write(m_sRoot + "/outside", { { "keep", "1" } });
    SaveFolderBuilder::Link(m_sRoot + "/outside", m_sRoot + "/save/Linked");
    EXPECT_TRUE(game.DeleteSaveGame("Plain"));
    EXPECT_FALSE(game.DeleteSaveGame("WithSub"));
    EXPECT_EQ(Folder("save/WithSub"), (OmnGameSavesTree { { "Sub/", "" } }));
    for (const char* szName : { "Missing", "..", "a\\b", "Linked", "..\\outside", "" }) {
        EXPECT_FALSE(game.DeleteSaveGame(szName)) << szName;
    }
    EXPECT_EQ(Folder("outside"), (OmnGameSavesTree { { "keep", "1" } }));
    EXPECT_EQ(Folder("save"),
        (OmnGameSavesTree {
            { "Linked", "-> " + m_sRoot + "/outside" }, { "WithSub/", "" }, { "WithSub/Sub/", "" } }));
}

TEST_F(COmnGameSavesTest, FreeSpaceRule)
{
    const struct {
        BOOL bFirst;
        DWORD nClusters;
        DWORD nSectorsPerCluster;
        DWORD nBytesPerSector;
        BOOL bEx;
        ULONGLONG nAvailable;
        BOOL bEnough;
    } cases[] = {
        { TRUE, 9765, 1, 512, FALSE, 0, TRUE },
        { TRUE, 9764, 1, 512, FALSE, 0, FALSE },
        { TRUE, 9764, 1, 512, TRUE, 5000000, TRUE },
        { TRUE, 9764, 1, 512, TRUE, 4999999, FALSE },
        { TRUE, 1500, 1, 4096, FALSE, 0, TRUE },
        { TRUE, 1499, 1, 4096, FALSE, 0, FALSE },
        { TRUE, 750, 2, 4096, FALSE, 0, TRUE }, // free sectors are clusters × sectors per cluster
        { FALSE, 0, 0, 0, TRUE, 1ull << 32, TRUE },
        { FALSE, 0, 0, 0, FALSE, 0, FALSE },
    };
    for (const auto& c : cases) {
        PlHookDiskFreeSpace(c.bFirst, c.nSectorsPerCluster, c.nBytesPerSector, c.nClusters, 100000);
        PlHookDiskFreeSpaceEx(c.bEx, c.nAvailable);
        EXPECT_EQ(m_pGame->HasFreeSaveSpace(), c.bEnough)
            << c.nClusters << " x " << c.nSectorsPerCluster << " x " << c.nBytesPerSector << ", " << c.nAvailable;
    }
}

TEST_F(COmnGameSavesTest, CanSaveGameRefusals)
{
    COmnGame& game = *m_pGame;
    STRREF strError = 0;
    EXPECT_TRUE(game.CanSaveGame(&strError, FALSE, FALSE));
    EXPECT_EQ(strError, static_cast<STRREF>(-1));
    // The first failing test wins: a client gets 17194 even in a cut scene.
    game.m_gameSave.m_cutScene = 1;
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    EXPECT_FALSE(game.CanSaveGame(&strError, FALSE, FALSE));
    EXPECT_EQ(strError, 17194);
    EXPECT_FALSE(game.CanSaveGame(&strError, TRUE, FALSE));
    EXPECT_EQ(strError, 19255);
    g_pTessel->cNetwork.m_bSessionOpen = FALSE;
    game.m_gameSave.m_cutScene = 0;
    const struct {
        DWORD mode;
        STRREF expected;
    } modes[] = { { 0x182, 19253 }, { 0x502, 19253 }, { 0x3016E, 19255 }, { 0x1016E, static_cast<STRREF>(-1) } };
    for (const auto& m : modes) {
        game.m_gameSave.m_mode = m.mode;
        EXPECT_EQ(game.CanSaveGame(&strError, FALSE, FALSE), m.expected == static_cast<STRREF>(-1)) << std::hex << m.mode;
        EXPECT_EQ(strError, m.expected) << std::hex << m.mode;
    }
    game.m_gameSave.m_mode = 0xFFFFFFFFu;
}

TEST_F(COmnGameSavesTest, RefusedSaveNamesTouchNothingThread)
{
    COmnGame& game = *m_pGame;
    SaveFolderBuilder::Write(m_sRoot + "/temp", { { "TAVREL.GAM", "g" } });
    SaveFolderBuilder::Write(m_sRoot + "/x", { { "f", "1" } });
    const auto before = SaveFolderBuilder::Stamp(m_sRoot);
    for (const char* szName : { "", "..\\x", "a\\b", "..", ".hidden" }) {
        game.m_sSaveGame = szName;
        BOOL bSaved = TRUE;
        BOOL bLoaded = TRUE;
        OffMain([&] {
            bSaved = game.SaveGame(FALSE, FALSE, FALSE);
            bLoaded = game.LoadGame(FALSE, FALSE);
        });
        EXPECT_FALSE(bSaved) << szName;
        EXPECT_FALSE(bLoaded) << szName;
        EXPECT_EQ(SaveFolderBuilder::Stamp(m_sRoot), before) << szName;
    }
}

// The save's file steps: the temporary folder through the staging folder into the save folder.
TEST_F(COmnGameSavesTest, SaveFilesAndFullDisk)
{
    COmnGame& game = *m_pGame;
    game.m_sSaveGame = "000000001-Quick-Save";
    // An area record that does not compress, larger than the smallest budgets below.
    std::string sArea(12000, '\0');
    for (size_t i = 0; i < sArea.size(); i++) {
        sArea[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    const OmnGameSavesTree temp = { { "TAVREL.GAM", "GAMEV2.0 record" }, { "DMAR01.ARE", sArea },
        { "default.toh", "TLK header" }, { "default.tot", "texts" }, { "WORLDMAP.WMP", "WMAPV1.0" },
        { "LOOSE.BMP", "BM loose" }, { "PpDollBo.BMP", "BM doll" } };
    SaveFolderBuilder::Write(m_sRoot + "/temp", temp);
    ASSERT_TRUE(game.SaveFilesToFolder());
    const OmnGameSavesTree saved = Folder("save/000000001-Quick-Save");
    std::vector<std::string> names;
    for (const auto& entry : saved) {
        names.push_back(entry.first);
    }
    EXPECT_EQ(names, (std::vector<std::string> { "LOOSE.BMP", "TAVREL.GAM", "TAVREL.SAV", "WORLDMAP.WMP" }));
    EXPECT_EQ(saved.at("TAVREL.SAV").substr(0, 8), "SAV V1.0");
    EXPECT_TRUE(Folder("tempsave").empty());
    EXPECT_EQ(Folder("temp"), temp); // the running game's copy stays

    // A full disk at any point: FALSE, the previous save byte for byte, nothing left over. The
    // bytes a whole save writes are measured first (then the previous save is put back).
    OmnGameSavesTree newer = temp;
    newer["TAVREL.GAM"] = "a newer record";
    SaveFolderBuilder::Write(m_sRoot + "/temp", newer);
    const LONGLONG nLarge = 1000000000;
    PlHookWriteBudget(nLarge);
    ASSERT_TRUE(game.SaveFilesToFolder());
    const size_t nBytes = static_cast<size_t>(nLarge - PlGetWriteBudget());
    PlHookWriteBudget(-1);
    SaveFolderBuilder::Remove(m_sRoot + "/save/000000001-Quick-Save");
    SaveFolderBuilder::Write(m_sRoot + "/save/000000001-Quick-Save", saved);
    std::vector<LONGLONG> aBudgets = { 0, 1, 4096 };
    for (size_t n = 1; n < 10; n++) {
        aBudgets.push_back(static_cast<LONGLONG>(nBytes * n / 10));
    }
    for (LONGLONG nBudget : aBudgets) {
        PlHookWriteBudget(nBudget);
        EXPECT_FALSE(game.SaveFilesToFolder()) << nBudget;
        PlHookWriteBudget(-1);
        EXPECT_EQ(Folder("save/000000001-Quick-Save"), saved) << nBudget;
        EXPECT_TRUE(Folder("tempsave").empty()) << nBudget;
        for (const auto& entry : Folder("save")) {
            EXPECT_NE(entry.first[0], '.') << nBudget;
        }
    }
    // The next construction's recovery finds nothing to do.
    game.RecoverSaveRoots();
    EXPECT_EQ(Folder("save/000000001-Quick-Save"), saved);
}

// Hostile save folders beside an "outside" folder: the load refuses them, leaves no game and
// empty temporary folders, and changes nothing outside them.
TEST_F(COmnGameSavesTest, HostileSavesRefusedThread)
{
    COmnGame& game = *m_pGame;
    const std::string sOutside = m_sRoot + "/outside";
    SaveFolderBuilder::Write(sOutside, { { "x", "precious" }, { "TAVREL.GAM", "GAMEV2.0 elsewhere" } });
    const OmnGameSavesTree base = { { "TAVREL.GAM", "GAMEV2.0" } };
    struct SCase {
        const char* szName;
        OmnGameSavesTree files;
        const char* szLinkName; // a link of the folder to outside (or to outside's record)
        const char* szLinkTarget;
    };
    const SCase cases[] = {
        { "EntryUp", { { "TAVREL.GAM", "GAMEV2.0" }, { "TAVREL.SAV", SaveFolderBuilder::Archive({ { "..\\..\\x", "evil" } }) } },
            nullptr, nullptr },
        { "EntryAbsolute", { { "TAVREL.GAM", "GAMEV2.0" }, { "TAVREL.SAV", SaveFolderBuilder::Archive({ { "/x", "evil" } }) } },
            nullptr, nullptr },
        { "RecordLink", { { "TAVREL.SAV", SaveFolderBuilder::Archive({}) } }, "TAVREL.GAM", "/outside/TAVREL.GAM" },
        { "FolderLink", {}, "", "/outside" },
    };
    for (const SCase& c : cases) {
        const std::string sFolder = m_sRoot + "/save/" + c.szName;
        if (c.szLinkName != nullptr && c.szLinkName[0] == '\0') {
            SaveFolderBuilder::Link(m_sRoot + c.szLinkTarget, sFolder);
        } else {
            SaveFolderBuilder::Write(sFolder, c.files);
            if (c.szLinkName != nullptr) {
                SaveFolderBuilder::Link(m_sRoot + c.szLinkTarget, sFolder + "/" + c.szLinkName);
            }
        }
        const auto before = SaveFolderBuilder::Stamp(m_sRoot + "/save");
        const auto outside = SaveFolderBuilder::Stamp(sOutside);
        game.m_sSaveGame = c.szName;
        BOOL bLoaded = TRUE;
        OffMain([&] { bLoaded = game.LoadGame(FALSE, FALSE); });
        EXPECT_FALSE(bLoaded) << c.szName;
        EXPECT_FALSE(game.m_bGameLoaded) << c.szName;
        EXPECT_TRUE(Folder("temp").empty()) << c.szName;
        EXPECT_TRUE(Folder("tempsave").empty()) << c.szName;
        EXPECT_EQ(SaveFolderBuilder::Stamp(m_sRoot + "/save"), before) << c.szName;
        EXPECT_EQ(SaveFolderBuilder::Stamp(sOutside), outside) << c.szName;
    }
}

} // namespace

// ---- refusals of the screens, the dialog state and the areas ----------------------------------

namespace {

class COmnGameCanSaveTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        CGameTestTessel& app = m_fx.App();
        app.m_pActiveEngine = nullptr;
    }
    SessionFixture m_fx;
};

} // namespace

// Each test in its order: the dialog-end countdown (unless ignored), the session's dialog lock, the
// world screen's synchronisation, the movie and chapter screens, the store screen (unless any
// machine may save) and an area that refuses; with nothing in the way -1 and TRUE.
TEST_F(COmnGameCanSaveTest, ScreensDialogsAndAreasRefuseInTheirOrder)
{
    COmnGame& game = m_fx.Build();
    CGameTestTessel& app = m_fx.App();
    CScreenWorld& world = m_fx.World();
    app.m_pEngineProjector = new CTavrelProjector(); // the application deletes its screens
    app.m_pEngineChapter = new CScreenChapter();
    app.m_pEngineStore = new CScreenStore();
    CGameArea* pArea = new CGameArea(3); // a loaded area that is not the visible one
    pArea->m_pGame = &game;
    game.m_gameAreas[3] = pArea;

    struct SCase {
        const char* szWhat;
        std::function<void()> fnSet;
        BOOL bAnyMachine;
        BOOL bIgnoreCountdown;
        STRREF nExpected;
    };
    const std::vector<SCase> cases = {
        { "nothing", [] {}, FALSE, FALSE, static_cast<STRREF>(-1) },
        { "countdown", [&] { world.m_nPauseNoticeDelay = 2; }, FALSE, FALSE, 19253 },
        { "countdown ignored", [&] { world.m_nPauseNoticeDelay = 2; }, FALSE, TRUE, static_cast<STRREF>(-1) },
        { "countdown before the lock",
            [&] {
                world.m_nPauseNoticeDelay = 1;
                game.m_multiplayerSettings.m_bDialogLockTaken = 1;
            },
            FALSE, FALSE, 19253 },
        { "dialog lock", [&] { game.m_multiplayerSettings.m_bDialogLockTaken = 1; }, FALSE, TRUE, 19254 },
        { "synchronisation", [&] { world.m_bHardPaused = 1; }, FALSE, FALSE, 19255 },
        { "movie screen", [&] { app.m_pActiveEngine = app.m_pEngineProjector; }, TRUE, FALSE, 19255 },
        { "chapter screen", [&] { app.m_pActiveEngine = app.m_pEngineChapter; }, FALSE, FALSE, 19255 },
        { "store screen", [&] { app.m_pActiveEngine = app.m_pEngineStore; }, FALSE, FALSE, 10841 },
        { "store screen, any machine", [&] { app.m_pActiveEngine = app.m_pEngineStore; }, TRUE, FALSE,
            static_cast<STRREF>(-1) },
        { "area", [&] { pArea->m_header.m_flags |= 1; }, FALSE, FALSE, 16502 },
        { "area behind the store", [&] {
             pArea->m_header.m_flags |= 1;
             app.m_pActiveEngine = app.m_pEngineStore;
         },
            FALSE, FALSE, 10841 },
    };
    for (const SCase& c : cases) {
        world.m_nPauseNoticeDelay = 0;
        world.m_bHardPaused = 0;
        game.m_multiplayerSettings.m_bDialogLockTaken = 0;
        app.m_pActiveEngine = nullptr;
        pArea->m_header.m_flags = 0;
        c.fnSet();
        STRREF strError = 0;
        EXPECT_EQ(game.CanSaveGame(&strError, c.bAnyMachine, c.bIgnoreCountdown), c.nExpected == static_cast<STRREF>(-1))
            << c.szWhat;
        EXPECT_EQ(strError, c.nExpected) << c.szWhat;
    }
    world.m_nPauseNoticeDelay = 0;
    world.m_bHardPaused = 0;
    game.m_multiplayerSettings.m_bDialogLockTaken = 0;
}

// ---- the demo game ------------------------------------------------------------------------------

namespace {

// The demo data set built by tkpack's own code once for the suite; each test plays in it with an
// application object, a world screen and a game object of its own (the folder is the working
// directory, so ".\temp\" and ".\save\" are its folders). The long operations run on a thread of
// their own whose sleeps return at once, each taking a pending frame as drawn.
class COmnGameDemoTest : public DemoSetSuite<COmnGameDemoTest> {
protected:
    void SetUp() override
    {
        char szFolder[4096];
        m_sPrevious = getcwd(szFolder, sizeof(szFolder)) != nullptr ? szFolder : "";
        ASSERT_EQ(chdir(s_pSet->Path().c_str()), 0);
        SaveFolderBuilder::Remove(s_pSet->Path() + "/save");
        for (const char* szFolder : { "temp", "tempsave" }) {
            SaveFolderBuilder::Remove(s_pSet->Path() + "/" + szFolder);
            SaveFolderBuilder::Write(s_pSet->Path() + "/" + szFolder, {});
        }
        CTestTessel::ResetProcessState();
        m_pApp = std::make_unique<CGameTestTessel>(s_pSet->Path().c_str());
        m_pApp->m_cAliases.ReadIniAliases(m_pApp->GetIniFileName());
        ASSERT_TRUE(m_pApp->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
        ASSERT_TRUE(m_pApp->cDimm.LoadKeyFile());
        ASSERT_TRUE(m_pApp->m_cTlkTable.AddTlkFile(CString((s_pSet->Path() + "/dialog.tlk").c_str()), 0, 0, TRUE));
        m_pWorld = std::make_unique<CScreenWorld>();
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pApp->AddEngine(m_pWorld.get());
        m_pGame = std::make_unique<COmnGame>();
        m_pApp->m_pObjectGame = m_pGame.get();
    }

    void TearDown() override
    {
        if (m_pGame != nullptr && m_pGame->m_bGameLoaded) {
            m_pGame->DestroyGame(FALSE, FALSE);
        }
        if (m_pApp != nullptr) {
            m_pApp->m_pObjectGame = nullptr;
            m_pApp->m_pEngineWorld = nullptr;
            m_pApp->m_lEngines.RemoveAll();
        }
        m_pGame.reset();
        m_pWorld.reset();
        m_pApp.reset();
        if (!m_sPrevious.empty()) {
            EXPECT_EQ(chdir(m_sPrevious.c_str()), 0);
        }
    }

    // Runs f on a thread of its own that plays the main thread for the game's waits.
    template <class F> void OffMain(F f)
    {
        std::thread t([&] {
            PlHookSleep(TRUE, [](DWORD) {
                if (g_pTessel != nullptr) {
                    g_pTessel->m_bFrameRequested = FALSE;
                    g_pTessel->m_bRendering = FALSE;
                }
            });
            f();
            PlHookSleep(FALSE);
        });
        t.join();
    }

    // A creature of the demo data, entered in the object table.
    static LONG MakeCreature(const char* szName)
    {
        CResHelper<CResCreature, CResCreature::RES_TYPE> res { CResRef(szName) };
        const BYTE* pData = static_cast<const BYTE*>(res.GetData());
        if (pData == nullptr) {
            return -1;
        }
        CGameSprite* pSprite = new CGameSprite(pData, res.GetDataSize());
        res.ReleaseData();
        return pSprite->m_id;
    }

    // A new game with the demo's party (the start screen's N): both members placed in the start
    // area by SetupCharacters, which loads it.
    BOOL NewDemoGame()
    {
        BOOL bOk = FALSE;
        OffMain([&] {
            bOk = m_pGame->NewGame(FALSE, FALSE);
            if (!bOk) {
                return;
            }
            const char* const aParty[] = { "DMHERO", "DMMAGE" };
            for (INT n = 0; n < 2; n++) {
                m_pGame->SetCharacterSlot(n, MakeCreature(aParty[n]));
            }
            m_pGame->BuildParty();
            m_pGame->SetupCharacters(0);
        });
        return bOk;
    }

    // What a save keeps of the running game, as text.
    std::string Status()
    {
        COmnGame& game = *m_pGame;
        std::string s = "time " + std::to_string(game.m_worldTime.m_gameTime.load()) + " gold "
            + std::to_string(game.m_gameSave.m_nPartyGold) + " reputation " + std::to_string(game.m_nReputation)
            + " party";
        for (INT n = 0; n < game.m_nCharacters; n++) {
            const LONG id = game.m_characterPortraits[n];
            CGameObject* pObject = nullptr;
            if (game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                != CGameObjectArray::SUCCESS) {
                s += " ?";
                continue;
            }
            CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
            s += std::string(" ") + static_cast<const char*>(pSprite->GetScriptName()) + "@"
                + (pSprite->GetArea() != nullptr ? std::string(pSprite->GetArea()->m_resRef.GetTerminated().c_str()) : std::string("-")) + "("
                + std::to_string(pSprite->GetPos().x) + "," + std::to_string(pSprite->GetPos().y) + ")";
            game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        s += " areas";
        for (CGameArea* pArea : game.m_gameAreas) {
            if (pArea != nullptr) {
                s += " " + std::string(pArea->m_resRef.GetTerminated().c_str());
            }
        }
        CGameArea* pVisible = game.GetVisibleArea();
        s += " visible " + (pVisible != nullptr ? std::string(pVisible->m_resRef.GetTerminated().c_str()) : std::string("-"));
        return s;
    }

    std::string SaveFolder(const std::string& sName) const { return s_pSet->Path() + "/save/" + sName; }

    std::string m_sPrevious;
    std::unique_ptr<CGameTestTessel> m_pApp;
    std::unique_ptr<CScreenWorld> m_pWorld;
    std::unique_ptr<COmnGame> m_pGame;
};


} // namespace

// A new game: its log line, the chapter and dream variables, the search folders in their order,
// the talk-table override, the world map, the save name, the unset reputation and the flags.
TEST_F(COmnGameDemoTest, NewGameSetsUpTheStartingGameThread)
{
    TempDir logs;
    g_bLoggingOn = 1;
    LogOpenFiles((logs / "log.txt").c_str(), (logs / "err.txt").c_str());
    BOOL bOk = FALSE;
    OffMain([&] { bOk = m_pGame->NewGame(FALSE, FALSE); });
    LogClose();
    g_bLoggingOn = 0;
    ASSERT_TRUE(bOk);
    COmnGame& game = *m_pGame;
    EXPECT_NE(logs.ReadFile("log.txt").find("NewGame\n"), std::string::npos);
    for (const char* szName : { "CHAPTER", "DREAM" }) {
        const CVariable* pVariable = game.m_variables.FindKey(szName);
        ASSERT_NE(pVariable, nullptr) << szName;
        EXPECT_EQ(pVariable->m_nValue, -1) << szName;
    }
    EXPECT_NE(game.m_variables.FindKey("DMSTARTED"), nullptr); // the starting record's globals
    EXPECT_EQ(game.m_bFromNewGame, 1);
    EXPECT_EQ(game.m_bInLoadGame, 0);
    EXPECT_EQ(game.m_bPendingLoadGame, 0);
    std::vector<int> aIndexes;
    for (const CString* pDir : { &game.m_sScriptsDir, &game.m_sSoundsDir, &game.m_sPortraitsDir,
             &game.m_sCharactersDir, &game.m_sTempDir }) {
        aIndexes.push_back(m_pApp->cDimm.GetDirectoryIndex(*pDir));
        EXPECT_NE(aIndexes.back(), DIMM_NOT_IN_DIRECTORY_LIST) << static_cast<const char*>(*pDir);
    }
    EXPECT_TRUE(std::is_sorted(aIndexes.begin(), aIndexes.end()));
    EXPECT_TRUE(m_pApp->m_cTlkTable.m_cOverride.IsOpen());
    EXPECT_TRUE(game.m_cWorldMap.m_resRef == CResRef("WORLDMAP"));
    EXPECT_GT(game.m_cWorldMap.GetNumMaps(), 0u);
    EXPECT_EQ(game.m_sSaveGame, CString("default"));
    EXPECT_EQ(game.m_nReputation, -10);
    EXPECT_EQ(game.m_worldTime.m_gameTime.load(), 31500u);
    EXPECT_EQ(game.m_nLastSaveTime, 31500u);
    EXPECT_EQ(game.m_nCharacters, 0);
}

// The demo game saved and loaded again: the same party in the same places, gold, time,
// reputation and areas; the world map and the game script of an ordinary record.
TEST_F(COmnGameDemoTest, SaveThenLoadGivesTheSameGameThread)
{
    ASSERT_TRUE(NewDemoGame());
    COmnGame& game = *m_pGame;
    ASSERT_EQ(game.m_nCharacters, 2);
    game.m_gameSave.m_nPartyGold = 77;
    game.m_worldTime.m_gameTime = 40005; // stored in whole seconds: 40005 / 15 = 2667
    game.m_nReputation = 130;
    const std::string sBefore = Status();
    ASSERT_NE(sBefore.find("visible DMAR01"), std::string::npos) << sBefore;

    game.m_sSaveGame = game.GetReservedSaveName(1);
    BOOL bSaved = FALSE;
    OffMain([&] { bSaved = game.SaveGame(FALSE, FALSE, FALSE); });
    ASSERT_TRUE(bSaved);
    for (const char* szFile : { "TAVREL.GAM", "TAVREL.SAV", "WORLDMAP.WMP" }) {
        EXPECT_TRUE(SaveFolderBuilder::Read(SaveFolder("000000001-Quick-Save")).count(szFile)) << szFile;
    }

    BOOL bLoaded = FALSE;
    OffMain([&] {
        game.DestroyGame(FALSE, FALSE);
        bLoaded = game.LoadGame(FALSE, FALSE);
    });
    ASSERT_TRUE(bLoaded);
    EXPECT_EQ(Status(), sBefore);
    EXPECT_EQ(game.m_bFromNewGame, 0);
    EXPECT_EQ(game.m_nLastSaveTime, 40005u);
    EXPECT_TRUE(game.m_cWorldMap.m_resRef == CResRef("WORLDMAP"));
    CGameObject* pObject = nullptr;
    ASSERT_EQ(game.m_cObjectArray.GetShare(game.m_iGameAIObject, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
        CGameObjectArray::SUCCESS);
    EXPECT_TRUE(static_cast<CGameAIBase*>(pObject)->GetScript(7)->GetResRef() == CResRef("TAVREL"));
    game.m_cObjectArray.ReleaseShare(game.m_iGameAIObject, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

// A save in a session goes through the world screen's save sequence: joins refused, the game
// paused with the notice, every character slot fetched and pushed, the departed players' objects
// given away and, on the host, signal '1' asked for; the save is written, then the wait lasts
// until every player has signalled (the scripted answers), serving the blocking requests and, on
// the host, removing the silent players once a minute. Afterwards joins and the game run again.
// A session that ends during the wait ends the save at once, the game written.
TEST_F(COmnGameDemoTest, SessionSaveWaitsForEveryPlayersSignalThread)
{
    ASSERT_TRUE(NewDemoGame());
    COmnGame& game = *m_pGame;
    CScreenWorld& world = *m_pWorld;
    struct SCase {
        const char* szWhat;
        BOOL bHost;
        BOOL bAnaSignals; // the client Ana's '1' is waiting before the wait begins
        int nSessionEndsAtSleep; // the session ends at this sleep of the wait (0 never)
        int nHostStateAtSleep; // a client: the host's pause state lifts the hold at this sleep
        int nKicks;
    };
    const SCase cases[] = {
        { "host, answered at once", TRUE, TRUE, 0, 0, 0 },
        { "host, Ana silent: removed after a minute", TRUE, FALSE, 0, 0, 1 },
        { "client", FALSE, FALSE, 0, 2, 0 },
        { "host, the session ends", TRUE, FALSE, 2, 0, 0 },
    };
    for (const SCase& c : cases) {
        // The session layer's view: the host in slot 0, the client Ana in slot 1.
        CSessionNetworkDouble net;
        if (c.bHost) {
            net.Host(10, "Host");
            net.SetPlayer(1, 20, "Ana");
        } else {
            net.Client(1, 20, "Ana", 0, 10, "Host");
        }
        net.Install();
        // This machine controls every character slot, so that the save's slot exchange has no
        // peer to wait for: the wait looked at here is the signal's.
        DWORD aControllers[6];
        for (int i = 0; i < 6; i++) {
            aControllers[i] = game.m_multiplayerSettings.m_pnCharacterControlledByPlayer[i];
            game.m_multiplayerSettings.m_pnCharacterControlledByPlayer[i] = c.bHost ? 10 : 20;
        }
        if (c.bAnaSignals) {
            net.Queue("Ana", { 0xFF, 'S', 'S', 'S', '1' });
        }
        g_pTessel->cNetwork.m_bSessionOpen = TRUE;
        g_pTessel->cNetwork.m_bSessionHosting = c.bHost;
        game.m_multiplayerSettings.m_bJoinRequests = 1;
        world.m_bPaused = 0;
        world.m_bHardPaused = 0;
        game.m_sSaveGame = "InSession";
        SaveFolderBuilder::Remove(s_pSet->Path() + "/mpsave");
        CTestCallLog::Clear();
        BOOL bSaved = FALSE;
        BOOL bPausedDuringTheWait = FALSE;
        BOOL bJoinsOffDuringTheWait = FALSE;
        DWORD dwClock = 0;
        int nWaitSleeps = 0;
        // The wait's sleeps are 60 ms each; every sleep moves the clock half a minute on.
        std::thread t([&] {
            PlHookSleep(TRUE, [&](DWORD dwSleep) {
                g_pTessel->m_bFrameRequested = FALSE;
                g_pTessel->m_bRendering = FALSE;
                if (dwSleep == 60) {
                    bPausedDuringTheWait = world.m_bPaused != 0 && world.m_bHardPaused != 0;
                    if (nWaitSleeps == 0) {
                        bJoinsOffDuringTheWait = game.m_multiplayerSettings.GetJoinRequestOption() == 0
                            && !net.m_bJoinEnabled;
                    }
                    dwClock += 30000;
                    PlSetTickCountOffset(dwClock);
                    if (++nWaitSleeps == c.nSessionEndsAtSleep) {
                        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
                        net.m_bSessionOpen = FALSE;
                    }
                    if (nWaitSleeps == c.nHostStateAtSleep) {
                        world.m_bHardPaused = 0;
                    }
                    if (!net.m_aKicks.empty()) {
                        net.SetPlayer(1, 0, ""); // the kicked player has gone
                    }
                }
            });
            bSaved = game.SaveGame(FALSE, FALSE, FALSE);
            PlHookSleep(FALSE);
        });
        t.join();
        PlSetTickCountOffset(0);
        for (int i = 0; i < 6; i++) {
            game.m_multiplayerSettings.m_pnCharacterControlledByPlayer[i] = aControllers[i];
        }
        if (c.bHost) {
            // A session saves into its own root. (A client does not write the areas: its save
            // fails after the wait.)
            EXPECT_TRUE(bSaved) << c.szWhat;
            EXPECT_TRUE(SaveFolderBuilder::Read(s_pSet->Path() + "/mpsave/InSession").count("TAVREL.GAM"))
                << c.szWhat;
        }
        // The sequence's start turned joining off on the host (a client asks the host instead).
        if (c.bHost) {
            EXPECT_TRUE(bJoinsOffDuringTheWait) << c.szWhat;
        }
        int nRequests = 0;
        for (const auto& send : net.m_aSends) {
            nRequests += send.message == std::vector<BYTE> { 0xFF, 'S', 'R', '1' } ? 1 : 0;
        }
        EXPECT_EQ(nRequests, c.bHost ? 1 : 0) << c.szWhat;
        EXPECT_EQ(net.m_aKicks, c.nKicks != 0 ? std::vector<DWORD> { 20 } : std::vector<DWORD> {}) << c.szWhat;
        if (c.bHost && !c.bAnaSignals) {
            // (A client asks the host to pause instead.)
            EXPECT_TRUE(bPausedDuringTheWait) << c.szWhat;
        }
        EXPECT_EQ(g_pTessel->m_cProgressBar.m_bStatusB.load(), 0) << c.szWhat;
        if (c.nHostStateAtSleep != 0) {
            // A client's hold ends with the host's pause state; the joins are the host's.
            EXPECT_EQ(world.m_bHardPaused.load(), 0) << c.szWhat;
        } else if (c.nSessionEndsAtSleep == 0) {
            // The sequence ended: joins as before, the game running again.
            EXPECT_EQ(world.m_bHardPaused.load(), 0) << c.szWhat;
            EXPECT_EQ(world.m_bPaused.load(), 0) << c.szWhat;
            EXPECT_EQ(game.m_multiplayerSettings.m_bJoinRequests, 1) << c.szWhat;
        } else {
            EXPECT_EQ(world.m_bHardPaused.load(), 1) << c.szWhat;
        }
    }
    world.m_bHardPaused = 0;
    world.m_bPaused = 0;
    g_pTessel->cNetwork.m_bSessionOpen = FALSE;
    g_pTessel->cNetwork.m_bSessionHosting = FALSE;
}

// A record of game phase 5 reads the expansion's world map and gives the global AI object the
// expansion's game script; without that map the load is refused. Damaged records and world maps
// in the save folder are refused, with no game left and the temporary folders emptied.
TEST_F(COmnGameDemoTest, PhaseFiveAndDamagedSavesThread)
{
    ASSERT_TRUE(NewDemoGame());
    COmnGame& game = *m_pGame;
    game.m_sSaveGame = "Saved";
    BOOL bSaved = FALSE;
    OffMain([&] { bSaved = game.SaveGame(FALSE, FALSE, FALSE); });
    ASSERT_TRUE(bSaved);
    const OmnGameSavesTree saved = SaveFolderBuilder::Read(SaveFolder("Saved"));
    const std::string sRecord = saved.at("TAVREL.GAM");
    const std::string sMap = saved.at("WORLDMAP.WMP");
    ASSERT_GE(sRecord.size(), 0x68u);
    std::string sPhase5 = sRecord;
    sPhase5[0x64] = 5;

    auto load = [&](const char* szName, const OmnGameSavesTree& files) {
        SaveFolderBuilder::Remove(SaveFolder(szName));
        SaveFolderBuilder::Write(SaveFolder(szName), files);
        game.m_sSaveGame = szName;
        BOOL bLoaded = FALSE;
        OffMain([&] {
            if (game.m_bGameLoaded) {
                game.DestroyGame(FALSE, FALSE);
            }
            bLoaded = game.LoadGame(FALSE, FALSE);
        });
        return bLoaded;
    };

    OmnGameSavesTree files = saved;
    files["TAVREL.GAM"] = sPhase5;
    files["WORLDM25.WMP"] = sMap;
    ASSERT_TRUE(load("Phase5", files));
    EXPECT_TRUE(game.m_cWorldMap.m_resRef == CResRef("WORLDM25"));
    CGameObject* pObject = nullptr;
    ASSERT_EQ(game.m_cObjectArray.GetShare(game.m_iGameAIObject, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
        CGameObjectArray::SUCCESS);
    EXPECT_TRUE(static_cast<CGameAIBase*>(pObject)->GetScript(7)->GetResRef() == CResRef("TAVREL25"));
    game.m_cObjectArray.ReleaseShare(game.m_iGameAIObject, CGameObjectArray::THREAD_ASYNCH, INFINITE);

    std::string sLongCount = sRecord;
    sLongCount[0x34] = static_cast<char>(0xFF); // global creature count far past the end
    std::string sBadMap = sMap;
    sBadMap[8] = 0; // no maps
    sBadMap[9] = 0;
    sBadMap[10] = 0;
    sBadMap[11] = 0;
    const struct {
        const char* szName;
        const char* szFile;
        std::string sBytes; // empty: the file is left out
    } cases[] = {
        { "NoExpansionMap", "TAVREL.GAM", sPhase5 },
        { "ShortRecord", "TAVREL.GAM", sRecord.substr(0, 100) },
        { "ForeignRecord", "TAVREL.GAM", "GAMEV9.9" + sRecord.substr(8) },
        { "CountPastTheEnd", "TAVREL.GAM", sLongCount },
        { "NoRecord", "TAVREL.GAM", "" },
        { "MapWithoutMaps", "WORLDMAP.WMP", sBadMap },
        { "ShortMap", "WORLDMAP.WMP", sMap.substr(0, 20) },
        { "ForeignMap", "WORLDMAP.WMP", "WMAPV9.9" + sMap.substr(8) },
    };
    for (const auto& c : cases) {
        OmnGameSavesTree damaged = saved;
        if (c.sBytes.empty()) {
            damaged.erase(c.szFile);
        } else {
            damaged[c.szFile] = c.sBytes;
        }
        EXPECT_FALSE(load(c.szName, damaged)) << c.szName;
        EXPECT_FALSE(game.m_bGameLoaded) << c.szName;
        EXPECT_TRUE(SaveFolderBuilder::Read(s_pSet->Path() + "/temp").empty()) << c.szName;
        EXPECT_TRUE(SaveFolderBuilder::Read(s_pSet->Path() + "/tempsave").empty()) << c.szName;
        EXPECT_EQ(SaveFolderBuilder::Read(SaveFolder(c.szName)), damaged) << c.szName; // untouched
    }
    // The good save still loads afterwards.
    EXPECT_TRUE(load("Saved", saved));
}

// A save whose party stands in an area that has no record anywhere, and the same save holding a
// record of that area whose maps the data do not have (as the game once wrote of such a party):
// each load is refused with a line naming the area and what is wrong, nothing is left behind, and
// the good save loads afterwards.
TEST_F(COmnGameDemoTest, PartyInAnAreaThatCannotBeReadRefusesTheLoadThread)
{
    ASSERT_TRUE(NewDemoGame());
    COmnGame& game = *m_pGame;
    game.m_sSaveGame = "Saved";
    BOOL bSaved = FALSE;
    std::string sArea;
    OffMain([&] {
        bSaved = game.SaveGame(FALSE, FALSE, FALSE);
        CResHelper<CResArea, CResArea::RES_TYPE> res { CResRef("DMAR01") };
        const BYTE* pData = static_cast<const BYTE*>(res.GetData());
        if (pData != nullptr) {
            sArea.assign(reinterpret_cast<const char*>(pData), res.GetDataSize());
            res.ReleaseData();
        }
    });
    ASSERT_TRUE(bSaved);
    ASSERT_FALSE(sArea.empty());
    const OmnGameSavesTree saved = SaveFolderBuilder::Read(SaveFolder("Saved"));
    std::string sRecord = saved.at("TAVREL.GAM");
    ASSERT_GE(sRecord.size(), 0x28u);
    auto dword = [&](size_t at) {
        return static_cast<size_t>(static_cast<BYTE>(sRecord[at]) | static_cast<BYTE>(sRecord[at + 1]) << 8
            | static_cast<BYTE>(sRecord[at + 2]) << 16
            | static_cast<size_t>(static_cast<BYTE>(sRecord[at + 3])) << 24);
    };
    const size_t nParty = dword(0x20);
    ASSERT_EQ(dword(0x24), 2u);
    for (size_t i = 0; i < 2; i++) {
        const size_t at = nParty + 0x160 * i + 0x18;
        ASSERT_LE(at + 8, sRecord.size());
        sRecord.replace(at, 8, std::string("ZZGONE\0\0", 8));
    }
    const struct {
        const char* szName;
        std::string sArchive; // empty: the saved archive
        const char* szLine; // in the error log
    } cases[] = {
        { "AreaWithoutRecord", "", "party record 0: area ZZGONE cannot be read" },
        { "AreaWithoutMaps", SaveFolderBuilder::Archive({ { "ZZGONE.ARE", sArea } }),
            "Luminosity map missing: ZZGONELM" },
    };
    for (const auto& c : cases) {
        OmnGameSavesTree damaged = saved;
        damaged["TAVREL.GAM"] = sRecord;
        if (!c.sArchive.empty()) {
            damaged["TAVREL.SAV"] = c.sArchive;
        }
        SaveFolderBuilder::Remove(SaveFolder(c.szName));
        SaveFolderBuilder::Write(SaveFolder(c.szName), damaged);
        game.m_sSaveGame = c.szName;
        TempDir logs;
        g_bLoggingOn = 1;
        LogOpenFiles((logs / "log.txt").c_str(), (logs / "err.txt").c_str());
        BOOL bLoaded = TRUE;
        OffMain([&] {
            if (game.m_bGameLoaded) {
                game.DestroyGame(FALSE, FALSE);
            }
            bLoaded = game.LoadGame(FALSE, FALSE);
        });
        LogClose();
        g_bLoggingOn = 0;
        EXPECT_FALSE(bLoaded) << c.szName;
        EXPECT_FALSE(game.m_bGameLoaded) << c.szName;
        const std::string sErr = logs.ReadFile("err.txt");
        EXPECT_NE(sErr.find(c.szLine), std::string::npos) << c.szName << ": " << sErr;
        EXPECT_TRUE(SaveFolderBuilder::Read(s_pSet->Path() + "/temp").empty()) << c.szName;
        EXPECT_TRUE(SaveFolderBuilder::Read(s_pSet->Path() + "/tempsave").empty()) << c.szName;
    }
    game.m_sSaveGame = "Saved";
    BOOL bLoaded = FALSE;
    OffMain([&] { bLoaded = game.LoadGame(FALSE, FALSE); });
    EXPECT_TRUE(bLoaded);
}

// ---- a load finds the save's own files ----

namespace {

// Two saves loaded one after the other: each load reads its own game record (the copied files are
// indexed, also when the temporary folder is listed already from the load before).
TEST_F(COmnGameSavesTest, LoadReadsTheSavesOwnRecordThread)
{
    COmnGame& game = *m_pGame;
    CWorldMapWriter::SWorldMap wmap;
    wmap.aMaps.resize(1);
    CWorldMapWriter::SArea area;
    area.sArea = "ZZAREA";
    area.nFlags = 7;
    wmap.aMaps[0].aAreas.push_back(area);
    std::vector<BYTE> aMap;
    std::string sError;
    ASSERT_TRUE(CWorldMapWriter::Build(wmap, aMap, sError)) << sError;
    auto save = [&](const char* szName, LONG nValue) {
        CGameRecordWriter::SGame record;
        record.sVersion = "V2.0";
        record.nGamePhase = 4;
        record.aGlobals.resize(1);
        record.aGlobals[0].sName = "ZZWHICH";
        record.aGlobals[0].nValue = nValue;
        std::vector<BYTE> aGame;
        std::string sWhy;
        EXPECT_TRUE(CGameRecordWriter::WriteToBuffer(record, aGame, sWhy)) << sWhy;
        SaveFolderBuilder::Write(m_sRoot + "/save/" + szName,
            { { "TAVREL.GAM", std::string(aGame.begin(), aGame.end()) }, { "WORLDMAP.WMP", std::string(aMap.begin(), aMap.end()) },
                { "TAVREL.SAV", SaveFolderBuilder::Archive({ { "ZZNOTE.TXT", "note" } }) } });
    };
    save("000000006-First", 1);
    save("000000007-Second", 2);
    for (const auto& [szName, nValue] : { std::pair<const char*, LONG> { "000000006-First", 1 }, { "000000007-Second", 2 } }) {
        game.m_sSaveGame = szName;
        BOOL bLoaded = FALSE;
        // The callers take the running game down before a load.
        OffMain([&] {
            if (game.m_bGameLoaded) {
                game.DestroyGame(FALSE, FALSE);
            }
            bLoaded = game.LoadGame(FALSE, FALSE);
        });
        ASSERT_TRUE(bLoaded) << szName;
        const CVariable* pVariable = game.m_variables.FindKey("ZZWHICH");
        ASSERT_NE(pVariable, nullptr) << szName;
        EXPECT_EQ(pVariable->m_nValue, nValue) << szName;
        EXPECT_EQ(Folder("temp").count("ZZNOTE.TXT"), 1u) << szName;
    }
    OffMain([&] { game.DestroyGame(FALSE, FALSE); });
}

} // namespace
