// CScreenPopupStack: the order of a screen's steps as popups come and go, the frame panels at
// the interface's own width and wider, and showing a popup.
#include "CScreenPopupStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CResRef.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "ChuBuilder.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"

namespace {

constexpr DWORD PANEL_MAIN = 0;
constexpr DWORD PANEL_FIRST = 1;
constexpr DWORD PANEL_SECOND = 2;

// The load screen's layout names (their control kinds): a Cancel button on the main panel, a
// text and two buttons on the first popup, the second popup bare.
std::vector<BYTE> PopupLayout()
{
    CHU_BUTTON_DESC button;
    button.sBam = "UIBTN";
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = UiFonts::MONO12;
    text.sInitialsFont = UiFonts::MONO12;
    ChuBuilder chu;
    chu.Panel(PANEL_MAIN, 0, 0, 640, 480);
    chu.Button(34, 10, 10, 40, 20, button);
    chu.Panel(PANEL_FIRST, 100, 100, 200, 100);
    chu.TextDisplay(0, 100, 130, 200, 60, text);
    chu.Button(1, 110, 110, 40, 20, button);
    chu.Button(2, 160, 110, 40, 20, button);
    chu.Panel(PANEL_SECOND, 300, 300, 200, 100);
    return chu.Bytes();
}

// A screen that records the steps the stack asks of it.
struct RecordingScreen {
    std::vector<std::string> aSteps;
    void EnableMainPanel(BOOL bEnable) { aSteps.push_back(std::string("main ") + (bEnable ? "on" : "off")); }
    void UpdateMainPanel() { aSteps.push_back("update main"); }
    void ShowPopupPanel(DWORD nPanel, BOOL bShow)
    {
        aSteps.push_back((bShow ? "show " : "hide ") + std::to_string(nPanel));
    }
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable)
    {
        aSteps.push_back((bEnable ? "enable " : "disable ") + std::to_string(nPanel));
    }
    void ResetPopupPanel(DWORD nPanel) { aSteps.push_back("reset " + std::to_string(nPanel)); }
    void UpdatePopupPanel(DWORD nPanel) { aSteps.push_back("update " + std::to_string(nPanel)); }
};

const std::pair<DWORD, const char*> TEXTS[] = { { 3, "Burn the ledger?" }, { 4, "BURN" }, { 5, "KEEP" } };

class CScreenPopupStackTest : public testing::Test {
protected:
    // A new application at the resolution with the layout loaded through the stack.
    void Start(LONG nResolution)
    {
        m_pStack.reset();
        m_pBed.reset();
        m_pBed = std::make_unique<UiTestBed>();
        m_pBed->Override("GUILOAD.CHU", PopupLayout());
        m_pBed->Override("UIMONO12.BAM", UiFonts::Mono12().Bam());
        m_pBed->Override("STONESML.BAM", UiFonts::Mono12().Bam()); // the buttons' font
        m_pBed->Override("UIBTN.BAM", UiArt::Button(40, 20).Bam());
        for (const auto& text : TEXTS) {
            m_pBed->Text(text.first, text.second);
        }
        m_pBed->Start(nResolution);
        m_pStack = std::make_unique<CScreenPopupStack>(m_pBed->Manager());
        CScreenPopupStack::InitCentred(&m_pBed->Screen(), CResRef("GUILOAD"));
        ASSERT_TRUE(m_pBed->Manager().m_bLoaded);
        m_pBed->Screen().ClearCalls();
    }
    void TearDown() override
    {
        m_pStack.reset();
        m_pBed.reset();
    }

    std::vector<DWORD> Ids() const
    {
        std::vector<DWORD> a;
        POSITION pos = m_pStack->GetHeadPosition();
        while (pos != NULL) {
            a.push_back(static_cast<CUIPanel*>(m_pStack->GetNext(pos))->m_nID);
        }
        return a;
    }

    std::unique_ptr<UiTestBed> m_pBed;
    std::unique_ptr<CScreenPopupStack> m_pStack;
};

// Two popups summoned and dismissed again, and a dismissal with none up: each step of the screen
// in order, the stack after it, and the capture given up on every change.
TEST_F(CScreenPopupStackTest, SummonAndDismissStepsInOrder)
{
    Start(640);
    RecordingScreen screen;
    struct Case {
        const char* szAction; // "summon N" or "dismiss"
        std::vector<std::string> aSteps;
        std::vector<DWORD> aStack;
        BOOL bDismissed;
    };
    const Case aCases[] = {
        { "summon 1", { "main off", "reset 1", "show 1", "enable 1", "update 1" }, { 1 }, FALSE },
        { "summon 2", { "disable 1", "reset 2", "show 2", "enable 2", "update 2" }, { 1, 2 }, FALSE },
        { "dismiss", { "hide 2", "show 1", "enable 1", "update 1" }, { 1 }, TRUE },
        { "dismiss", { "hide 1", "main on", "update main" }, {}, TRUE },
        { "dismiss", {}, {}, FALSE },
    };
    CUIControlBase* pButton = m_pBed->Manager().GetPanel(PANEL_MAIN)->GetControl(34);
    ASSERT_NE(pButton, nullptr);
    for (const Case& c : aCases) {
        m_pBed->Manager().SetCapture(pButton, CUIManager::CAPTURE_KEYBOARD);
        screen.aSteps.clear();
        BOOL bDismissed = FALSE;
        if (std::string(c.szAction) == "dismiss") {
            bDismissed = m_pStack->Dismiss(screen);
        } else {
            m_pStack->Summon(screen, static_cast<DWORD>(std::stoul(c.szAction + 7)));
        }
        EXPECT_EQ(screen.aSteps, c.aSteps) << c.szAction;
        EXPECT_EQ(Ids(), c.aStack) << c.szAction;
        EXPECT_EQ(bDismissed, c.bDismissed) << c.szAction;
        EXPECT_EQ(m_pBed->Manager().GetCapture(), nullptr) << c.szAction;
        const CUIPanel* pTop = m_pStack->GetTop();
        EXPECT_EQ(pTop != nullptr ? static_cast<LONG>(pTop->m_nID) : -1,
            c.aStack.empty() ? -1 : static_cast<LONG>(c.aStack.back()))
            << c.szAction;
    }
}

// The frame panels are added only when the screen is wider than the interface (at its own width
// they have no size) and then follow the main panel; the layout sits centred either way.
TEST_F(CScreenPopupStackTest, FramePanelsOnlyWhenWider)
{
    struct Case {
        LONG nResolution;
        BOOL bShown;
    };
    for (const Case& c : { Case { 640, FALSE }, Case { 1024, TRUE } }) {
        SCOPED_TRACE(c.nResolution);
        Start(c.nResolution);
        EXPECT_EQ(CScreenPopupStack::FramesShown(), c.bShown);
        std::vector<CUIPanel*> aFrames;
        for (LONG n = CScreenPopupStack::FRAME_PANEL_FIRST; n <= CScreenPopupStack::FRAME_PANEL_LAST; n++) {
            if (CUIPanel* pFrame = m_pBed->Manager().GetPanel(static_cast<DWORD>(n))) {
                aFrames.push_back(pFrame);
            }
        }
        EXPECT_EQ(aFrames.size(), c.bShown ? 4u : 0u);
        m_pStack->EnableFramePanels(FALSE);
        for (CUIPanel* pFrame : aFrames) {
            EXPECT_FALSE(pFrame->m_bActive) << static_cast<LONG>(pFrame->m_nID);
        }
        m_pStack->EnableFramePanels(TRUE);
        for (CUIPanel* pFrame : aFrames) {
            EXPECT_TRUE(pFrame->m_bActive) << static_cast<LONG>(pFrame->m_nID);
        }
        const CUIPanel* pMain = m_pBed->Manager().GetPanel(PANEL_MAIN);
        ASSERT_NE(pMain, nullptr);
        EXPECT_EQ(pMain->m_ptOrigin.x, (CVidMode::SCREENWIDTH - 640) / 2);
        EXPECT_EQ(pMain->m_ptOrigin.y, (CVidMode::SCREENHEIGHT - 480) / 2);
    }
}

// A popup shown has its controls on and the popup sound; hidden, its controls off and no sound.
TEST_F(CScreenPopupStackTest, ShowAndHidePopup)
{
    Start(640);
    CUIPanel* pPanel = m_pBed->Manager().GetPanel(PANEL_FIRST);
    ASSERT_NE(pPanel, nullptr);
    CUIControlBase* pButton = pPanel->GetControl(1);
    ASSERT_NE(pButton, nullptr);
    struct Case {
        BOOL bShow;
        std::vector<std::string> aSounds;
    };
    for (const Case& c : { Case { TRUE, { "PlayGUISound GAM_03" } }, Case { FALSE, {} } }) {
        m_pBed->Screen().ClearCalls();
        m_pStack->ShowPopup(PANEL_FIRST, c.bShow, m_pBed->Manager().GetPanel(PANEL_MAIN));
        EXPECT_EQ(m_pBed->Screen().CallsStartingWith("PlayGUISound"), c.aSounds) << c.bShow;
        EXPECT_EQ(pButton->m_bActive != 0, c.bShow != 0);
        m_pStack->EnablePopup(PANEL_FIRST, c.bShow);
        EXPECT_EQ(pPanel->m_bActive != 0, c.bShow != 0);
    }
}

} // namespace

// A message popup shows its text and as many button texts as it is told; the others keep theirs.
TEST_F(CScreenPopupStackTest, MessagePanelTextAndButtons)
{
    Start(640);
    CUIPanel* pPanel = m_pBed->Manager().GetPanel(PANEL_FIRST);
    ASSERT_NE(pPanel, nullptr);
    const STRREF aButtons[] = { 4, 5 };
    struct Case {
        INT nButtons;
        std::vector<std::string> aTexts; // the buttons' first lines
    };
    for (const Case& c : { Case { 1, { "BURN", "" } }, Case { 2, { "BURN", "KEEP" } } }) {
        for (DWORD n : { 1u, 2u }) {
            dynamic_cast<CUIControlButton*>(pPanel->GetControl(n))->SetText(CString(""));
        }
        CScreenPopupStack::ResetMessagePanel(pPanel, 3, aButtons, c.nButtons);
        auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(0));
        ASSERT_NE(pText, nullptr);
        CString sName;
        CString sText;
        ASSERT_TRUE(pText->GetItemStrings(0, sName, sText)) << c.nButtons;
        EXPECT_EQ(std::string(static_cast<const char*>(sText)), "Burn the ledger?") << c.nButtons;
        EXPECT_FALSE(pText->GetItemStrings(1, sName, sText)) << "the text replaced, not added to";
        for (DWORD n : { 1u, 2u }) {
            auto* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(n));
            ASSERT_NE(pButton, nullptr);
            const std::string sLine
                = pButton->m_nTextLines >= 1 ? static_cast<const char*>(pButton->m_pText[0]) : "";
            EXPECT_EQ(sLine, c.aTexts[n - 1]) << c.nButtons << " button " << n;
        }
    }
}
