// The interface under two threads: the test thread draws frames in a loop, as the main thread
// does, while a second thread plays the game-loop thread: input, tooltip ticks, repaint requests,
// viewport changes, panels enabled and disabled, panels added, moved and reloaded, controls added
// and removed; and, over a layout the control factory builds on the screen it belongs to, typing
// and pasting into the edit fields, new lines in the text display, label and button texts,
// scroll-bar clicks and drags. Run under the thread checker (label tsan), any unlocked access the
// two share is a report; in the ordinary run it checks that nothing crashes and the frames go on.
#include "CUIManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCreateChar.h"
#include "CScreenCreateCharControls.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlEditMultiLine.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "CreBuilder.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiProbeControl.h"
#include "UiTestBed.h"
#include "afx/CSingleLock.h"
#include "win32/TestHooks.h"

namespace {

class UiConcurrencyTest : public testing::Test {
protected:
    void SetUp() override
    {
        ChuBuilder chu;
        chu.Panel(1, 0, 0, 640, 480);
        chu.Panel(2, 100, 100, 200, 100, "BG2");
        chu.Panel(3, 400, 300, 100, 50, "BG3", 1);
        m_bed.Override("UITEST.CHU", chu.Bytes());
        m_bed.Override("BG2.MOS", UiArt::Mos(200, 100, 0x3050A0).Bytes());
        m_bed.Override("BG3.MOS", UiArt::Mos(100, 50, 0xA05030).Bytes());
        m_bed.Start();
        m_bed.SetToolTipDelay(2);
    }

    // The controls of a freshly loaded layout.
    void AddControls()
    {
        CUIManager& manager = m_bed.Manager();
        for (DWORD nPanel : { 1u, 2u, 3u }) {
            CUIPanel* pPanel = manager.GetPanel(nPanel);
            if (pPanel == NULL) {
                continue;
            }
            for (DWORD n = 0; n < 4; n++) {
                // Set up before the panel holds it: the frame thread may draw it at once.
                auto* pProbe = new UiProbeControl(pPanel,
                    UiProbeControl::Record(n, static_cast<WORD>(n * 30), 5, 25, 20, n == 0 ? 0x01 : 0x00), nullptr);
                pProbe->m_bDraw = TRUE;
                pProbe->m_nCaptureOnPress = CUIManager::CAPTURE_LBUTTON;
                pProbe->SetToolTipStrRef(100 + n);
                pPanel->AddControl(pProbe);
            }
        }
    }

    UiTestBed m_bed;
};

// Frames drawn on the test thread while the game-loop thread changes what they draw.
TEST_F(UiConcurrencyTest, FramesDrawWhileTheGameLoopThreadChangesPanelsAndControls)
{
    m_bed.Load("UITEST");
    AddControls();
    CUIManager& manager = m_bed.Manager();
    std::atomic<bool> bDone { false };
    std::atomic<int> nFrames { 0 };

    std::thread gameLoop([&] {
        for (int nRound = 0; nRound < 60; nRound++) {
            const int x = 100 + (nRound * 7) % 200;
            const int y = 100 + (nRound * 3) % 100;
            manager.OnMouseMove(x, y);
            manager.OnLButtonDown(x, y);
            manager.TimerUpdate();
            manager.OnLButtonUp(x + 1, y);
            manager.OnRButtonDown(410, 310);
            manager.OnRButtonUp(410, 310);
            manager.OnKeyDown('A');
            manager.InvalidateRect(NULL);
            const RECT rViewport { 0, 0, 640, static_cast<LONG>(50 + nRound % 100) };
            manager.SetViewport(rViewport);
            if (CUIPanel* p2 = manager.GetPanel(2)) {
                p2->SetActive(nRound % 2 == 0);
                const RECT rPart { 120, 120, 160, 140 };
                p2->InvalidateRect(&rPart);
                UiProbeControl::Add(p2, 50, 0, 50, 40, 20, nullptr, 0, TRUE);
                if (CUIControlBase* pControl = p2->GetControl(1)) {
                    pControl->InvalidateRect();
                    pControl->SetActive(nRound % 3 != 0);
                }
                p2->RemoveControl(50);
            }
            if (CUIPanel* p3 = manager.GetPanel(3)) {
                p3->SetActive(TRUE);
                p3->SetControlsActive(nRound % 4 != 0);
            }
            CHU_PANEL info;
            info.nId = 10 + nRound % 3;
            info.x = 20;
            info.y = 20;
            info.nWidth = 60;
            info.nHeight = 40;
            manager.AddPanel(&info);
            manager.MovePanelAfter(1, 2);
            manager.MovePanelAfter(2, 1);
            if (nRound % 10 == 9) {
                manager.UnInit();
                m_bed.Load("UITEST");
                AddControls();
            }
        }
        bDone = true;
    });

    // At least one frame, however soon the game-loop thread ends.
    do {
        manager.Render();
        nFrames++;
    } while (!bDone);
    gameLoop.join();
    manager.Render();
    EXPECT_TRUE(manager.m_bLoaded);
    EXPECT_GT(nFrames.load(), 0);
}

// The real controls of a layout the factory knows, on the screen they belong to: the character
// generation screen, with a creature under construction and its export popup shown (a button, the
// character list, a text display with its scroll bar, the single-line name edit, a label), and
// its biography panel beside it (a button, the multi-line note with its simple scroll bar, the
// button that clears the note). The screen's own manager holds the layout: the controls' handlers
// take its render lock and the creature while its frames are drawn.
class UiConcurrencyControlsTest : public testing::Test {
protected:
    static constexpr DWORD MAIN_PANEL = 0;
    static constexpr DWORD NAME_PANEL = 21;
    static constexpr DWORD NOTE_PANEL = 23;
    static constexpr DWORD LABEL_ID = 0x10000001;
    static constexpr int NOTE_TOP = 240;

    void SetUp() override
    {
        CHU_BUTTON_DESC button;
        button.sBam = "UIBTN";
        button.nFramePressed = 1;
        button.nFrameDisabled = 3;
        CHU_TEXTDISPLAY_DESC text;
        text.sTextFont = UiFonts::MONO12;
        text.sInitialsFont = UiFonts::MONO12;
        text.rgbText = 0xC0C0C0;
        text.nScrollBarId = 5;
        CHU_TEXTDISPLAY_DESC list = text;
        list.nScrollBarId = 3;
        CHU_SCROLLBAR_DESC bar;
        bar.sBam = "UISCRL";
        bar.nFrameUpPressed = 1;
        bar.nFrameDown = 2;
        bar.nFrameDownPressed = 3;
        bar.nFrameTrough = 4;
        bar.nFrameKnob = 5;
        bar.nTextDisplayId = 4;
        CHU_SCROLLBAR_DESC listBar = bar;
        listBar.nTextDisplayId = 2;
        CHU_SCROLLBAR_DESC noteBar = bar;
        noteBar.nTextDisplayId = 3;
        CHU_EDIT_DESC edit;
        edit.sMosaic[0] = "EDBACK";
        edit.sMosaic[1] = "EDFOCUS";
        edit.sMosaic[2] = "EDUNFOC";
        edit.sCursor = "UICURS";
        edit.nTextX = 3;
        edit.nTextY = 3;
        edit.sFont = UiFonts::MONO12;
        edit.nMaxLength = 20;
        CHU_EDIT_DESC note = edit;
        note.sMosaic[0] = note.sMosaic[1] = note.sMosaic[2] = "";
        note.nMaxLength = 0;
        note.nSecondX = 5; // with nSecondY: the linked scroll bar's id
        note.nSecondY = 0;
        CHU_LABEL_DESC label;
        label.sFont = UiFonts::MONO12;
        label.rgbText = 0xE0E0E0;

        ChuBuilder chu;
        // The main panel, out of the way (the first popup hides it).
        chu.Panel(MAIN_PANEL, 600, 460, 40, 20);
        chu.Panel(NAME_PANEL, 0, 0, 640, 240)
            .Button(0, 10, 10, 40, 40, button)
            .TextDisplay(2, 520, 10, 100, 100, list)
            .ScrollBar(3, 622, 10, 12, 100, listBar)
            .TextDisplay(4, 60, 10, 200, 100, text)
            .ScrollBar(5, 262, 10, 12, 100, bar)
            .Edit(7, 300, 10, 200, 20, edit)
            .Label(LABEL_ID, 300, 40, 200, 20, label);
        chu.Panel(NOTE_PANEL, 0, NOTE_TOP, 640, 240)
            .Button(1, 10, 10, 40, 40, button)
            .Edit(3, 60, 10, 200, 110, note)
            .Button(4, 10, 60, 40, 40, button)
            .ScrollBar(5, 262, 10, 12, 110, noteBar);
        m_bed.Override("GUICG.CHU", chu.Bytes());
        m_bed.Override("UIBTN.BAM", UiArt::Button(40, 40).Bam());
        m_bed.Override("UISCRL.BAM", UiArt::ScrollBar().Bam());
        m_bed.Override("UICURS.BAM", UiArt::Cursor().Bam());
        m_bed.Override("UIMONO12.BAM", UiFonts::Mono12().Bam());
        m_bed.Override("EDBACK.MOS", UiArt::Mos(200, 20, 3).Bytes());
        m_bed.Override("EDFOCUS.MOS", UiArt::Mos(190, 14, 4).Bytes());
        m_bed.Override("EDUNFOC.MOS", UiArt::Mos(190, 14, 5).Bytes());
        m_bed.Override("CHARBASE.CRE", CreBuilder().Identity(2, 1, 1, 2, 0, 1, 17).Bytes());
        m_bed.Start();
        m_bed.SetToolTipDelay(2);
        m_pScreen = std::make_unique<CScreenCreateChar>();
        g_pTavrelTessel->m_pEngineCreateChar = m_pScreen.get();
        m_pScreen->StartCreateChar(-1, CScreenCreateChar::STATE_EXPORT_ONLY);
    }

    void TearDown() override
    {
        Manager().ClearCapture();
        m_pScreen->m_lPopupStack.RemoveAll();
        Manager().UnInit();
        g_pTavrelTessel->m_pEngineCreateChar = nullptr;
        m_pScreen.reset();
    }

    CUIManager& Manager() { return m_pScreen->m_cUIManager; }

    // Loads the layout into the screen's manager and shows the export popup over the creature.
    void Load()
    {
        CSingleLock lock(&m_pScreen->GetRenderLock(), TRUE);
        m_pScreen->m_lPopupStack.RemoveAll();
        // The popup is shown again without having been dismissed: its file list goes as the
        // dismissal would let it go.
        delete m_pScreen->m_pCharacters;
        m_pScreen->m_pCharacters = nullptr;
        Manager().Init(m_pScreen.get(), CResRef("GUICG"), FALSE);
        const LONG id = m_pScreen->GetSpriteId();
        CGameSprite* pSprite
            = CScreenCreateChar::GetCharacterAccess(id, TRUE, CGameObjectArray::THREAD_ASYNCH);
        ASSERT_NE(pSprite, nullptr);
        m_pScreen->SummonPopup(NAME_PANEL, pSprite);
        CScreenCreateChar::ReleaseCharacterAccess(id, TRUE, CGameObjectArray::THREAD_ASYNCH);
    }

    // Input as the application hands it to the screen's manager (the pointer moves first).
    void Point(int x, int y)
    {
        CTavrelTessel& app = *g_pTavrelTessel;
        app.m_csPointer.Lock();
        app.m_ptPointer = POINT { x, y };
        app.m_csPointer.Unlock();
    }
    void Move(int x, int y)
    {
        Point(x, y);
        Manager().OnMouseMove(x, y);
    }
    void Press(int x, int y)
    {
        Point(x, y);
        Manager().OnLButtonDown(x, y);
    }
    void Release(int x, int y)
    {
        Point(x, y);
        Manager().OnLButtonUp(x, y);
    }
    void Key(WORD nKey) { Manager().OnKeyDown(nKey); }
    void Tick() { Manager().TimerUpdate(); }

    template <class T> T* Control(DWORD nPanel, DWORD nId)
    {
        CUIPanel* pPanel = Manager().GetPanel(nPanel);
        return pPanel != NULL ? dynamic_cast<T*>(pPanel->GetControl(nId)) : nullptr;
    }

    UiTestBed m_bed;
    std::unique_ptr<CScreenCreateChar> m_pScreen;
};

// Frames drawn on the test thread while the game-loop thread types, pastes, clears the note, fills
// the display and the label, scrolls and drags the scroll bars, scrolls the display, and adds,
// moves and removes panels and controls.
TEST_F(UiConcurrencyControlsTest, FramesDrawWhileTheGameLoopThreadWorksTheRealControls)
{
    Load();
    CUIManager& manager = Manager();
    ASSERT_TRUE(manager.m_bLoaded);
    ASSERT_EQ(m_pScreen->GetTopPopup(), manager.GetPanel(NAME_PANEL));
    ASSERT_NE(Control<CUIControlButtonCharGenDone>(NAME_PANEL, 0), nullptr);
    ASSERT_NE(Control<CUIControlTextDisplayCharGenExportList>(NAME_PANEL, 2), nullptr);
    ASSERT_NE(Control<CUIControlEditCharGen>(NAME_PANEL, 7), nullptr);
    ASSERT_NE(Control<CUIControlButtonCharGenBiographyClear>(NOTE_PANEL, 4), nullptr);
    ASSERT_NE(Control<CUIControlButton>(NAME_PANEL, 0), nullptr);
    ASSERT_NE(Control<CUIControlTextDisplay>(NAME_PANEL, 4), nullptr);
    ASSERT_NE(Control<CUIControlScrollBar>(NAME_PANEL, 5), nullptr);
    ASSERT_NE(Control<CUIControlEdit>(NAME_PANEL, 7), nullptr);
    ASSERT_NE(Control<CUIControlLabel>(NAME_PANEL, LABEL_ID), nullptr);
    ASSERT_NE(Control<CUIControlButton>(NOTE_PANEL, 1), nullptr);
    ASSERT_NE(Control<CUIControlEditMultiLine>(NOTE_PANEL, 3), nullptr);
    ASSERT_NE(Control<CUIControlScrollBar>(NOTE_PANEL, 5), nullptr);
    ASSERT_NE(Control<CUIControlEditMultiLineNote>(NOTE_PANEL, 3), nullptr);
    EXPECT_EQ(Control<CUIControlEditMultiLineNote>(NOTE_PANEL, 3)->m_nScrollBarId, 5u);
    PlHookClipboard(TRUE, "pasted words\nand a second line");
    std::atomic<bool> bDone { false };
    std::atomic<int> nFrames { 0 };

    std::thread gameLoop([&] {
        for (int nRound = 0; nRound < 48; nRound++) {
            // The single-line edit: a click takes the keys; letters, a paste, a deletion, Return.
            Move(310, 15);
            Press(310, 15);
            Release(310, 15);
            Key(static_cast<WORD>('A' + nRound % 26));
            m_pScreen->SetCtrlKey(TRUE);
            Key('V');
            m_pScreen->SetCtrlKey(FALSE);
            Key(0x08);
            if (nRound % 6 == 5) {
                Key(0x0D);
            }
            // The note's clear button: pressed and released with tooltip ticks; it empties the
            // note and gives it the keys.
            Press(20, NOTE_TOP + 70);
            Tick();
            Release(20, NOTE_TOP + 70);
            // The note: a click, letters, a paste, a line feed, and its scroll bar's arrows and knob.
            Press(70, NOTE_TOP + 20);
            Release(70, NOTE_TOP + 20);
            Key(static_cast<WORD>('a' + nRound % 26));
            Key(0x20);
            m_pScreen->SetCtrlKey(TRUE);
            Key('V');
            m_pScreen->SetCtrlKey(FALSE);
            Key(0x0D);
            manager.ClearCapture();
            Press(265, NOTE_TOP + 113);
            Tick();
            Release(265, NOTE_TOP + 113);
            Press(265, NOTE_TOP + 15);
            Release(265, NOTE_TOP + 15);
            Press(265, NOTE_TOP + 30);
            Move(265, NOTE_TOP + 60 + nRound % 40);
            Release(265, NOTE_TOP + 60);
            if (nRound % 12 == 5) {
                if (auto* pNote = Control<CUIControlEditMultiLine>(NOTE_PANEL, 3)) {
                    pNote->SetText("a new text for the note, long enough to wrap over two lines");
                }
            }
            // The display, the label and the buttons' texts.
            if (auto* pDisplay = Control<CUIControlTextDisplay>(NAME_PANEL, 4)) {
                pDisplay->DisplayString("Name:", "a line of text that wraps in the display's width",
                    RGB(200, 200, 0), RGB(200, 200, 200), nRound, nRound % 3 == 0);
            }
            if (auto* pLabel = Control<CUIControlLabel>(NAME_PANEL, LABEL_ID)) {
                pLabel->SetText(nRound % 2 == 0 ? "even round" : "odd round, a longer text");
            }
            if (auto* pButton = Control<CUIControlButton>(NAME_PANEL, 0)) {
                pButton->SetText(nRound % 2 == 0 ? "Done" : "Back");
            }
            if (auto* pButton = Control<CUIControlButton>(NOTE_PANEL, 1)) {
                pButton->SetText("Clear");
            }
            // The display's scroll bar: arrows, the trough, a knob drag; the wheel.
            Press(265, 105);
            Tick();
            Release(265, 105);
            Press(265, 15);
            Release(265, 15);
            Press(265, 40);
            Move(265, 50 + nRound % 40);
            Release(265, 50);
            if (auto* pDisplay = Control<CUIControlTextDisplay>(NAME_PANEL, 4)) {
                pDisplay->ScrollLineUp();
                pDisplay->ScrollDown(2);
            }
            // The popup's Done: pressed and moved off before the release (the name is not
            // written); tooltip ticks.
            Press(20, 20);
            Tick();
            Move(400, 200);
            Release(400, 200);
            // Panels and controls come and go.
            CHU_PANEL info;
            info.nId = 40 + nRound % 3;
            info.x = 500;
            info.y = 300;
            info.nWidth = 60;
            info.nHeight = 40;
            manager.AddPanel(&info);
            manager.MovePanelAfter(NAME_PANEL, NOTE_PANEL);
            manager.MovePanelAfter(NOTE_PANEL, NAME_PANEL);
            if (CUIPanel* pPanel = manager.GetPanel(NAME_PANEL)) {
                UiProbeControl::Add(pPanel, 60, 520, 10, 40, 20, nullptr, 0, TRUE);
                pPanel->RemoveControl(60);
                pPanel->SetActive(nRound % 8 != 7);
            }
            if (nRound % 16 == 7) {
                manager.ClearCapture();
                m_pScreen->m_lPopupStack.RemoveAll();
                manager.UnInit();
                Load();
            }
        }
        bDone = true;
    });

    // At least one frame, however soon the game-loop thread ends.
    do {
        manager.Render();
        nFrames++;
    } while (!bDone);
    gameLoop.join();
    manager.Render();
    PlHookClipboard(FALSE, nullptr);
    EXPECT_TRUE(manager.m_bLoaded);
    EXPECT_GT(nFrames.load(), 0);
    // The input reached the controls of the last load.
    auto* pEdit = Control<CUIControlEdit>(NAME_PANEL, 7);
    auto* pNote = Control<CUIControlEditMultiLine>(NOTE_PANEL, 3);
    auto* pDisplay = Control<CUIControlTextDisplay>(NAME_PANEL, 4);
    ASSERT_NE(pEdit, nullptr);
    ASSERT_NE(pNote, nullptr);
    ASSERT_NE(pDisplay, nullptr);
    EXPECT_FALSE(pEdit->GetText().IsEmpty());
    EXPECT_NE(pNote->GetText().Find("pasted words"), -1) << static_cast<const char*>(pNote->GetText());
    EXPECT_GT(pDisplay->GetLineCount(), 0);
    // Done was never released over itself: the generation goes on with its popup.
    EXPECT_EQ(m_pScreen->m_nEngineState, CScreenCreateChar::STATE_EXPORT_ONLY);
    EXPECT_EQ(m_pScreen->GetTopPopup(), manager.GetPanel(NAME_PANEL));
}

} // namespace
