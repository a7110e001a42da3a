// CScreenOptions on a layout with every panel and control id of "GUIOPT" the factory builds: the
// slider arithmetic (two positions, the tooltip's last position, sliders of 0, 1 and 7 positions),
// the option popups' copies of the record and what their Cancel puts back, the message popups
// and their buttons, the key handler, the front-end panel and the key-map editor request.
#include "CScreenOptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CGameOptions.h"
#include "COmnGame.h"
#include "CScreenOptionsControls.h"
#include "CScreenStart.h"
#include "CTextDisplayLine.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlSlider.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "ChuBuilder.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"
#include "win32/Ini.h"
#include "win32/Kernel.h"
#include "win32/Process.h"
#include "win32/VirtualKeys.h"

namespace {

// Every panel and control id of the options layout, sliders of 11 positions (the feedback sliders 6).
std::vector<BYTE> OptionsLayout()
{
    CHU_BUTTON_DESC button;
    button.sBam = "OPTBTN";
    button.nFrameNormal = 0;
    button.nFramePressed = 1;
    button.nFrameDisabled = 3;
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = UiFonts::MONO12;
    text.rgbText = 0xE0E0E0;
    CHU_LABEL_DESC label;
    label.sFont = UiFonts::MONO12;
    label.rgbText = 0xE0E0E0;
    CHU_SCROLLBAR_DESC scroll;
    scroll.sBam = "OPTBTN";
    CHU_SLIDER_DESC slider;
    slider.sKnob = "OPTKNOB";
    slider.nKnobFrameGrabbed = 1;
    slider.nJumpWidth = 20;
    // Stored as top, bottom, left, right.
    slider.aArea[1] = 10;
    slider.aArea[3] = 220;
    ChuBuilder chu;
    WORD nNext = 0;
    auto buttons = [&](std::initializer_list<DWORD> aIds) {
        for (DWORD n : aIds) {
            chu.Button(n, static_cast<WORD>(10 + 8 * (nNext % 50)), static_cast<WORD>(10 + 8 * (nNext / 50)), 8, 8,
                button);
            nNext++;
        }
    };
    auto sliders = [&](std::initializer_list<DWORD> aIds, WORD nPositions) {
        slider.nPositions = nPositions;
        WORD y = 200;
        for (DWORD n : aIds) {
            chu.Slider(n, 10, y, 232, 10, slider);
            y = static_cast<WORD>(y + 12);
        }
    };
    auto help = [&](DWORD nText) {
        chu.TextDisplay(nText, 300, 300, 200, 100, text);
        chu.ScrollBar(nText + 1, 502, 300, 12, 100, scroll);
    };
    chu.Panel(0, 0, 0, 60, 480);
    nNext = 0;
    buttons({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    chu.Panel(1, 580, 0, 60, 480);
    nNext = 0;
    buttons({ 0, 1, 2, 3, 4, 5 });
    chu.Panel(2, 60, 0, 520, 480);
    nNext = 0;
    buttons({ 5, 6, 7, 8, 9, 10, 11 });
    chu.Label(0x1000000B, 10, 440, 200, 20, label);
    for (DWORD nPanel : { 3u, 4u, 5u }) {
        chu.Panel(nPanel, 100, 100, 440, 280);
        nNext = 0;
        buttons({ 0, 1, 2 });
        chu.TextDisplay(3, 10, 100, 420, 100, text);
    }
    chu.Panel(6, 60, 20, 520, 440);
    nNext = 0;
    buttons({ 5, 6, 7, 9, 40, 41, 42, 51, 21, 32, 35, 36, 37, 38, 44, 46, 48, 50 });
    sliders({ 3, 22 }, 11);
    help(33);
    chu.Panel(7, 60, 20, 520, 440);
    nNext = 0;
    buttons({ 13, 26, 24, 25, 16, 17, 18, 19, 20, 28 });
    sliders({ 1, 2, 3, 4, 22 }, 11);
    help(14);
    chu.Panel(8, 60, 20, 520, 440);
    nNext = 0;
    buttons({ 5, 6, 51, 7, 20, 14, 19, 42, 47, 50, 21, 22, 23, 24, 25, 27, 44, 46, 48 });
    chu.Label(0x10000011, 10, 180, 100, 12, label);
    sliders({ 1, 2, 3 }, 11);
    sliders({ 12 }, 5);
    help(40);
    chu.Panel(9, 60, 20, 520, 440);
    nNext = 0;
    buttons({ 10, 11, 12, 13, 14, 15, 26, 27, 30, 31, 32, 33, 34, 35, 36, 37 });
    sliders({ 8, 9 }, 6);
    help(28);
    chu.Panel(10, 60, 20, 520, 440);
    nNext = 0;
    buttons({ 1, 2, 3, 4, 5, 13, 25, 26, 31, 34, 37, 11, 14, 17, 18, 19, 20, 21, 22, 24, 27, 30, 33, 36 });
    help(15);
    chu.Panel(12, 60, 20, 520, 440);
    nNext = 0;
    buttons({ 5, 6, 7, 8, 9, 10, 58, 59, 60, 24, 25, 18, 19, 20, 21, 57 });
    help(16);
    chu.Panel(13, 0, 0, 640, 480);
    nNext = 0;
    buttons({ 7, 8, 9, 11 });
    return chu.Bytes();
}

std::string Text(DWORD n)
{
    return "T" + std::to_string(n);
}

class CScreenOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Override("GUIOPT.CHU", OptionsLayout());
        m_bed.Override("OPTBTN.BAM", UiArt::Button(8, 8).Bam());
        m_bed.Override("OPTKNOB.BAM", UiArt::SliderKnob().Bam());
        m_bed.Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        m_bed.Override("STONESML.BAM", UiFonts::Mono12().Bam());
        m_bed.Override("VARNEL.BAM", UiFonts::Mono12().Bam());
        m_bed.Override("NORMAL.BAM", UiFonts::Mono12().Bam());
        for (DWORD n : { 11973u, 13727u, 15358u, 17199u, 18038u, 18040u, 18041u, 18042u, 18043u, 18044u, 18011u,
                 18017u, 18013u, 18024u, 17203u, 18023u, 19532u, 15417u, 16456u }) {
            m_bed.Text(n, Text(n));
        }
        m_bed.Start();
        CTavrelTessel& app = *g_pTavrelTessel;
        m_pOptions = std::make_unique<CScreenOptions>();
        m_pStart = std::make_unique<CScreenStart>();
        app.m_pEngineOptions = m_pOptions.get();
        app.m_pEngineStart = m_pStart.get();
        m_pOptions->EngineInitialized();
        ASSERT_TRUE(m_pOptions->m_cUIManager.m_bLoaded);
        app.m_pActiveEngine = m_pOptions.get();
        app.m_bConfirmQuestions = 1;
        m_pOptions->EngineActivated();
    }

    void TearDown() override
    {
        CScreenOptions::s_pfnMinimizeWindow = NULL;
        CTavrelTessel& app = *g_pTavrelTessel;
        if (app.m_pActiveEngine == m_pOptions.get() || app.m_pActiveEngine == m_pStart.get()) {
            app.m_pActiveEngine = NULL;
        }
        while (m_pOptions->GetTopPopup() != NULL) {
            m_pOptions->DismissPopup();
        }
        app.m_pEngineOptions = NULL;
        app.m_pEngineStart = NULL;
        m_pOptions->m_cUIManager.UnInit();
        m_pOptions.reset();
        m_pStart.reset();
    }

    CGameOptions& Options() { return m_bed.Game().m_cOptions; }
    CUIPanel* Panel(DWORD n) { return m_pOptions->m_cUIManager.GetPanel(n); }
    template <class T> T* Control(DWORD nPanel, DWORD nId)
    {
        CUIPanel* pPanel = Panel(nPanel);
        return pPanel != NULL ? dynamic_cast<T*>(pPanel->GetControl(nId)) : NULL;
    }
    DWORD TopPanel()
    {
        CUIPanel* pTop = m_pOptions->GetTopPopup();
        return pTop != NULL ? pTop->m_nID : 0xFFFFFFFF;
    }
    void Click(DWORD nPanel, DWORD nId)
    {
        auto* pButton = Control<CUIControlButton>(nPanel, nId);
        ASSERT_NE(pButton, nullptr) << nPanel << "/" << nId;
        pButton->OnLButtonClick(0, 0);
    }
    // Moves a slider's knob to position p (of n positions when given) and lets it go.
    void Drag(DWORD nPanel, DWORD nId, SHORT p, SHORT n = 0)
    {
        auto* pSlider = Control<CUIControlSliderOptions>(nPanel, nId);
        ASSERT_NE(pSlider, nullptr) << nPanel << "/" << nId;
        if (n != 0) {
            pSlider->m_nJumpCount = n;
        }
        pSlider->m_nValue = p;
        pSlider->OnThumbFinalChange();
    }
    SHORT Knob(DWORD nPanel, DWORD nId)
    {
        auto* pSlider = Control<CUIControlSliderOptions>(nPanel, nId);
        return pSlider != NULL ? pSlider->m_nValue.load() : SHORT(-1);
    }
    std::string HelpShown(DWORD nPanel)
    {
        auto* pText = Control<CUIControlTextDisplay>(nPanel, CScreenOptions::HelpDisplayOf(nPanel));
        if (pText == NULL || pText->m_plstStrings == NULL || pText->m_plstStrings->IsEmpty()) {
            return "";
        }
        const CTextDisplayLineList& lines = *pText->m_plstStrings;
        return std::string(static_cast<const char*>(lines.GetLine(lines.GetHeadPosition())->m_sText));
    }
    void Key(BYTE nKey)
    {
        m_pOptions->m_pVirtualKeysFlags[0] = nKey;
        m_pOptions->OnKeyDown(1);
    }

    UiTestBed m_bed;
    std::unique_ptr<CScreenOptions> m_pOptions;
    std::unique_ptr<CScreenStart> m_pStart;
};

} // namespace

// Slider arithmetic: two positions give the ends of every range, fewer than two give the low end
// at position 0, and positions in between round the value up when shown.
TEST_F(CScreenOptionsTest, SliderArithmetic)
{
    const struct {
        LONG lo, nRange, n, p, nValue;
    } aValues[] = {
        { 0, 40, 2, 0, 0 }, { 0, 40, 2, 1, 40 }, { 0, 5, 2, 1, 5 }, { 0, 100, 2, 1, 100 }, { 6, 44, 2, 0, 6 },
        { 6, 44, 2, 1, 50 }, { 18, 132, 2, 0, 18 }, { 18, 132, 2, 1, 150 }, { 0, 100, 11, 6, 60 },
        { 0, 40, 0, 0, 0 }, { 6, 44, 1, 0, 6 }, { 0, 40, 11, 99, 40 }, { 0, 40, 11, -5, 0 },
    };
    for (const auto& c : aValues) {
        EXPECT_EQ(CScreenOptions::SliderValue(c.p, c.n, c.lo, c.nRange), c.nValue)
            << c.lo << "+" << c.nRange << " n " << c.n << " p " << c.p;
    }
    const struct {
        LONG lo, nRange, n, nValue, p;
    } aPositions[] = {
        { 0, 100, 11, 60, 6 }, { 0, 100, 11, 61, 7 }, { 0, 40, 2, 40, 1 }, { 0, 40, 2, 1, 1 }, { 0, 40, 2, 0, 0 },
        { 6, 44, 2, 50, 1 }, { 0, 40, 0, 40, 0 }, { 0, 40, 1, 40, 0 }, { 0, 100, 11, INT_MAX, 10 },
        { 18, 132, 11, -7, 0 },
    };
    for (const auto& c : aPositions) {
        EXPECT_EQ(CScreenOptions::SliderPosition(c.nValue, c.n, c.lo, c.nRange), c.p)
            << c.lo << "+" << c.nRange << " n " << c.n << " value " << c.nValue;
    }
}

// Through the sliders: the two-position ends stored in the record and the video mode, the
// tooltip's last position standing for "off" both ways, and feedback sliders of 0, 1 and 7
// positions keeping the level within 1 to 6.
TEST_F(CScreenOptionsTest, SlidersStoreTheirOptions)
{
    Click(2, CScreenOptions::CONTROL_GAMEPLAY);
    ASSERT_EQ(TopPanel(), CScreenOptions::PANEL_GAMEPLAY);
    Drag(8, 2, 1, 2);
    EXPECT_EQ(Options().m_scrollSpeed, 50u);
    Drag(8, 3, 0, 2);
    EXPECT_EQ(Options().m_nKeyBoardScrollAmount, 18u);
    // Tooltips: 60 shows position 6 of 11; the last position stores INT_MAX and shows it again.
    Drag(8, 1, 6, 11);
    EXPECT_EQ(Options().m_toolTips, 60u);
    EXPECT_EQ(Knob(8, 1), 6);
    EXPECT_EQ(HelpShown(8), Text(18017));
    Drag(8, 1, 10);
    EXPECT_EQ(Options().m_toolTips, static_cast<DWORD>(INT_MAX));
    EXPECT_EQ(Knob(8, 1), 10);
    Options().m_toolTips = 60;
    m_pOptions->ActivatePopupPanel(CScreenOptions::PANEL_GAMEPLAY, FALSE);
    EXPECT_EQ(Knob(8, 1), 6);
    Options().m_toolTips = static_cast<DWORD>(INT_MAX);
    m_pOptions->ActivatePopupPanel(CScreenOptions::PANEL_GAMEPLAY, FALSE);
    EXPECT_EQ(Knob(8, 1), 10);

    Click(8, CScreenOptions::CONTROL_FEEDBACK);
    ASSERT_EQ(TopPanel(), CScreenOptions::PANEL_FEEDBACK);
    const struct {
        SHORT n, p;
        DWORD nLevel;
        SHORT nShown;
    } aFeedback[] = { { 0, 0, 1, 0 }, { 1, 0, 1, 0 }, { 7, 6, 6, 5 }, { 7, 3, 4, 3 }, { 6, 5, 6, 5 } };
    for (const auto& c : aFeedback) {
        Drag(9, 8, c.p, c.n);
        EXPECT_EQ(Options().m_guiFeedBackLevel, c.nLevel) << c.n << " positions, position " << c.p;
        EXPECT_EQ(Knob(9, 8), c.nShown) << c.n << " positions, position " << c.p;
    }

    m_pOptions->OnDoneButtonClick();
    m_pOptions->OnDoneButtonClick();
    Click(2, CScreenOptions::CONTROL_GRAPHICS);
    Drag(6, 3, 1, 2);
    Drag(6, 22, 1, 2);
    ASSERT_NE(m_bed.Mode(), nullptr);
    EXPECT_EQ(m_bed.Mode()->m_nBrightnessCorrection, 40);
    EXPECT_EQ(m_bed.Mode()->m_nGammaCorrection, 5);
    Click(6, 51);
    m_pOptions->OnDoneButtonClick();
    EXPECT_EQ(m_bed.Mode()->m_nBrightnessCorrection, 40);
}

// Each option popup puts the record back as it was when that popup opened: nested Cancels restore
// twice, Done keeps the changes, and the graphics popup's Cancel also gives the video mode its
// brightness and gamma back and the renderer its shadow switch.
TEST_F(CScreenOptionsTest, NestedCancelsRestoreEachPopupsCopy)
{
    Options().m_soundMusicVolume = 80;
    Options().m_nAttackSounds = 1;
    Click(2, CScreenOptions::CONTROL_SOUND);
    ASSERT_EQ(TopPanel(), CScreenOptions::PANEL_SOUND);
    EXPECT_EQ(HelpShown(7), Text(18040));
    Drag(7, 4, 0);
    EXPECT_EQ(Options().m_soundMusicVolume, 0u);
    EXPECT_EQ(HelpShown(7), Text(18011));
    Click(7, CScreenOptions::CONTROL_CHARACTER_SOUNDS);
    ASSERT_EQ(TopPanel(), CScreenOptions::PANEL_CHARACTER_SOUNDS);
    EXPECT_EQ(m_pOptions->m_lSavedOptions.size(), 2u);
    Click(12, 6);
    EXPECT_EQ(Options().m_nAttackSounds, 0u);
    Click(12, 10);
    EXPECT_EQ(Options().m_nCommandSoundsFrequency, 1u);
    // The inner Cancel: back to when the character sounds opened (the music still at 0).
    Key(VK_ESCAPE);
    EXPECT_EQ(TopPanel(), CScreenOptions::PANEL_SOUND);
    EXPECT_EQ(Options().m_nAttackSounds, 1u);
    EXPECT_EQ(Options().m_soundMusicVolume, 0u);
    // The outer Cancel: back to when the sound popup opened.
    Click(7, 25);
    EXPECT_EQ(TopPanel(), 0xFFFFFFFFu);
    EXPECT_EQ(Options().m_soundMusicVolume, 80u);
    EXPECT_TRUE(m_pOptions->m_lSavedOptions.empty());

    // Done keeps what the popup changed.
    Click(2, CScreenOptions::CONTROL_GAMEPLAY);
    Click(8, 47);
    const DWORD nWeather = Options().m_bWeatherEnabled;
    Key(VK_RETURN);
    EXPECT_EQ(TopPanel(), 0xFFFFFFFFu);
    EXPECT_EQ(Options().m_bWeatherEnabled, nWeather);
    EXPECT_TRUE(m_pOptions->m_lSavedOptions.empty());

    // Graphics: brightness, gamma and shadows applied at once, all given back by Cancel.
    ASSERT_NE(m_bed.Mode(), nullptr);
    m_bed.Mode()->m_nBrightnessCorrection = 10;
    m_bed.Mode()->m_nGammaCorrection = 1;
    Options().m_graphicsTranslucentShadows = 1;
    g_bTranslucentShadows = 1;
    Click(2, CScreenOptions::CONTROL_GRAPHICS);
    EXPECT_EQ(Knob(6, 3), 3);
    Drag(6, 3, 10);
    Drag(6, 22, 0);
    Click(6, 51);
    EXPECT_EQ(m_bed.Mode()->m_nBrightnessCorrection, 40);
    EXPECT_EQ(g_bTranslucentShadows, 0);
    Click(6, 32);
    EXPECT_EQ(m_bed.Mode()->m_nBrightnessCorrection, 10);
    EXPECT_EQ(m_bed.Mode()->m_nGammaCorrection, 1);
    EXPECT_EQ(Options().m_graphicsTranslucentShadows, 1u);
    EXPECT_EQ(g_bTranslucentShadows, 1);
}

// The graphics popup: a box toggled twice before Done changes nothing, once calls both setters of
// its pair; a disabled selected depth radio draws frame 4.
TEST_F(CScreenOptionsTest, GraphicsDoneAppliesTheBlitterSwitchesThatChanged)
{
    CVidSoftBlt& blt = g_pTessel->cVideo.cSoftBlt;
    blt.m_bSoftSrcKeyBltFast = 0;
    blt.m_bSoftSrcKeyBlt = 0;
    blt.m_bSoftBlt = 0;
    blt.m_bSoftBltFast = 0;
    Click(2, CScreenOptions::CONTROL_GRAPHICS);
    Click(6, 41);
    Click(6, 41);
    m_pOptions->OnDoneButtonClick();
    EXPECT_EQ(blt.m_bSoftSrcKeyBltFast, 0);
    EXPECT_EQ(blt.m_bSoftSrcKeyBlt, 0);
    Click(2, CScreenOptions::CONTROL_GRAPHICS);
    Click(6, 41);
    m_pOptions->OnDoneButtonClick();
    EXPECT_EQ(blt.m_bSoftSrcKeyBltFast, 1);
    EXPECT_EQ(blt.m_bSoftSrcKeyBlt, 1);
    EXPECT_EQ(blt.m_bSoftBlt, 0);

    auto* pRadio = Control<CUIControlButtonOptionsRadio>(6, 5);
    ASSERT_NE(pRadio, nullptr);
    pRadio->SetSelected(TRUE);
    pRadio->SetEnabled(FALSE);
    pRadio->Render(TRUE);
    EXPECT_EQ(pRadio->GetFrame(), CUIControlButtonOptionsRadio::FRAME_SELECTED_DISABLED);
    pRadio->SetEnabled(TRUE);
    pRadio->Render(TRUE);
    EXPECT_EQ(pRadio->GetFrame(), 2);
}

// Without "Memory Access" the gore box and its labels are hidden and a click only clears it.
TEST_F(CScreenOptionsTest, GoreNeedsMemoryAccess)
{
    Options().m_bMemoryAccess = 0;
    Options().m_gore = 0;
    Click(2, CScreenOptions::CONTROL_GAMEPLAY);
    for (DWORD nId : { 19u, 27u, 0x10000011u }) {
        CUIControlBase* pControl = Panel(8)->GetControl(nId);
        ASSERT_NE(pControl, nullptr) << nId;
        EXPECT_FALSE(pControl->IsVisible()) << nId;
    }
    const std::string sBefore = HelpShown(8);
    Click(8, 19);
    EXPECT_EQ(Options().m_gore, 0u);
    EXPECT_FALSE(Control<CUIControlButton3State>(8, 19)->GetSelected());
    EXPECT_EQ(HelpShown(8), sBefore);
    Control<CUIControlButtonOptionsHelp>(8, 27)->OnLButtonPressed(0, 0);
    EXPECT_EQ(HelpShown(8), sBefore);
    // A help hot spot shows its option's help without changing it.
    Control<CUIControlButtonOptionsHelp>(8, 21)->OnLButtonPressed(0, 0);
    EXPECT_EQ(HelpShown(8), Text(18017));
}

// The message popups: the quit question right after a save is the plain one; the buttons a popup
// does not show take no click; with "Over Confirm Everything" off rest runs at once.
TEST_F(CScreenOptionsTest, MessagePopupsAndTheirButtons)
{
    m_bed.Game().m_nLastSaveTime = m_bed.Game().GetWorldTimer().m_gameTime.load();
    Click(2, CScreenOptions::CONTROL_QUIT);
    EXPECT_EQ(TopPanel(), CScreenOptions::PANEL_MESSAGE_2);
    EXPECT_EQ(m_pOptions->m_nErrorState, CScreenOptions::ERROR_QUIT);
    EXPECT_EQ(m_pOptions->GetNumErrorButtons(), 2);
    EXPECT_TRUE(Panel(4)->GetControl(1)->m_bActive);
    EXPECT_FALSE(Panel(4)->GetControl(2)->m_bActive);
    // A button the popup does not show does nothing.
    m_pOptions->OnErrorButtonClick(2);
    EXPECT_EQ(TopPanel(), CScreenOptions::PANEL_MESSAGE_2);
    // Cancel closes it.
    Click(4, 1);
    EXPECT_EQ(TopPanel(), 0xFFFFFFFFu);

    // The three-button popup ignores Return.
    m_pOptions->m_nErrorState = CScreenOptions::ERROR_QUIT_UNSAVED;
    m_pOptions->m_strErrorText = 16456;
    m_pOptions->SetErrorButtonText(0, 15589);
    m_pOptions->SetErrorButtonText(1, 15417);
    m_pOptions->SetErrorButtonText(2, 13727);
    m_pOptions->SummonPopup(CScreenOptions::PANEL_MESSAGE_3);
    Key(VK_RETURN);
    EXPECT_EQ(TopPanel(), CScreenOptions::PANEL_MESSAGE_3);
    Key(VK_ESCAPE);
    EXPECT_EQ(TopPanel(), 0xFFFFFFFFu);

    // One button: the others of the panel are off.
    m_pOptions->m_nErrorState = CScreenOptions::ERROR_SAVE_REFUSED;
    m_pOptions->SetErrorButtonText(0, 11973);
    m_pOptions->SummonPopup(CScreenOptions::PANEL_MESSAGE_1);
    EXPECT_FALSE(Panel(3)->GetControl(1)->m_bActive);
    m_pOptions->OnErrorButtonClick(1);
    EXPECT_EQ(TopPanel(), CScreenOptions::PANEL_MESSAGE_1);
    Key(VK_RETURN);
    EXPECT_EQ(TopPanel(), 0xFFFFFFFFu);
}

// The keys: Return and Escape act on the top popup, digits select only without one, and the key
// map's entries by the Ctrl state.
TEST_F(CScreenOptionsTest, KeyHandler)
{
    COmnGame& game = m_bed.Game();
    game.m_nCharacters = 0;
    // 'K' bound to the inventory without Ctrl and to the journal with it.
    for (SHORT n = 0; n < COMNGAME_KEYMAP_SIZE; n++) {
        game.m_pKeymap[n] = 0;
        game.m_pKeymapFlags[n] = 0;
    }
    game.m_pKeymap[0] = 'K';
    game.m_pKeymap[3] = 'K';
    game.m_pKeymapFlags[3] = 1;
    game.m_pKeymap[8] = 'M';
    const struct {
        const char* szCase;
        BOOL bPopup;
        BOOL bCtrl;
        BYTE nKey;
        std::vector<std::string> aSwitches;
    } aCases[] = {
        { "K", FALSE, FALSE, 'K', { "SwitchToScreen 3" } },
        { "Ctrl+K", FALSE, TRUE, 'K', { "SwitchToScreen 2" } },
        { "K under a popup", TRUE, FALSE, 'K', {} },
        { "arbitration outside a session", FALSE, FALSE, 'M', {} },
    };
    for (const auto& c : aCases) {
        if (c.bPopup) {
            Click(2, CScreenOptions::CONTROL_SOUND);
        }
        m_bed.Screen().ClearCalls();
        m_pOptions->SetCtrlKey(c.bCtrl);
        if (CUIControlBase* pArbitration = Panel(0)->GetControl(8)) {
            pArbitration->SetActive(FALSE);
        }
        Key(c.nKey);
        EXPECT_EQ(m_bed.Screen().CallsStartingWith("SwitchToScreen"), c.aSwitches) << c.szCase;
        if (c.bPopup) {
            Key(VK_ESCAPE);
            EXPECT_EQ(TopPanel(), 0xFFFFFFFFu) << c.szCase;
        }
    }
    m_pOptions->SetCtrlKey(FALSE);
    // Escape with no popup leaves for the world screen (none here: the screen stays).
    Key(VK_ESCAPE);
    EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, m_pOptions.get());
}

// From the start screen: panel 13 is the bottom popup; Escape is its Cancel and returns there,
// clearing the front-end flag.
TEST_F(CScreenOptionsTest, FrontEndPanelReturnsToTheStartScreen)
{
    m_pOptions->m_bFromStartScreen = 1;
    m_pOptions->EngineActivated();
    EXPECT_EQ(TopPanel(), CScreenOptions::PANEL_FRONT_END);
    Click(13, CScreenOptions::CONTROL_SOUND);
    EXPECT_EQ(TopPanel(), CScreenOptions::PANEL_SOUND);
    Key(VK_ESCAPE);
    EXPECT_EQ(TopPanel(), CScreenOptions::PANEL_FRONT_END);
    Key(VK_ESCAPE);
    EXPECT_EQ(TopPanel(), 0xFFFFFFFFu);
    EXPECT_EQ(m_pOptions->m_bFromStartScreen, 0);
    EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, m_pStart.get());
}

// Two key-map requests while the tool runs start it once; each request minimises the window and
// writes the ini sections first; once the tool has ended the next request starts it again.
TEST_F(CScreenOptionsTest, KeymapRequestsStartTheToolOnce)
{
    // The tool counts its starts, then waits for the test's "release" file.
    const std::string sScript = "#!/bin/sh\necho started >> starts.txt\n"
                                "while [ ! -e release ]; do sleep 0.05; done\n";
    {
        std::ofstream file("TKSetup");
        file << sScript;
    }
    ASSERT_EQ(chmod("TKSetup", 0755), 0);
    static int s_nMinimised;
    s_nMinimised = 0;
    CScreenOptions::s_pfnMinimizeWindow = [] { s_nMinimised++; };
    Options().m_bWeatherEnabled = 0;
    Click(2, CScreenOptions::CONTROL_GAMEPLAY);
    Click(8, CScreenOptions::CONTROL_KEYMAP);
    ASSERT_NE(m_pOptions->m_piKeymapTool.hProcess, nullptr);
    const HANDLE hFirst = m_pOptions->m_piKeymapTool.hProcess;
    Click(8, CScreenOptions::CONTROL_KEYMAP);
    EXPECT_EQ(m_pOptions->m_piKeymapTool.hProcess, hFirst);
    EXPECT_EQ(s_nMinimised, 2);
    EXPECT_EQ(g_pTavrelTessel->m_bKeymapRequest, FALSE);
    // [Game Options] was on disk before the tool started.
    EXPECT_EQ(GetPrivateProfileInt("Game Options", "Weather", 7, g_pTavrelTessel->m_sIniFile), 0u);

    {
        std::ofstream release("release");
    }
    ASSERT_EQ(WaitForSingleObject(hFirst, INFINITE), WAIT_OBJECT_0);
    std::ifstream starts("starts.txt");
    std::string sLine;
    int nStarts = 0;
    while (std::getline(starts, sLine)) {
        nStarts++;
    }
    EXPECT_EQ(nStarts, 1);
    // The screen sees the tool ended and reads the key map again.
    m_pOptions->TimerAsynchronousUpdate();
    EXPECT_EQ(m_pOptions->m_piKeymapTool.hProcess, nullptr);
    EXPECT_EQ(m_pOptions->m_piKeymapTool.dwProcessId, 0u);
    Key(VK_ESCAPE);
}

// A press on the bar reaches the open popup's slider through the manager, with the other popups'
// panels (at the same place, later in the panel list) closed above it.
TEST_F(CScreenOptionsTest, APressReachesTheOpenPopupsSlider)
{
    ASSERT_NE(m_bed.Mode(), nullptr);
    m_bed.Mode()->m_nBrightnessCorrection = 0;
    Click(2, CScreenOptions::CONTROL_SOUND);
    m_pOptions->OnDoneButtonClick();
    Click(2, CScreenOptions::CONTROL_GRAPHICS);
    CUIPanel* pPanel = Panel(6);
    auto* pSlider = Control<CUIControlSliderOptions>(6, 3);
    ASSERT_NE(pSlider, nullptr);
    const int x = pPanel->m_ptOrigin.x + pSlider->m_nX + 215;
    const int y = pPanel->m_ptOrigin.y + pSlider->m_nY + 5;
    m_pOptions->m_cUIManager.OnLButtonDown(x, y);
    m_pOptions->m_cUIManager.OnLButtonUp(x, y);
    EXPECT_EQ(pSlider->m_nValue, 10);
    EXPECT_EQ(m_bed.Mode()->m_nBrightnessCorrection, 40);
}

// A drawing thread renders the screen frame after frame, as the main thread does, while the
// test's thread plays the game loop: popups opened, refilled by their sliders and boxes, nested,
// cancelled and confirmed. Every change is made under the render lock; the draws end when the game
// loop is done (no timing is relied on).
TEST_F(CScreenOptionsTest, PopupsAreDrawnWhileTheGameLoopChangesThemThread)
{
    std::atomic<BOOL> bDone { FALSE };
    std::atomic<int> nFrames { 0 };
    std::thread draw([&] {
        BOOL bLast = FALSE;
        while (!bLast) {
            bLast = bDone.load();
            m_pOptions->m_cUIManager.Render();
            nFrames++;
        }
    });
    for (int nRound = 0; nRound < 10; nRound++) {
        Click(2, CScreenOptions::CONTROL_SOUND);
        Drag(7, 4, static_cast<SHORT>(nRound));
        Click(7, CScreenOptions::CONTROL_CHARACTER_SOUNDS);
        Click(12, 5);
        Click(12, 9);
        Key(VK_ESCAPE);
        Key(nRound % 2 == 0 ? VK_RETURN : VK_ESCAPE);
        Click(2, CScreenOptions::CONTROL_GAMEPLAY);
        Drag(8, 1, static_cast<SHORT>(nRound));
        Click(8, 47);
        Click(8, CScreenOptions::CONTROL_FEEDBACK);
        Drag(9, 8, static_cast<SHORT>(nRound % 6));
        Click(9, 10);
        Key(VK_RETURN);
        Key(VK_ESCAPE);
        Click(2, CScreenOptions::CONTROL_GRAPHICS);
        Drag(6, 3, static_cast<SHORT>(nRound));
        Click(6, 41);
        Click(6, 6);
        Key(VK_ESCAPE);
    }
    bDone = TRUE;
    draw.join();
    EXPECT_GT(nFrames.load(), 0);
    EXPECT_EQ(TopPanel(), 0xFFFFFFFFu);
    EXPECT_TRUE(m_pOptions->m_lSavedOptions.empty());
}
