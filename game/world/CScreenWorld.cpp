// CScreenWorld (TEMPORARY stand-in, replaced by issue 22; see the header).
#include "CScreenWorld.h"

#include "CStandInLog.h"

#include "COmnGame.h"
#include "COmnara.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "StandInScreen.h"
#include "CStandInLog.h"
#include <cstring>
#include "CGameArea.h"
#include "CVidMode.h"
#include "afx/CSingleLock.h"

namespace {

// The message window's own colours.
const COLORREF MESSAGE_NAME_COLOR = 0xFFFFFF;
const COLORREF MESSAGE_TEXT_COLOR = 0xFFFFFF;

// The message window takes paragraphs only while a game is set up and the game's options let
// it show text.
BOOL MessagesShown()
{
    COmnGame* pGame = (g_pTavrelTessel != NULL) ? g_pTavrelTessel->GetObjectGame() : NULL;
    return pGame != NULL && pGame->m_bGameLoaded && pGame->GetOptions().m_bDisableDisplayText == 0;
}

} // namespace

CScreenWorld::CScreenWorld()
    : m_bPendingViewport(FALSE)
    , m_rPendingViewport { 0, 0, 0, 0 }
    , m_bLeftPanelShown(TRUE)
    , m_bRightPanelShown(TRUE)
    , m_nSavedLeft(0)
    , m_nSavedRight(0)
    , m_pActiveDialogDisplay(NULL)
    , m_pActiveDialogDisplay2(NULL)
    , m_bDialogReplies(FALSE)
    , m_bConsoleOpen(FALSE)
    , m_bDebugMode(FALSE)
    , m_nChatLinesShown(0)
{
    SelectVideoMode(0);
}

CScreenWorld::~CScreenWorld() = default;

namespace {

BOOL SessionOpen()
{
    return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen();
}

} // namespace

RECT CScreenWorld::GetViewportRect()
{
    return m_bPendingViewport ? m_rPendingViewport : COmnara::VIEWPORT_RECT_1;
}

void CScreenWorld::SetPendingViewport(const RECT& rViewport, BOOL bFlag)
{
    CStandInLog::Add("CScreenWorld::SetPendingViewport %ld %ld %ld %ld %d", static_cast<long>(rViewport.left),
        static_cast<long>(rViewport.top), static_cast<long>(rViewport.right),
        static_cast<long>(rViewport.bottom), bFlag ? 1 : 0);
    m_rPendingViewport = rViewport;
    m_bPendingViewport = TRUE;
}

void CScreenWorld::CopyChatEdit(DWORD nFromPanel, DWORD nToPanel)
{
    CStandInLog::Add("CScreenWorld::CopyChatEdit %lu %lu", static_cast<unsigned long>(nFromPanel),
        static_cast<unsigned long>(nToPanel));
}

DWORD CScreenWorld::GetTextWindowPanelId1()
{
    return SessionOpen() ? 18 : 7;
}
DWORD CScreenWorld::GetTextWindowPanelId2()
{
    return SessionOpen() ? 22 : 12;
}
DWORD CScreenWorld::GetTextWindowPanelId3()
{
    return SessionOpen() ? 31 : 14;
}
DWORD CScreenWorld::GetTextWindowPanelId4()
{
    return SessionOpen() ? 30 : 13;
}
DWORD CScreenWorld::GetDialogPanelId()
{
    return SessionOpen() ? 18 : 29;
}

void CScreenWorld::CloseConsole()
{
    CStandInLog::Add("CScreenWorld::CloseConsole");
    m_bConsoleOpen = FALSE;
    if (m_cUIManager.GetCapture() != NULL && m_cUIManager.m_nCaptureType == CUIManager::CAPTURE_KEYBOARD) {
        m_cUIManager.SetCapture(NULL, CUIManager::CAPTURE_KEYBOARD);
    }
    CUIPanel* pConsole = m_cUIManager.GetPanel(6);
    if (pConsole != NULL) {
        pConsole->SetControlsActive(FALSE);
    }
    CUIPanel* pActionBar = m_cUIManager.GetPanel(3);
    if (pActionBar != NULL) {
        pActionBar->SetControlsActive(TRUE);
        pActionBar->InvalidateRect(NULL);
    }
}

void CScreenWorld::EngineActivated()
{
    StandInScreenActivated("CScreenWorld");
}

void CScreenWorld::DisplayText(const CString& sName, const CString& sText, LONG nItemData, BOOL bScrollToItem)
{
    CStandInLog::Add("CScreenWorld::DisplayText %s|%s|%d|%d", static_cast<const char*>(sName),
        static_cast<const char*>(sText), static_cast<int>(nItemData), bScrollToItem ? 1 : 0);
    if (MessagesShown()) {
        m_aMessages.push_back(SMessage { sName, sText, MESSAGE_NAME_COLOR, MESSAGE_TEXT_COLOR, nItemData });
    }
}

void CScreenWorld::DisplayTextColored(const CString& sName, const CString& sText, COLORREF rgbNameColor,
    COLORREF rgbTextColor, LONG nItemData, BOOL bScrollToItem)
{
    CStandInLog::Add("CScreenWorld::DisplayTextColored %s|%s|%06X|%06X|%d|%d",
        static_cast<const char*>(sName), static_cast<const char*>(sText), static_cast<unsigned>(rgbNameColor),
        static_cast<unsigned>(rgbTextColor), static_cast<int>(nItemData), bScrollToItem ? 1 : 0);
    if (MessagesShown()) {
        m_aMessages.push_back(SMessage { sName, sText, rgbNameColor, rgbTextColor, nItemData });
    }
}

// ---- game session (core) ----

void CScreenWorld::TogglePauseGame(BOOL bFlag1, BOOL bFlag2, BOOL bFlag3)
{
    m_bPaused = m_bPaused ? 0 : 1;
    CStandInLog::Add("CScreenWorld::TogglePauseGame %d %d %d -> %d", bFlag1 ? 1 : 0, bFlag2 ? 1 : 0,
        bFlag3 ? 1 : 0, static_cast<int>(m_bPaused));
}

void CScreenWorld::HideInterface()
{
    CStandInLog::Add("CScreenWorld::HideInterface");
    if (!m_bInterfaceHidden) {
        m_rSavedViewport = GetViewportRect();
        m_bInterfaceHidden = TRUE;
    }
    m_cUIManager.m_bHidden = TRUE;
}

void CScreenWorld::UnhideInterface()
{
    CStandInLog::Add("CScreenWorld::UnhideInterface");
    if (m_bInterfaceHidden) {
        m_bInterfaceHidden = FALSE;
    }
    m_cUIManager.m_bHidden = FALSE;
}

void CScreenWorld::PlayMovie(const CResRef& movie, INT n1, INT n2)
{
    CStandInLog::Add("CScreenWorld::PlayMovie %s %d %d", movie.GetTerminated().c_str(), n1, n2);
    m_bMoviePending = TRUE;
}

BOOL CScreenWorld::IsPanelActive(DWORD nPanel) const
{
    auto it = m_mapPanelActive.find(nPanel);
    return it != m_mapPanelActive.end() ? it->second : FALSE;
}

void CScreenWorld::SetPanelActive(DWORD nPanel, BOOL bActive) { m_mapPanelActive[nPanel] = bActive ? TRUE : FALSE; }

BOOL CScreenWorld::GetControlState(DWORD nPanel, DWORD nControl) const
{
    auto it = m_mapControlState.find({ nPanel, nControl });
    return it != m_mapControlState.end() ? it->second : FALSE;
}

void CScreenWorld::SetControlState(DWORD nPanel, DWORD nControl, BOOL bState)
{
    m_mapControlState[{ nPanel, nControl }] = bState ? TRUE : FALSE;
}

void CScreenWorld::ClickControl(DWORD nPanel, DWORD nControl)
{
    CStandInLog::Add("CScreenWorld::ClickControl %u %u", static_cast<unsigned>(nPanel), static_cast<unsigned>(nControl));
}

void CScreenWorld::ReleaseControl(DWORD nPanel, DWORD nControl)
{
    CStandInLog::Add("CScreenWorld::ReleaseControl %u %u", static_cast<unsigned>(nPanel), static_cast<unsigned>(nControl));
}

// ---- render hooks ----

COLORREF CScreenWorld::GradientColor(LONG x, LONG y)
{
    return RGB(static_cast<BYTE>(x / 2), static_cast<BYTE>(y / 2), static_cast<BYTE>((x + y) / 4));
}

void CScreenWorld::RenderAreaToSurface(CGameArea* pArea)
{
    CSingleLock lock(&m_csAreaTickRender, TRUE);
    COmnGame* pGame = (g_pTavrelTessel != NULL) ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pArea == NULL && pGame != NULL) {
        pArea = pGame->GetVisibleArea();
    }
    CStandInLog::Add("CScreenWorld::RenderAreaToSurface %s",
        pArea != NULL ? static_cast<const char*>(pArea->m_resRef.GetResRefStr()) : "");
    CVidMode* pMode = (g_pTessel != NULL) ? g_pTessel->GetCurrentVideoMode() : NULL;
    if (pMode == NULL) {
        return;
    }
    const RECT r = COmnara::VIEWPORT_RECT_7;
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (!pMode->LockSurface(0, &desc, &r)) {
        return;
    }
    const DWORD nBytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
    BYTE* pBits = static_cast<BYTE*>(desc.lpSurface);
    for (LONG y = 0; y < r.bottom - r.top; y++) {
        BYTE* pRow = pBits + static_cast<ptrdiff_t>(y) * desc.lPitch;
        for (LONG x = 0; x < r.right - r.left; x++) {
            const DWORD dwValue = pMode->ConvertToSurfaceRGB(pMode->ApplyBrightnessContrast(GradientColor(x, y)));
            for (DWORD b = 0; b < nBytes; b++) {
                pRow[static_cast<ptrdiff_t>(x) * nBytes + b] = static_cast<BYTE>(dwValue >> (8 * b));
            }
        }
    }
    pMode->UnLockSurface(0, desc.lpSurface);
}

// ---- end render hooks ----
// ---- areas (selection) ----
void CScreenWorld::StopContainer()
{
    CStandInLog::Add("CScreenWorld::StopContainer");
    if (m_nTopPopupId == 8) {
        m_nTopPopupId = 0;
    }
}
// ---- end areas ----
