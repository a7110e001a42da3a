// CScreenConnection: the message popups (19 without buttons, 20 with one, 22 with two).
#include "CScreenConnection.h"

#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "STR_RES.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

// Fills the message popups from the stored error members and acts on clicks on their buttons. The
// caller sets m_nErrorState, m_strErrorText and the button texts before it summons the popup, and
// the panel's ID then settles how many buttons get a label. A click is judged by m_nErrorState
// rather than by the panel, so the same popup can simply close or go on to join a game.
void CScreenConnection::ResetErrorPanel(CUIPanel* pPanel)
{
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    switch (pPanel->m_nID) {
    case PANEL_MESSAGE_0:
        m_nNumErrorButtons = 0;
        break;
    case PANEL_MESSAGE_1:
        m_nNumErrorButtons = 1;
        break;
    case PANEL_MESSAGE_2:
        m_nNumErrorButtons = 2;
        break;
    default:
        TESSEL_ASSERT(FALSE);
        return;
    }
    STR_RES str;
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_cTlkTable.Fetch(m_strErrorText, str);
    }
    if (!str.GetSoundName().IsEmpty()) {
        str.cSound.SetChannel(0, NULL);
        str.cSound.SetFireForget(TRUE);
        str.cSound.Play(FALSE);
    }
    auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(0));
    TESSEL_ASSERT(pText != NULL);
    if (pText != NULL) {
        pText->RemoveAll();
        DisplayText(pText, "%s", static_cast<const char*>(str.szText));
    }
    // Control 0 holds the text, so button n sits at control n + 1: with two buttons, n = 0 and 1
    // label controls 1 and 2.
    for (INT n = 0; n < m_nNumErrorButtons; n++) {
        auto* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(static_cast<DWORD>(n + 1)));
        TESSEL_ASSERT(pButton != NULL);
        if (pButton != NULL) {
            pButton->SetText(FetchString(GetErrorButtonText(n)));
        }
    }
}

void CScreenConnection::OnErrorButtonClick(INT nButton)
{
    TESSEL_ASSERT(0 <= nButton && nButton < CSCREENCONNECTION_ERROR_BUTTONS);
    if (!(0 <= nButton && nButton < CSCREENCONNECTION_ERROR_BUTTONS)) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    switch (m_nErrorState) {
    case 0:
    case 1:
    case 2:
    case 6:
    case 8:
        DismissPopup();
        break;
    case 7:
        // The popup is dismissed before the join starts, so the join does not run with this
        // message still open. Button 1 only closes it.
        if (nButton == 0) {
            DismissPopup();
            OnJoinGameButtonClick();
        } else if (nButton == 1) {
            DismissPopup();
        }
        break;
    default:
        // 3, 4 and 5 are waiting messages: their owner dismisses them.
        break;
    }
}
