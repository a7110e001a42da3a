// CScreenStart (TEMPORARY (the store-and-travel-screens issue); see the header).
#include "CScreenStart.h"

#include <cstdio>

#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenSplash.h"
#include "CSoundMixer.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "StandInScreen.h"
#include "TavrelSoundNames.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "win32/VirtualKeys.h"

namespace {

const CResRef START_CHU("START");
// The panels that start hidden, in the order they are hidden.
const DWORD POPUP_PANELS[] = { 1, 2, 3, 4, 5, 6, 8, 7, 9 };
// The frame panels the application keeps.
const LONG FRAME_PANELS[] = { -5, -4, -3, -2 };

// One line in the log, with logging on.
void Log(const char* szLine)
{
    if (g_bLoggingOn) {
        g_logLine = szLine;
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

} // namespace

CScreenStart::CScreenStart()
    : m_nEngineState(0)
    , m_bFirstActivation(TRUE)
    , m_bSplashPending(FALSE)
    , m_lPopups(10)
{
    m_pVirtualKeys[0] = CKeyInfo(VK_ESCAPE, 0, 0);
    m_pVirtualKeys[1] = CKeyInfo(VK_TAB, 255, 0);
    m_pVirtualKeys[2] = CKeyInfo(VK_SNAPSHOT, 255, 0);
    m_pVirtualKeys[3] = CKeyInfo(VK_RETURN, 0, 0);
    // 4-6: N and the key map's quick-save and quick-load keys (AddSessionKeys).
    for (BYTE& nFlag : m_pVirtualKeysFlags) {
        nFlag = 0;
    }
    SelectVideoMode(0);
}

CScreenStart::~CScreenStart() = default;

BOOL CScreenStart::FramePanelsInUse()
{
    const BOOL bDouble = g_pTavrelTessel != NULL && g_pTavrelTessel->m_bDoubleSizeInterface;
    const int nWidth = bDouble ? CVidMode::SCREENWIDTH / 2 : CVidMode::SCREENWIDTH;
    return nWidth != 640;
}

void CScreenStart::EngineInitialized()
{
    const BOOL bDouble = g_pTavrelTessel != NULL && g_pTavrelTessel->m_bDoubleSizeInterface;
    m_cUIManager.Init(this, START_CHU, bDouble);
    POINT ptOffset;
    if (bDouble) {
        ptOffset.x = CVidMode::SCREENWIDTH / 2 - 640;
        ptOffset.y = CVidMode::SCREENHEIGHT / 2 - 480;
    } else {
        ptOffset.x = (CVidMode::SCREENWIDTH - 640) / 2;
        ptOffset.y = (CVidMode::SCREENHEIGHT - 480) / 2;
    }
    m_cUIManager.SetOffset(ptOffset);
    if (g_pTavrelTessel != NULL) {
        for (const CHU_PANEL& panel : g_pTavrelTessel->m_aBorderPanels) {
            m_cUIManager.AddPanel(&panel);
        }
    }
    m_pControlWheelFocus = NULL;
    for (DWORD nPanel : POPUP_PANELS) {
        CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
        if (pPanel != NULL) {
            pPanel->SetControlsActive(FALSE);
        }
    }
    m_cUIManager.MovePanelAfter(8, 7);
}

void CScreenStart::EngineActivated()
{
    char szDetail[32];
    snprintf(szDetail, sizeof(szDetail), ", menu mode %d", m_nEngineState);
    StandInScreenActivated("CScreenStart", szDetail);
    if (m_bSplashPending) {
        m_bSplashPending = FALSE;
        if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pEngineSplash != NULL) {
            SelectEngine(g_pTavrelTessel->m_pEngineSplash);
        }
        return;
    }
    if (!m_bFirstActivation) {
        m_cUIManager.InvalidateRect(NULL);
    }
}

void CScreenStart::LogMissingPanel(DWORD nPanel)
{
    char szLine[64];
    snprintf(szLine, sizeof(szLine), "CScreenStart: no panel %u in START\n", static_cast<unsigned>(nPanel));
    Log(szLine);
}

void CScreenStart::ReleaseCapture()
{
    CUIControlBase* pFocus = m_cUIManager.GetCapture();
    if (pFocus != NULL) {
        pFocus->KillFocus();
        m_cUIManager.ClearCapture();
    }
}

void CScreenStart::EngineDeactivated()
{
    ReleaseCapture();
}

void CScreenStart::OnMouseMove(LONG x, LONG y)
{
    m_cUIManager.OnMouseMove(x, y);
}

void CScreenStart::OnLButtonDblClk(LONG /*x*/, LONG /*y*/) { }

void CScreenStart::OnLButtonDown(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnLButtonDown(x, y);
}

void CScreenStart::OnLButtonUp(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = FALSE;
    }
    m_cUIManager.OnLButtonUp(x, y);
}

void CScreenStart::OnRButtonDown(LONG /*x*/, LONG /*y*/) { }
void CScreenStart::OnRButtonUp(LONG /*x*/, LONG /*y*/) { }

void CScreenStart::OnKeyDown(SHORT nKeys)
{
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        if (m_cUIManager.OnKeyDown(nKey) || OnSessionKey(nKey)) {
            continue;
        }
        if (nKey == VK_TAB) {
            m_cUIManager.ForceToolTip();
        }
    }
}

void CScreenStart::TimerAsynchronousUpdate()
{
    if (g_pTavrelTessel == NULL) {
        return;
    }
    UpdateCommandNewGame();
    if (m_bFirstActivation) {
        m_bFirstActivation = FALSE;
        AddSessionKeys();
        CSoundMixer& mixer = g_pTavrelTessel->cSoundMixer;
        if (mixer.m_nCurrentSong == -1) {
            COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
            const BOOL bExpansion = (pGame != NULL && pGame->m_bExpansion != 0);
            mixer.StartSong(bExpansion ? SONG_START_EXPANSION : SONG_START, 1, FALSE);
        }
        m_cUIManager.InvalidateRect(NULL);
        SummonPopup(7);
        if (GetTopPopup() != NULL) {
            Log("CScreenStart: popup 7\n");
        }
        return;
    }
    SetCursor(0);
    if (g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->ApplyToVidMode(pVidMode);
    }
    m_cUIManager.TimerUpdate();
}

void CScreenStart::TimerSynchronousUpdate()
{
    if (pVidMode == NULL) {
        return;
    }
    // The demo saves from this screen: the game object writes a save's pictures on this frame.
    if (COmnGame* pGame = g_pTavrelTessel->GetObjectGame()) {
        pGame->SynchronousUpdate();
    }
    m_cUIManager.Render();
    pVidMode->Flip(TRUE);
}

CUIPanel* CScreenStart::GetTopPopup()
{
    return m_lPopups.IsEmpty() ? NULL : static_cast<CUIPanel*>(m_lPopups.GetTail());
}

void CScreenStart::SummonPopup(DWORD nPanel)
{
    ReleaseCapture();
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        EnableMainPanel(FALSE);
    } else {
        EnablePopupPanel(pTop->m_nID, FALSE);
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    if (pPanel == NULL) {
        // A layout without the panel (or none at all) is a data fault: the screen goes on
        // without the popup.
        LogMissingPanel(nPanel);
        if (pTop == NULL) {
            EnableMainPanel(TRUE);
        } else {
            EnablePopupPanel(pTop->m_nID, TRUE);
        }
        return;
    }
    m_lPopups.AddTail(pPanel);
    if (nPanel == 7) {
        ResetCampaignPanel(pPanel);
    }
    ShowPopupPanel(nPanel, TRUE);
    EnablePopupPanel(nPanel, TRUE);
}

void CScreenStart::DismissPopup()
{
    ReleaseCapture();
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
    }
    m_lPopups.RemoveTail();
    ShowPopupPanel(pTop->m_nID, FALSE);
    CUIPanel* pNext = GetTopPopup();
    if (pNext == NULL) {
        EnableMainPanel(TRUE);
    } else {
        ShowPopupPanel(pNext->m_nID, TRUE);
        EnablePopupPanel(pNext->m_nID, TRUE);
    }
}

void CScreenStart::EnableMainPanel(BOOL bEnable)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(0);
    if (pPanel != NULL) {
        pPanel->SetActive(bEnable);
    }
    if (FramePanelsInUse()) {
        for (LONG nFrame : FRAME_PANELS) {
            CUIPanel* pFrame = m_cUIManager.GetPanel(static_cast<DWORD>(nFrame));
            if (pFrame != NULL) {
                pFrame->SetActive(bEnable);
            }
        }
    }
    if (bEnable) {
        PlayGUISound(g_resSoundPopupClose);
    }
}

void CScreenStart::ShowPopupPanel(DWORD nPanel, BOOL bShow)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    if (pPanel == NULL) {
        return;
    }
    if (bShow) {
        pPanel->SetControlsActive(TRUE);
        pPanel->SetInactiveRender(TRUE);
        pPanel->InvalidateRect(NULL);
        PlayGUISound(g_resSoundPopupOpen);
    } else {
        pPanel->SetControlsActive(FALSE);
        pPanel->SetInactiveRender(FALSE);
        CUIPanel* pMain = m_cUIManager.GetPanel(0);
        if (pMain != NULL) {
            pMain->InvalidateRect(NULL);
        }
    }
}

void CScreenStart::EnablePopupPanel(DWORD nPanel, BOOL bEnable)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    if (pPanel != NULL) {
        pPanel->SetActive(bEnable);
    }
}

void CScreenStart::ResetCampaignPanel(CUIPanel* pPanel)
{
    const STRREF aTexts[2] = { CAMPAIGN_TITLE, CAMPAIGN_TEXT };
    for (DWORD n = 0; n < 2; n++) {
        CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(n));
        if (pText != NULL) {
            pText->RemoveAll();
            DisplayText(pText, "%s", static_cast<const char*>(FetchString(aTexts[n])));
        }
    }
    const STRREF aButtons[3] = { CAMPAIGN_BASE, CAMPAIGN_EXPANSION, CAMPAIGN_EXIT };
    for (DWORD n = 0; n < 3; n++) {
        CUIControlButton* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(n + 2));
        if (pButton != NULL) {
            pButton->SetText(FetchString(aButtons[n]));
        }
    }
    if (FramePanelsInUse()) {
        for (LONG nFrame : FRAME_PANELS) {
            CUIPanel* pFrame = m_cUIManager.GetPanel(static_cast<DWORD>(nFrame));
            if (pFrame != NULL) {
                pFrame->SetActive(TRUE);
            }
        }
    }
}
