// The demo data set's journal, movies and area-map layouts and texts, as the game reads them: run in a
// folder freshly built by tkpack from data/demo (RunDemoSetTest.cmake). The journal's main panel
// holds its entry list, chapter text, arrows, mode and sort buttons (the factory's own classes)
// and caption; the map's main panel its buttons, map place and label; the talk table has the
// journal buttons' and caption's texts.
#include "CScreenJournalControls.h"
#include "CScreenMoviesControls.h"
#include "CUIControlButtonHotArea.h"
#include "CTavrelTessel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "STR_RES.h"

#include <gtest/gtest.h>

#include "CScreenMapControls.h"
#include "CUIControlEditMultiLine.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

class DemoDataJournalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(std::filesystem::exists("Tessel.key")) << "run in a folder built by tkpack from data/demo";
        s_pApp = new CTavrelTessel();
        s_pApp->Init();
    }
    static void TearDownTestSuite()
    {
        delete s_pApp;
        s_pApp = nullptr;
    }
    static CTavrelTessel* s_pApp;
};

CTavrelTessel* DemoDataJournalTest::s_pApp = nullptr;

TEST_F(DemoDataJournalTest, LayoutsHoldTheControlsTheScreensUse)
{
    {
        CUIManager manager;
        manager.Init(nullptr, CResRef("GUIJRNL"), FALSE);
        ASSERT_TRUE(manager.m_bLoaded);
        for (DWORD nPanel : { 0u, 1u, 7u, 8u }) {
            EXPECT_NE(manager.GetPanel(nPanel), nullptr) << nPanel;
        }
        CUIPanel* pMain = manager.GetPanel(2);
        ASSERT_NE(pMain, nullptr);
        EXPECT_NE(dynamic_cast<CUIControlTextDisplay*>(pMain->GetControl(1)), nullptr);
        EXPECT_NE(dynamic_cast<CUIControlTextDisplay*>(pMain->GetControl(5)), nullptr);
        EXPECT_NE(pMain->GetControl(2), nullptr);
        for (DWORD nId : { 3u, 4u }) {
            EXPECT_NE(dynamic_cast<CUIControlButtonJournalChapter*>(pMain->GetControl(nId)), nullptr) << nId;
        }
        for (DWORD nId = 6; nId <= 9; nId++) {
            EXPECT_NE(dynamic_cast<CUIControlButtonJournalMode*>(pMain->GetControl(nId)), nullptr) << nId;
        }
        EXPECT_NE(dynamic_cast<CUIControlButtonJournalSort*>(pMain->GetControl(10)), nullptr);
        EXPECT_NE(pMain->GetControl(0x1000000A), nullptr);
        // The message and question popups' buttons; the note editor's field, buttons, scroll bar
        // and date label.
        for (DWORD nPanel : { 7u, 8u }) {
            EXPECT_NE(dynamic_cast<CUIControlButtonJournalError*>(manager.GetPanel(nPanel)->GetControl(0)), nullptr);
            EXPECT_NE(dynamic_cast<CUIControlTextDisplay*>(manager.GetPanel(nPanel)->GetControl(3)), nullptr);
        }
        CUIPanel* pNote = manager.GetPanel(9);
        ASSERT_NE(pNote, nullptr);
        EXPECT_NE(dynamic_cast<CUIControlEditMultiLine*>(pNote->GetControl(0)), nullptr);
        for (DWORD nId = 1; nId <= 4; nId++) {
            EXPECT_NE(dynamic_cast<CUIControlButtonJournalNote*>(pNote->GetControl(nId)), nullptr) << nId;
        }
        EXPECT_NE(pNote->GetControl(5), nullptr);
        EXPECT_NE(pNote->GetControl(0x10000005), nullptr);
        manager.UnInit();
    }
    {
        // The movies screen: its list, scroll bar and three buttons.
        CUIManager manager;
        manager.Init(nullptr, CResRef("GUIMOVIE"), FALSE);
        ASSERT_TRUE(manager.m_bLoaded);
        CUIPanel* pMain = manager.GetPanel(0);
        ASSERT_NE(pMain, nullptr);
        EXPECT_NE(dynamic_cast<CUIControlTextDisplayMovieList*>(pMain->GetControl(0)), nullptr);
        EXPECT_NE(pMain->GetControl(1), nullptr);
        EXPECT_NE(dynamic_cast<CUIControlButtonMoviesPlay*>(pMain->GetControl(2)), nullptr);
        EXPECT_NE(dynamic_cast<CUIControlButtonMoviesCredits*>(pMain->GetControl(3)), nullptr);
        EXPECT_NE(dynamic_cast<CUIControlButtonMoviesDone*>(pMain->GetControl(4)), nullptr);
        manager.UnInit();
    }
    {
        CUIManager manager;
        manager.Init(nullptr, CResRef("GUIMAP"), FALSE);
        ASSERT_TRUE(manager.m_bLoaded);
        for (DWORD nPanel : { 0u, 1u, 3u, 4u, 5u }) {
            EXPECT_NE(manager.GetPanel(nPanel), nullptr) << nPanel;
        }
        CUIPanel* pMain = manager.GetPanel(2);
        ASSERT_NE(pMain, nullptr);
        for (DWORD nId : { 1u, 2u, 3u, 0x10000003u }) {
            EXPECT_NE(pMain->GetControl(nId), nullptr) << std::hex << nId;
        }
        EXPECT_NE(dynamic_cast<CUIControlButtonMapAreaMap*>(pMain->GetControl(2)), nullptr);
        EXPECT_NE(dynamic_cast<CUIControlButtonMapShowNotes*>(pMain->GetControl(3)), nullptr);
        // The note popup: Done, the text, Cancel, Delete and eight colours, each of its own
        // sequence of "FLAG1".
        CUIPanel* pNote = manager.GetPanel(5);
        ASSERT_NE(pNote, nullptr);
        EXPECT_NE(dynamic_cast<CUIControlButtonMapNoteDone*>(pNote->GetControl(0)), nullptr);
        auto* pText = dynamic_cast<CUIControlEditMultiLine*>(pNote->GetControl(1));
        ASSERT_NE(pText, nullptr);
        // The note keeps the letters as typed (case mode 0), not turned to capitals.
        EXPECT_EQ(pText->m_nCaseMode, 0);
        EXPECT_NE(dynamic_cast<CUIControlButtonMapNoteCancel*>(pNote->GetControl(2)), nullptr);
        EXPECT_NE(dynamic_cast<CUIControlButtonMapNoteDelete*>(pNote->GetControl(3)), nullptr);
        for (DWORD nId = 4; nId <= 11; nId++) {
            auto* pColour = dynamic_cast<CUIControlButtonMapNoteColor*>(pNote->GetControl(nId));
            ASSERT_NE(pColour, nullptr) << nId;
            EXPECT_TRUE(pColour->m_bValid) << nId;
        }
        manager.UnInit();
    }
}

TEST_F(DemoDataJournalTest, TalkTableHasTheJournalsTexts)
{
    // The mode, sort and caption texts, the note editor's Revert and the delete question, the
    // movies' Credits and descriptions, the customisation menu's help.
    for (STRREF n : { 4627u, 4628u, 15333u, 45202u, 45228u, 45485u, 45486u, 45487u, 45488u, 2240u, 57669u, 15591u,
             313u, 314u, 11327u }) {
        STR_RES str;
        ASSERT_TRUE(s_pApp->GetTlkTable()->Fetch(n, str)) << n;
        EXPECT_FALSE(std::string(static_cast<LPCSTR>(str.szText)).empty()) << n;
    }
}

} // namespace
