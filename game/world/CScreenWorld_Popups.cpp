// CScreenWorld: popups, the console line, interface hiding, the pending viewport and the panel
// placement rule (see the header).
//
// At most one popup is up at a time: a panel that takes the place of the bottom bar or of the
// message window. Every panel change that resizes the area view posts the new rectangle as the
// pending viewport, which the next two ticks apply to the visible area.
#include "CScreenWorld.h"

#include "CGameArea.h"
#include "COmnGame.h"
#include "ScreenWorldTrace.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"


namespace {

COmnGame* Game() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

CGameArea* VisibleAreaOf()
{
    COmnGame* pGame = Game();
    return pGame != NULL ? pGame->GetVisibleArea() : NULL;
}

// Panels turned on or off with their controls; a panel the interface lacks is skipped.
void SetPanelControlsActive(CUIManager& manager, DWORD nPanel, BOOL bActive)
{
    if (CUIPanel* pPanel = manager.GetPanel(nPanel)) {
        pPanel->SetControlsActive(bActive);
    }
}

void InvalidatePanel(CUIManager& manager, DWORD nPanel)
{
    if (CUIPanel* pPanel = manager.GetPanel(nPanel)) {
        pPanel->InvalidateRect(NULL);
    }
}

} // namespace

void CScreenWorld::SetTopPopupId(LONG nId)
{
    // One log line per change of the popup (written with "Logging On").
    if (nId != m_nTopPopupId && g_bLoggingOn) {
        g_logLine.Format("CScreenWorld: popup %d\n", static_cast<int>(nId));
        LogWrite(&g_logFile, &g_logLine);
    }
    m_nTopPopupId = nId;
    m_cUIManager.KillToolTip();
}

void CScreenWorld::DismissPopup()
{
    switch (m_nTopPopupId) {
    case -1:
        break;
    case 6:
        StopConsoleInput();
        SetTopPopupId(-1);
        break;
    case 8:
        StopContainer();
        SetTopPopupId(-1);
        break;
    case 16:
    case 24:
        StopPartyChoice();
        SetTopPopupId(-1);
        break;
    case 25:
    case 26:
        HideErrorPopup();
        SetTopPopupId(-1);
        break;
    case 7:
    case 12:
    case 13:
    case 14:
    case 17:
    case 18:
    case 22:
    case 29:
    case 30:
    case 31:
        // Message-window, dialog and party-death panels stay.
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
}

// The console line and the bottom bar share their place: both switch under the render lock (the
// key that opens the line is read on the game loop while the main thread draws), so that no frame
// draws the bar and the line half switched, nor the line while it takes or gives back the keyboard.
void CScreenWorld::StartConsoleInput()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    DismissPopup();
    SetTopPopupId(PANEL_CONSOLE);
    SetPanelControlsActive(m_cUIManager, PANEL_BOTTOM_BAR, FALSE);
    SetPanelControlsActive(m_cUIManager, PANEL_CONSOLE, TRUE);
    if (CUIPanel* pConsole = m_cUIManager.GetPanel(PANEL_CONSOLE)) {
        m_cUIManager.SetCapture(pConsole->GetControl(0), CUIManager::CAPTURE_KEYBOARD);
        pConsole->InvalidateRect(NULL);
    }
}

void CScreenWorld::StopConsoleInput()
{
    ScreenWorldTrace("CScreenWorld::StopConsoleInput");
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_bConsoleInputActive = 0;
    if (CUIControlBase* pCapture = m_cUIManager.GetCapture()) {
        pCapture->KillFocus();
        m_cUIManager.ClearCapture();
    }
    SetPanelControlsActive(m_cUIManager, PANEL_CONSOLE, FALSE);
    SetPanelControlsActive(m_cUIManager, PANEL_BOTTOM_BAR, TRUE);
    InvalidatePanel(m_cUIManager, PANEL_BOTTOM_BAR);
    SetTopPopupId(-1);
}

void CScreenWorld::HideInterface()
{
    ScreenWorldTrace("CScreenWorld::HideInterface");
    if (m_cUIManager.m_bHidden) {
        return;
    }
    m_rSavedViewport = GetViewportRect();
    SetPendingViewport(COmnara::VIEWPORT_RECT_FULL, FALSE);
    if (CGameArea* pArea = VisibleAreaOf()) {
        INT x = 0;
        INT y = 0;
        pArea->m_cOmnara.GetViewPosition(x, y);
        pArea->m_cOmnara.SetViewPosition(x + COmnara::VIEWPORT_RECT_FULL.left - m_rSavedViewport.left,
            y + COmnara::VIEWPORT_RECT_FULL.top - m_rSavedViewport.top, TRUE);
    }
    m_cUIManager.m_bHidden = TRUE;
}

void CScreenWorld::UnhideInterface()
{
    ScreenWorldTrace("CScreenWorld::UnhideInterface");
    if (!m_cUIManager.m_bHidden) {
        return;
    }
    m_cUIManager.m_bHidden = FALSE;
    if (CGameArea* pArea = VisibleAreaOf()) {
        const RECT rCurrent = GetViewportRect();
        SetPendingViewport(m_rSavedViewport, FALSE);
        INT x = 0;
        INT y = 0;
        pArea->m_cOmnara.GetViewPosition(x, y);
        pArea->m_cOmnara.SetViewPosition(x - rCurrent.left + m_rSavedViewport.left,
            y - rCurrent.top + m_rSavedViewport.top, TRUE);
    } else {
        SetPendingViewport(m_rSavedViewport, FALSE);
    }
    m_cUIManager.InvalidateRect(NULL);
}

void CScreenWorld::SetPendingViewport(const RECT& rViewport, BOOL bRecenter)
{
    ScreenWorldTrace("CScreenWorld::SetPendingViewport %ld %ld %ld %ld %d", static_cast<long>(rViewport.left),
        static_cast<long>(rViewport.top), static_cast<long>(rViewport.right), static_cast<long>(rViewport.bottom),
        bRecenter ? 1 : 0);
    CSingleLock lock(&m_csPendingViewport, TRUE);
    m_rPendingViewport = rViewport;
    m_bPendingViewportRecenter = bRecenter;
    m_nPendingViewportTicks = 2;
}

RECT CScreenWorld::GetViewportRect()
{
    {
        CSingleLock lock(&m_csPendingViewport, TRUE);
        if (m_nPendingViewportTicks != 0) {
            return m_rPendingViewport;
        }
    }
    if (CGameArea* pArea = VisibleAreaOf()) {
        // The area's lock covers its viewport rectangle (it is outside the pending lock).
        CSingleLock lock(&pArea->m_critSect, TRUE);
        return pArea->m_cOmnara.rViewPort;
    }
    return COmnara::VIEWPORT_RECT_1;
}

void CScreenWorld::AdjustPanelRect(LONG nPanelId, RECT* pRect)
{
    if (pRect == NULL || nPanelId == 0 || nPanelId == 1 || nPanelId == 27 || nPanelId == 28) {
        return;
    }
    // The main thread places panels while the game loop folds the side bars away.
    CSingleLock lock(&m_csSideBars, TRUE);
    if (m_bViewportLeftSet) {
        if (pRect->left < COmnara::VIEWPORT_RECT_1.left) {
            pRect->left = m_nViewportLeft;
        }
    } else if (pRect->left < COmnara::VIEWPORT_RECT_1.top) {
        pRect->left = COmnara::VIEWPORT_RECT_1.top;
    }
    if (m_bViewportRightSet) {
        if (pRect->right > COmnara::VIEWPORT_RECT_1.right) {
            pRect->right = m_nViewportRight;
        }
    } else if (pRect->right > COmnara::VIEWPORT_RECT_FULL.right - COmnara::VIEWPORT_RECT_1.top) {
        pRect->right = COmnara::VIEWPORT_RECT_FULL.right - COmnara::VIEWPORT_RECT_1.top;
    }
}
