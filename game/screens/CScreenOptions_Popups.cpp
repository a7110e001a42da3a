// CScreenOptions: the option popups (graphics, sound, character sounds, gameplay, feedback,
// auto-pause): the fillers that set the controls from the settings, what a change of each control
// stores and applies, the help text each shows, and the graphics popup's Done.
#include "CScreenOptions.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

#include "CGameOptions.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"
#include "CUIControlSlider.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// Hidden together with controls 19 and 27 when the gameplay popup is filled without memory access.
constexpr DWORD LABEL_GORE = 0x10000011;
constexpr DWORD FEEDBACK_HIGHEST = 6; // CGAMEOPTIONS_GUIFEEDBACK_HIGHEST

COmnGame* Game()
{
    return ScreenStoreSupport::Game();
}

// NULL is a normal answer here: the fillers then show 0, and ApplySlider stores nothing.
CVidMode* ActiveVideoMode()
{
    return g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
}

// Not the opposite of OnHost: outside a session both are FALSE, so a single player may move the
// difficulty slider and sends nothing.
BOOL OnClient()
{
    return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen()
        && !g_pTessel->cNetwork.GetSessionHosting();
}

BOOL OnHost()
{
    return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen()
        && g_pTessel->cNetwork.GetSessionHosting();
}

// A missing or wrongly typed control gives a warning and NULL, which the callers accept, so one
// bad control does not stop the rest of the popup from being filled.
CUIControlSlider* Slider(CUIPanel* pPanel, DWORD nId)
{
    auto* pSlider = pPanel != NULL ? dynamic_cast<CUIControlSlider*>(pPanel->GetControl(nId)) : NULL;
    TESSEL_WARNING(pSlider != NULL);
    return pSlider;
}

CUIControlButton3State* Button(CUIPanel* pPanel, DWORD nId)
{
    auto* pButton = pPanel != NULL ? dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(nId)) : NULL;
    TESSEL_WARNING(pButton != NULL);
    return pButton;
}

// Writes the position straight into the slider. That does not run the thumb callbacks, so filling
// a popup does not store settings again. Positions are held within the stops: with 11 stops, 15
// becomes 10; with none, the result is 0.
void ShowKnob(CUIControlSlider* pSlider, LONG nPosition)
{
    if (pSlider == NULL) {
        return;
    }
    const LONG nLast = std::max<LONG>(pSlider->m_nJumpCount - 1, 0);
    pSlider->m_nValue = static_cast<SHORT>(std::clamp<LONG>(nPosition, 0, nLast));
    pSlider->InvalidateRect();
}

// Turns a setting into a knob position by the slider's own number of stops, so the layout may
// change that number without a change here.
void ShowRange(CUIPanel* pPanel, DWORD nId, LONG nValue, LONG lo, LONG nRange)
{
    if (CUIControlSlider* pSlider = Slider(pPanel, nId)) {
        ShowKnob(pSlider, CScreenOptions::SliderPosition(nValue, pSlider->m_nJumpCount, lo, nRange));
    }
}

void ShowSelected(CUIPanel* pPanel, DWORD nId, BOOL bSelected)
{
    if (CUIControlButton3State* pButton = Button(pPanel, nId)) {
        pButton->SetSelected(bSelected);
    }
}

// With nFirst 8 and a value of 2, control 9 is selected and 8 and 10 are cleared. A value outside
// 1 to 3 leaves all three clear.
void ShowRadio(CUIPanel* pPanel, DWORD nFirst, DWORD nValue)
{
    // The radios stand for 3, 2 and 1 in order.
    for (DWORD n = 0; n < 3; n++) {
        ShowSelected(pPanel, nFirst + n, nValue == 3 - n);
    }
}

// Sets the scroll bar of the popup's help display as the wheel's target.
CUIControlScrollBar* HelpScrollBar(CUIPanel* pPanel)
{
    if (pPanel == NULL) {
        return NULL;
    }
    // The scroll bar is expected at the id right after the help display's. If there is none, the
    // cast gives NULL and the wheel has no target.
    const DWORD nText = CScreenOptions::HelpDisplayOf(pPanel->m_nID);
    return dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(nText + 1));
}

// The sliders' range: the option's low end and its width.
struct SRange {
    LONG lo;
    LONG nRange;
};

// Help of a control: its help strref and the hot spot beside it.
struct SHelp {
    DWORD nPanel;
    DWORD nControl;
    STRREF strHelp;
};

// More than help texts: ApplyToggle, ApplyRadio and ApplySlider refuse a control that has no row
// here, so a new control needs one before it can change a setting. The first column holds the
// panel ids as plain numbers and must stay in step with the PANEL_ constants. Radios of one group
// share a text, as 5, 6 and 7 do on panel 6.
constexpr SHelp CONTROL_HELP[] = {
    // graphics
    { 6, 3, 17203 },
    { 6, 22, 17204 },
    { 6, 5, 17205 },
    { 6, 6, 17205 },
    { 6, 7, 17205 },
    { 6, 9, 18000 },
    { 6, 40, 18004 },
    { 6, 41, 18006 },
    { 6, 42, 18007 },
    { 6, 51, 20620 },
    // sound
    { 7, 1, 18008 },
    { 7, 2, 18009 },
    { 7, 3, 18010 },
    { 7, 4, 18011 },
    { 7, 22, 18012 },
    { 7, 26, 18022 },
    // character sounds
    { 12, 5, 18015 },
    { 12, 6, 18013 },
    { 12, 7, 18014 },
    { 12, 8, 18016 },
    { 12, 9, 18016 },
    { 12, 10, 18016 },
    { 12, 58, 11352 },
    { 12, 59, 11352 },
    { 12, 60, 11352 },
    // gameplay
    { 8, 1, 18017 },
    { 8, 2, 18018 },
    { 8, 3, 18019 },
    { 8, 12, 18020 },
    { 8, 14, 18021 },
    { 8, 19, 18023 },
    { 8, 42, 11797 },
    { 8, 47, 20619 },
    { 8, 50, 2242 },
    // feedback
    { 9, 8, 18024 },
    { 9, 9, 18025 },
    { 9, 10, 18026 },
    { 9, 11, 18027 },
    { 9, 12, 18028 },
    { 9, 13, 18029 },
    { 9, 14, 18030 },
    { 9, 15, 18031 },
    // auto-pause
    { 10, 1, 18032 },
    { 10, 2, 18033 },
    { 10, 3, 18034 },
    { 10, 4, 18035 },
    { 10, 5, 18036 },
    { 10, 13, 18037 },
    { 10, 25, 10640 },
    { 10, 26, 23514 },
    { 10, 31, 31872 },
    { 10, 34, 58171 },
    { 10, 37, 10571 },
};

// The same texts, reached by pressing the label beside a control. Labels have ids of their own: on
// panel 7, label 16 and slider 1 both lead to 18008. GetLabelHelp looks here and the Apply methods
// do not.
constexpr SHelp LABEL_HELP[] = {
    // graphics
    { 6, 35, 17203 },
    { 6, 36, 17204 },
    { 6, 37, 17205 },
    { 6, 38, 18000 },
    { 6, 44, 18004 },
    { 6, 46, 18006 },
    { 6, 48, 18007 },
    { 6, 50, 20620 },
    // sound
    { 7, 16, 18008 },
    { 7, 17, 18009 },
    { 7, 18, 18010 },
    { 7, 19, 18011 },
    { 7, 20, 18012 },
    { 7, 28, 18022 },
    // character sounds
    { 12, 20, 18015 },
    { 12, 18, 18013 },
    { 12, 19, 18014 },
    { 12, 21, 18016 },
    { 12, 57, 11352 },
    // gameplay
    { 8, 21, 18017 },
    { 8, 22, 18018 },
    { 8, 23, 18019 },
    { 8, 24, 18020 },
    { 8, 25, 18021 },
    { 8, 27, 18023 },
    { 8, 44, 11797 },
    { 8, 46, 20619 },
    { 8, 48, 2242 },
    // feedback
    { 9, 30, 18024 },
    { 9, 31, 18025 },
    { 9, 32, 18026 },
    { 9, 33, 18027 },
    { 9, 34, 18028 },
    { 9, 35, 18029 },
    { 9, 36, 18030 },
    { 9, 37, 18031 },
    // auto-pause
    { 10, 17, 18032 },
    { 10, 18, 18033 },
    { 10, 19, 18034 },
    { 10, 20, 18035 },
    { 10, 21, 18036 },
    { 10, 22, 18037 },
    { 10, 24, 10640 },
    { 10, 27, 23514 },
    { 10, 30, 58171 },
    { 10, 33, 31872 },
    { 10, 36, 10571 },
};

// A plain search in which the first matching row wins. bFound tells a missing row apart from the
// text itself, and the callers use it to refuse unknown controls.
STRREF FindHelp(const SHelp* aHelp, size_t nCount, DWORD nPanel, DWORD nControl, BOOL& bFound)
{
    for (size_t i = 0; i < nCount; i++) {
        if (aHelp[i].nPanel == nPanel && aHelp[i].nControl == nControl) {
            bFound = TRUE;
            return aHelp[i].strHelp;
        }
    }
    bFound = FALSE;
    return static_cast<STRREF>(-1);
}

// The feedback popup's check boxes: the bit of "Effect Text Level" each stands for.
constexpr struct {
    DWORD nControl;
    // A mask, not a bit number. The masks do not follow the control ids in order (14 has 0x20, 15
    // has 0x10), so they cannot be computed from the ids.
    DWORD nBit;
} EFFECT_TEXT_BITS[] = { { 10, 0x01 }, { 11, 0x02 }, { 12, 0x04 }, { 13, 0x08 }, { 14, 0x20 }, { 15, 0x10 } };

// The auto-pause popup's check boxes and their bits of "Auto Pause State".
constexpr struct {
    DWORD nControl;
    // Bits without a row, such as 0x100, are left as they are when a box changes. Check box 37 has
    // no row because it sets a field of its own.
    DWORD nBit;
} AUTOPAUSE_BITS[] = { { 1, 0x004 }, { 2, 0x008 }, { 3, 0x010 }, { 4, 0x002 }, { 5, 0x001 }, { 13, 0x020 },
    { 25, 0x040 }, { 26, 0x080 }, { 31, 0x200 }, { 34, 0x400 } };

// Difficulty level 1 to 5 and the multiplier of each (another level has none).
BOOL DifficultyMultiplier(DWORD nLevel, LONG& nMultiplier)
{
    static const LONG s_aMultiplier[] = { -50, -25, 0, 50, 100 };
    // Level 4 reads entry 3 and gives 50. For a level outside the table nMultiplier is left
    // untouched, so the caller has to look at the result first.
    if (nLevel < 1 || nLevel > 5) {
        return FALSE;
    }
    nMultiplier = s_aMultiplier[nLevel - 1];
    return TRUE;
}

// The way back from DifficultyMultiplier: 50 gives 4. A multiplier that belongs to no level is
// shown as level 1.
DWORD DifficultyOfMultiplier(LONG nMultiplier)
{
    switch (nMultiplier) {
    case -50:
        return 1;
    case -25:
        return 2;
    case 0:
        return 3;
    case 50:
        return 4;
    case 100:
        return 5;
    default:
        return 1;
    }
}

// Changes one flag and keeps the others: 0x0B with bit 0x02 cleared becomes 0x09.
void SetBit(DWORD& dwValue, DWORD nBit, BOOL bSet)
{
    dwValue = bSet ? (dwValue | nBit) : (dwValue & ~nBit);
}

} // namespace

// ---- slider arithmetic ----

LONG CScreenOptions::SliderValue(LONG p, LONG n, LONG lo, LONG nRange)
{
    // Fewer than two stops would make n - 1 zero or less in the division below, so such a slider
    // stands for the low end.
    if (n < 2 || nRange <= 0) {
        return lo;
    }
    const int64_t nPos = std::clamp<int64_t>(p, 0, n - 1);
    // The product is formed in 64 bits, and the division rounds down. Stop 3 of 11 over the range
    // 6 to 50: 3 * 44 / 10 = 13, plus 6 gives 19.
    return static_cast<LONG>(nPos * nRange / (n - 1) + lo);
}

// Finds the stop for a value and undoes SliderValue for sliders with no more steps than the range
// has units. The popup is refilled after each change, so the two must agree, or the knob would
// move away from where it was put.
LONG CScreenOptions::SliderPosition(LONG nValue, LONG n, LONG lo, LONG nRange)
{
    if (n < 2 || nRange <= 0) {
        return 0;
    }
    const int64_t v = std::clamp<int64_t>(nValue, lo, static_cast<int64_t>(lo) + nRange);
    // Rounds up to make good the rounding down in SliderValue. For 19 in the example there: (13 *
    // 10 + 43) / 44 = 3, the stop it came from; a plain division would give 130 / 44 = 2.
    const int64_t p = ((v - lo) * (n - 1) + nRange - 1) / nRange;
    return static_cast<LONG>(std::clamp<int64_t>(p, 0, n - 1));
}

// ---- fillers ----

namespace {

// What every popup's fill begins with: its panel and the game, a missing panel warned about and
// a missing game asserted. While the fill runs it holds the render lock, and the help text's
// scroll bar takes the mouse wheel.
class CPopupFill {
public:
    // The lock is built open and taken only once panel and game are known to exist. A filler has
    // to test IsReady before it uses either pointer.
    CPopupFill(CScreenOptions& screen, DWORD nPanel)
        : m_pPanel(screen.m_cUIManager.GetPanel(nPanel))
        , m_pGame(Game())
        , m_lock(&screen.m_cUIManager.m_csRender, FALSE)
    {
        const CUIPanel* pPanel = m_pPanel;
        const COmnGame* pGame = m_pGame;
        TESSEL_WARNING(pPanel != NULL);
        TESSEL_ASSERT(pGame != NULL);
        if (IsReady()) {
            m_lock.Lock();
            // NULL if the popup has no help scroll bar, which also drops the target a previous
            // popup had set.
            screen.m_pControlWheelFocus = HelpScrollBar(m_pPanel);
        }
    }

    BOOL IsReady() const { return m_pPanel != NULL && m_pGame != NULL; }

    CUIPanel* const m_pPanel;
    COmnGame* const m_pGame;

private:
    // Released by its destructor, so the fill object must stay a named local for as long as the
    // controls are being written.
    CSingleLock m_lock;
};

} // namespace

// Brightness, gamma and shadows take effect at once and are shown again at each fill. Depth, full
// screen and the blit boxes wait for Done, so they are filled just once, when the popup opens.
void CScreenOptions::ActivateGraphicsPopup(BYTE bFirst)
{
    CPopupFill fill(*this, PANEL_GRAPHICS);
    if (!fill.IsReady()) {
        return;
    }
    CUIPanel* pPanel = fill.m_pPanel;
    COmnGame* pGame = fill.m_pGame;
    const CVidMode* pMode = ActiveVideoMode();
    ShowRange(pPanel, 3, pMode != NULL ? pMode->m_nBrightnessCorrection : 0, 0, 40);
    ShowRange(pPanel, 22, pMode != NULL ? pMode->m_nGammaCorrection : 0, 0, 5);
    ShowSelected(pPanel, 51, pGame->m_cOptions.m_graphicsTranslucentShadows != 0);
    // A refill stops here. Going on would put back the depth and the boxes now in force and lose
    // what the player has picked but not yet confirmed.
    if (!bFirst || g_pTessel == NULL) {
        return;
    }
    const CVideo& video = g_pTessel->cVideo;
    const WORD nDepth = video.GetBitsPerPixels();
    const BOOL bFull = g_pTessel->FullScreen() != 0;
    const struct {
        DWORD nControl;
        WORD nDepth;
        BYTE bSupported;
    } aRadios[]
        = { { 5, 16, video.m_bSupports16 }, { 6, 24, video.m_bSupports24 }, { 7, 32, video.m_bSupports32 } };
    for (const auto& r : aRadios) {
        if (CUIControlButton3State* pRadio = Button(pPanel, r.nControl)) {
            pRadio->SetSelected(nDepth == r.nDepth);
            // The depth in use stays enabled whatever the mode. At 32 bits in a window, 32 is the
            // one choice; in full screen each supported depth can be picked as well.
            pRadio->SetEnabled((bFull && r.bSupported) || nDepth == r.nDepth);
        }
    }
    ShowSelected(pPanel, 9, bFull);
    const CVidSoftBlt& blt = video.cSoftBlt;
    // The second and third boxes each stand for a pair of flags and are selected if either flag of
    // the pair is on. StoreGraphicsState joins the pairs the same way.
    const BOOL aFlags[]
        = { blt.m_bSoftMirrorBlt != 0, blt.m_bSoftSrcKeyBltFast != 0 || blt.m_bSoftSrcKeyBlt != 0,
              blt.m_bSoftBltFast != 0 || blt.m_bSoftBlt != 0 };
    for (DWORD n = 0; n < 3; n++) {
        if (CUIControlButton3State* pCheck = Button(pPanel, 40 + n)) {
            // Depends on the depth now in use, not on the radio just picked.
            pCheck->SetEnabled(nDepth == 16);
            pCheck->SetSelected(aFlags[n]);
        }
    }
}

// bFirst plays no part: each control here mirrors a stored option, so a refill cannot lose a
// choice.
void CScreenOptions::ActivateSoundPopup(BYTE /*bFirst*/)
{
    CPopupFill fill(*this, PANEL_SOUND);
    if (!fill.IsReady()) {
        return;
    }
    CUIPanel* pPanel = fill.m_pPanel;
    COmnGame* pGame = fill.m_pGame;
    const CGameOptions& o = pGame->m_cOptions;
    ShowRange(pPanel, 1, static_cast<LONG>(o.m_soundAmbientVolume), 0, 100);
    ShowRange(pPanel, 2, static_cast<LONG>(o.m_soundFXVolume), 0, 100);
    ShowRange(pPanel, 3, static_cast<LONG>(o.m_soundDialogVolume), 0, 100);
    ShowRange(pPanel, 4, static_cast<LONG>(o.m_soundMusicVolume), 0, 100);
    ShowRange(pPanel, 22, static_cast<LONG>(o.m_soundMovieVolume), 0, 100);
    if (CUIControlButton3State* pCheck = Button(pPanel, 26)) {
        pCheck->SetSelected(o.m_bEnvironmentalAudio != 0);
        // The mark shows the stored wish even where the mixer lacks the flag; the box is then
        // merely disabled.
        pCheck->SetEnabled(g_pTessel != NULL && (g_pTessel->cSoundMixer.m_dwEnvironmentFlags & 0x1) != 0);
    }
}

void CScreenOptions::ActivateCharacterSoundsPopup(BYTE /*bFirst*/)
{
    CPopupFill fill(*this, PANEL_CHARACTER_SOUNDS);
    if (!fill.IsReady()) {
        return;
    }
    CUIPanel* pPanel = fill.m_pPanel;
    COmnGame* pGame = fill.m_pGame;
    const CGameOptions& o = pGame->m_cOptions;
    ShowSelected(pPanel, 5, o.m_displayVerbalText != 0);
    ShowSelected(pPanel, 6, o.m_nAttackSounds != 0);
    ShowSelected(pPanel, 7, o.m_soundFootStepsOn != 0);
    // The two groups start at controls 8 and 58. ApplyRadio turns the same ids back into 3, 2 and
    // 1.
    ShowRadio(pPanel, 8, o.m_nCommandSoundsFrequency);
    ShowRadio(pPanel, 58, o.m_nSelectionSoundsFrequency);
}

void CScreenOptions::ActivateGameplayPopup(BYTE /*bFirst*/)
{
    CPopupFill fill(*this, PANEL_GAMEPLAY);
    if (!fill.IsReady()) {
        return;
    }
    CUIPanel* pPanel = fill.m_pPanel;
    COmnGame* pGame = fill.m_pGame;
    CGameOptions& o = pGame->m_cOptions;
    if (CUIControlSlider* pTips = Slider(pPanel, 1)) {
        const LONG n = pTips->m_nJumpCount;
        // INT_MAX is the setting of the last stop, where ApplySlider puts it, and gets that stop
        // directly. Other values are cut to 100 while still unsigned, so a huge one cannot turn
        // negative in the cast. With 11 stops, 50 gives (500 + 99) / 100 = 5.
        ShowKnob(pTips,
            o.m_toolTips == static_cast<DWORD>(INT_MAX)
                ? n - 1
                : SliderPosition(static_cast<LONG>(std::min<DWORD>(o.m_toolTips, 100)), n, 0, 100));
    }
    // The cut to 1000 comes before the cast to a signed type, so a very large value lands at the
    // top stop and not at the bottom. The slider covers 6 to 50, the next one 18 to 150.
    ShowRange(pPanel, 2, static_cast<LONG>(std::min<DWORD>(o.m_scrollSpeed, 1000)), 6, 44);
    ShowRange(pPanel, 3, static_cast<LONG>(std::min<DWORD>(o.m_nKeyBoardScrollAmount, 1000)), 18, 132);
    if (CUIControlSlider* pDifficulty = Slider(pPanel, 12)) {
        // A client does not choose its difficulty: the level is worked out from the session's
        // multiplier and written to the options, and the knob is locked. This is why the options
        // are not const in this filler.
        if (OnClient()) {
            o.m_nDifficultyLevel = DifficultyOfMultiplier(o.m_nMPDifficultyMultiplier);
            pDifficulty->m_bKnobEnabled = FALSE;
        } else {
            // Set again at each fill, because the slider may still be locked from an earlier
            // session as a client.
            pDifficulty->m_bKnobEnabled = TRUE;
        }
        const int64_t nLevel = std::clamp<int64_t>(o.m_nDifficultyLevel, 1, 5);
        const LONG n = pDifficulty->m_nJumpCount;
        // Undoes the position + 1 of ApplySlider for sliders of five or six stops. Level 3 with
        // six stops: (2 * 5 + 4) / 5 = 2, and position 2 is stored as level 3 again.
        ShowKnob(pDifficulty, n < 2 ? 0 : static_cast<LONG>(((nLevel - 1) * (n - 1) + 4) / 5));
    }
    ShowSelected(pPanel, 14, o.m_bAlwaysDither != 0);
    if (o.m_bMemoryAccess != 0) {
        ShowSelected(pPanel, 19, o.m_gore != 0);
    } else {
        // Without memory access the gore box and its two companions neither react nor are drawn.
        for (DWORD nId : { DWORD(19), DWORD(27), LABEL_GORE }) {
            if (CUIControlBase* pControl = pPanel->GetControl(nId)) {
                pControl->SetActive(FALSE);
                pControl->SetInactiveRender(FALSE);
            }
        }
    }
    ShowSelected(pPanel, 42, o.m_bInfravision != 0);
    ShowSelected(pPanel, 47, o.m_bWeatherEnabled != 0);
    ShowSelected(pPanel, 50, o.m_bRestHealParty != 0);
}

void CScreenOptions::ActivateFeedbackPopup(BYTE /*bFirst*/)
{
    CPopupFill fill(*this, PANEL_FEEDBACK);
    if (!fill.IsReady()) {
        return;
    }
    CUIPanel* pPanel = fill.m_pPanel;
    COmnGame* pGame = fill.m_pGame;
    const CGameOptions& o = pGame->m_cOptions;
    const DWORD aLevels[] = { o.m_guiFeedBackLevel, o.m_nLocatorFeedbackLevel };
    for (DWORD n = 0; n < 2; n++) {
        // Levels count from 1 and knob positions from 0. A stored 0 is shown as level 1 and a
        // stored 9 as level 6; the option itself is not changed.
        const DWORD nLevel = std::clamp<DWORD>(aLevels[n], 1, FEEDBACK_HIGHEST);
        ShowKnob(Slider(pPanel, 8 + n), static_cast<LONG>(nLevel) - 1);
    }
    for (const auto& b : EFFECT_TEXT_BITS) {
        ShowSelected(pPanel, b.nControl, (o.m_nEffectTextLevel & b.nBit) != 0);
    }
}

void CScreenOptions::ActivateAutoPausePopup(BYTE /*bFirst*/)
{
    CPopupFill fill(*this, PANEL_AUTOPAUSE);
    if (!fill.IsReady()) {
        return;
    }
    CUIPanel* pPanel = fill.m_pPanel;
    COmnGame* pGame = fill.m_pGame;
    const CGameOptions& o = pGame->m_cOptions;
    for (const auto& b : AUTOPAUSE_BITS) {
        ShowSelected(pPanel, b.nControl, (o.m_nAutoPauseState & b.nBit) != 0);
    }
    ShowSelected(pPanel, 37, o.m_bAutoPauseCenter != 0);
}

// ---- the graphics popup's state and Done ----

void CScreenOptions::StoreGraphicsState()
{
    // Without the application the old values stay as they were.
    if (g_pTessel == NULL) {
        return;
    }
    const CVideo& video = g_pTessel->cVideo;
    m_nOldBpp = video.GetBitsPerPixels();
    m_bOldSoftMirrorBlt = video.cSoftBlt.m_bSoftMirrorBlt;
    m_bOldSoftSrcKeyBlt = video.cSoftBlt.m_bSoftSrcKeyBltFast || video.cSoftBlt.m_bSoftSrcKeyBlt;
    m_bOldSoftBlt = video.cSoftBlt.m_bSoftBltFast || video.cSoftBlt.m_bSoftBlt;
    const CVidMode* pMode = ActiveVideoMode();
    // ApplySlider writes both corrections into the mode as soon as a knob moves, so the values
    // from before the popup are kept here.
    m_nOldBrightness = pMode != NULL ? pMode->m_nBrightnessCorrection : 0;
    m_nOldGamma = pMode != NULL ? pMode->m_nGammaCorrection : 0;
}

// Carries out what the popup left waiting. Each choice is compared with the state from
// StoreGraphicsState or with the application, and a setting that has not changed is not set again.
void CScreenOptions::ApplyGraphics(CUIPanel* pGraphicsPopup)
{
    TESSEL_WARNING(pGraphicsPopup != NULL);
    if (pGraphicsPopup == NULL || g_pTavrelTessel == NULL) {
        return;
    }
    CTavrelTessel& app = *g_pTavrelTessel;
    auto selected = [&](DWORD nId) {
        CUIControlButton3State* pButton = Button(pGraphicsPopup, nId);
        return pButton != NULL && pButton->GetSelected();
    };
    if (selected(40) != (m_bOldSoftMirrorBlt != 0)) {
        // Reached only if the box differs from the old state, so the new value is simply the
        // opposite of the old one.
        app.SetSoftMirrorBlt(m_bOldSoftMirrorBlt ? 0 : 1, TRUE);
    }
    if (selected(41) != (m_bOldSoftSrcKeyBlt != 0)) {
        // One box covers both flags, so both get the same value, even if only one of them was on
        // before.
        app.SetSoftSrcKeyBltFast(m_bOldSoftSrcKeyBlt ? 0 : 1, TRUE);
        app.SetSoftSrcKeyBlt(m_bOldSoftSrcKeyBlt ? 0 : 1, TRUE);
    }
    if (selected(42) != (m_bOldSoftBlt != 0)) {
        app.SetSoftBltFast(m_bOldSoftBlt ? 0 : 1, TRUE);
        app.SetSoftBlt(m_bOldSoftBlt ? 0 : 1, TRUE);
    }
    // Stays 32 if no radio is selected; that case gives a warning and still goes on.
    WORD nDepth = 32;
    if (selected(5)) {
        nDepth = 16;
    } else if (selected(6)) {
        nDepth = 24;
    } else if (!selected(7)) {
        WarningFailed(__LINE__, __FILE__,
            "((CUIControlButton3State*)pGraphicsPopup->GetControl(CRESUI_CONTROLBUTTONID_OPTIONS_GRAPHICS_"
            "32BIT))"
            "->GetSelected()",
            "No Bpp button selected");
    }
    // A depth the hardware does not support is passed over without a message, and the current one
    // stays.
    if (nDepth != m_nOldBpp && app.cVideo.IsBitDepthSupported(nDepth)) {
        app.cVideo.SetBitsPerPixel(nDepth);
    }
    if (selected(9) != (app.FullScreen() != 0)) {
        // Only the wish is noted; the switch itself does not take place in this method.
        app.m_bNextFullScreen = app.FullScreen() ? 0 : 1;
    }
}

// ---- what the controls change ----

BOOL CScreenOptions::ApplyToggle(
    DWORD nPanel, DWORD nControl, BOOL bSelected, DWORD& nHelpControl, STRREF& strHelp)
{
    // Stores a check box's new state and names the help to show. TRUE means the control is known,
    // FALSE makes the caller assert, and nHelpControl set to 0 asks for no help.
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame == NULL) {
        return FALSE;
    }
    BOOL bFound = FALSE;
    strHelp = FindHelp(CONTROL_HELP, std::size(CONTROL_HELP), nPanel, nControl, bFound);
    nHelpControl = HelpDisplayOf(nPanel);
    if (!bFound) {
        return FALSE;
    }
    CGameOptions& o = pGame->m_cOptions;
    // Stored as exactly 1 or 0, whatever non-zero value bSelected holds.
    const DWORD dwSelected = bSelected ? 1 : 0;
    switch (nPanel) {
    case PANEL_GRAPHICS:
        switch (nControl) {
        case 9:
        case 40:
        case 41:
        case 42:
            // Kept on the check box for Done.
            return TRUE;
        case 51:
            o.m_graphicsTranslucentShadows = dwSelected;
            // The global follows the option at once, so this box needs no Done.
            g_bTranslucentShadows = dwSelected;
            return TRUE;
        default:
            return FALSE;
        }
    case PANEL_SOUND:
        if (nControl == 26) {
            o.m_bEnvironmentalAudio = dwSelected;
            return TRUE;
        }
        return FALSE;
    case PANEL_CHARACTER_SOUNDS:
        switch (nControl) {
        case 5:
            o.m_displayVerbalText = dwSelected;
            return TRUE;
        case 6:
            o.m_nAttackSounds = dwSelected;
            return TRUE;
        case 7:
            o.m_soundFootStepsOn = dwSelected;
            return TRUE;
        default:
            return FALSE;
        }
    case PANEL_GAMEPLAY:
        switch (nControl) {
        case 14:
            o.m_bAlwaysDither = dwSelected;
            return TRUE;
        case 19:
            if (o.m_bMemoryAccess == 0) {
                // Nothing to set without memory access: the box clears again, no help.
                if (CUIControlButton3State* pBox = Button(m_cUIManager.GetPanel(nPanel), 19)) {
                    // The base class has already marked the box before this method is called, so
                    // the mark has to be taken off again.
                    pBox->SetSelected(FALSE);
                }
                nHelpControl = 0;
                return TRUE;
            }
            o.m_gore = dwSelected;
            return TRUE;
        case 42:
            o.m_bInfravision = dwSelected;
            return TRUE;
        case 47:
            o.m_bWeatherEnabled = dwSelected;
            return TRUE;
        case 50:
            o.m_bRestHealParty = dwSelected;
            return TRUE;
        default:
            return FALSE;
        }
    case PANEL_FEEDBACK:
        for (const auto& b : EFFECT_TEXT_BITS) {
            if (b.nControl == nControl) {
                SetBit(o.m_nEffectTextLevel, b.nBit, bSelected);
                return TRUE;
            }
        }
        return FALSE;
    case PANEL_AUTOPAUSE:
        // Handled before the table because this box has a field instead of a bit.
        if (nControl == 37) {
            o.m_bAutoPauseCenter = dwSelected;
            return TRUE;
        }
        for (const auto& b : AUTOPAUSE_BITS) {
            if (b.nControl == nControl) {
                SetBit(o.m_nAutoPauseState, b.nBit, bSelected);
                return TRUE;
            }
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Depth choices are marked on the buttons and wait for ApplyGraphics. Sound frequencies go
// straight into the options, and their marks follow when the caller refills the popup.
BOOL CScreenOptions::ApplyRadio(DWORD nPanel, DWORD nControl, DWORD& nHelpControl, STRREF& strHelp)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame == NULL) {
        return FALSE;
    }
    BOOL bFound = FALSE;
    strHelp = FindHelp(CONTROL_HELP, std::size(CONTROL_HELP), nPanel, nControl, bFound);
    nHelpControl = HelpDisplayOf(nPanel);
    if (!bFound) {
        return FALSE;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    if (nPanel == PANEL_GRAPHICS && nControl >= 5 && nControl <= 7) {
        // One depth selected, kept for Done.
        for (DWORD nId = 5; nId <= 7; nId++) {
            ShowSelected(pPanel, nId, nId == nControl);
        }
        return TRUE;
    }
    if (nPanel == PANEL_CHARACTER_SOUNDS) {
        CGameOptions& o = pGame->m_cOptions;
        if (nControl >= 8 && nControl <= 10) {
            // Control 8 gives 3, 9 gives 2 and 10 gives 1, the order ShowRadio expects.
            o.m_nCommandSoundsFrequency = 3 - (nControl - 8);
            return TRUE;
        }
        if (nControl >= 58 && nControl <= 60) {
            o.m_nSelectionSoundsFrequency = 3 - (nControl - 58);
            return TRUE;
        }
    }
    return FALSE;
}

// Turns the knob position into a setting and applies it where it can be heard or seen at once. It
// runs for each thumb move as well as for the final one.
BOOL CScreenOptions::ApplySlider(
    DWORD nPanel, DWORD nControl, CUIControlSlider* pSlider, DWORD& nHelpControl, STRREF& strHelp)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    TESSEL_WARNING(pSlider != NULL);
    if (pGame == NULL || pSlider == NULL) {
        return FALSE;
    }
    BOOL bFound = FALSE;
    strHelp = FindHelp(CONTROL_HELP, std::size(CONTROL_HELP), nPanel, nControl, bFound);
    nHelpControl = HelpDisplayOf(nPanel);
    if (!bFound) {
        return FALSE;
    }
    CGameOptions& o = pGame->m_cOptions;
    const LONG p = pSlider->m_nValue;
    const LONG n = pSlider->m_nJumpCount;
    auto range = [&](LONG lo, LONG nRange) { return SliderValue(p, n, lo, nRange); };
    switch (nPanel) {
    case PANEL_GRAPHICS: {
        if (nControl != 3 && nControl != 22) {
            return FALSE;
        }
        // The slider's OnChange already holds this lock, so it must be one that the same thread
        // can take again.
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        if (CVidMode* pMode = ActiveVideoMode()) {
            if (nControl == 3) {
                pMode->m_nBrightnessCorrection = static_cast<BYTE>(range(0, 40));
            } else {
                pMode->m_nGammaCorrection = static_cast<BYTE>(range(0, 5));
            }
        }
        // Fonts and the whole screen are redone, since the correction touches more than the popup.
        RefreshFonts();
        m_cUIManager.InvalidateRect(NULL);
        return TRUE;
    }
    case PANEL_SOUND: {
        const DWORD nVolume = static_cast<DWORD>(range(0, 100));
        switch (nControl) {
        case 1:
            o.m_soundAmbientVolume = nVolume;
            break;
        case 2:
            o.m_soundFXVolume = nVolume;
            break;
        case 3:
            o.m_soundDialogVolume = nVolume;
            break;
        case 4:
            o.m_soundMusicVolume = nVolume;
            break;
        case 22:
            // Used when a movie plays.
            o.m_soundMovieVolume = nVolume;
            // Returns before ApplyVolumeSettings, which the other four volumes need to be heard at
            // once.
            return TRUE;
        default:
            return FALSE;
        }
        pGame->ApplyVolumeSettings();
        return TRUE;
    }
    case PANEL_GAMEPLAY:
        switch (nControl) {
        case 1:
            // The last stop means INT_MAX and not 100. With 11 stops, position 9 gives 90 and
            // position 10 gives INT_MAX. The test for two stops keeps a slider with a single stop
            // at the low end.
            o.m_toolTips
                = n >= 2 && p >= n - 1 ? static_cast<DWORD>(INT_MAX) : static_cast<DWORD>(range(0, 100));
            return TRUE;
        case 2:
            o.m_scrollSpeed = static_cast<DWORD>(range(6, 44));
            return TRUE;
        case 3:
            o.m_nKeyBoardScrollAmount = static_cast<DWORD>(range(18, 132));
            return TRUE;
        case 12: {
            // Position 3 is level 4, whose multiplier is 50.
            const DWORD nLevel = static_cast<DWORD>(std::max<LONG>(p, 0) + 1);
            o.m_nDifficultyLevel = nLevel;
            LONG nMultiplier = 0;
            // For a level without a multiplier the previous multiplier stays.
            if (DifficultyMultiplier(nLevel, nMultiplier)) {
                o.m_nDifficultyMultiplier = nMultiplier;
            }
            // Compared before the two are made equal below, so the host's message appears once per
            // real change and not for each repeat of the same position.
            if (o.m_nMPDifficultyMultiplier != o.m_nDifficultyMultiplier) {
                if (OnHost() && g_pTavrelTessel != NULL) {
                    static const STRREF s_aTexts[] = { 11308, 11309, 11311, 11312, 11313 };
                    const STRREF strText
                        = nLevel >= 1 && nLevel <= 5 ? s_aTexts[nLevel - 1] : static_cast<STRREF>(-1);
                    g_pTavrelTessel->m_cMessageHandler.AddMessage(
                        new CMessageDisplayTextRef(11314, strText, 0xBED7D7, 0xBED7D7, -1, -1, -1), FALSE);
                }
                o.m_nMPDifficultyMultiplier = o.m_nDifficultyMultiplier;
            }
            // Comes after the multipliers are made equal, so that the settings are sent with the
            // new value in place.
            if (OnHost() && g_pTavrelTessel != NULL) {
                g_pTavrelTessel->m_cTavrelMessage.SendSettings(CString());
            }
            return TRUE;
        }
        default:
            return FALSE;
        }
    // The level is the position plus 1, held between 1 and 6: position 0 gives 1 and position 9
    // gives 6. The feedback filler subtracts the 1 again.
    case PANEL_FEEDBACK: {
        // Six levels whatever the slider offers.
        const DWORD nLevel
            = static_cast<DWORD>(std::clamp<LONG>(p + 1, 1, static_cast<LONG>(FEEDBACK_HIGHEST)));
        if (nControl == 8) {
            o.m_guiFeedBackLevel = nLevel;
            return TRUE;
        }
        if (nControl == 9) {
            o.m_nLocatorFeedbackLevel = nLevel;
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// Finds the help for a pressed label without touching any setting. FALSE makes the caller assert
// that the label is unknown.
BOOL CScreenOptions::GetLabelHelp(DWORD nPanel, DWORD nControl, DWORD& nHelpControl, STRREF& strHelp)
{
    BOOL bFound = FALSE;
    strHelp = FindHelp(LABEL_HELP, std::size(LABEL_HELP), nPanel, nControl, bFound);
    nHelpControl = HelpDisplayOf(nPanel);
    if (bFound && nPanel == PANEL_GAMEPLAY && nControl == 27) {
        COmnGame* pGame = Game();
        if (pGame == NULL || pGame->m_cOptions.m_bMemoryAccess == 0) {
            // Agrees with ApplyToggle, which shows no help for the gore box without memory access
            // either. The label still counts as found, so the caller does not assert.
            nHelpControl = 0;
        }
    }
    return bFound;
}
