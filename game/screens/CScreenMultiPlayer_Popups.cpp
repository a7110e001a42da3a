// CScreenMultiPlayer: the popup stack over the main panel and the three message popups (see the
// header). Summon and dismiss expect their callers to hold the render lock; the done, cancel and
// message-button handlers take it themselves.
#include "CScreenMultiPlayer.h"

#include "CChatBuffer.h"
#include "COmnGame.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlBase.h"
#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"

namespace {

// These ids are negative and are cast to DWORD for GetPanel, so -2 is looked up as 0xFFFFFFFE.
// EnableMainPanel switches these panels together with panel 0.
const LONG FRAME_PANELS[] = { -5, -4, -3, -2 };

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// Points into the message object and hands over no ownership. The result is NULL only while
// g_pTavrelTessel is unset, and the callers then skip their chat update.
CChatBuffer* Chat()
{
    return g_pTavrelTessel != NULL ? &g_pTavrelTessel->GetTavrelMessage()->m_cChatBuffer : NULL;
}

} // namespace

// NULL stands for an empty stack: the done and cancel handlers assert on it, and CleanUp uses it
// to end its loop.
CUIPanel* CScreenMultiPlayer::GetTopPopup()
{
    return m_lPopupStack.GetTop();
}

// Takes the capture away only when the captured control sits on pPanel; a capture held on another
// panel is left alone. KillFocus comes first, while the manager still names that control as the
// captured one.
void CScreenMultiPlayer::ReleaseCaptureOf(CUIPanel* pPanel)
{
    CUIControlBase* pFocus = m_cUIManager.GetCapture();
    if (pFocus != NULL && pFocus->GetPanel() == pPanel) {
        pFocus->KillFocus();
        m_cUIManager.ClearCapture();
    }
}

namespace {

// The lobby's own steps under the names the popup stack calls: panel ids as the lobby takes them,
// and the main panel refreshed (its rows) once the last popup has gone.
struct CLobbyPopupSteps {
    // Held by reference, so a steps object must not outlive the screen. SummonPopup and
    // DismissPopup each build one on the stack for a single call.
    CScreenMultiPlayer& screen;
    void EnableMainPanel(BOOL bEnable) { screen.EnableMainPanel(bEnable); }
    void UpdateMainPanel() { screen.RefreshMainPanel(); }
    void ShowPopupPanel(DWORD nPanel, BOOL bShow) { screen.ShowPopupPanel(static_cast<INT>(nPanel), bShow); }
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable)
    {
        screen.EnablePopupPanel(static_cast<INT>(nPanel), bEnable);
    }
    void ResetPopupPanel(DWORD nPanel) { screen.ResetPopupPanel(static_cast<INT>(nPanel)); }
    void UpdatePopupPanel(DWORD nPanel) { screen.UpdatePopupPanel(static_cast<INT>(nPanel)); }
};

} // namespace

// Finds both panels before it changes anything, so a missing panel leaves the stack, the chat text
// and the capture as they were. The old panel has to be read before the push, because it is the
// source of the chat text and the holder of any capture.
void CScreenMultiPlayer::SummonPopup(INT nPanel)
{
    CUIPanel* pOldPanel = GetActivePanel();
    if (pOldPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pOldPanel != NULL", NULL);
        return;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(static_cast<DWORD>(nPanel));
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    if (g_bLoggingOn) {
        g_logLine.Format("CScreenMultiPlayer: popup %d\n", nPanel);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    // The half-typed chat line goes with the player to the popup's chat edit.
    MoveChatEditText(pOldPanel, pPanel);
    // Left in place, the capture would still name a control on the panel that now lies under the
    // popup.
    ReleaseCaptureOf(pOldPanel);
    CLobbyPopupSteps steps { *this };
    m_lPopupStack.Summon(steps, static_cast<DWORD>(nPanel));
}

// Closes the top popup and first hands its chat text to whatever lies beneath it, which is the
// next popup down or, for the last one, panel 0.
void CScreenMultiPlayer::DismissPopup()
{
    CUIPanel* pOldPanel = GetActivePanel();
    if (pOldPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pOldPanel != NULL", NULL);
        return;
    }
    CUIPanel* pNewPanel = NULL;
    if (m_lPopupStack.GetCount() >= 2) {
        // GetPrev steps pos back by one and its return value is not needed. With popups 2 and 5
        // stacked, pos starts at 5 and ends at 2, so the chat text goes to panel 2.
        POSITION pos = m_lPopupStack.GetTailPosition();
        m_lPopupStack.GetPrev(pos);
        pNewPanel = static_cast<CUIPanel*>(m_lPopupStack.GetAt(pos));
    } else {
        pNewPanel = m_cUIManager.GetPanel(0);
    }
    if (pNewPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pNewPanel != NULL", NULL);
        return;
    }
    MoveChatEditText(pOldPanel, pNewPanel);
    ReleaseCaptureOf(pOldPanel);
    // An empty stack gets this far because the count test above sends it to panel 0; it is stopped
    // here, before Dismiss.
    if (m_lPopupStack.IsEmpty()) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    if (g_bLoggingOn) {
        g_logLine.Format(
            "CScreenMultiPlayer: popup %lu closed\n", static_cast<unsigned long>(pOldPanel->m_nID));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    CLobbyPopupSteps steps { *this };
    m_lPopupStack.Dismiss(steps);
}

// Visibility and control state only; whether the panel itself takes input is set by
// EnablePopupPanel. A sound is played on showing alone, since the sound of returning to the lobby
// comes from EnableMainPanel.
void CScreenMultiPlayer::ShowPopupPanel(INT nPanel, BOOL bShow)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(static_cast<DWORD>(nPanel));
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    if (bShow) {
        pPanel->SetControlsActive(TRUE);
        pPanel->SetInactiveRender(TRUE);
        pPanel->InvalidateRect(NULL);
        PlayGUISound(CResRef("GAM_03"));
    } else {
        pPanel->SetControlsActive(FALSE);
        pPanel->SetInactiveRender(FALSE);
        // The popup was drawn over the main panel, so that panel must repaint or the popup's image
        // would stay on screen.
        if (CUIPanel* pMain = m_cUIManager.GetPanel(0)) {
            pMain->InvalidateRect(NULL);
        }
    }
}

void CScreenMultiPlayer::EnablePopupPanel(INT nPanel, BOOL bActive)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(static_cast<DWORD>(nPanel));
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    pPanel->SetActive(bActive);
}

// Besides switching input for panel 0 and its frames, enabling brings the chat display up to date
// with the lines that arrived while a popup was on top.
void CScreenMultiPlayer::EnableMainPanel(BOOL bEnable)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(0);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    pPanel->SetActive(bEnable);
    if (FramePanelsInUse()) {
        for (LONG nFrame : FRAME_PANELS) {
            // A frame panel that does not exist is passed over without an assertion, unlike panel
            // 0.
            if (CUIPanel* pFrame = m_cUIManager.GetPanel(static_cast<DWORD>(nFrame))) {
                pFrame->SetActive(bEnable);
            }
        }
    }
    if (bEnable) {
        PlayGUISound(CResRef("GAM_04"));
        auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_CHAT_DISPLAY));
        if (pText == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
            return;
        }
        if (CChatBuffer* pChat = Chat()) {
            // The count passed in says how far this display has followed the buffer, and the
            // returned one replaces it. Popup 1 keeps a separate count for its own display, so the
            // two must not be mixed.
            m_nChatMessageCount = pChat->UpdateTextDisplay(pText, m_nChatMessageCount);
        }
        pText->ScrollToBottom();
    }
}

// Prepares a popup's contents by id, while UpdatePopupPanel does the refreshes. An unknown id
// asserts and changes nothing on the popup.
void CScreenMultiPlayer::ResetPopupPanel(INT nPanel)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(static_cast<DWORD>(nPanel));
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    // This works on the rows of panel 0, not on the popup, and runs for every id, including those
    // with no reset of their own.
    UpdateCharacterSlotButtons();
    switch (nPanel) {
    case 1: {
        auto* pText
            = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_PERMISSIONS_CHAT_DISPLAY));
        if (pText == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
            return;
        }
        if (CChatBuffer* pChat = Chat()) {
            m_nPermissionsChatMessageCount = pChat->UpdateTextDisplay(pText, m_nPermissionsChatMessageCount);
        }
        pText->ScrollToBottom();
        break;
    }
    case 2:
        ResetOptionsPanel(pPanel);
        break;
    // These two have nothing to reset; their contents come from UpdatePopupPanel.
    case 3:
    case 4:
        break;
    case 5:
    case 6:
    case 7:
        // One routine serves the three message popups and tells them apart by m_nID.
        ResetErrorPanel(pPanel);
        break;
    case 8:
        ResetViewCharacterPanel(pPanel);
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        break;
    }
}

void CScreenMultiPlayer::UpdatePopupPanel(INT nPanel)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(static_cast<DWORD>(nPanel));
    switch (nPanel) {
    case 1:
        UpdatePermissionsPanel(pPanel);
        break;
    case 2:
        UpdateOptionsPanel(pPanel);
        break;
    case 3:
        UpdateCharacterActionPanel(pPanel);
        break;
    case 4:
        UpdatePlayerChoicePanel(pPanel);
        break;
    // Text and buttons of the message popups are set once by ResetErrorPanel, so there is nothing
    // to refresh.
    case 5:
    case 6:
    case 7:
        break;
    case 8:
        // The mouse wheel now drives this popup's scroll bar. RefreshMainPanel points it back at
        // the lobby's chat scroll bar.
        m_pControlWheelFocus = pPanel != NULL ? dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(4)) : NULL;
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        break;
    }
}

void CScreenMultiPlayer::OnDoneButtonClick()
{
    CUIPanel* pPanel = GetTopPopup();
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    // The message popups are dealt with before the lock is taken, as OnErrorButtonClick takes that
    // lock itself. Popups 5 and 7 treat done as their first button; popup 6 has no buttons and
    // ignores it.
    switch (pPanel->m_nID) {
    case 5:
    case 7:
        OnErrorButtonClick(0);
        return;
    case 6:
        return;
    default:
        break;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    switch (pPanel->m_nID) {
    case 1:
    case 2:
        // Leaving popup 1 or 2 saves the preferences on done and on cancel alike. Without a game
        // object the popup still closes.
        if (COmnGame* pGame = Game()) {
            pGame->SaveMultiplayerPreferences();
        }
        DismissPopup();
        break;
    case 3:
    case 4:
    case 8:
        DismissPopup();
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        break;
    }
}

// Closes popups 5 and 7 without running the action behind their first button, so cancelling a kick
// question kicks nobody.
void CScreenMultiPlayer::OnCancelButtonClick()
{
    CUIPanel* pPanel = GetTopPopup();
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    switch (pPanel->m_nID) {
    case 1:
    case 2:
        if (COmnGame* pGame = Game()) {
            pGame->SaveMultiplayerPreferences();
        }
        DismissPopup();
        break;
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
        DismissPopup();
        break;
    // Popup 6 offers no button and cannot be cancelled; it stays on the stack.
    case 6:
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        break;
    }
}

void CScreenMultiPlayer::CleanUp()
{
    // Popup 6 never stays up across ticks, so this always empties the stack.
    while (GetTopPopup() != NULL) {
        // A cancel that closes nothing leaves the count unchanged, and the comparison below then
        // ends the loop instead of letting it spin.
        const size_t nBefore = static_cast<size_t>(m_lPopupStack.GetCount());
        OnCancelButtonClick();
        if (static_cast<size_t>(m_lPopupStack.GetCount()) >= nBefore) {
            break;
        }
    }
}

// Only the string reference is stored. ResetErrorPanel turns it into button text, so it must be
// set before that runs.
void CScreenMultiPlayer::SetErrorButtonText(INT nButton, STRREF strRef)
{
    if (!(0 <= nButton && nButton < CSCREENMULTIPLAYER_ERROR_BUTTONS)) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nButton && nButton < CSCREENMULTIPLAYER_ERROR_BUTTONS", NULL);
        return;
    }
    m_strErrorButtonText[nButton] = strRef;
}

STRREF CScreenMultiPlayer::GetErrorButtonText(INT nButton)
{
    if (!(0 <= nButton && nButton < CSCREENMULTIPLAYER_ERROR_BUTTONS)) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nButton && nButton < CSCREENMULTIPLAYER_ERROR_BUTTONS", NULL);
        return static_cast<STRREF>(-1);
    }
    return m_strErrorButtonText[nButton];
}

// The popup id fixes the number of buttons: 5 has one, 6 none and 7 two. The text and button
// references must already be in the members.
void CScreenMultiPlayer::ResetErrorPanel(CUIPanel* pPanel)
{
    switch (pPanel->m_nID) {
    case 5:
        m_nNumErrorButtons = 1;
        break;
    case 6:
        m_nNumErrorButtons = 0;
        break;
    case 7:
        m_nNumErrorButtons = 2;
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    STR_RES str;
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTlkTable.Fetch(m_strErrorText, str);
        if (!str.GetSoundName().IsEmpty()) {
            str.cSound.SetChannel(0, NULL);
            str.cSound.SetFireForget(TRUE);
            str.cSound.Play(FALSE);
        }
    }
    auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(0));
    if (pText == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
        return;
    }
    pText->RemoveAll();
    // The text goes through "%s" so that a percent sign in it is not read as a format.
    DisplayText(pText, "%s", static_cast<const char*>(str.szText));
    for (INT n = 0; n < m_nNumErrorButtons; n++) {
        // Control 0 is the text, so button n is control n + 1; popup 7 fills controls 1 and 2.
        auto* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(static_cast<DWORD>(n + 1)));
        if (pButton == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pButton != NULL", NULL);
            return;
        }
        pButton->SetText(FetchString(GetErrorButtonText(n)));
    }
}

// Button 0 carries out what m_nErrorState asks about and button 1 backs out of it. Each handled
// pair closes the popup.
void CScreenMultiPlayer::OnErrorButtonClick(INT nButton)
{
    if (!(0 <= nButton && nButton < CSCREENMULTIPLAYER_ERROR_BUTTONS)) {
        AssertionFailed(__LINE__, __FILE__, "0 <= nButton && nButton < CSCREENMULTIPLAYER_ERROR_BUTTONS", NULL);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (nButton == 0) {
        switch (m_nErrorState) {
        case ERROR_CANNOT_SAVE:
            DismissPopup();
            return;
        case ERROR_ARBITRATION:
            LockArbitration();
            DismissPopup();
            return;
        case ERROR_KICK:
            KickPlayer(m_nKickPlayerSlot);
            DismissPopup();
            return;
        case ERROR_EXIT:
            // The popup is closed first here, so it is off the stack before the lobby is left.
            DismissPopup();
            ExitToStartScreen();
            return;
        default:
            break;
        }
    } else if (nButton == 1) {
        switch (m_nErrorState) {
        case ERROR_ARBITRATION:
        case ERROR_KICK:
        case ERROR_EXIT:
            DismissPopup();
            return;
        default:
            break;
        }
    }
    // Any other state and button: the popup stays.
    WarningFailed(__LINE__, __FILE__, "FALSE", NULL);
}
