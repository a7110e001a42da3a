// CScreenOptions (TEMPORARY (the periphery III issue: options and movies screens); see the header).
#include "CScreenOptions.h"

#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenLoad.h"
#include "CScreenPopupStack.h"
#include "CScreenSave.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "CreateUIControl.h"
#include "StandInScreen.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"

namespace {

const CResRef GUIOPT_CHU("GUIOPT");

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

} // namespace

CScreenOptions::CScreenOptions()
    : m_keymapProcessInfo {}
{
    SelectVideoMode(0);
}

CScreenOptions::~CScreenOptions() = default;

void CScreenOptions::EngineActivated()
{
    StandInScreenActivated("CScreenOptions");
    m_cUIManager.InvalidateRect(NULL);
}

void CScreenOptions::EngineInitialized()
{
    CScreenPopupStack::InitCentred(this, GUIOPT_CHU);
    m_pControlWheelFocus = NULL;
    // Only the side bar, the portraits and the main panel are live.
    for (DWORD nPanel = 3; nPanel <= 13; nPanel++) {
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            pPanel->SetActive(FALSE);
            pPanel->SetControlsActive(FALSE);
        }
    }
}

void CScreenOptions::EngineDestroyed()
{
    m_cUIManager.UnInit();
}

void CScreenOptions::RequestKeymapEditor()
{
    if (m_keymapProcessInfo.dwProcessId == 0 && g_pTavrelTessel != NULL) {
        g_pTavrelTessel->m_bKeymapRequest = TRUE;
    }
}

void CScreenOptions::OnMenuButtonClick(DWORD nPanel, DWORD nControl)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (nPanel != PANEL_MAIN) {
        return;
    }
    switch (nControl) {
    case CONTROL_LOAD: {
        CScreenLoad* pLoad = g_pTavrelTessel->m_pEngineLoad;
        TESSEL_ASSERT(pLoad != NULL);
        // Only the saves of the running campaign.
        pLoad->m_bExpansionGamesOnly = pGame->m_bExpansion != 0;
        pLoad->m_bHideExpansionGames = pGame->m_bExpansion == 0;
        GoToLoadScreen();
        break;
    }
    case CONTROL_SAVE: {
        STRREF strError = static_cast<STRREF>(-1);
        if (pGame->CanSaveGame(&strError, FALSE, FALSE)) {
            GoToSaveScreen(0);
        } else if (g_bLoggingOn) {
            g_logLine.Format("CScreenOptions: saving refused: %ld\n", static_cast<long>(strError));
            LogWrite(&g_logFile, &g_logLine);
            LogFlush(&g_logFile);
        }
        break;
    }
    case CONTROL_RETURN:
        LeaveStandIn();
        break;
    default:
        break;
    }
}

void CScreenOptions::LeaveStandIn()
{
    if (g_pTavrelTessel == NULL) {
        return;
    }
    if (m_bFromStartScreen) {
        m_bFromStartScreen = FALSE;
        SelectEngine(g_pTavrelTessel->m_pEngineStart);
        return;
    }
    // Back to the world screen as the side bar's first button does.
    CUIPanel* pLeft = m_cUIManager.GetPanel(PANEL_LEFT);
    CUIControlButton* pWorld = pLeft != NULL ? dynamic_cast<CUIControlButton*>(pLeft->GetControl(0)) : NULL;
    if (pWorld != NULL) {
        pWorld->OnLButtonClick(0, 0);
    } else {
        SelectEngine(g_pTavrelTessel->m_pEngineWorld);
    }
}

void CScreenOptions::GoToSaveScreen(INT nMode)
{
    CScreenSave* pSave = g_pTavrelTessel->m_pEngineSave;
    TESSEL_ASSERT(pSave != NULL);
    pSave->StartSave(nMode);
    SelectEngine(pSave);
}

void CScreenOptions::GoToLoadScreen()
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    const BOOL bSession = g_pTessel->cNetwork.GetSessionOpen();
    pGame->DestroyGame(TRUE, FALSE);
    // The clients empty their object tables too before the host's saved game arrives.
    g_pTavrelTessel->m_cTavrelMessage.SendPurgeObjects();
    CScreenLoad* pLoad = g_pTavrelTessel->m_pEngineLoad;
    TESSEL_ASSERT(pLoad != NULL);
    pLoad->StartLoad(bSession ? 3 : 2);
    SelectEngine(pLoad);
}

CUIControlButtonOptionsMenu::CUIControlButtonOptionsMenu(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

void CUIControlButtonOptionsMenu::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenOptions* pOptions = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineOptions : NULL;
    TESSEL_ASSERT(pOptions != NULL);
    pOptions->OnMenuButtonClick(m_pPanel->m_nID, m_nID);
}

void RegisterOptionsUIControls()
{
    RegisterUIControlCreator(
        "CUIControlButtonOptionsMenu", &CreateUIControlFromRecord<CUIControlButtonOptionsMenu>);
}
