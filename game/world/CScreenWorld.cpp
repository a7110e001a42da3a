// CScreenWorld (TEMPORARY stand-in, replaced by issue 22; see the header).
#include "CScreenWorld.h"

#include "CStandInLog.h"

#include "COmnGame.h"
#include "COmnara.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "StandInScreen.h"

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
    return m_bPendingViewport ? m_rPendingViewport : COmnara::VIEWPORT_PANEL90;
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

// ---- areas (selection) ----
void CScreenWorld::StopContainer()
{
    CStandInLog::Add("CScreenWorld::StopContainer");
    if (m_nTopPopupId == 8) {
        m_nTopPopupId = 0;
    }
}
// ---- end areas ----
