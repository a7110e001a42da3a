// The demo data set's part of the chapter screen, read from a set that tkpack's own code builds:
// the layout "GUICHAP" gives every text panel its Done, always-timed text, Replay and title; the
// text tables resolve to their titles and paragraphs (the first chapter's narrated, the dream's
// varying by class, the picture text's three pictures); and the chapter screen shows the first
// chapter's text on the demo's own panels.
#include "CDWordList.h"
#include "CRuleTables.h"
#include "CScreenChapter.h"
#include "CTlkTable.h"
#include "CUIControlLabel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "DemoGameFixture.h"
#include "STR_RES.h"
#include "UIControlsChapter.h"
#include "afx/CPtrList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DemoDataChapterTest : public DemoGameFixture<DemoDataChapterTest> {
protected:
    void SetUp() override
    {
        OpenDemoSet(false);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(
            m_pApp->m_cTlkTable.AddTlkFile(CString((s_pSet->Path() + "/dialog.tlk").c_str()), 0, 0, TRUE));
    }

    void TearDown() override
    {
        ReleaseGame();
        CloseDemoSet();
    }

    std::vector<DWORD> Resolve(const char* szTable, BYTE nClass)
    {
        CDWordList* pList = m_pGame->GetRuleTables().ResolveSwitchTable(CResRef(szTable), 1, nClass, 10, NULL);
        std::vector<DWORD> a;
        for (int n = 0; pList != NULL && n < pList->GetCount(); n++) {
            a.push_back(pList->GetAt(n));
        }
        delete pList;
        return a;
    }

    std::string Text(DWORD nStrref, std::string* pSound = nullptr)
    {
        STR_RES str;
        m_pApp->m_cTlkTable.Fetch(nStrref, str);
        if (pSound != nullptr) {
            *pSound = static_cast<const char*>(str.GetSoundName().GetResRefStr());
        }
        return static_cast<const char*>(str.szText);
    }
};

} // namespace

// Every chapter and text panel has the controls the screen uses; the text is always timed.
TEST_F(DemoDataChapterTest, EveryTextPanelHasDoneTextReplayAndTitle)
{
    CUIManager manager;
    manager.Init(nullptr, CResRef("GUICHAP"), FALSE);
    std::vector<DWORD> aPanels;
    for (DWORD n = 0; n <= 12; n++) {
        aPanels.push_back(n);
    }
    for (DWORD n = 51; n <= 63; n++) {
        aPanels.push_back(n);
    }
    for (DWORD nPanel : aPanels) {
        SCOPED_TRACE(nPanel);
        CUIPanel* pPanel = manager.GetPanel(nPanel);
        ASSERT_NE(pPanel, nullptr);
        EXPECT_NE(dynamic_cast<CUIControlButtonChapterDone*>(pPanel->GetControl(0)), nullptr);
        auto* pText = dynamic_cast<CUIControlTextDisplayChapter*>(pPanel->GetControl(2));
        ASSERT_NE(pText, nullptr);
        EXPECT_TRUE(pText->m_bNeedMouseMove) << "the text rises whatever the mouse does";
        EXPECT_NE(dynamic_cast<CUIControlButtonChapterReplay*>(pPanel->GetControl(3)), nullptr);
        EXPECT_NE(dynamic_cast<CUIControlLabel*>(pPanel->GetControl(0x10000000)), nullptr);
    }
    EXPECT_NE(dynamic_cast<CUIControlButtonChapterPicture*>(manager.GetPanel(63)->GetControl(4)), nullptr);
    EXPECT_NE(manager.GetPanel(100), nullptr);
    EXPECT_NE(manager.GetPanel(101), nullptr);
    manager.UnInit();
}

// The tables' titles and paragraphs, the narration, the dream by class, the pictures and the
// screen's own texts.
TEST_F(DemoDataChapterTest, TheTextTablesResolveToTheirTexts)
{
    const std::vector<DWORD> aFirst = Resolve("CHPTXT1", 2);
    ASSERT_EQ(aFirst.size(), 4u);
    EXPECT_EQ(Text(aFirst[0]), "The Lamplit Road");
    for (size_t n = 1; n < aFirst.size(); n++) {
        std::string sSound;
        EXPECT_FALSE(Text(aFirst[n], &sSound).empty());
        EXPECT_FALSE(sSound.empty()) << "paragraph " << n << " is narrated";
    }
    const std::vector<DWORD> aSecond = Resolve("CHPTXT2", 2);
    ASSERT_EQ(aSecond.size(), 4u);
    EXPECT_EQ(Text(aSecond[0]), "The Bridge at Wrenfold");
    // Fighter (2), mage (1) and thief (4) dream differently.
    const std::vector<DWORD> aFighter = Resolve("DRMTXT1", 2);
    const std::vector<DWORD> aMage = Resolve("DRMTXT1", 1);
    const std::vector<DWORD> aThief = Resolve("DRMTXT1", 4);
    ASSERT_EQ(aFighter.size(), 4u);
    ASSERT_EQ(aMage.size(), 4u);
    ASSERT_EQ(aThief.size(), 4u);
    EXPECT_NE(aFighter[1], aMage[1]);
    EXPECT_NE(aFighter[1], aThief[1]);
    EXPECT_EQ(aFighter[0], aMage[0]);
    CPtrList lPictures;
    CResRef ability("X");
    m_pGame->GetRuleTables().ResolveSwitchBitmaps(CResRef("DMPICTXT"), 1, 2, 10, &ability, &lPictures);
    std::vector<std::string> aPictures;
    while (!lPictures.IsEmpty()) {
        CResRef* pPicture = static_cast<CResRef*>(lPictures.RemoveHead());
        aPictures.push_back(static_cast<const char*>(pPicture->GetResRefStr()));
        delete pPicture;
    }
    EXPECT_EQ(aPictures, (std::vector<std::string> { "DMPIC2", "DMPIC3", "DMPIC4" }));
    EXPECT_TRUE(ability.IsEmpty());
    EXPECT_EQ(Resolve("25ecred", 2).size(), 4u);
    for (DWORD nStrref : { 11973u, 16510u, 16513u, 17556u, 54381u }) {
        EXPECT_FALSE(Text(nStrref).empty()) << nStrref;
    }
}
