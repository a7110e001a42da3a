// CScreenOptions: the screen's control classes (CScreenOptionsControls.h), their registration with
// the control factory, and the key handler.
#include "CScreenOptionsControls.h"

#include "CScreenOptions.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "CreateUIControl.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// Each handler below starts here and gives up on NULL, so a click without an options screen
// changes nothing.
CScreenOptions* Options()
{
    CScreenOptions* pOptions = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineOptions : NULL;
    TESSEL_ASSERT(pOptions != NULL);
    return pOptions;
}

// Shared by check boxes and radios. The frame for selected and disabled together is not among
// these; the radio's Render sets it itself.
void SetToggleFrames(CUIControlButton3State& button)
{
    button.m_nPressedFrame = 1;
    button.m_nSelectedFrame = 2;
    button.m_nDisabledFrame = 3;
}

// Shows the help of a change and refills the popup from the settings.
void AfterChange(CScreenOptions& screen, DWORD nPanel, DWORD nHelpControl, STRREF strHelp)
{
    // Control 0 means that no help is to be shown, as ApplyToggle answers for the gore box without
    // memory access.
    if (nHelpControl != 0) {
        screen.SetHelpText(nPanel, nHelpControl, strHelp);
    }
    // The refill makes the controls follow the stored settings: after ApplyRadio has stored a
    // sound frequency, it is this step that moves the mark. FALSE says that the popup was already
    // open, so choices still waiting for Done are not reset.
    screen.ActivatePopupPanel(nPanel, FALSE);
}

} // namespace

// ---- check box ----

CUIControlButtonOptionsToggle::CUIControlButtonOptionsToggle(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetToggleFrames(*this);
}

CUIControlButtonOptionsToggle::~CUIControlButtonOptionsToggle() = default;

// Lets the base class change the mark, has ApplyToggle store the result, then shows help and
// refills the popup, all under one hold of the render lock.
void CUIControlButtonOptionsToggle::OnLButtonClick(int x, int y)
{
    CScreenOptions* pOptions = Options();
    if (pOptions == NULL) {
        return;
    }
    CSingleLock lock(&pOptions->m_cUIManager.m_csRender, TRUE);
    // Must come before GetSelected below, which is to give the state after the click and not the
    // one before it.
    CUIControlButton3State::OnLButtonClick(x, y);
    DWORD nHelpControl = 0;
    STRREF strHelp = static_cast<STRREF>(-1);
    // FALSE means that the screen knows no such control on this panel. The assertion then reports
    // a mismatch between layout and code, and the popup is not refilled.
    if (!pOptions->ApplyToggle(m_pPanel->m_nID, m_nID, GetSelected(), nHelpControl, strHelp)) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    AfterChange(*pOptions, m_pPanel->m_nID, nHelpControl, strHelp);
}

// ---- radio button ----

CUIControlButtonOptionsRadio::CUIControlButtonOptionsRadio(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetToggleFrames(*this);
}

CUIControlButtonOptionsRadio::~CUIControlButtonOptionsRadio() = default;

// Works as the check box does, but passes no selected state: ApplyRadio takes the choice from the
// control's id alone.
void CUIControlButtonOptionsRadio::OnLButtonClick(int x, int y)
{
    CScreenOptions* pOptions = Options();
    if (pOptions == NULL) {
        return;
    }
    CSingleLock lock(&pOptions->m_cUIManager.m_csRender, TRUE);
    CUIControlButton3State::OnLButtonClick(x, y);
    DWORD nHelpControl = 0;
    STRREF strHelp = static_cast<STRREF>(-1);
    if (!pOptions->ApplyRadio(m_pPanel->m_nID, m_nID, nHelpControl, strHelp)) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    AfterChange(*pOptions, m_pPanel->m_nID, nHelpControl, strHelp);
}

// Covers the one combination the three-state class has no frame for. It goes straight to
// CUIControlButton::Render, passing over the three-state Render, so that the frame set here stays.
// A pressed, enabled or unselected radio takes the usual way.
BOOL CUIControlButtonOptionsRadio::Render(BOOL bForce)
{
    if (!m_bPressed && !m_bEnabled && m_bSelected) {
        // Drawn as the base draws a button, with the selected-and-disabled frame.
        SetFrame(FRAME_SELECTED_DISABLED);
        return CUIControlButton::Render(bForce);
    }
    return CUIControlButton3State::Render(bForce);
}

// ---- slider ----

CUIControlSliderOptions::CUIControlSliderOptions(CUIPanel* pPanel, const CHU_CONTROL_SLIDER* pControlInfo)
    : CUIControlSlider(pPanel, pControlInfo)
{
}

CUIControlSliderOptions::~CUIControlSliderOptions() = default;

// Both thumb callbacks end in OnChange, so a setting is stored while the thumb moves and once more
// at the end. ApplySlider must therefore bear being called twice with the same position.
void CUIControlSliderOptions::OnThumbChange()
{
    OnChange();
}

void CUIControlSliderOptions::OnThumbFinalChange()
{
    OnChange();
}

void CUIControlSliderOptions::OnChange()
{
    CScreenOptions* pOptions = Options();
    if (pOptions == NULL) {
        return;
    }
    CSingleLock lock(&pOptions->m_cUIManager.m_csRender, TRUE);
    DWORD nHelpControl = 0;
    STRREF strHelp = static_cast<STRREF>(-1);
    // The slider passes itself along because ApplySlider needs its position and its number of
    // stops to work out the value.
    if (!pOptions->ApplySlider(m_pPanel->m_nID, m_nID, this, nHelpControl, strHelp)) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    AfterChange(*pOptions, m_pPanel->m_nID, nHelpControl, strHelp);
}

// ---- buttons that act ----

STRREF CUIControlButtonOptionsMenu::TextOf(DWORD nPanel, DWORD nControl)
{
    // The ids are the act buttons' control ids, the same on the main and the front-end panel.
    // Control 7, for example, gets string 17162. A new button needs a row here as well as a case
    // in OnMenuButtonClick.
    static const struct {
        DWORD nControl;
        STRREF strText;
    } s_aMain[] = { { 5, 13729 }, { 6, 13730 }, { 7, 17162 }, { 8, 17164 }, { 9, 17165 }, { 10, 13731 },
        { 11, 10308 } };
    switch (nPanel) {
    case CScreenOptions::PANEL_MAIN:
    case CScreenOptions::PANEL_FRONT_END:
        for (const auto& m : s_aMain) {
            if (m.nControl == nControl) {
                return m.strText;
            }
        }
        break;
    case CScreenOptions::PANEL_SOUND:
        if (nControl == CScreenOptions::CONTROL_CHARACTER_SOUNDS) {
            return 17778;
        }
        break;
    case CScreenOptions::PANEL_GAMEPLAY:
        switch (nControl) {
        case CScreenOptions::CONTROL_FEEDBACK:
            return 17163;
        case CScreenOptions::CONTROL_AUTOPAUSE:
            return 17166;
        case CScreenOptions::CONTROL_KEYMAP:
            return 816;
        default:
            break;
        }
        break;
    default:
        break;
    }
    // Stands for no text; the constructor asserts on it.
    return static_cast<STRREF>(-1);
}

CUIControlButtonOptionsMenu::CUIControlButtonOptionsMenu(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // m_nID is already set by the base constructor. Without a panel the id 0xFFFFFFFF is used,
    // which matches no case in TextOf and so ends in the assertion.
    const STRREF strText = TextOf(pPanel != NULL ? pPanel->m_nID : 0xFFFFFFFF, m_nID);
    if (strText == static_cast<STRREF>(-1)) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
    }
    SetText(CTavrelEngine::FetchString(strText));
}

CUIControlButtonOptionsMenu::~CUIControlButtonOptionsMenu() = default;

// Takes no lock and keeps no state: OnMenuButtonClick does the locking, because some of its
// branches must release the lock midway.
void CUIControlButtonOptionsMenu::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenOptions* pOptions = Options()) {
        pOptions->OnMenuButtonClick(m_pPanel->m_nID, m_nID);
    }
}

CUIControlButtonOptionsDone::CUIControlButtonOptionsDone(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetText(CTavrelEngine::FetchString(11973));
}

CUIControlButtonOptionsDone::~CUIControlButtonOptionsDone() = default;

void CUIControlButtonOptionsDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenOptions* pOptions = Options()) {
        pOptions->OnDoneButtonClick();
    }
}

CUIControlButtonOptionsCancel::CUIControlButtonOptionsCancel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // The same string as the last button of the quit, load and rest questions.
    SetText(CTavrelEngine::FetchString(13727));
}

CUIControlButtonOptionsCancel::~CUIControlButtonOptionsCancel() = default;

void CUIControlButtonOptionsCancel::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenOptions* pOptions = Options()) {
        pOptions->OnCancelButtonClick();
    }
}

// Gets no text here, since its text changes with each message: ResetErrorPanel sets it when the
// popup is filled.
CUIControlButtonOptionsError::CUIControlButtonOptionsError(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonOptionsError::~CUIControlButtonOptionsError() = default;

void CUIControlButtonOptionsError::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenOptions* pOptions = Options()) {
        // The control id serves as the button index, so a message panel has to number its buttons
        // from 0.
        pOptions->OnErrorButtonClick(static_cast<INT>(m_nID));
    }
}

CUIControlButtonOptionsHelp::~CUIControlButtonOptionsHelp() = default;

// Shows the help at the press, without waiting for a completed click. It changes no setting, so no
// refill follows.
void CUIControlButtonOptionsHelp::OnLButtonPressed(int /*x*/, int /*y*/)
{
    CScreenOptions* pOptions = Options();
    if (pOptions == NULL) {
        return;
    }
    DWORD nHelpControl = 0;
    STRREF strHelp = static_cast<STRREF>(-1);
    if (!pOptions->GetLabelHelp(m_pPanel->m_nID, m_nID, nHelpControl, strHelp)) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    if (nHelpControl != 0) {
        pOptions->SetHelpText(m_pPanel->m_nID, nHelpControl, strHelp);
    }
}

// The string is the key under which the factory keeps each creator, so it must match the requested
// class name letter for letter. A new control class needs a line here.
void RegisterOptionsUIControls()
{
    RegisterUIControlCreator(
        "CUIControlButtonOptionsToggle", &CreateUIControlFromRecord<CUIControlButtonOptionsToggle>);
    RegisterUIControlCreator(
        "CUIControlButtonOptionsRadio", &CreateUIControlFromRecord<CUIControlButtonOptionsRadio>);
    RegisterUIControlCreator("CUIControlSliderOptions", &CreateUIControlFromRecord<CUIControlSliderOptions>);
    RegisterUIControlCreator(
        "CUIControlButtonOptionsMenu", &CreateUIControlFromRecord<CUIControlButtonOptionsMenu>);
    RegisterUIControlCreator(
        "CUIControlButtonOptionsDone", &CreateUIControlFromRecord<CUIControlButtonOptionsDone>);
    RegisterUIControlCreator(
        "CUIControlButtonOptionsCancel", &CreateUIControlFromRecord<CUIControlButtonOptionsCancel>);
    RegisterUIControlCreator(
        "CUIControlButtonOptionsError", &CreateUIControlFromRecord<CUIControlButtonOptionsError>);
    RegisterUIControlCreator(
        "CUIControlButtonOptionsHelp", &CreateUIControlFromRecord<CUIControlButtonOptionsHelp>);
}

// ---- keys ----

void CScreenOptions::OnKeyDown(SHORT nKeys)
{
    // The second bound keeps a too large count from reading beyond the key array.
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        // The controls come first: a key one of them has used does not also act as Done or Cancel.
        if (m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        // GetTopPopup is asked again for each key, since an earlier key of the same batch may have
        // closed the popup.
        PartyScreenKeys::AnswerKey(*this, nKey, GetTopPopup() != NULL, m_bCtrlKeyDown,
            { [this]() { OnDoneButtonClick(); }, [this]() { OnCancelButtonClick(); }, nullptr });
    }
}
