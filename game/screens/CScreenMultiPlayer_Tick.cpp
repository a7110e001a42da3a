// CScreenMultiPlayer: the lobby's tick and the join synchronisation of a client that has just
// joined (see the header).
#include "CScreenMultiPlayer.h"

#include "CMultiplayerSettings.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CSoundMixer.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "win32/Kernel.h"
#include "win32/Time.h"

namespace {

// Attempts per character slot, and how long one waits for the host's answer.
constexpr INT SLOT_ATTEMPTS = 3;
// With SLOT_ATTEMPTS at 3, a slot whose answer does not come holds the join for 3 x 5000 ms, about
// 15 seconds, before the session is closed.
constexpr DWORD SLOT_WAIT_MS = 5000;
constexpr DWORD WAIT_SLEEP_MS = 60;
constexpr DWORD FRAME_SLEEP_MS = 25;
constexpr DWORD TICK_SLEEP_MS = 40;

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// Under the manager's render lock: the chat line, unless the interface is gone (the engines are
// destroyed at shut-down while the game loop may still be in the lobby's tick).
void AppendLine(CUIManager& ui, STRREF strRef)
{
    // Checked here because callers may have given up the render lock shortly before, and the
    // panels can have been destroyed in the meantime; a missing interface is an expected state and
    // raises no assertion.
    if (!ui.m_bLoaded) {
        return;
    }
    CUIPanel* pPanel = ui.GetPanel(0);
    // A missing panel and a control of another type both end as a NULL pText, so one test below
    // covers the two cases and the assertion text tells them apart.
    auto* pText = pPanel != NULL
        ? dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CScreenMultiPlayer::CONTROL_CHAT_DISPLAY))
        : NULL;
    if (pText == NULL) {
        AssertionFailed(__LINE__, __FILE__, pPanel == NULL ? "pPanel != NULL" : "pText != NULL", NULL);
        return;
    }
    pText->DisplayString(CString(""), CTavrelEngine::FetchString(strRef), pText->m_rgbNameColor,
        pText->m_rgbTextColor, -1, FALSE);
}

} // namespace

// Blocks until no frame is requested and none is being drawn. Both flags are polled, as a
// requested frame may not have begun rendering yet. Without an engine there is nothing to wait
// for.
void CScreenMultiPlayer::WaitForFrameIdle()
{
    if (g_pTessel == NULL) {
        return;
    }
    while (g_pTessel->m_bFrameRequested.load() || g_pTessel->m_bRendering.load()) {
        // A frame still pending at shut-down need not be drawn any more, so waiting on for it
        // could hang the caller.
        if (g_pTessel->m_bShutDown.load()) {
            return;
        }
        SleepEx(FRAME_SLEEP_MS, FALSE);
    }
}

// Unlike WaitForFrameIdle, this first asks for a new frame, so that what the caller has just
// changed reaches the screen before the function returns. nSleep is the polling interval in
// milliseconds.
void CScreenMultiPlayer::WaitForFrameDrawn(DWORD nSleep)
{
    if (g_pTessel == NULL) {
        return;
    }
    if (g_pTavrelTessel != NULL) {
        g_pTavrelTessel->GetTavrelMessage()->Network().RequestFrame();
    }
    while (g_pTessel->m_bFrameRequested.load() || g_pTessel->m_bRendering.load()) {
        if (g_pTessel->m_bShutDown.load()) {
            return;
        }
        SleepEx(nSleep, FALSE);
    }
}

// One pass of the lobby loop. Panel work is done under the render lock, while the world update,
// the join's waits and StartGame run outside it. That is why m_bLoaded is tested again after the
// lock has been taken: the first test is made without it and may be out of date.
void CScreenMultiPlayer::TimerAsynchronousUpdate()
{
    COmnGame* pGame = Game();
    if (pGame == NULL || !m_cUIManager.m_bLoaded) {
        // Without its interface the lobby only keeps the game going under it.
        CScreenWorld::AsynchronousUpdateUnderOtherScreen();
        return;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    CTavrelMessage* pMessage = g_pTavrelTessel->GetTavrelMessage();
    CTavrelMessage::CNetworkPort& net = pMessage->Network();

    BOOL bStartNow = FALSE;
    m_cUIManager.m_csRender.Lock();
    // The interface goes under the render lock (at shut-down, on the main thread): once it is
    // gone the tick touches none of it.
    if (!m_cUIManager.m_bLoaded) {
        m_cUIManager.m_csRender.Unlock();
        return;
    }
    CUIPanel* pTop = GetTopPopup();
    if (m_nEngineState == 2) {
        // The world update runs without the render lock. During that gap the interface may go and
        // the popup stack may change, hence the second m_bLoaded test and the new GetTopPopup call
        // after locking again.
        m_cUIManager.m_csRender.Unlock();
        if (CScreenWorld* pWorld = g_pTavrelTessel->m_pEngineWorld) {
            pWorld->AsynchronousUpdate(FALSE);
        }
        m_cUIManager.m_csRender.Lock();
        if (!m_cUIManager.m_bLoaded) {
            m_cUIManager.m_csRender.Unlock();
            return;
        }
        pTop = GetTopPopup();
    } else {
        // Compares the setting with the value kept from the last tick, so the chat line appears
        // once when the game becomes loaded and not on each pass.
        if (settings.m_bGameLoaded && !m_bGameLoaded) {
            AppendLine(m_cUIManager, STRREF_GAME_LOADED);
        }
        m_bGameLoaded = settings.m_bGameLoaded;
        if (g_pTessel->cNetwork.MakePlayersVisible()) {
            pMessage->SendSettings(CString(""));
        }
        if (settings.m_bJoinedLate == 1 && settings.m_bArbitrationLockStatus == 1) {
            // SynchroniseJoin is entered with the render lock held and gives it back held only
            // when it returns TRUE. After FALSE the lock is already released, so unlocking here
            // would be one release too many.
            if (!SynchroniseJoin()) {
                // The session is abandoned: the start screen is active and the lock is released.
                return;
            }
        }
        bStartNow = UpdateDemoHost();
    }
    // Holds for a client in an open session, in engine state 1, once CanStartGame agrees. It is
    // worked out before the state change from 2 to 1 further down, so a client leaving state 2
    // starts on a later tick at the earliest.
    const BOOL bClientMayStart
        = net.GetSessionOpen() && !net.GetSessionHosting() && m_nEngineState == 1 && CanStartGame();
    if (pTop == NULL) {
        if (g_pTessel->m_nFrameCount.load() % 10 != 0) {
            RefreshMainPanel();
        }
        if (bClientMayStart) {
            bStartNow = TRUE;
        }
    } else {
        UpdatePopupPanel(static_cast<INT>(pTop->m_nID));
        if (bClientMayStart) {
            // Open popups are cancelled from the top before the game starts. The count guards the
            // loop: two popups go 2, 1, 0 and it ends, but if a cancel leaves the count where it
            // was, the loop breaks instead of spinning with the render lock held.
            while (GetTopPopup() != NULL) {
                const INT nBefore = m_lPopupStack.GetCount();
                OnCancelButtonClick();
                if (m_lPopupStack.GetCount() >= nBefore) {
                    break;
                }
            }
            bStartNow = TRUE;
        }
    }
    if (net.GetSessionOpen() && m_nEngineState == 2 && settings.m_bArbitrationLockStatus) {
        // The characters created in the in-game lobby enter the game at the start location.
        if (net.GetSessionHosting()) {
            pGame->MultiplayerSetCharacterCreationLocation();
        }
        m_nEngineState = 1;
        UpdateMainPanel(1);
    }
    m_cUIManager.m_csRender.Unlock();
    // Deferred to this point so that StartGame runs after this function has given up the render
    // lock.
    if (bStartNow) {
        StartGame();
    }
    SetCursor(0);
    m_cUIManager.TimerUpdate();
    if (COmnCursor* pCursor = g_pTavrelTessel->m_pObjectCursor) {
        pCursor->ApplyToVidMode(pVidMode);
    }
    SleepEx(TICK_SLEEP_MS, FALSE);
}

// Fetches the character slots from the host one after another while a download popup is shown. The
// caller must hold the render lock. TRUE returns with it held again; FALSE returns with it
// released, whether through shut-down, a destroyed interface or an abandoned session.
BOOL CScreenMultiPlayer::SynchroniseJoin()
{
    COmnGame* pGame = Game();
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    CTavrelMessage* pMessage = g_pTavrelTessel->GetTavrelMessage();
    CTavrelMessage::CNetworkPort& net = pMessage->Network();

    // Cleared before the work starts, so that a later tick does not begin the same synchronisation
    // again.
    settings.m_bJoinedLate = 0;
    m_nErrorState = ERROR_DOWNLOADING;
    m_strErrorText = STRREF_DOWNLOADING;
    SummonPopup(6);

    if (pVidMode != NULL) {
        pVidMode->SetPointerVisible(FALSE);
    }
    // The popup has to be visible before the long wait begins. A renderer that needs this lock
    // would otherwise hold up the very frame being waited for.
    m_cUIManager.m_csRender.Unlock();
    WaitForFrameDrawn(FRAME_SLEEP_MS);
    m_cUIManager.m_csRender.Lock();

    BOOL bAbandoned = FALSE;
    m_cUIManager.m_csRender.Unlock();
    for (INT nSlot = 0; nSlot < MAX_CHARACTERS && !bAbandoned; nSlot++) {
        INT nFailed = 0;
        BOOL bDone = FALSE;
        while (!bDone && !bAbandoned) {
            // Read again for each attempt, so a retry addresses whoever is the host by then.
            const INT nHost = net.GetHostPlayerSlot();
            pMessage->DemandCharacterSlotData(static_cast<SHORT>(nSlot), FALSE, static_cast<SHORT>(nHost));
            const DWORD nStart = GetTickCount();
            CString sHost;
            if (nHost != -1) {
                net.GetPlayerName(nHost, sHost);
            }
            for (;;) {
                const DWORD nNow = GetTickCount();
                // A tick count below the start means GetTickCount has wrapped round to zero, which
                // it does after about 49.7 days; the attempt is then counted as timed out.
                if (nNow < nStart || nNow - nStart >= SLOT_WAIT_MS) {
                    break;
                }
                // This loop stands in for the normal tick while it waits, so music, blocking
                // messages and frame requests have to be served from here, about every 60 ms.
                g_pTessel->cSoundMixer.UpdateMusic();
                pMessage->HandleBlockingMessages();
                net.RequestFrame();
                SleepEx(WAIT_SLEEP_MS, FALSE);
                if (g_pTessel->m_bShutDown.load()) {
                    // The application is closing: the lobby's interface is going or gone.
                    return FALSE;
                }
                if (!net.GetSessionOpen()) {
                    bAbandoned = TRUE;
                    break;
                }
                if (net.PeekSpecificMessage(sHost, CTavrelMessage::MSG_TYPE_CHARACTER_SLOT,
                        CTavrelMessage::MSG_SUBTYPE_CHARACTER_SLOT_DATA)) {
                    std::vector<BYTE> aMessage;
                    if (net.FetchSpecificMessage(sHost, CTavrelMessage::MSG_TYPE_CHARACTER_SLOT,
                            CTavrelMessage::MSG_SUBTYPE_CHARACTER_SLOT_DATA, aMessage)) {
                        pMessage->OnCharacterSlotData(
                            nHost, aMessage.data(), static_cast<DWORD>(aMessage.size()));
                    }
                    bDone = TRUE;
                    break;
                }
            }
            if (!bDone && !bAbandoned) {
                ++nFailed;
                // Why a join ends at the start screen is otherwise not told anywhere.
                if (g_bLoggingOn) {
                    g_logLine.Format("TKMain: join: character slot %d not received from the host (attempt %d of %d)\n",
                        nSlot, nFailed, SLOT_ATTEMPTS);
                    LogWrite(&g_logFile, &g_logLine);
                    LogFlush(&g_logFile);
                }
                // The failure count belongs to one slot: attempts 1 and 2 ask again, the third
                // closes the session and ends the outer loop as well.
                if (nFailed >= SLOT_ATTEMPTS) {
                    s_pfnCloseSession();
                    bAbandoned = TRUE;
                }
            }
        }
    }
    m_cUIManager.m_csRender.Lock();
    if (!m_cUIManager.m_bLoaded) {
        m_cUIManager.m_csRender.Unlock();
        return FALSE;
    }
    DismissPopup();
    if (pVidMode != NULL) {
        pVidMode->SetPointerVisible(TRUE);
    }
    // The pause of a second runs without the render lock, with the music updated on either side of
    // it. Shut-down is tested again afterwards, before the start screen or the game is touched.
    m_cUIManager.m_csRender.Unlock();
    g_pTessel->cSoundMixer.UpdateMusic();
    SleepEx(1000, FALSE);
    g_pTessel->cSoundMixer.UpdateMusic();
    if (g_pTessel->m_bShutDown.load()) {
        return FALSE;
    }

    if (bAbandoned) {
        if (CScreenStart* pStart = g_pTavrelTessel->m_pEngineStart) {
            pStart->m_nEngineState = 0;
            SelectEngine(pStart);
            pStart->ShowDisconnectMessage();
        }
        pGame->DestroyGame(TRUE, FALSE);
        return FALSE;
    }
    m_cUIManager.m_csRender.Lock();
    AppendLine(m_cUIManager, STRREF_DOWNLOADED);
    // The local player is marked ready only after the slot loop has run to its end without the
    // session being abandoned.
    settings.SetPlayerReady(net.GetLocalPlayerID(), TRUE, TRUE);
    return TRUE;
}
