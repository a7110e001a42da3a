// CScreenSave over an existing save of the demo game: the new folder keeps the old number, the
// old folder goes only after the new one is whole, and a crash at any file-system step of the
// overwrite (a child process each) leaves the old or the new save whole for the next start.
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CGameTestTessel.h"
#include "COmnGame.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CSaveFolder.h"
#include "CScreenSave.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTestTessel.h"
#include "DemoGameFixture.h"
#include "DemoSetFolder.h"
#include "ForkDeathTests.h"
#include "SaveFolderBuilder.h"
#include "win32/FileWriteHooks.h"
#include "win32/TestHooks.h"

namespace {

class CRecordingWorld : public CScreenWorld {
public:
    void EngineActivated() override { m_nActivations++; }
    void EngineDeactivated() override { }
    int m_nActivations = 0;
};

class CRecordingStart : public CScreenStart {
public:
    void EngineActivated() override { m_nActivations++; }
    void EngineDeactivated() override { }
    int m_nActivations = 0;
};

class CScreenSaveOverwriteTest : public DemoGameFixture<CScreenSaveOverwriteTest> {
protected:
    void SetUp() override
    {
        OpenDemoSet(true);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(
            m_pApp->m_cTlkTable.AddTlkFile(CString((s_pSet->Path() + "/dialog.tlk").c_str()), 0, 0, TRUE));
        m_pWorld = std::make_unique<CRecordingWorld>();
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pApp->AddEngine(m_pWorld.get());
        m_pSave = std::make_unique<CScreenSave>();
        m_pApp->m_pEngineSave = m_pSave.get();
        m_pStart = std::make_unique<CRecordingStart>();
        m_pApp->m_pEngineStart = m_pStart.get();
    }

    void TearDown() override
    {
        PlHookCrashPoint(0, 0);
        if (m_pGame != nullptr && m_pGame->m_bGameLoaded) {
            m_pGame->DestroyGame(FALSE, FALSE);
        }
        if (m_pApp != nullptr) {
            m_pApp->m_pActiveEngine = nullptr;
            m_pApp->m_pEngineWorld = nullptr;
            m_pApp->m_pEngineSave = nullptr;
            m_pApp->m_pEngineStart = nullptr;
            m_pApp->m_lEngines.RemoveAll();
        }
        ReleaseGame();
        m_pSave.reset();
        m_pStart.reset();
        m_pWorld.reset();
        CloseDemoSet();
    }

    BOOL NewDemoGame() { return DemoGameFixture::NewDemoGame({ "DMHERO", "DMMAGE" }); }

    std::string SaveFolder(const std::string& sName) const { return s_pSet->Path() + "/save/" + sName; }
    SaveFolderBuilder::Tree Saves() const { return SaveFolderBuilder::Read(s_pSet->Path() + "/save"); }

    // The save screen's list read again with the old save alone in it; its record is row 0.
    void PutOldSave(const SaveFolderBuilder::Tree& old)
    {
        SaveFolderBuilder::Remove(s_pSet->Path() + "/save");
        SaveFolderBuilder::Write(SaveFolder("000000012-Old"), old);
        m_pSave->StartSave(0);
    }

    std::unique_ptr<CRecordingWorld> m_pWorld;
    std::unique_ptr<CScreenSave> m_pSave;
    std::unique_ptr<CRecordingStart> m_pStart;
};

} // namespace

// The save runs on a thread of its own as the game loop would run it, but what this test proves is
// the folders' durability through a forked crash at each step: the thread checker's run, where
// every fork costs seconds, leaves it to the sanitizer run (the save off the main thread is
// checked for races by the tests below).
TEST_F(CScreenSaveOverwriteTest, OverwriteKeepsTheNumberAndSurvivesACrashAtEveryStep)
{
    ASSERT_TRUE(NewDemoGame());
    m_pGame->m_sSaveGame = "000000012-Old";
    BOOL bSaved = FALSE;
    OffMain([&] { bSaved = m_pGame->SaveGame(FALSE, FALSE, FALSE); });
    ASSERT_TRUE(bSaved);
    const SaveFolderBuilder::Tree old = SaveFolderBuilder::Read(SaveFolder("000000012-Old"));
    ASSERT_TRUE(old.count("TAVREL.GAM"));

    // The whole overwrite, counting its steps: the new folder "000000012-New" alone remains.
    m_pGame->m_worldTime.m_gameTime = m_pGame->m_worldTime.m_gameTime + 900; // a newer game
    PutOldSave(old);
    ASSERT_EQ(m_pSave->m_nNumGameSlots, 2);
    PlHookCrashPoint(0, 0);
    OffMain([&] { m_pSave->SaveGameSlot(0, "New"); });
    const DWORD nSteps = PlGetCrashPointCalls();
    ASSERT_GT(nSteps, 5u);
    const SaveFolderBuilder::Tree newer = SaveFolderBuilder::Read(SaveFolder("000000012-New"));
    ASSERT_TRUE(newer.count("TAVREL.GAM"));
    EXPECT_NE(newer.at("TAVREL.GAM"), old.at("TAVREL.GAM"));
    EXPECT_TRUE(SaveFolderBuilder::Read(SaveFolder("000000012-Old")).empty());
    EXPECT_EQ(m_pWorld->m_nActivations, 1);
    EXPECT_EQ(m_pSave->m_nNumGameSlots, 0);

    // Every step is one of the save folders': the new folder's commit, then the old folder's
    // deletion (counted apart).
    const std::string sStaging = s_pSet->Path() + "/staging";
    SaveFolderBuilder::Remove(sStaging);
    SaveFolderBuilder::Write(sStaging, newer);
    SaveFolderBuilder::Remove(SaveFolder("000000012-New"));
    PlHookCrashPoint(0, 0);
    ASSERT_TRUE(
        CSaveFolder(m_pGame->GetSaveRoot(0), "000000012-New").Commit(CString((sStaging + "/").c_str())));
    DWORD nTail = PlGetCrashPointCalls();
    SaveFolderBuilder::Remove(sStaging);
    SaveFolderBuilder::Write(SaveFolder("000000012-Old"), old);
    PlHookCrashPoint(0, 0);
    ASSERT_TRUE(m_pGame->DeleteSaveGame("000000012-Old"));
    nTail += PlGetCrashPointCalls();
    ASSERT_LE(nTail, nSteps);
    std::vector<DWORD> aSteps;
    for (DWORD k = 1; k <= nSteps; k++) {
        aSteps.push_back(k);
    }
    // Only this thread runs now: each child is a fork, not a new start of the program.
    CForkDeathTests forkDeathTests;

    // A crash at each of them: after the next start's recovery the old or the new save is whole.
    for (DWORD k : aSteps) {
        PutOldSave(old);
        EXPECT_EXIT(
            {
                PlHookCrashPoint(k, 77);
                OffMain([&] { m_pSave->SaveGameSlot(0, "New"); });
                _exit(0);
            },
            ::testing::ExitedWithCode(77), "")
            << k;
        m_pGame->RecoverSaveRoots();
        const BOOL bOld = SaveFolderBuilder::Read(SaveFolder("000000012-Old")) == old;
        const BOOL bNew = SaveFolderBuilder::Read(SaveFolder("000000012-New")) == newer;
        EXPECT_TRUE(bOld || bNew) << "crash at step " << k << " of " << nSteps;
        for (const auto& entry : Saves()) {
            EXPECT_NE(entry.first[0], '.') << "crash at step " << k;
        }
    }
}

// Saving from the quit question (mode 1) into the new-save slot: the folder numbered 7 is made,
// the start screen shows its top menu and the game is ended.
TEST_F(CScreenSaveOverwriteTest, SavingToQuitEndsTheGameThread)
{
    ASSERT_TRUE(NewDemoGame());
    m_pSave->StartSave(1);
    ASSERT_EQ(m_pSave->m_nNumGameSlots, 1);
    m_pStart->m_nEngineState = 2;
    OffMain([&] { m_pSave->SaveGameSlot(0, "Last Words"); });
    EXPECT_TRUE(SaveFolderBuilder::Read(SaveFolder("000000007-Last Words")).count("TAVREL.GAM"));
    EXPECT_EQ(m_pStart->m_nActivations, 1);
    EXPECT_EQ(m_pStart->m_nEngineState, 0);
    EXPECT_EQ(m_pWorld->m_nActivations, 0);
    EXPECT_FALSE(m_pGame->m_bGameLoaded);
    EXPECT_EQ(m_pSave->m_nNumGameSlots, 0);
}
