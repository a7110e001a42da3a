// CTessel: the per-frame work. The asynchronous update (game-loop thread) keeps music streaming,
// wakes the resource thread, measures the update rate and polls wheel, pointer, buttons and keys
// for the active engine; the synchronous update (main thread) applies display changes and has
// the active engine draw. Also engine selection, the full-screen switch, activation, the reset of
// the polling state and the sound on/off pair.
//
// All input is polled: GetAsyncKeyState for buttons and keys (bit 15 held now, bit 0 pressed
// since the previous poll, so a click shorter than an update is still seen) and GetCursorPos for
// the pointer, read before the buttons: the platform paces the two, so a press is taken at the
// place where the player made it. Window messages feed only the wheel queue and the caps-lock
// state.
#include "CTessel.h"

#include <atomic>

#include "CEngine.h"
#include "CKeyInfo.h"
#include "CVidMode.h"
#include "win32/Input.h"
#include "win32/MessageBox.h"
#include "win32/Rect.h"
#include "win32/Time.h"
#include "win32/User.h"
#include "win32/VirtualKeys.h"

namespace {

// One notch of the wheel.
const INT WHEEL_NOTCH = 120;

// Bits of a GetAsyncKeyState answer.
const SHORT KEY_HELD = static_cast<SHORT>(0x8000);
const SHORT KEY_PRESSED_SINCE_POLL = 0x0001;

// The engine operations of one mouse button.
struct ButtonOperations {
    BOOL (CEngine::*pfnCheck)();
    void (CEngine::*pfnDown)(LONG, LONG);
    void (CEngine::*pfnDoubleClick)(LONG, LONG);
    void (CEngine::*pfnUp)(LONG, LONG);
};

const ButtonOperations LEFT_BUTTON = { &CEngine::CheckMouseLButton, &CEngine::OnLButtonDown,
    &CEngine::OnLButtonDblClk, &CEngine::OnLButtonUp };
const ButtonOperations RIGHT_BUTTON = { &CEngine::CheckMouseRButton, &CEngine::OnRButtonDown,
    &CEngine::OnRButtonDblClk, &CEngine::OnRButtonUp };
const ButtonOperations MIDDLE_BUTTON = { &CEngine::CheckMouseMButton, &CEngine::OnMButtonDown,
    &CEngine::OnMButtonDblClk, &CEngine::OnMButtonUp };

// A wheel event as it travels through the queue: the message's 32-bit wParam as a pointer value.
void* WheelEventToQueue(WPARAM wParam)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<DWORD>(wParam)));
}

WPARAM WheelEventFromQueue(void* pEvent)
{
    return static_cast<WPARAM>(static_cast<DWORD>(reinterpret_cast<uintptr_t>(pEvent)));
}

BOOL IsSupportedDesktopDepth(int nBitsPerPixel)
{
    return nBitsPerPixel == 16 || nBitsPerPixel == 24 || nBitsPerPixel == 32;
}

int Distance(LONG a, LONG b)
{
    return (a > b) ? static_cast<int>(a - b) : static_cast<int>(b - a);
}

// Polls one mouse button for the active engine: press, double click, release, or a press and
// release between two polls. The button is skipped when the engine does not check it.
void PollButton(CTessel& app, int nKey, BOOL& bDown, POINT& ptDown, DWORD& nFrames, const ButtonOperations& ops)
{
    CEngine* pEngine = app.m_pActiveEngine;
    if (!(pEngine->*ops.pfnCheck)()) {
        return;
    }

    SHORT nState = GetAsyncKeyState(nKey);
    const POINT pt = app.m_ptPointer;
    nFrames++;

    if (bDown) {
        // A held button with a new press since the last poll was let go and pressed again
        // between two polls (a drag's release and a quick click on a slow update): the hold
        // ends first, then the new press is taken below as any other, tap or hold.
        const BOOL bPressedAgain = (nState & KEY_PRESSED_SINCE_POLL) != 0;
        if ((nState & KEY_HELD) != 0 && !bPressedAgain) {
            return;
        }
        bDown = FALSE;
        (pEngine->*ops.pfnUp)(pt.x, pt.y);
        if (!bPressedAgain) {
            return;
        }
    }
    BOOL bHeldNow = (nState & KEY_HELD) != 0;
    BOOL bTapped = !bHeldNow && (nState & KEY_PRESSED_SINCE_POLL) != 0;
    if (!bHeldNow && !bTapped) {
        return;
    }
    BOOL bNear = nFrames < app.m_nDoubleClickFrames && Distance(pt.x, ptDown.x) <= app.m_nDoubleClickWidth / 2
        && Distance(pt.y, ptDown.y) <= app.m_nDoubleClickHeight / 2;
    if (bNear) {
        (pEngine->*ops.pfnDoubleClick)(pt.x, pt.y);
        // The double click closes the window: a third press cannot make another one.
        nFrames = app.m_nDoubleClickFrames;
    } else {
        (pEngine->*ops.pfnDown)(pt.x, pt.y);
        ptDown = pt;
        nFrames = 0;
    }
    if (bHeldNow) {
        bDown = TRUE;
    } else {
        // Pressed and released between two polls.
        (pEngine->*ops.pfnUp)(pt.x, pt.y);
    }
}

// Polls the active engine's keys and reports, in one OnKeyDown, the keys newly pressed and the
// keys held long enough to repeat, in the order of the engine's key array.
void PollKeyboard(CEngine* pEngine)
{
    SHORT nKeys = pEngine->GetNumVirtualKeys();
    if (nKeys <= 0) {
        return;
    }
    CKeyInfo* pKeys = pEngine->GetVirtualKeys();
    BYTE* pFlags = pEngine->GetVirtualKeysFlags();
    if (pKeys == NULL || pFlags == NULL) {
        return;
    }
    SHORT nPressed = 0;
    for (SHORT i = 0; i < nKeys; i++) {
        CKeyInfo& key = pKeys[i];
        SHORT nState = GetAsyncKeyState(key.m_nKey);
        if (nState == 0) {
            key.m_nPressedFrames = 0;
            continue;
        }
        DWORD nBefore = key.m_nPressedFrames;
        key.m_nPressedFrames++;
        if (nBefore == 0) {
            pFlags[nPressed++] = key.m_nKey;
        } else if (key.m_nPressedFrames >= key.m_nRepeatDelay) {
            // A period of 0 would divide by zero; it repeats every update instead.
            DWORD nPeriod = (key.m_nRepeatRate != 0) ? key.m_nRepeatRate : 1;
            if ((key.m_nPressedFrames - key.m_nRepeatDelay) % nPeriod == 0) {
                pFlags[nPressed++] = key.m_nKey;
            }
        }
        if ((nState & KEY_HELD) == 0) {
            // Only tapped between two polls: it is up again.
            key.m_nPressedFrames = 0;
        }
    }
    if (nPressed > 0) {
        pEngine->OnKeyDown(nPressed);
    }
}

// No double click is pending: the next press of each button is a new click.
void EndDoubleClickWindows(CTessel& app)
{
    app.m_nLButtonFrames = app.m_nDoubleClickFrames;
    app.m_nRButtonFrames = app.m_nDoubleClickFrames;
    app.m_nMButtonFrames = app.m_nDoubleClickFrames;
}

// No double click is pending, and button presses made meanwhile are read away.
void ResetButtonState(CTessel& app)
{
    EndDoubleClickWindows(app);
    // A press made after a move shows only once the pointer has been read after the move: the
    // pointer is read first, so that those presses are read away too. The update reads it anew.
    POINT ptIgnored;
    GetCursorPos(&ptIgnored);
    GetAsyncKeyState(static_cast<int>(app.m_nLButtonKey));
    GetAsyncKeyState(static_cast<int>(app.m_nRButtonKey));
    GetAsyncKeyState(VK_MBUTTON);
}

// A key of the engine already down counts as held, so that it is not a new press, and a press
// made meanwhile is read away. A key that is up starts from nothing: a press that comes after
// this read and before the engine's first poll (a key struck as soon as the screen shows) is a
// new press, not one held from before.
void ResetKeyState(CEngine* pEngine)
{
    SHORT nKeys = pEngine->GetNumVirtualKeys();
    CKeyInfo* pKeys = (nKeys > 0) ? pEngine->GetVirtualKeys() : NULL;
    if (pKeys == NULL) {
        return;
    }
    for (SHORT i = 0; i < nKeys; i++) {
        const SHORT nState = GetAsyncKeyState(pKeys[i].m_nKey);
        pKeys[i].m_nPressedFrames = (nState & KEY_HELD) != 0 ? 1 : 0;
    }
}

// The main thread reads the flag under the mode's pointer lock when it draws the pointer.
void SetPointerInWindow(CVidMode* pMode, BOOL bInWindow)
{
    pMode->m_csPointer.Lock();
    pMode->m_bPointerInWindow = bInWindow;
    pMode->m_csPointer.Unlock();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Asynchronous update (game-loop thread)

void CTessel::AsynchronousUpdate(UINT /*uTimerId*/, UINT /*uMsg*/, DWORD /*dwUser*/, DWORD /*dw1*/, DWORD /*dw2*/)
{
    // Nothing runs while suspended (a box is up, the window is rebuilt, the focus is elsewhere, the
    // application has shut down) or while the process is frozen for an assertion box.
    if (m_bSuspended || ThreadsFrozen()) {
        return;
    }

    cSoundMixer.UpdateMusic();
    m_nFrameCount++;

    if (m_bServicesStarted && !m_bExitResourceThread) {
        cDimm.ResumeServiceThread();
    }

    CountUpdate(GetTickCount());

    if (!m_bEngineReady || m_pActiveEngine == NULL) {
        return;
    }

    // Wheel. Whoever finds the queue flag clear owns the queue until it clears it again; when the
    // window procedure holds it, the wheel waits for the next update.
    INT nWheelSteps = 0;
    if (!m_bInMouseWheelQueue.exchange(TRUE)) {
        INT nSum = 0;
        WORD wKeyFlags = 0;
        BOOL bAnyEvent = FALSE;
        while (!m_lMouseWheel.IsEmpty()) {
            WPARAM wEvent = WheelEventFromQueue(m_lMouseWheel.RemoveHead());
            nSum += static_cast<SHORT>(HIWORD(wEvent));
            wKeyFlags = LOWORD(wEvent);
            bAnyEvent = TRUE;
        }
        BOOL bForward;
        INT nRemainder;
        if (nSum >= 0) {
            nWheelSteps = nSum / WHEEL_NOTCH;
            nRemainder = nSum % WHEEL_NOTCH;
            bForward = TRUE;
        } else {
            nWheelSteps = (-nSum) / WHEEL_NOTCH;
            nRemainder = -((-nSum) % WHEEL_NOTCH);
            bForward = FALSE;
        }
        // The part of a notch left over counts towards the next update.
        if (bAnyEvent && nRemainder != 0) {
            WPARAM wRemainder = MAKEWPARAM(wKeyFlags, static_cast<WORD>(static_cast<SHORT>(nRemainder)));
            m_lMouseWheel.AddTail(WheelEventToQueue(wRemainder));
        }
        m_bInMouseWheelQueue = FALSE;
        if (nWheelSteps > 0 && m_pActiveEngine->CheckMouseWheel()) {
            m_pActiveEngine->OnMouseWheel(bForward, nWheelSteps, static_cast<INT>(m_nWheelScrollLines), wKeyFlags);
        }
    }

    // Pointer, in game-screen coordinates; (-1, -1) when it is off the game screen.
    POINT ptCursor = { 0, 0 };
    GetCursorPos(&ptCursor);
    CVidMode* pMode = m_pActiveEngine->pVidMode;
    RECT rClient;
    m_csPointer.Lock();
    rClient = m_rClient;
    m_csPointer.Unlock();
    const LONG nGameWidth = CVidMode::SCREENWIDTH;
    const LONG nGameHeight = CVidMode::SCREENHEIGHT;
    if (!m_bFullScreen && !PtInRect(&rClient, ptCursor)) {
        // Off the window. With the screen-edge pointer, the desktop's edges map onto the game
        // screen's edges, so that edge scrolling works in a window too.
        if (m_bScreenEdgePointer && (ptCursor.x == 0 || ptCursor.x == m_nScreenWidth - 1)) {
            ptCursor.y = (m_nScreenHeight > 1) ? ptCursor.y * (nGameHeight - 1) / (m_nScreenHeight - 1) : 0;
            if (ptCursor.x != 0) {
                ptCursor.x = nGameWidth - 1;
            }
            if (pMode != NULL) {
                SetPointerInWindow(pMode, TRUE);
            }
        } else if (m_bScreenEdgePointer && (ptCursor.y == 0 || ptCursor.y == m_nScreenHeight - 1)) {
            ptCursor.x = (m_nScreenWidth > 1) ? ptCursor.x * (nGameWidth - 1) / (m_nScreenWidth - 1) : 0;
            if (ptCursor.y != 0) {
                ptCursor.y = nGameHeight - 1;
            }
            if (pMode != NULL) {
                SetPointerInWindow(pMode, TRUE);
            }
        } else {
            ptCursor.x = -1;
            ptCursor.y = -1;
            if (pMode != NULL) {
                SetPointerInWindow(pMode, FALSE);
            }
        }
    } else {
        ScreenToClient(m_cWnd.GetSafeHwnd(), &ptCursor);
        // In a window with the screen-edge pointer, the game screen's own border belongs to the
        // desktop's edges above.
        if (m_bScreenEdgePointer && !m_bFullScreen
            && (ptCursor.x == 0 || ptCursor.x == nGameWidth - 1 || ptCursor.y == 0 || ptCursor.y == nGameHeight - 1)) {
            ptCursor.x = -1;
            ptCursor.y = -1;
            if (pMode != NULL) {
                SetPointerInWindow(pMode, FALSE);
            }
        } else if (pMode != NULL) {
            SetPointerInWindow(pMode, TRUE);
        }
    }
    if (ptCursor.x == m_ptPointer.x && ptCursor.y == m_ptPointer.y) {
        // A wheel step may have scrolled what lies under an unmoved pointer.
        if (nWheelSteps > 0 && m_pActiveEngine->CheckMouseMove()) {
            m_pActiveEngine->OnMouseMove(m_ptPointer.x, m_ptPointer.y);
        }
    } else {
        m_csPointer.Lock();
        m_ptPointer = ptCursor;
        m_bPointerDrawn = FALSE;
        m_csPointer.Unlock();
        if (m_pActiveEngine->CheckMouseMove()) {
            m_pActiveEngine->OnMouseMove(ptCursor.x, ptCursor.y);
        }
    }

    // Modifier keys, each for an engine that checks it. Alt is read every update: it also
    // decides below whether clicks and keys are delivered at all.
    if (m_pActiveEngine->CheckCtrlKey()) {
        m_pActiveEngine->SetCtrlKey(GetAsyncKeyState(VK_CONTROL) != 0);
    }
    if (m_pActiveEngine->CheckShiftKey()) {
        m_pActiveEngine->SetShiftKey(GetAsyncKeyState(VK_SHIFT) != 0);
    }
    BOOL bAltDown = GetAsyncKeyState(VK_MENU) != 0;
    BOOL bCheckAlt = m_pActiveEngine->CheckAltKey();
    if (bCheckAlt) {
        m_pActiveEngine->SetAltKey(bAltDown);
    }
    // The window procedure writes the caps-lock state on the main thread: a relaxed atomic read.
    if (m_pActiveEngine->CheckCapsLockKey()) {
        const WORD wCapsLock = std::atomic_ref<WORD>(m_wCapsLockState).load(std::memory_order_relaxed);
        m_pActiveEngine->SetCapsLockKey((wCapsLock & 1) != 0);
    }

    // A press after the interface changed under the pointer starts a new click: a player who
    // clicks a popup's button and then, quickly, the button that took its place must not have the
    // second click swallowed as a double click of the first.
    if (m_bForgetDoubleClick.exchange(FALSE)) {
        EndDoubleClickWindows(*this);
    }

    // Clicks and keys. While Alt is held for the desktop (Alt+Tab, Alt+Enter), an engine that does
    // not check Alt gets neither; presses made meanwhile stay latched for the first update after.
    if (bCheckAlt || !bAltDown) {
        if (m_ptPointer.x != -1) {
            PollButton(*this, static_cast<int>(m_nLButtonKey), m_bLButtonDown, m_ptLButtonDown, m_nLButtonFrames,
                LEFT_BUTTON);
            PollButton(*this, static_cast<int>(m_nRButtonKey), m_bRButtonDown, m_ptRButtonDown, m_nRButtonFrames,
                RIGHT_BUTTON);
            PollButton(*this, VK_MBUTTON, m_bMButtonDown, m_ptMButtonDown, m_nMButtonFrames, MIDDLE_BUTTON);
        }
        PollKeyboard(m_pActiveEngine);
    }

    m_pActiveEngine->UpdateTimers();
    m_pActiveEngine->TimerAsynchronousUpdate();
}

// ---------------------------------------------------------------------------------------------
// Synchronous update (main thread)

void CTessel::SynchronousUpdate()
{
    // Frozen for an assertion box: nothing more is drawn or changed.
    if (ThreadsFrozen()) {
        return;
    }

    // A system close refused during a load is sent again once the load is over.
    if (m_bCloseDeferred && !m_cProgressBar.m_bShowing && !cDimm.m_bDiscPrompt && cVideo.m_hWnd != NULL) {
        m_bCloseDeferred = 0;
        PostMessage(cVideo.m_hWnd, WM_CLOSE, 1, 0);
    }

    // Display changes requested from any thread are applied here, on the main thread.
    BOOL bDepthChangePending = cVideo.m_nNextBitsPerPixel != cVideo.m_nBitsPerPixel;
    if (!cVideo.Is3dAccelerated()) {
        if (m_bNextFullScreen == m_bFullScreen) {
            if (bDepthChangePending) {
                cVideo.SwitchBitDepth();
            } else if (cVideo.cSoftBlt.m_bReInitRequested) {
                cVideo.cSoftBlt.ReInitialize();
            }
        } else {
            if (bDepthChangePending) {
                SaveBitsPerPixel(cVideo.m_nNextBitsPerPixel);
            }
            SwitchFullScreen(TRUE);
        }
    } else if (m_bNextFullScreen != m_bFullScreen) {
        SwitchFullScreen(TRUE);
    }

    // The game-loop thread may switch engines meanwhile (SelectEngine): the pointer is read once.
    CEngine* pEngine = std::atomic_ref<CEngine*>(m_pActiveEngine).load(std::memory_order_acquire);
    if (!m_bEngineReady || pEngine == NULL || m_bSuspended) {
        return;
    }

    if (cDimm.m_bDiscPrompt) {
        DrawDiscSwapPrompt(TRUE, TRUE, cDimm.m_nDiscWanted, cDimm.GetDiscDrive(), cDimm.m_bDiscPresent);
    } else if (m_cProgressBar.m_bShowing
        && (m_cProgressBar.m_nActionProgress != 0 || m_cProgressBar.m_nActionTarget != 0)) {
        // At the end of a load in a session, the local machine waits for the others.
        BOOL bWaiting = m_cProgressBar.m_nActionProgress == m_cProgressBar.m_nActionTarget
            && cNetwork.GetSessionOpen() && !m_cProgressBar.m_bNoWait;
        UpdateProgressBar(TRUE, m_cProgressBar.m_nStatusA, m_cProgressBar.m_nActionProgress,
            m_cProgressBar.m_nActionTarget, m_cProgressBar.m_bStatusA, m_cProgressBar.m_nStatusB,
            m_cProgressBar.m_bStatusB, m_cProgressBar.m_nStatusC, static_cast<BYTE>(bWaiting),
            m_cProgressBar.m_bStatusC, m_cProgressBar.m_nWaitNumber);
    } else {
        if (cSoundMixer.m_bA3DActive) {
            cSoundMixer.UpdateListener();
        }
        CountRender(GetTickCount());
        pEngine->TimerSynchronousUpdate();
    }
}

// ---------------------------------------------------------------------------------------------
// Engine selection and the polling state

void CTessel::SelectEngine(CEngine* pEngine)
{
    if (pEngine == NULL) {
        return;
    }
    m_bEngineReady = FALSE;

    CEngine* pPrevious = m_pActiveEngine;
    // An engine that selected no display mode draws on the one of the engine it replaces. Left
    // without one, the switch would take the display down (a mode deactivated for no next mode
    // gives every surface back) here on the game loop's thread, while the main thread may still
    // be drawing the frame it began with the previous engine.
    if (pEngine->pVidMode == NULL && pPrevious != NULL) {
        pEngine->pVidMode = pPrevious->pVidMode;
    }
    if (pPrevious != NULL) {
        pPrevious->EngineDeactivated();
        if (pPrevious->pVidMode != NULL) {
            pPrevious->pVidMode->DeactivateVideoMode(pEngine->pVidMode);
        }
    }
    // Input made for the old engine does not reach the new one.
    if (!m_bInMouseWheelQueue.exchange(TRUE)) {
        m_lMouseWheel.RemoveAll();
        m_bInMouseWheelQueue = FALSE;
    }
    ResetButtonState(*this);
    ResetKeyState(pEngine);

    pEngine->pLastEngine = pPrevious;
    // Written here on the game-loop thread; the main thread reads it (GetCurrentVideoMode,
    // SynchronousUpdate), so the pointer is published with release order.
    std::atomic_ref<CEngine*>(m_pActiveEngine).store(pEngine, std::memory_order_release);

    if (pEngine->pVidMode != NULL) {
        pEngine->pVidMode->ActivateVideoMode((pPrevious != NULL) ? pPrevious->pVidMode : NULL, m_cWnd.GetSafeHwnd(),
            m_bFullScreen);
    }
    cVideo.cSoftBlt.Init();

    pEngine->EngineActivated();
    m_bEngineReady = TRUE;
}

void CTessel::ForgetPendingDoubleClick()
{
    m_bForgetDoubleClick = TRUE;
}

void CTessel::ClearInputState()
{
    ResetButtonState(*this);
    if (m_pActiveEngine != NULL) {
        ResetKeyState(m_pActiveEngine);
    }
    m_bSuspended = 0;
}

// ---------------------------------------------------------------------------------------------
// Full screen, activation, sound (main thread)

BOOL CTessel::SwitchFullScreen(BOOL bSave)
{
    if (!m_bFullScreen) {
        RECT rWindow;
        if (GetWindowRect(m_cWnd.GetSafeHwnd(), &rWindow)) {
            m_nWindowX = rWindow.left;
            m_nWindowY = rWindow.top;
        }
    } else if (m_bForceFullScreen) {
        return TRUE;
    }

    BeginWindowRebuild(TRUE);

    if (IsSupportedDesktopDepth(GetDesktopBitsPerPixel())) {
        ToggleFullScreen(bSave);
    } else {
        // No window can show the game on this desktop: the mode stays as it was.
        CString sText = LoadStringText(m_hInstance, GetWindowsModeErrorId());
        MessageBox(NULL, sText, g_sProductName, MB_OK);
    }

    cVideo.m_pCurrentVidMode = m_pRebuildVidMode;
    if (!CreateMainWindow()) {
        ShutDown(-1, NULL, NULL);
        return FALSE;
    }
    FinishWindowRebuild();
    return TRUE;
}

void CTessel::OnActivateApp(HWND hWnd, BOOL bActive)
{
    if (bActive == 1) {
        // The window's messages come on the main thread while the game loop may switch screens.
        CVidMode* pMode = GetCurrentVideoMode();
        if (pMode == NULL) {
            return;
        }
        m_bRebuildingWindow = 1;
        if (!cVideo.Is3dAccelerated()) {
            pMode->RestoreSurfaces();
        } else if (m_bFullScreen) {
            cVideo.m_pCurrentVidMode = pMode;
            cVideo.Initialize3d(hWnd, TRUE, TRUE);
        }
        m_bRebuildingWindow = 0;
        RestoreActiveScreen();
        ClearInputState();
    } else {
        m_bSuspended = 1;
        if (m_pActiveEngine != NULL) {
            m_pActiveEngine->EngineDeactivated();
        }
        if (cVideo.Is3dAccelerated() && m_bFullScreen) {
            cVideo.CleanUp();
            CloseWindow(hWnd);
        }
    }
}

BOOL CTessel::StopSound()
{
    if (!m_bVideoAndSoundReady) {
        return FALSE;
    }
    m_bVideoAndSoundReady = FALSE;
    m_nSavedSong = cSoundMixer.m_nCurrentSong;
    cSoundMixer.StopMusic(1);
    for (int i = 0; i < 4; i++) {
        m_dwSavedEnvironment[i] = cSoundMixer.m_dwEnvironment[i];
    }
    cSoundMixer.CleanUp();
    return TRUE;
}

BOOL CTessel::StartSound()
{
    if (m_bVideoAndSoundReady) {
        return FALSE;
    }
    m_bVideoAndSoundReady = TRUE;
    cSoundMixer.Initialize(&m_cWnd, 8, GetNumSoundChannels());
    ApplyVolumeSettings();
    cSoundMixer.SetEnvironment(m_dwSavedEnvironment[0], m_dwSavedEnvironment[1], m_dwSavedEnvironment[2],
        m_dwSavedEnvironment[3]);
    cSoundMixer.StartSong(m_nSavedSong, 1, 0);
    return TRUE;
}
