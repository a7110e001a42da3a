// CScreenWorld: TEMPORARY (the world-screen-completion issue) stand-ins of the world-screen
// operations the game tick calls (area release, host sequences; party
// comments and banter and the automated speed adjustment stay until a later issue: party comments,
// banter and speed adjustment), of the session and other services the tick and the pause use that
// are not built yet, and the keys of normal play until the key dispatch exists. Each stand-in
// records its call in CStandInLog.
#include "CScreenWorld.h"

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CScreenCreateChar.h"
#include "CScreenLoad.h"
#include "CScreenStart.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "TsLog.h"
#include "CUIControlEditConsole.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

#include <string>

void CScreenWorld::StandInCall(const char* szName) { CStandInLog::Add("%s", szName); }

void CScreenWorld::SendPause(BYTE bHardPaused, BYTE bPaused, LONG nPlayerId, BYTE bPlayer, BYTE bForce)
{
    CStandInLog::Add("CTavrelMessage::SendPause %d %d %ld %d %d", bHardPaused, bPaused, static_cast<long>(nPlayerId),
        bPlayer, bForce);
}

void CScreenWorld::RequestPause(BYTE bPlayer, BYTE bPaused)
{
    CStandInLog::Add("CTavrelMessage::RequestPause %d %d", bPlayer, bPaused);
}

BOOL CScreenWorld::CheckEndSignal()
{
    CStandInLog::Add("CTavrelMessage::CheckSignal");
    return TRUE;
}

void CScreenWorld::UpdateSpeedAdjustment() { StandInCall("CScreenWorld::UpdateSpeedAdjustment"); }
void CScreenWorld::SetReturnToWorldPending() { StandInCall("CScreenWorld::SetReturnToWorldPending"); }

void CScreenWorld::DeleteArea(CGameArea* pArea)
{
    // The area leaves its slot and is freed under the world lock, so that it is never freed
    // while it is being drawn.
    CStandInLog::Add("CScreenWorld::DeleteArea %s", pArea->m_resRef.GetTerminated().c_str());
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CSingleLock lock(&m_critSect, TRUE);
    const BYTE nArea = pArea->m_nAreaId;
    if (nArea < COMNGAME_MAX_AREAS && pGame->m_gameAreas[nArea] == pArea) {
        if (pGame->m_pGameAreaMaster == pArea) {
            pGame->m_pGameAreaMaster = nullptr;
        }
        delete pArea;
        pGame->m_gameAreas[nArea] = nullptr;
    }
}

void CScreenWorld::CheckUnusedAreas() { StandInCall("CScreenWorld::CheckUnusedAreas"); }
void CScreenWorld::UpdateBanter() { StandInCall("CScreenWorld::UpdateBanter"); }
void CScreenWorld::UpdatePartyComments() { StandInCall("CScreenWorld::UpdatePartyComments"); }
void CScreenWorld::UpdatePartySounds() { StandInCall("CScreenWorld::UpdatePartySounds"); }
void CScreenWorld::LeaveAreaLuaPanic(const CString& sArea, const CString& /*sParam*/, const CPoint& pt, SHORT nFace)
{
    CStandInLog::Add("CScreenWorld::LeaveAreaLuaPanic %s %ld %ld %d", static_cast<const char*>(sArea),
        static_cast<long>(pt.x), static_cast<long>(pt.y), nFace);
}
void CScreenWorld::PlayMovieForAll() { StandInCall("CScreenWorld::PlayMovieForAll"); }
void CScreenWorld::StartWorldMapForAll() { StandInCall("CScreenWorld::StartWorldMapForAll"); }
void CScreenWorld::StartRest() { StandInCall("CScreenWorld::StartRest"); }
void CScreenWorld::StartRest(INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame != nullptr) {
        pGame->RestPartyLocal(0xFF, nHeal, bRenting, bMovie, nCost);
    }
}
void CScreenWorld::SetRestParameters(INT nHeal, BYTE bRenting, BYTE bMovie, INT nCost)
{
    CStandInLog::Add("CScreenWorld::SetRestParameters %d %d %d %d", nHeal, bRenting, bMovie, nCost);
    m_nRestParam1 = nHeal;
    m_bRestParam2 = bRenting;
    m_bRestParam3 = bMovie;
    m_nRestParam4 = nCost;
}
void CScreenWorld::ReturnToWorld() { StandInCall("CScreenWorld::ReturnToWorld"); }
void CScreenWorld::CheckSequenceEnd() { StandInCall("CScreenWorld::CheckSequenceEnd"); }
void CScreenWorld::CheckSyncSignal() { StandInCall("CScreenWorld::CheckSyncSignal"); }

namespace {

// Ctrl+Space: the console line opens in command mode, or closes. The open flag is inverted
// bitwise (0 becomes 0xFF and back); nothing while the interface is hidden.
void ToggleConsoleInput(CScreenWorld& world)
{
    if (world.m_cUIManager.m_bHidden) {
        return;
    }
    world.m_bConsoleInputActive = static_cast<BYTE>(~world.m_bConsoleInputActive);
    if (world.m_bConsoleInputActive != 0) {
        world.StartConsoleInput();
        CUIPanel* pConsolePanel = world.m_cUIManager.GetPanel(CScreenWorld::PANEL_CONSOLE);
        CUIControlEditConsole* pConsole = pConsolePanel != NULL
            ? dynamic_cast<CUIControlEditConsole*>(pConsolePanel->GetControl(0))
            : NULL;
        if (pConsole != NULL) {
            // The next line entered runs as a command.
            pConsole->m_bDebugDump = 0;
            pConsole->m_nDebugObjectId = CGameObjectArray::INVALID_INDEX;
        }
    } else if (world.GetTopPopupId() == static_cast<LONG>(CScreenWorld::PANEL_CONSOLE)) {
        world.StopConsoleInput();
    }
}

} // namespace

void CScreenWorld::OnKeyDown(SHORT nKeys)
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    BYTE* pKeys = GetVirtualKeysFlags();
    if (pGame == NULL || pKeys == NULL) {
        return;
    }
    for (SHORT n = 0; n < nKeys && n < GetNumVirtualKeys(); n++) {
        const BYTE nKey = pKeys[n];
        // Edit capture: with bit 1 of the input mode set (read for each key), a key that the
        // control holding the keyboard capture takes goes no further.
        if ((pGame->m_gameSave.m_mode & 0x2) != 0 && m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        // A shown dialog state takes its digits and Return.
        if (OnDialogKey(nKey)) {
            continue;
        }
        if (pGame->m_gameSave.m_mode != 0xFFFFFFFFu) {
            // Only normal play takes these keys.
            continue;
        }
        // Debug keys: they come on at the first key after the game's "Debug Mode" copy is set.
        if (!m_bDebugMode && pGame->m_cOptions.m_bDebugMode != 0) {
            m_bDebugMode = TRUE;
        }
        const BOOL bCtrl = GetCtrlKey();
        // Ctrl+Space, while the debug keys are on or the game's "Cheats" copy is on: the console
        // line opens or closes.
        if (nKey == VK_SPACE && bCtrl && (m_bDebugMode || pGame->m_cOptions.m_bCheatsEnabled != 0)) {
            ToggleConsoleInput(*this);
            continue;
        }
        INT nDirection = 0;
        switch (nKey) {
        case VK_UP: case VK_NUMPAD8: nDirection = 1; break;
        case VK_NUMPAD9: nDirection = 2; break;
        case VK_RIGHT: case VK_NUMPAD6: nDirection = 3; break;
        case VK_NUMPAD3: nDirection = 4; break;
        case VK_DOWN: case VK_NUMPAD2: nDirection = 5; break;
        case VK_NUMPAD1: nDirection = 6; break;
        case VK_LEFT: case VK_NUMPAD4: nDirection = 7; break;
        case VK_NUMPAD7: nDirection = 8; break;
        default: break;
        }
        if (nDirection != 0) {
            CGameArea* pVisible = pGame->GetVisibleArea();
            if (pVisible != NULL) {
                pVisible->SetKeyScrollDirection(nDirection);
            }
            continue;
        }
        if (nKey == VK_SPACE && !bCtrl) {
            TogglePauseGame(TRUE, TRUE, 0);
            continue;
        }
        if (nKey == VK_SNAPSHOT) {
            CEngine* pActive = g_pTavrelTessel->m_pActiveEngine;
            if (pActive != NULL && pActive->pVidMode != NULL) {
                pActive->pVidMode->RequestPrintScreen();
            }
            continue;
        }
        if (nKey == pGame->GetKeymap(KEYMAP_QUICK_SAVE)
            && bCtrl == (pGame->GetKeymapFlag(KEYMAP_QUICK_SAVE) != 0)) {
            QuickSave();
        } else if (nKey == pGame->GetKeymap(KEYMAP_QUICK_LOAD)
            && bCtrl == (pGame->GetKeymapFlag(KEYMAP_QUICK_LOAD) != 0)) {
            QuickLoad();
            return; // the game was replaced: the keys of this update belong to the old one
        }
    }
}

// ---- the quick save and load keys and the status line ----------------------------------------------

namespace {

void LogStatusLine(const CString& sLine)
{
    if (g_bLoggingOn) {
        g_logLine = sLine;
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

} // namespace

void CScreenWorld::QuickSave()
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    if (pGame == NULL || !pGame->m_bGameLoaded) {
        return;
    }
    STRREF strError = static_cast<STRREF>(-1);
    if (!pGame->CanSaveGame(&strError, FALSE, FALSE)) {
        CString sLine;
        sLine.Format("TKMain: no save: %s\n", static_cast<const char*>(FetchString(strError)));
        LogStatusLine(sLine);
        ShowQuickSaveLine(strError);
        return;
    }
    pGame->m_sSaveGame = pGame->GetReservedSaveName(1);
    if (!pGame->SaveGame(TRUE, FALSE, TRUE)) {
        LogStatusLine(CString("TKMain: the quick save failed\n"));
        return;
    }
    ShowQuickSaveLine(STRREF_QUICK_SAVE_DONE);
    // The keys are read on the game loop between two ticks, so the clock has not moved since the
    // game record was written: the status is the saved game's (the record keeps whole seconds,
    // and an hour is a whole number of them).
    LogGameStatus();
}

void CScreenWorld::ShowQuickSaveLine(STRREF strText)
{
    DisplayTextColored(CString(), FetchString(strText), 0, QUICK_SAVE_TEXT_COLOR, -1, FALSE);
}

void CScreenWorld::QuickLoad()
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CScreenStart* pStart = g_pTavrelTessel->m_pEngineStart;
    if (pGame == NULL || pStart == NULL) {
        return;
    }
    // The load leaves the world screen first: it comes back through its activation, which sets
    // up the new game's interface round the map. A load that fails leaves the player on the
    // start screen, not on a world screen without a game.
    if (g_pTavrelTessel->m_pActiveEngine == this) {
        pStart->m_nEngineState = 0;
        g_pTavrelTessel->SelectEngine(pStart);
    }
    if (pGame->m_bGameLoaded) {
        pGame->DestroyGame(TRUE, FALSE);
    }
    pGame->m_sSaveGame = pGame->GetReservedSaveName(1);
    if (!pGame->LoadGame(TRUE, FALSE)) {
        LogStatusLine(CString("TKMain: the quick save could not be loaded\n"));
        return;
    }
    g_pTavrelTessel->SelectEngine(this);
}

void CScreenWorld::LogGameStatusOnEntry()
{
    const CEngine* pFrom = pLastEngine;
    if (pFrom != NULL
        && (pFrom == g_pTavrelTessel->m_pEngineStart || pFrom == g_pTavrelTessel->m_pEngineLoad
            || pFrom == g_pTavrelTessel->m_pEngineCreateChar)) {
        LogGameStatus();
    }
}

void CScreenWorld::LogGameStatus()
{
    if (!g_bLoggingOn) {
        return;
    }
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CGameArea* pArea = pGame->GetVisibleArea();
    CString sTime;
    CTimerWorld::GetCurrentTimeString(pGame->m_worldTime.m_gameTime, 16410, sTime);
    std::string sLine = "Game: ";
    sLine += pArea != nullptr ? std::string(pArea->m_resRef.GetTerminated().c_str()) : std::string("-");
    sLine += " ";
    sLine += static_cast<const char*>(sTime);
    sLine += " party";
    for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
        const LONG id = pGame->m_characterPortraits[n];
        CGameObject* pObject = nullptr;
        if (id == -1
            || pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                != CGameObjectArray::SUCCESS) {
            continue;
        }
        sLine += " ";
        sLine += static_cast<const char*>(static_cast<CGameSprite*>(pObject)->GetScriptName());
        pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    CString sRest;
    sRest.Format(" gold %u reputation %d\n", static_cast<unsigned>(pGame->m_gameSave.m_nPartyGold),
        static_cast<int>(pGame->m_nReputation / 10));
    sLine += static_cast<const char*>(sRest);
    LogStatusLine(CString(sLine.c_str()));
}
