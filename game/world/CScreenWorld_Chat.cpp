// CScreenWorld: the chat edit of the bottom panels in a session, carried across panel changes
// and screen changes.
#include "CScreenWorld.h"

#include "COmnara.h"
#include "ScreenWorldTrace.h"
#include "CTavrelTessel.h"
#include "CUIControlEdit.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

BOOL SessionOpen() { return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen(); }

// The chat edit of the panel (control nId), or NULL.
CUIControlEdit* EditOf(CUIPanel* pPanel, LONG nId)
{
    // The -1 from GetChatEditControlId is stopped here, before the cast would turn it into the
    // largest DWORD. A control of another class also gives NULL, through the dynamic_cast.
    if (pPanel == NULL || nId == -1) {
        return NULL;
    }
    return dynamic_cast<CUIControlEdit*>(pPanel->GetControl(static_cast<DWORD>(nId)));
}

BOOL PanelShown(CUIPanel* pPanel)
{
    return pPanel != NULL && pPanel->IsActive();
}

} // namespace

// A result of -1 means the panel has no chat edit known here. A NULL panel gives the same, so
// callers can pass GetPanel's result straight in. Panel 22, for example, gives control 4.
LONG CScreenWorld::GetChatEditControlId(CUIPanel* pPanel)
{
    if (pPanel == NULL) {
        return -1;
    }
    switch (pPanel->m_nID) {
    case 18:
        return 3;
    case 22:
        return 4;
    case 30:
    case 31:
        return 5;
    default:
        return -1;
    }
}

CUIPanel* CScreenWorld::GetActiveChatPanel()
{
    // The order is the priority: the first active panel wins. When none is active the small
    // messages panel is returned without a test, so the result may be inactive.
    const DWORD aPanels[5] = { GetDialogPanelId(), GetTextWindowPanelId1(), GetTextWindowPanelId2(),
        GetTextWindowPanelId3(), GetTextWindowPanelId4() };
    for (DWORD nPanel : aPanels) {
        CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
        if (PanelShown(pPanel)) {
            return pPanel;
        }
    }
    return m_cUIManager.GetPanel(PANEL_SMALL_MESSAGES);
}

void CScreenWorld::CopyChatEdit(CUIPanel* pSrc, CUIPanel* pDst)
{
    const LONG nDst = GetChatEditControlId(pDst);
    if (nDst == -1) {
        return;
    }
    CUIControlEdit* pDstEdit = EditOf(pDst, nDst);
    if (pDstEdit == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pDstEdit != NULL", NULL);
        return;
    }
    const LONG nSrc = GetChatEditControlId(pSrc);
    CUIControlEdit* pSrcEdit = EditOf(pSrc, nSrc);
    // A source panel with no chat edit is a normal case and clears the destination below. A source
    // that should have the control but lacks it leaves the destination as it was.
    if (nSrc != -1 && pSrcEdit == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pSrcEdit != NULL", NULL);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (pSrcEdit != NULL) {
        pDstEdit->SetText(pSrcEdit->GetText());
        // The keyboard follows the text; without this, typing would still go to the edit of the
        // panel being left.
        if (m_cUIManager.GetCapture() == pSrcEdit) {
            m_cUIManager.SetCapture(pDstEdit, CUIManager::CAPTURE_KEYBOARD);
        }
    } else {
        pDstEdit->SetText(CString(""));
    }
}

void CScreenWorld::CopyChatEdit(DWORD nFromPanel, DWORD nToPanel)
{
    ScreenWorldTrace("CScreenWorld::CopyChatEdit %lu %lu", static_cast<unsigned long>(nFromPanel),
        static_cast<unsigned long>(nToPanel));
    CopyChatEdit(m_cUIManager.GetPanel(nFromPanel), m_cUIManager.GetPanel(nToPanel));
}

void CScreenWorld::FocusChatEdit()
{
    if (!SessionOpen()) {
        return;
    }
    // The control ids are listed here because GetChatEditControlId has no case that returns the
    // party choice panel's edit 12. The first shown panel takes the keyboard and ends the search.
    const struct {
        DWORD nPanel;
        LONG nEdit;
    } aOrder[6] = { { GetPartyChoicePanelId(), 12 }, { GetDialogPanelId(), 3 }, { GetTextWindowPanelId1(), 3 },
        { GetTextWindowPanelId2(), 4 }, { GetTextWindowPanelId4(), 5 }, { GetTextWindowPanelId3(), 5 } };
    for (const auto& entry : aOrder) {
        CUIPanel* pPanel = m_cUIManager.GetPanel(entry.nPanel);
        if (!PanelShown(pPanel)) {
            continue;
        }
        CUIControlEdit* pEdit = EditOf(pPanel, entry.nEdit);
        if (pEdit == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pEdit != NULL", NULL);
            return;
        }
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        m_cUIManager.SetCapture(pEdit, CUIManager::CAPTURE_KEYBOARD);
        return;
    }
}

void CScreenWorld::OpenChatWindow()
{
    // Nothing happens unless the small panel is showing, so a larger window that already replaced
    // it keeps its text.
    if (!SessionOpen() || !PanelShown(m_cUIManager.GetPanel(PANEL_SMALL_MESSAGES))) {
        return;
    }
    if (m_cUIManager.m_bHidden) {
        m_nHideInterfaceCount = 0;
        UnhideInterface();
    }
    const DWORD nMedium = GetTextWindowPanelId2();
    CUIPanel* pMedium = m_cUIManager.GetPanel(nMedium);
    {
        // The panel swap and the move of the lines share one render lock, so code that takes this
        // lock can't see them half done. The block releases it before SetPendingViewport.
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        if (CUIPanel* pSmall = m_cUIManager.GetPanel(PANEL_SMALL_MESSAGES)) {
            pSmall->SetActive(FALSE);
        }
        if (pMedium != NULL) {
            pMedium->SetActive(TRUE);
        }
        // The medium window's display takes over the lines from the same top line.
        SwitchTextWindow(PANEL_SMALL_MESSAGES, nMedium, 1);
    }
    SetPendingViewport(COmnara::VIEWPORT_RECT_3, FALSE);
    const LONG nEdit = GetChatEditControlId(pMedium);
    if (nEdit == -1) {
        AssertionFailed(__LINE__, __FILE__, "dwEdit != MAXDWORD", NULL);
        return;
    }
    CUIControlEdit* pEdit = EditOf(pMedium, nEdit);
    if (pEdit == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pEdit != NULL", NULL);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // The edit starts empty, so text to be kept must be set after this call, as
    // SetChatEditBoxStatus does. The keyboard isn't captured here.
    pEdit->SetText(CString(""));
}

void CScreenWorld::GetChatEditBoxStatus(CString& sText, LONG& nState)
{
    CUIPanel* pPanel = GetActiveChatPanel();
    CUIControlEdit* pEdit = EditOf(pPanel, GetChatEditControlId(pPanel));
    if (pEdit == NULL) {
        sText = "";
        nState = FALSE;
        return;
    }
    sText = pEdit->GetText();
    // TRUE only while this edit holds the capture. Text and state together are what
    // SetChatEditBoxStatus needs to restore the edit.
    nState = m_cUIManager.GetCapture() == pEdit ? TRUE : FALSE;
}

void CScreenWorld::SetChatEditBoxStatus(const CString& sText, LONG nState)
{
    // Empty text without focus doesn't open the window, but the edit of the active panel is still
    // overwritten below. A state of 0 doesn't take an existing capture away.
    if (!sText.IsEmpty() || nState) {
        OpenChatWindow();
    }
    CUIPanel* pPanel = GetActiveChatPanel();
    CUIControlEdit* pEdit = EditOf(pPanel, GetChatEditControlId(pPanel));
    if (pEdit == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    pEdit->SetText(sText);
    if (nState) {
        m_cUIManager.SetCapture(pEdit, CUIManager::CAPTURE_KEYBOARD);
    }
}
