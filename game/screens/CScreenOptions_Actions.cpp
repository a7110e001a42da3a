// CScreenOptions: the buttons that act (load, save, the option popups, quit, return, the key-map
// editor), the message popups and their questions, resting, and the hand-offs to the load, save
// and start screens.
#include "CScreenOptions.h"

#include "CGameObjectArray.h"
#include "CGameOptions.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenLoad.h"
#include "CScreenSave.h"
#include "CScreenStart.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "win32/User.h"

#include <initializer_list>

namespace {

COmnGame* Game()
{
    return ScreenStoreSupport::Game();
}

// With no application object the answer is FALSE, so the callers then act at once instead of
// opening a question popup.
BOOL Confirm()
{
    return g_pTavrelTessel != NULL && g_pTavrelTessel->m_bConfirmQuestions != 0;
}

// Asks the network anew on each call. A caller that needs the answer after a teardown has to take
// it beforehand, as GoToLoadScreen does with bHost.
BOOL InSession()
{
    return g_pTessel != NULL && g_pTessel->cNetwork.GetSessionOpen();
}

// The load screen shows the saved games of the running campaign only.
void SetLoadFilters(const COmnGame& game)
{
    // The two flags are set as opposites: an expansion game sets the first and clears the second,
    // any other game the reverse. Without an application or a load screen nothing is set.
    if (CScreenLoad* pLoad = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineLoad : NULL) {
        pLoad->m_bExpansionGamesOnly = game.m_bExpansion != 0;
        pLoad->m_bHideExpansionGames = game.m_bExpansion == 0;
    }
}

// Does nothing when there is no window yet: GetSafeHwnd answers NULL for a window object without a
// handle.
void MinimizeMainWindow()
{
    HWND hWnd = g_pTessel != NULL ? g_pTessel->GetWnd()->GetSafeHwnd() : NULL;
    if (hWnd != NULL) {
        ShowWindow(hWnd, SW_MINIMIZE);
    }
}

} // namespace

// When set, RequestKeymapEditor calls this in place of MinimizeMainWindow; NULL selects the real
// window call.
void (*CScreenOptions::s_pfnMinimizeWindow)() = NULL;

// Both ids come from CUIControlButtonOptionsMenu::OnLButtonClick, and a control id has a meaning
// only together with its panel. Branches that leave the screen or start the key-map tool give up
// the render lock around that call and take it again afterwards; branches that open a popup keep
// it throughout.
void CScreenOptions::OnMenuButtonClick(DWORD nPanel, DWORD nControl)
{
    COmnGame* pGame = Game();
    CScreenOptions* pEngine = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineOptions : NULL;
    TESSEL_ASSERT(pGame != NULL);
    TESSEL_ASSERT(pEngine != NULL);
    if (pGame == NULL || pEngine == NULL) {
        return;
    }
    CSingleLock lock(&pEngine->m_cUIManager.m_csRender, TRUE);
    m_lPopups.ReleaseCapture();
    // Opens the message popup that fits the number of answers: two texts give PANEL_MESSAGE_1 + 2
    // - 1, the two-button panel. The three message panels must therefore keep consecutive ids, and
    // the list must hold one to three texts. State and texts are set before the popup opens
    // because ResetErrorPanel and OnErrorButtonClick work from them.
    auto message = [&](INT nState, STRREF strText, std::initializer_list<STRREF> aButtons) {
        m_nErrorState = nState;
        m_strErrorText = strText;
        INT n = 0;
        for (STRREF strButton : aButtons) {
            SetErrorButtonText(n++, strButton);
        }
        SummonPopup(PANEL_MESSAGE_1 + static_cast<DWORD>(n) - 1);
    };
    if (nPanel == PANEL_MAIN || nPanel == PANEL_FRONT_END) {
        switch (nControl) {
        case CONTROL_LOAD:
            // With questions on, the load waits for OnErrorButtonClick; with questions off, the
            // same two calls run here.
            if (Confirm()) {
                message(ERROR_LOAD, 19531, { 15590, 13727 });
            } else {
                lock.Unlock();
                SetLoadFilters(*pGame);
                GoToLoadScreen();
                lock.Lock();
            }
            break;
        case CONTROL_SAVE: {
            STRREF strError = static_cast<STRREF>(-1);
            // A refusal leaves its reason in strError as a string reference, which then becomes
            // the text of the message popup.
            if (pGame->CanSaveGame(&strError, FALSE, FALSE)) {
                lock.Unlock();
                GoToSaveScreen(0);
                lock.Lock();
            } else {
                // The runs follow a refused save by this line.
                if (g_bLoggingOn) {
                    g_logLine.Format("CScreenOptions: saving refused: %ld\n", static_cast<long>(strError));
                    LogWrite(&g_logFile, &g_logLine);
                    LogFlush(&g_logFile);
                }
                message(ERROR_SAVE_REFUSED, strError, { 11973 });
            }
            break;
        }
        case CONTROL_GRAPHICS:
            // Has to run before the popup opens: ApplyGraphics later compares the check boxes with
            // this state, and the brightness and gamma sliders write to the video mode as they
            // move.
            StoreGraphicsState();
            PushOptionsBackup(&pGame->m_cOptions);
            SummonPopup(PANEL_GRAPHICS);
            break;
        case CONTROL_SOUND:
            // The popups write m_cOptions at each change, so the backup is pushed first; once the
            // popup is in use the old values are gone from there.
            PushOptionsBackup(&pGame->m_cOptions);
            SummonPopup(PANEL_SOUND);
            break;
        case CONTROL_GAMEPLAY:
            PushOptionsBackup(&pGame->m_cOptions);
            SummonPopup(PANEL_GAMEPLAY);
            break;
        case CONTROL_QUIT: {
            // Progress since the last new game, load or save.
            const BOOL bUnsaved = pGame->m_nLastSaveTime < pGame->GetWorldTimer().m_gameTime.load();
            STRREF strIgnored = static_cast<STRREF>(-1);
            // CanSaveGame is asked only if there is something to save. Last save at time 1000 and
            // world time 1000 gives bUnsaved FALSE and the plain ERROR_QUIT question; at 1001 the
            // choice lies between the three-button and the two-button warning.
            const BOOL bCanSave = bUnsaved && pGame->CanSaveGame(&strIgnored, FALSE, FALSE);
            if (!Confirm()) {
                lock.Unlock();
                QuitToStartScreen();
                lock.Lock();
            } else if (bCanSave) {
                message(ERROR_QUIT_UNSAVED, 16456, { 15589, 15417, 13727 });
            } else if (bUnsaved) {
                message(ERROR_QUIT_UNSAVABLE, 16516, { 15417, 13727 });
            } else {
                message(ERROR_QUIT, 19532, { 15417, 13727 });
            }
            break;
        }
        case CONTROL_RETURN:
            if (nPanel == PANEL_MAIN) {
                // Back to the world screen as the side bar's first button leaves.
                CUIPanel* pLeft = m_cUIManager.GetPanel(PANEL_LEFT);
                // Looked up under the lock but clicked after its release, as the click changes the
                // screen. If the control is absent or of another class, the options screen stays.
                auto* pWorld = pLeft != NULL ? dynamic_cast<CUIControlButton*>(pLeft->GetControl(0)) : NULL;
                TESSEL_WARNING(pWorld != NULL);
                lock.Unlock();
                if (pWorld != NULL) {
                    pWorld->OnLButtonClick(0, 0);
                }
                lock.Lock();
            } else {
                m_bFromStartScreen = 0;
                DismissPopup();
                lock.Unlock();
                // g_pTavrelTessel needs no test here: pEngine was read through it and is not NULL.
                if (g_pTavrelTessel->m_pEngineStart != NULL) {
                    SelectEngine(g_pTavrelTessel->m_pEngineStart);
                }
                lock.Lock();
            }
            break;
        default:
            AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
            break;
        }
    } else if (nPanel == PANEL_SOUND && nControl == CONTROL_CHARACTER_SOUNDS) {
        // This popup opens from the sound popup and gets a backup of its own, which already holds
        // the changes made there so far.
        PushOptionsBackup(&pGame->m_cOptions);
        SummonPopup(PANEL_CHARACTER_SOUNDS);
    } else if (nPanel == PANEL_GAMEPLAY && nControl == CONTROL_FEEDBACK) {
        PushOptionsBackup(&pGame->m_cOptions);
        SummonPopup(PANEL_FEEDBACK);
    } else if (nPanel == PANEL_GAMEPLAY && nControl == CONTROL_AUTOPAUSE) {
        PushOptionsBackup(&pGame->m_cOptions);
        SummonPopup(PANEL_AUTOPAUSE);
    } else if (nPanel == PANEL_GAMEPLAY && nControl == CONTROL_KEYMAP) {
        lock.Unlock();
        RequestKeymapEditor();
        lock.Lock();
    } else {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
    }
}

// Fills a message popup from m_strErrorText and the button texts. The panel's id decides how many
// buttons count, and that number later bounds the indexes OnErrorButtonClick accepts.
void CScreenOptions::ResetErrorPanel(CUIPanel* pPanel)
{
    TESSEL_WARNING(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    switch (pPanel->m_nID) {
    case PANEL_MESSAGE_1:
        m_nNumErrorButtons = 1;
        break;
    case PANEL_MESSAGE_2:
        m_nNumErrorButtons = 2;
        break;
    case PANEL_MESSAGE_3:
        m_nNumErrorButtons = 3;
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    // A layout without the text or a shown button is damaged data: the popup stays as it is.
    BOOL bComplete = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_MESSAGE_TEXT)) != NULL;
    // The buttons are controls 0 up to the count, the numbering CUIControlButtonOptionsError
    // passes on as its button index.
    for (INT n = 0; n < m_nNumErrorButtons; n++) {
        bComplete
            = bComplete && dynamic_cast<CUIControlButton*>(pPanel->GetControl(static_cast<DWORD>(n))) != NULL;
    }
    TESSEL_WARNING(bComplete);
    if (bComplete) {
        CScreenPopupStack::ResetMessagePanel(
            pPanel, m_strErrorText, m_strErrorButtonText, m_nNumErrorButtons, CONTROL_MESSAGE_TEXT, 0);
    }
    // A layout may hold more buttons than the popup shows: those take no clicks (EnablePopupPanel
    // keeps them off when the popup's controls come on).
    for (INT n = m_nNumErrorButtons; n < CSCREENOPTIONS_ERROR_BUTTONS; n++) {
        if (CUIControlBase* pButton = pPanel->GetControl(static_cast<DWORD>(n))) {
            pButton->SetActive(FALSE);
        }
    }
}

void CScreenOptions::SetErrorButtonText(INT nButton, STRREF strText)
{
    CScreenPopupStack::SetButtonText(m_strErrorButtonText, nButton, strText);
}

STRREF CScreenOptions::GetErrorButtonText(INT nButton)
{
    return CScreenPopupStack::GetButtonText(m_strErrorButtonText, nButton);
}

// Carries out the answer to the question last put up, which m_nErrorState names. Button 0 is the
// answer that goes ahead; the last button of a question just closes the popup.
void CScreenOptions::OnErrorButtonClick(INT nButton)
{
    TESSEL_ASSERT(0 <= nButton && nButton < CSCREENOPTIONS_ERROR_BUTTONS);
    CUIPanel* pPanel = GetTopPopup();
    COmnGame* pGame = Game();
    TESSEL_WARNING(pPanel != NULL);
    TESSEL_ASSERT(pGame != NULL);
    // The test uses the buttons shown, not the size of the array: index 2 on a two-button popup is
    // dropped although a text slot exists for it.
    if (nButton < 0 || nButton >= m_nNumErrorButtons || pPanel == NULL || pGame == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // The popup is taken down under the lock, and the lock is released before the action, since
    // most actions below move to another screen or tear the game down.
    auto close = [&]() {
        DismissPopup();
        lock.Unlock();
    };
    switch (m_nErrorState) {
    case ERROR_SAVE_REFUSED:
    case ERROR_REST_REFUSED:
        close();
        break;
    case ERROR_QUIT_UNSAVABLE:
    case ERROR_QUIT:
        close();
        if (nButton == 0) {
            QuitToStartScreen();
        }
        break;
    case ERROR_QUIT_UNSAVED:
        close();
        // Button 0 saves first through the save screen, button 1 quits without saving, and button
        // 2 has done its work once the popup is closed.
        if (nButton == 0) {
            GoToSaveScreen(1);
        } else if (nButton == 1) {
            QuitToStartScreen();
        }
        break;
    case ERROR_LOAD:
        close();
        if (nButton == 0) {
            SetLoadFilters(*pGame);
            GoToLoadScreen();
        }
        break;
    case ERROR_REST:
        close();
        if (nButton == 0) {
            pGame->RestParty(255, TRUE, FALSE, TRUE, FALSE);
        }
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        break;
    }
}

void CScreenOptions::OnRestButtonClick()
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    STRREF strError = static_cast<STRREF>(-1);
    // Tested before the question setting, so a party that cannot rest is told the reason even with
    // questions off.
    if (!pGame->CanRest(&strError, FALSE)) {
        m_nErrorState = ERROR_REST_REFUSED;
        m_strErrorText = strError;
        SetErrorButtonText(0, 11973);
        SummonPopup(PANEL_MESSAGE_1);
    } else if (Confirm()) {
        m_nErrorState = ERROR_REST;
        m_strErrorText = 15358;
        SetErrorButtonText(0, 17199);
        SetErrorButtonText(1, 13727);
        SummonPopup(PANEL_MESSAGE_2);
    } else {
        pGame->RestParty(255, TRUE, FALSE, TRUE, FALSE);
    }
}

// The order matters: the start screen is selected first, the disconnect message goes up while the
// session still counts as open, then the session closes, and the game is destroyed last.
void CScreenOptions::QuitToStartScreen()
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame == NULL) {
        return;
    }
    m_bFromStartScreen = 0;
    CScreenStart* pStart = g_pTavrelTessel->m_pEngineStart;
    if (pStart != NULL) {
        pStart->m_nEngineState = 0;
        SelectEngine(pStart);
    }
    if (InSession()) {
        if (pStart != NULL) {
            pStart->ShowDisconnectMessage();
        }
        g_pTessel->cNetwork.CloseSession(TRUE);
        g_pTavrelTessel->m_cTavrelMessage.m_bQuitGamePending = 0;
    }
    pGame->DestroyGame(TRUE, FALSE);
}

// nMode reaches StartSave unchanged: 0 from the Save button, 1 from the save answer of the quit
// question. StartSave runs before the screen is selected, so the screen opens prepared.
void CScreenOptions::GoToSaveScreen(INT nMode)
{
    CScreenSave* pSave = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineSave : NULL;
    TESSEL_ASSERT(pSave != NULL);
    if (pSave == NULL) {
        return;
    }
    pSave->StartSave(nMode);
    SelectEngine(pSave);
}

// Ends the running game and then opens the load screen, in mode 2 for single play and mode 3
// inside a session. The session steps come first because they need the party's objects, which must
// still exist.
void CScreenOptions::GoToLoadScreen()
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame == NULL) {
        return;
    }
    INT nMode = 2;
    CTavrelMessage& messages = g_pTavrelTessel->m_cTavrelMessage;
    if (InSession()) {
        nMode = 3;
        CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
        // A lock that is already set skips the takeover. Otherwise the lock is set as the last
        // step, after the object updates have been sent.
        if (settings.m_bArbitrationLockStatus == 0) {
            // This machine takes every party member over before the game goes.
            for (SHORT n = 0; n < 6; n++) {
                const LONG id = ScreenStoreSupport::PortraitId(n);
                // An empty party slot has no object to take over.
                if (id != CGameObjectArray::INVALID_INDEX) {
                    messages.TakeObjectControl(id);
                }
            }
            messages.SendObjectUpdates();
            settings.SetGameLoadedFlag(FALSE);
            settings.SetArbitrationLockStatus(TRUE);
        }
    }
    // Read before DestroyGame, so that the purge message depends on the role held while the game
    // was running.
    const BOOL bHost = InSession() && g_pTessel->cNetwork.GetSessionHosting();
    pGame->DestroyGame(TRUE, FALSE);
    if (bHost) {
        // The clients empty their object tables before the host's saved game arrives.
        messages.SendPurgeObjects();
    }
    CScreenLoad* pLoad = g_pTavrelTessel->m_pEngineLoad;
    TESSEL_ASSERT(pLoad != NULL);
    if (pLoad == NULL) {
        return;
    }
    pLoad->StartLoad(nMode);
    SelectEngine(pLoad);
}

// There are three cases: no tool started yet, so one is started; a tool that has ended, so its
// handle is closed and a new one started; a tool still running, where the window is just minimized
// again.
void CScreenOptions::RequestKeymapEditor()
{
    // A process id may in time belong to another program: the screen holds the tool's process
    // handle and asks whether that process has ended.
    if (m_piKeymapTool.hProcess != NULL) {
        DWORD dwExit = 0;
        // A query that fails counts as ended, so an unusable handle does not keep the editor from
        // starting again.
        if (!GetExitCodeProcess(m_piKeymapTool.hProcess, &dwExit) || dwExit != STILL_ACTIVE) {
            // Closed before the record is cleared, as the record holds the handle's value.
            CloseHandle(m_piKeymapTool.hProcess);
            m_piKeymapTool = PROCESS_INFORMATION {};
        }
    } else {
        m_piKeymapTool = PROCESS_INFORMATION {};
    }
    if (m_piKeymapTool.hProcess == NULL) {
        // The tool reads and writes the ini file: it gets what the screen holds now.
        if (COmnGame* pGame = Game()) {
            pGame->SaveOptions();
        }
        if (g_pTavrelTessel != NULL) {
            g_pTavrelTessel->SaveProgramOptions();
        }
        CTavrelTessel::StartKeymapEditor(m_piKeymapTool, TRUE);
    }
    if (s_pfnMinimizeWindow != NULL) {
        s_pfnMinimizeWindow();
    } else {
        MinimizeMainWindow();
    }
}
