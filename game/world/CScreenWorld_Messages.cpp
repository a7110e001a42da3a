// CScreenWorld: the message window (see the header).
//
// Every paragraph goes to one text display, m_pActiveTextDisplay; the windows of every size share
// one line list, so switching size loses no text. A paragraph of three lines or more in the small
// window grows it to the medium one (unless the interface is hidden).
#include "CScreenWorld.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "COmnGame.h"
#include "ScreenWorldTrace.h"
#include "CTavrelTessel.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "TsLog.h"

namespace {

COmnGame* Game() { return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL; }

BOOL SessionOpen() { return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen(); }

BOOL GameLoaded()
{
    COmnGame* pGame = Game();
    return pGame != NULL && pGame->m_bGameLoaded;
}

} // namespace

BOOL CScreenWorld::SwitchTextWindow(DWORD nFromPanel, DWORD nToPanel, DWORD nControl)
{
    CUIPanel* pTo = m_cUIManager.GetPanel(nToPanel);
    CUIControlTextDisplay* pNew
        = pTo != NULL ? dynamic_cast<CUIControlTextDisplay*>(pTo->GetControl(nControl)) : NULL;
    if (pNew == NULL) {
        return FALSE;
    }
    if (CUIPanel* pFrom = m_cUIManager.GetPanel(nFromPanel)) {
        pFrom->SetControlsActive(FALSE);
    }
    pTo->SetControlsActive(TRUE);
    CUIControlTextDisplay* pOld = m_pActiveTextDisplay;
    m_pActiveTextDisplay = pNew;
    m_pControlWheelFocus = pNew->GetScrollBar();
    if (pOld != NULL) {
        pNew->ShareStrings(pOld);
    }
    return TRUE;
}

namespace {

// The steps shared by both entry points; bColored: the new paragraph becomes the top line of a
// grown window.
POSITION AddParagraph(CScreenWorld& world, const CString& sName, const CString& sText, COLORREF rgbNameColor,
    COLORREF rgbTextColor, LONG nMarker, BOOL bScrollToTop, BOOL bColored)
{
    COmnGame* pGame = Game();
    // 1. The option turns every text off.
    if (pGame != NULL && pGame->GetOptions().m_bDisableDisplayText != 0) {
        return NULL;
    }
    // 2. The dialog's reply display drops one scroll-to-top request.
    if (world.m_bSkipScrollToTop != 0 && bScrollToTop) {
        world.m_bSkipScrollToTop = 0;
        bScrollToTop = FALSE;
    }
    // 3.
    if (!GameLoaded() || world.m_pActiveTextDisplay == NULL) {
        return NULL;
    }
    // 4.
    CUIControlTextDisplay* pDisplay = world.m_pActiveTextDisplay;
    POSITION pos = pDisplay->DisplayString(sName, sText, rgbNameColor, rgbTextColor, nMarker, bScrollToTop);
    if (pos == NULL) {
        return NULL;
    }
    // With logging on, the paragraph is also one line of the log: "Message: NAME | TEXT", the name
    // without its surrounding blanks ("Message: | TEXT" without a name; the text's own line breaks
    // become spaces).
    if (g_bLoggingOn) {
        CString sLogName = sName;
        sLogName.TrimLeft();
        sLogName.TrimRight();
        CString sLogText = sText;
        sLogText.Replace('\n', ' ');
        sLogText.Replace('\r', ' ');
        g_logLine = (sLogName.IsEmpty() ? CString("Message:") : "Message: " + sLogName) + " | " + sLogText + "\n";
        LogWrite(&g_logFile, &g_logLine);
    }
    // 5. Growth from the small window to the medium one.
    CUIPanel* pSmall = world.m_cUIManager.GetPanel(CScreenWorld::PANEL_SMALL_MESSAGES);
    if (pDisplay->GetItemValue(pos) > 2 && pSmall != NULL && pSmall->IsActive() && !world.m_cUIManager.m_bHidden) {
        if (world.SwitchTextWindow(CScreenWorld::PANEL_SMALL_MESSAGES, world.GetTextWindowPanelId2(), 1)) {
            if (bColored) {
                world.m_pActiveTextDisplay->SetTopString(pos);
            }
            world.SetPendingViewport(COmnara::VIEWPORT_RECT_3, FALSE);
        }
    }
    return pos;
}

} // namespace

void (*g_pfnScreenWorldTrace)(const char* szLine) = nullptr;

void ScreenWorldTrace(const char* szFormat, ...)
{
    if (g_pfnScreenWorldTrace == nullptr) {
        return;
    }
    va_list args;
    va_start(args, szFormat);
    va_list copy;
    va_copy(copy, args);
    const int nLength = vsnprintf(nullptr, 0, szFormat, copy);
    va_end(copy);
    std::vector<char> aLine(static_cast<size_t>(nLength > 0 ? nLength : 0) + 1, '\0');
    vsnprintf(aLine.data(), aLine.size(), szFormat, args);
    va_end(args);
    g_pfnScreenWorldTrace(aLine.data());
}

POSITION CScreenWorld::DisplayTextColored(const CString& sName, const CString& sText, COLORREF rgbNameColor,
    COLORREF rgbTextColor, LONG nMarker, BOOL bScrollToTop)
{
    ScreenWorldTrace("CScreenWorld::DisplayTextColored %s|%s|%06X|%06X|%d|%d", static_cast<const char*>(sName),
        static_cast<const char*>(sText), static_cast<unsigned>(rgbNameColor), static_cast<unsigned>(rgbTextColor),
        static_cast<int>(nMarker), bScrollToTop ? 1 : 0);
    return AddParagraph(*this, sName, sText, rgbNameColor, rgbTextColor, nMarker, bScrollToTop, TRUE);
}

POSITION CScreenWorld::DisplayText(const CString& sName, const CString& sText, LONG nMarker, BOOL bScrollToTop)
{
    ScreenWorldTrace("CScreenWorld::DisplayText %s|%s|%d|%d", static_cast<const char*>(sName),
        static_cast<const char*>(sText), static_cast<int>(nMarker), bScrollToTop ? 1 : 0);
    COLORREF rgbName = 0xFFFFFF;
    COLORREF rgbText = 0xFFFFFF;
    if (m_pActiveTextDisplay != NULL) {
        rgbName = m_pActiveTextDisplay->m_rgbNameColor;
        rgbText = m_pActiveTextDisplay->m_rgbTextColor;
    }
    return AddParagraph(*this, sName, sText, rgbName, rgbText, nMarker, bScrollToTop, FALSE);
}

void CScreenWorld::RemoveParagraph(POSITION pos)
{
    if (GameLoaded() && m_pActiveTextDisplay != NULL && pos != NULL) {
        m_pActiveTextDisplay->RemoveString(pos);
    }
}

void CScreenWorld::SetParagraphMarker(POSITION pos, LONG nMarker)
{
    if (GameLoaded() && m_pActiveTextDisplay != NULL && pos != NULL) {
        m_pActiveTextDisplay->SetItemData(pos, nMarker);
    }
}

POSITION CScreenWorld::GetTopLinePos()
{
    if (!GameLoaded() || m_pActiveTextDisplay == NULL) {
        return NULL;
    }
    return m_pActiveTextDisplay->m_posTopString;
}

void CScreenWorld::SetTopLine(POSITION pos)
{
    if (GameLoaded() && m_pActiveTextDisplay != NULL) {
        m_pActiveTextDisplay->SetTopString(pos);
    }
}

DWORD CScreenWorld::GetTextWindowPanelId1() { return SessionOpen() ? 18 : 7; }

DWORD CScreenWorld::GetTextWindowPanelId2() { return SessionOpen() ? 22 : 12; }

DWORD CScreenWorld::GetTextWindowPanelId3() { return SessionOpen() ? 31 : 14; }

DWORD CScreenWorld::GetTextWindowPanelId4() { return SessionOpen() ? 30 : 13; }

DWORD CScreenWorld::GetDialogPanelId() { return SessionOpen() ? 18 : 29; }

DWORD CScreenWorld::GetPartyChoicePanelId() { return SessionOpen() ? 16 : 24; }

DWORD CScreenWorld::GetErrorPanelId() { return SessionOpen() ? 26 : 25; }
