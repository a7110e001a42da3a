// CScreenWorld: the frame of the world screen (main thread), the pause toggle with its session
// routing, and the start of a timed scroll toward a point.
#include "CScreenWorld.h"

#include <algorithm>

#include "CGameArea.h"
#include "COmnGame.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CVidMode.h"
#include "Video3d.h"
#include "afx/CSingleLock.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

namespace {

constexpr DWORD MODE_DIALOG = 0x182;
constexpr DWORD MODE_DIALOG_SESSION = 0x502;
constexpr INT PARTY_DEATH_PANEL = 17;
constexpr INT PERMISSION_PAUSE = 4;
constexpr STRREF STR_PAUSE_REFUSED = 20701;
constexpr STRREF STR_PAUSED = 16321;
constexpr STRREF STR_UNPAUSED = 16322;
constexpr COLORREF NOTICE_COLOR = 0xFF;
constexpr DWORD UNPAUSE_GUARD_MS = 1500;
constexpr DWORD PAUSE_GUARD_MS = 1000;

void SleepOnThisThread(DWORD nMilliseconds)
{
    SleepEx(nMilliseconds, FALSE);
}

} // namespace

void (*CScreenWorld::s_pfnTickSleep)(DWORD nMilliseconds) = SleepOnThisThread;

void CScreenWorld::TimerSynchronousUpdate()
{
    CVidMode* pMode = pVidMode;
    if (m_bRefreshFogOWar.exchange(0) != 0 && pMode != NULL) {
        pMode->LoadVisibilityCells(CString("FOGOWAR"));
    }
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame != NULL) {
        pGame->SynchronousUpdate();
    }
    {
        // An area that was just activated or loaded is not drawn until it has settled: the screen
        // keeps the previous frame. The world lock keeps the area from being deleted by the tick
        // while its countdown is read.
        CSingleLock lock(&m_critSect, TRUE);
        CGameArea* pVisible = pGame != NULL ? pGame->GetVisibleArea() : NULL;
        if (pVisible != NULL && pVisible->m_nStartDelay >= 2) {
            return;
        }
    }
    m_cUIManager.Render();
    {
        CSingleLock lock(&m_critSect, TRUE);
        // The area may have gone while the panels were drawn: ask again under the lock.
        CGameArea* pVisible = pGame != NULL ? pGame->GetVisibleArea() : NULL;
        if (pVisible != NULL && pMode != NULL) {
            // On the OpenGL display the area's drawing is cut to the viewport by the scissor.
            const BOOL b3d = g_pTessel != NULL && g_pTessel->cVideo.Is3dAccelerated();
            if (b3d) {
                EnableScissor3d();
            }
            pVisible->Render(pMode, 0);
            if (b3d) {
                DisableScissor3d();
            }
        }
    }
    if (pMode != NULL) {
        pMode->Flip(TRUE);
    }
}

BOOL CScreenWorld::TogglePauseGame(BYTE bPlayer, BYTE bNotify, LONG nPlayerId)
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL) {
        return FALSE;
    }
    CNetwork& network = g_pTessel->cNetwork;
    const BOOL bSession = network.GetSessionOpen();
    const BOOL bHost = bSession && network.GetSessionHosting();
    const DWORD nMode = pGame->m_gameSave.m_mode;

    if (pGame->m_gameSave.m_bArenaMode && bNotify) {
        DisplayTextColored(
            CString(""), FetchString(STR_PAUSE_REFUSED), NOTICE_COLOR, NOTICE_COLOR, -1, FALSE);
        return FALSE;
    }
    if (bSession && !bHost && bNotify) {
        const INT nSlot = network.GetLocalPlayerLocation();
        if (!pGame->m_multiplayerSettings.GetPermission(nSlot, PERMISSION_PAUSE)) {
            DisplayTextColored(
                CString(""), FetchString(STR_PAUSE_REFUSED), NOTICE_COLOR, NOTICE_COLOR, -1, FALSE);
            return FALSE;
        }
        g_pTavrelTessel->m_cTavrelMessage.RequestPause(bPlayer, m_bPaused ? 0 : 1);
        return TRUE;
    }
    if (bHost) {
        if (nMode == MODE_DIALOG || nMode == MODE_DIALOG_SESSION || pGame->m_multiplayerSettings.m_bDialogLockTaken
            || (m_bPaused && m_bHardPaused) || (bPlayer && m_nPauseNoticeDelay > 0)) {
            return TRUE;
        }
        if (bPlayer) {
            const DWORD nNow = GetTickCount();
            const BOOL bDeathOrDialog = m_nTopPopupId == PARTY_DEATH_PANEL
                || static_cast<DWORD>(m_nTopPopupId) == GetDialogPanelId();
            if (m_bPaused && !bDeathOrDialog && m_nLastPauseTime < nNow
                && nNow - m_nLastPauseTime < UNPAUSE_GUARD_MS) {
                return TRUE;
            }
            if (!m_bPaused && m_nLastUnpauseTime < nNow && nNow - m_nLastUnpauseTime < PAUSE_GUARD_MS) {
                return TRUE;
            }
        }
        if (bNotify) {
            g_pTavrelTessel->m_cTavrelMessage.SendPauseStatus(m_bHardPaused, m_bPaused ? 0 : 1,
                nPlayerId != 0 ? nPlayerId : static_cast<LONG>(network.GetLocalPlayerID()), bPlayer, TRUE);
        }
    }

    CString sText;
    if (!m_bPaused) {
        pGame->m_worldTime.StopTime();
        m_bPaused = 1;
        if (bPlayer) {
            m_bPlayerPaused = 1;
        }
        pGame->m_bGamePaused = 1;
        sText = FetchString(STR_PAUSED);
        if (bSession) {
            m_nLastPauseTime = GetTickCount();
        }
    } else if (m_nTopPopupId != PARTY_DEATH_PANEL
        && static_cast<DWORD>(m_nTopPopupId) != GetDialogPanelId()) {
        pGame->m_worldTime.StartTime();
        m_bPaused = 0;
        pGame->m_bGamePaused = 0;
        m_bPlayerPaused = 0;
        sText = FetchString(STR_UNPAUSED);
        if (bSession) {
            m_nLastUnpauseTime = GetTickCount();
        }
    }

    CString sName;
    if (bSession) {
        if (bHost && nPlayerId == 0) {
            network.GetPlayerName(network.GetLocalPlayerLocation(), sName);
        } else {
            const INT nSlot = network.FindPlayerLocationByID(static_cast<DWORD>(nPlayerId), FALSE);
            if (nSlot != -1) {
                network.GetPlayerName(nSlot, sName);
            }
        }
    }
    DisplayTextColored(sName, sText, NOTICE_COLOR, NOTICE_COLOR, -1, FALSE);
    return TRUE;
}

SHORT CScreenWorld::ScrollSpeed(SHORT nSpeed)
{
    // A negative speed jumps; the product is taken in 64 bits and kept within a SHORT, so a fast
    // speed at a high frame rate never wraps into a negative one.
    if (nSpeed <= 0) {
        return 0;
    }
    const LONGLONG nScaled = static_cast<LONGLONG>(nSpeed) * static_cast<LONGLONG>(CTessel::FRAME_RATE) / 24;
    return static_cast<SHORT>(std::min<LONGLONG>(nScaled, 32767));
}

void CScreenWorld::StartScroll(INT x, INT y, SHORT nSpeed)
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    CGameArea* pVisible = pGame != NULL ? pGame->GetVisibleArea() : NULL;
    if (pVisible == NULL) {
        return;
    }
    // The three writes as one unit under the view lock: the render's scroll step reads them together.
    COmnara& viewport = pVisible->m_cOmnara;
    CSingleLock lock(&viewport.cViewLock, TRUE);
    viewport.ptScrollDest = CPoint(x, y);
    viewport.dwLastScrollTick = GetTickCount();
    viewport.nScrollSpeed = ScrollSpeed(nSpeed);
}
