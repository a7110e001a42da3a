// CScreenMultiPlayer: leaving the lobby, the options popup's help texts and the chat line that
// follows the active panel and the screen switches (see the header).
#include "CScreenMultiPlayer.h"

#include "CScreenStart.h"
#include "CTavrelTessel.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

constexpr STRREF STRREF_EXIT_QUESTION = 11329;
constexpr STRREF STRREF_EXIT = 13906;
constexpr STRREF STRREF_CANCEL = 13727;
constexpr STRREF STRREF_OPTIONS_HELP = 11323;
// The options popup's help display.
constexpr INT CONTROL_HELP = 14;

} // namespace

// With confirmation on, this only records ERROR_EXIT and raises popup 7 with two buttons, so the
// session stays open while the question is up. Without it, the exit happens at once, still under
// the render lock, which is held until the method returns.
void CScreenMultiPlayer::OnExitButtonClick()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (g_pTessel != NULL && g_pTessel->m_bConfirmQuestions) {
        m_nErrorState = ERROR_EXIT;
        m_strErrorText = STRREF_EXIT_QUESTION;
        SetErrorButtonText(0, STRREF_EXIT);
        SetErrorButtonText(1, STRREF_CANCEL);
        SummonPopup(7);
        return;
    }
    ExitToStartScreen();
}

// The session is closed even when there is no start screen to switch to. Where there is one, its
// state goes back to 0 before it is selected.
void CScreenMultiPlayer::ExitToStartScreen()
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pEngineStart != NULL) {
        g_pTavrelTessel->m_pEngineStart->m_nEngineState = 0;
        SelectEngine(g_pTavrelTessel->m_pEngineStart);
    }
    s_pfnCloseSession();
}

void CScreenMultiPlayer::SetHelpText(INT nPanel, INT nControl, STRREF strRef)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(static_cast<DWORD>(nPanel));
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(static_cast<DWORD>(nControl)));
    if (pText == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
        return;
    }
    pText->RemoveAll();
    // The fetched string is passed as an argument to "%s", so a percent sign inside it is not read
    // as a format.
    DisplayText(pText, "%s", static_cast<const char*>(FetchString(strRef)));
}

// The panel must not be NULL. Only its id is handed on, and SetHelpText looks the panel up again
// in m_cUIManager.
void CScreenMultiPlayer::ResetOptionsPanel(CUIPanel* pPanel)
{
    SetHelpText(static_cast<INT>(pPanel->m_nID), CONTROL_HELP, STRREF_OPTIONS_HELP);
}

// Answers -1 for NULL and for panels without a chat line, so callers test for -1 before looking up
// a control.
INT CScreenMultiPlayer::GetChatEditId(CUIPanel* pPanel)
{
    if (pPanel == NULL) {
        return -1;
    }
    switch (pPanel->m_nID) {
    case 0:
        return static_cast<INT>(CONTROL_CHAT_EDIT);
    case 1:
        return static_cast<INT>(CONTROL_PERMISSIONS_CHAT_EDIT);
    default:
        return -1;
    }
}

// The top popup wins over panel 0, even if it has no chat line: with panel 2 on top,
// GetChatEditBoxStatus reports an empty text.
CUIPanel* CScreenMultiPlayer::GetActivePanel()
{
    CUIPanel* pTop = GetTopPopup();
    return pTop != NULL ? pTop : m_cUIManager.GetPanel(0);
}

void CScreenMultiPlayer::MoveChatEditText(CUIPanel* pOldPanel, CUIPanel* pNewPanel)
{
    const INT nOld = GetChatEditId(pOldPanel);
    const INT nNew = GetChatEditId(pNewPanel);
    // This also covers NULL panels, which GetChatEditId turns into -1, so both pointers can be
    // used below.
    if (nOld == -1 || nNew == -1) {
        return;
    }
    auto* pSrcEdit = dynamic_cast<CUIControlEdit*>(pOldPanel->GetControl(static_cast<DWORD>(nOld)));
    auto* pDstEdit = dynamic_cast<CUIControlEdit*>(pNewPanel->GetControl(static_cast<DWORD>(nNew)));
    if (pSrcEdit == NULL || pDstEdit == NULL) {
        WarningFailed(__LINE__, __FILE__, "(pSrcEdit != NULL) && (pDstEdit != NULL)", NULL);
        return;
    }
    pDstEdit->SetText(pSrcEdit->GetText());
    // The capture moves only if the old edit held it; otherwise it stays where it is.
    if (m_cUIManager.GetCapture() == pSrcEdit) {
        m_cUIManager.SetCapture(pDstEdit, 2);
    }
}

void CScreenMultiPlayer::GetChatEditBoxStatus(CString& sText, LONG& nState)
{
    // Both results are set first, so every early return leaves an empty text and FALSE.
    sText = "";
    nState = FALSE;
    if (!m_cUIManager.m_bLoaded) {
        // The screen runs without its interface: no chat line.
        return;
    }
    CUIPanel* pPanel = GetActivePanel();
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    const INT nEdit = GetChatEditId(pPanel);
    if (nEdit == -1) {
        return;
    }
    auto* pEdit = dynamic_cast<CUIControlEdit*>(pPanel->GetControl(static_cast<DWORD>(nEdit)));
    if (pEdit == NULL) {
        return;
    }
    sText = pEdit->GetText();
    nState = m_cUIManager.GetCapture() == pEdit ? TRUE : FALSE;
}

// Takes the pair that GetChatEditBoxStatus gives and applies it to whichever panel is active now.
void CScreenMultiPlayer::SetChatEditBoxStatus(const CString& sText, LONG nState)
{
    if (!m_cUIManager.m_bLoaded) {
        return;
    }
    CUIPanel* pPanel = GetActivePanel();
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    const INT nEdit = GetChatEditId(pPanel);
    if (nEdit == -1) {
        return;
    }
    auto* pEdit = dynamic_cast<CUIControlEdit*>(pPanel->GetControl(static_cast<DWORD>(nEdit)));
    if (pEdit == NULL) {
        return;
    }
    pEdit->SetText(sText);
    // A zero state does not release a capture the edit already has.
    if (nState) {
        m_cUIManager.SetCapture(pEdit, 2);
    }
}
