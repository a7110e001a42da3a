// CScreenWorld: TEMPORARY (the world-screen-completion issue) stand-ins of the world-screen
// operations the game tick calls (party choice, area release, host sequences, dialog display; party
// comments and banter and the automated speed adjustment stay until a later issue: party comments,
// banter and speed adjustment), of the session and other services the tick and the pause use that
// are not built yet, and the keys of normal play until the key dispatch exists. Each stand-in
// records its call in CStandInLog.
#include "CScreenWorld.h"

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CScreenStart.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CUIControlEditConsole.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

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
void CScreenWorld::StartPartyChoice() { StandInCall("CScreenWorld::StartPartyChoice"); }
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
void CScreenWorld::ReturnToWorld() { StandInCall("CScreenWorld::ReturnToWorld"); }
void CScreenWorld::CheckSequenceEnd() { StandInCall("CScreenWorld::CheckSequenceEnd"); }
void CScreenWorld::CheckSyncSignal() { StandInCall("CScreenWorld::CheckSyncSignal"); }
void CScreenWorld::ShowDeathPanel() { StandInCall("CScreenWorld::ShowDeathPanel"); }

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
        CScreenStart* pStart = g_pTavrelTessel->m_pEngineStart;
        if (pStart == NULL) {
            continue;
        }
        if (nKey == pGame->GetKeymap(CScreenStart::KEYMAP_QUICK_SAVE)
            && bCtrl == (pGame->GetKeymapFlag(CScreenStart::KEYMAP_QUICK_SAVE) != 0)) {
            pStart->QuickSave();
        } else if (nKey == pGame->GetKeymap(CScreenStart::KEYMAP_QUICK_LOAD)
            && bCtrl == (pGame->GetKeymapFlag(CScreenStart::KEYMAP_QUICK_LOAD) != 0)) {
            pStart->QuickLoad();
            return; // the game was replaced: the keys of this update belong to the old one
        }
    }
}
