/*
 * Answers which display modes exist and which is in use, and carries out mode changes by putting
 * the main window in full screen and remembering the requested mode. The physical display mode is
 * not switched: while a mode is held, Current and ScreenSize report it in place of the desktop's.
 * Lists, sizes and results set by tests take precedence over the system's. m_mutex guards all of
 * this state and is released before work on windows or on the main thread.
 */
#include "CPlDisplayModes.h"

#include <SDL.h>

#include <algorithm>

#include "CPlDisplay.h"
#include "CPlEventPump.h"
#include "CPlUserHooks.h"
#include "CPlWindowManager.h"
#include "PlOpenGLWindows.h"
#include "win32/User.h"

namespace {

// Negative values become 0, because the fields are unsigned and -1 would otherwise turn into a
// huge size.
DEVMODE MakeMode(int nWidth, int nHeight, int nBits, int nRefresh)
{
    DEVMODE mode;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    mode.dmPelsWidth = static_cast<DWORD>(std::max(nWidth, 0));
    mode.dmPelsHeight = static_cast<DWORD>(std::max(nHeight, 0));
    mode.dmBitsPerPel = static_cast<DWORD>(std::max(nBits, 0));
    mode.dmDisplayFrequency = static_cast<DWORD>(std::max(nRefresh, 0));
    return mode;
}

// Two modes are equal when these four values agree; dmFields is not compared.
bool SameMode(const DEVMODE& a, const DEVMODE& b)
{
    return a.dmPelsWidth == b.dmPelsWidth && a.dmPelsHeight == b.dmPelsHeight
        && a.dmBitsPerPel == b.dmBitsPerPel && a.dmDisplayFrequency == b.dmDisplayFrequency;
}

// The bits per pixel of an SDL pixel format, as the desktop's depth is counted (four bytes are 32).
int BitsOf(Uint32 nFormat)
{
    const int nBytes = SDL_BYTESPERPIXEL(nFormat);
    const int nBits = SDL_BITSPERPIXEL(nFormat);
    return nBytes == 4 ? 32 : nBytes == 3 ? 24 : nBits > 8 ? 16 : nBits > 0 ? 8 : 32;
}

// The program's main window: the active one, else the first visible one, else the first.
HWND MainWindow()
{
    CPlWindowManager& manager = CPlWindowManager::Get();
    if (HWND hWnd = manager.GetActive()) {
        return hWnd;
    }
    std::lock_guard<std::mutex> lock(manager.Mutex());
    HWND hFirst = NULL;
    for (PlWindow* pWindow : manager.WindowsLocked()) {
        // A window being destroyed is no candidate, not even as the fallback.
        if (pWindow->m_bDestroying) {
            continue;
        }
        if (pWindow->m_bVisible) {
            return pWindow;
        }
        if (hFirst == NULL) {
            hFirst = pWindow;
        }
    }
    return hFirst;
}

// The main window's client size when windowed.
bool MainWindowSize(int* pnWidth, int* pnHeight)
{
    // MainWindow takes and releases the manager's mutex itself, so it has to run before the lock
    // below. The window can go away in between, which is why the handle is looked up again.
    HWND hWnd = MainWindow();
    CPlWindowManager& manager = CPlWindowManager::Get();
    std::lock_guard<std::mutex> lock(manager.Mutex());
    PlWindow* pWindow = manager.FindLocked(hWnd);
    if (pWindow == nullptr) {
        return false;
    }
    // In full screen the current rectangle is the screen's, so the size saved from windowed mode
    // is used.
    const RECT& rc = pWindow->m_bFullScreen ? pWindow->m_rcWindowed : pWindow->m_rcWindow;
    *pnWidth = rc.right - rc.left;
    *pnHeight = rc.bottom - rc.top;
    return *pnWidth > 0 && *pnHeight > 0;
}

} // namespace

CPlDisplayModes& CPlDisplayModes::Get()
{
    static CPlDisplayModes* s_pModes = new CPlDisplayModes;
    return *s_pModes;
}

std::vector<DEVMODE> CPlDisplayModes::SystemModes()
{
    std::vector<DEVMODE> lModes;
    // The windowing layer is asked on the main thread only.
    CPlWindowManager::Get().RunOnMainThread([&]() -> LRESULT {
        // Without a video layer the list stays empty.
        if (!CPlEventPump::EnsureVideo()) {
            return 0;
        }
        const int nModes = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < nModes; i++) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(0, i, &mode) == 0) {
                // SDL reports 0 for an unknown refresh rate; the desktop's rate stands in for it.
                lModes.push_back(MakeMode(mode.w, mode.h, BitsOf(mode.format),
                    mode.refresh_rate > 0 ? mode.refresh_rate : CPlDisplay::Get().Info().m_nRefreshRate));
            }
        }
        return 0;
    });
    return lModes;
}

// The caller must hold m_mutex. Width and height are replaced independently: with only a width of
// 800 set, the height is still the display's.
DEVMODE CPlDisplayModes::DesktopLocked()
{
    PlDisplayInfo info = CPlDisplay::Get().Info();
    int nBits = info.m_nBitsPerPixel;
    // Passed by address so that the hook can replace the depth.
    CPlUserHooks::DesktopBitsPerPixel(&nBits);
    const int nWidth = m_nScreenWidth > 0 ? m_nScreenWidth : info.m_nWidth;
    const int nHeight = m_nScreenHeight > 0 ? m_nScreenHeight : info.m_nHeight;
    return MakeMode(nWidth, nHeight, nBits, info.m_nRefreshRate);
}

DEVMODE CPlDisplayModes::Desktop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return DesktopLocked();
}

DEVMODE CPlDisplayModes::Current()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bHeld ? m_held : DesktopLocked();
}

std::vector<DEVMODE> CPlDisplayModes::Modes()
{
    DEVMODE desktop;
    {
        // The lock ends with this block. SystemModes hands work to the main thread, and holding
        // the mutex across that could block against a main-thread caller that needs it.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bModesHooked) {
            return m_lModes;
        }
        desktop = DesktopLocked();
    }
    std::vector<DEVMODE> lModes;
    for (const DEVMODE& mode : SystemModes()) {
        // Drops repeats but keeps the first of each, so SDL's order is preserved.
        if (std::none_of(lModes.begin(), lModes.end(), [&](const DEVMODE& m) { return SameMode(m, mode); })) {
            lModes.push_back(mode);
        }
    }
    // The game's size is always offered: a mode change only scales the game's frame to the
    // desktop, so any size can be shown.
    int nWidth = 0;
    int nHeight = 0;
    // The OpenGL frame's size comes first, and the main window's is the fallback.
    if (PlGetOpenGLFrameSize(&nWidth, &nHeight) || MainWindowSize(&nWidth, &nHeight)) {
        // An 800 x 600 frame on a 60 Hz desktop is offered at 16, 24 and 32 bits; depths the
        // system already listed at that size and rate are not added again.
        for (int nBits : { 16, 24, 32 }) {
            const DEVMODE mode
                = MakeMode(nWidth, nHeight, nBits, static_cast<int>(desktop.dmDisplayFrequency));
            if (std::none_of(
                    lModes.begin(), lModes.end(), [&](const DEVMODE& m) { return SameMode(m, mode); })) {
                lModes.push_back(mode);
            }
        }
    }
    return lModes;
}

bool CPlDisplayModes::HeldSize(int* pnWidth, int* pnHeight)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A held mode with a zero side counts as having no size, so ScreenSize falls back to the
    // desktop's.
    if (!m_bHeld || m_held.dmPelsWidth == 0 || m_held.dmPelsHeight == 0) {
        return false;
    }
    *pnWidth = static_cast<int>(m_held.dmPelsWidth);
    *pnHeight = static_cast<int>(m_held.dmPelsHeight);
    return true;
}

void CPlDisplayModes::ScreenSize(int* pnWidth, int* pnHeight)
{
    // HeldSize and Desktop each lock m_mutex, which is not recursive, so no lock may be held here.
    if (HeldSize(pnWidth, pnHeight)) {
        return;
    }
    const DEVMODE desktop = Desktop();
    *pnWidth = static_cast<int>(desktop.dmPelsWidth);
    *pnHeight = static_cast<int>(desktop.dmPelsHeight);
}

// A null mode ends the held one. Otherwise a planned test result is consumed first, then CDS_TEST
// is answered, and only then is the window changed and the mode held. Each outcome is recorded in
// m_lChanges with the request that led to it.
LONG CPlDisplayModes::Change(const DEVMODE* pDevMode, DWORD dwFlags)
{
    PlDisplayChange change;
    change.bMode = pDevMode != nullptr ? TRUE : FALSE;
    if (pDevMode != nullptr) {
        change.mode = *pDevMode;
    }
    change.dwFlags = dwFlags;
    // Takes m_mutex, so it must not be called with the lock held; the planned failure below
    // records its entry directly for that reason.
    auto answer = [&](LONG lResult) {
        std::lock_guard<std::mutex> lock(m_mutex);
        change.lResult = lResult;
        m_lChanges.push_back(change);
        return lResult;
    };

    if (pDevMode == nullptr) {
        HWND hWnd;
        {
            // The state is cleared and the lock released before the window changes, so code run by
            // that change can query the desktop mode without blocking.
            std::lock_guard<std::mutex> lock(m_mutex);
            hWnd = m_hFullScreen;
            m_hFullScreen = NULL;
            m_bHeld = false;
        }
        // The window may have been destroyed since it was put in full screen.
        if (hWnd != NULL && IsWindow(hWnd)) {
            PlSetWindowFullScreen(hWnd, FALSE);
        }
        return answer(DISP_CHANGE_SUCCESSFUL);
    }

    DEVMODE mode;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A planned success uses up its entry and goes on to the real change; another result is
        // returned at once. With the plan { DISP_CHANGE_FAILED, DISP_CHANGE_SUCCESSFUL } the first
        // call fails, the second does its work, and later ones are unplanned. Tests with CDS_TEST
        // consume entries too, null modes do not.
        if (m_nPlanNext < m_lPlan.size()) {
            const LONG lPlanned = m_lPlan[m_nPlanNext++];
            if (lPlanned != DISP_CHANGE_SUCCESSFUL) {
                change.lResult = lPlanned;
                m_lChanges.push_back(change);
                return lPlanned;
            }
        }
        // Fields the request leaves out keep their current value: holding 800 x 600 at 16 bits, a
        // request with just DM_BITSPERPEL set to 32 gives 800 x 600 at 32 bits.
        mode = m_bHeld ? m_held : DesktopLocked();
    }
    if ((dwFlags & CDS_TEST) != 0) {
        return answer(DISP_CHANGE_SUCCESSFUL);
    }
    if ((pDevMode->dmFields & DM_PELSWIDTH) != 0) {
        mode.dmPelsWidth = pDevMode->dmPelsWidth;
    }
    if ((pDevMode->dmFields & DM_PELSHEIGHT) != 0) {
        mode.dmPelsHeight = pDevMode->dmPelsHeight;
    }
    if ((pDevMode->dmFields & DM_BITSPERPEL) != 0) {
        mode.dmBitsPerPel = pDevMode->dmBitsPerPel;
    }
    if ((pDevMode->dmFields & DM_DISPLAYFREQUENCY) != 0) {
        mode.dmDisplayFrequency = pDevMode->dmDisplayFrequency;
    }
    HWND hWnd = MainWindow();
    // On failure nothing has been stored yet, so the earlier mode stays in force. Without a window
    // the mode is still held.
    if (hWnd != NULL && !PlSetWindowFullScreen(hWnd, TRUE)) {
        return answer(DISP_CHANGE_FAILED);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bHeld = true;
        m_held = mode;
        // With no window now, an earlier full-screen window stays recorded so that it can still be
        // restored.
        if (hWnd != NULL) {
            m_hFullScreen = hWnd;
        }
    }
    return answer(DISP_CHANGE_SUCCESSFUL);
}

void CPlDisplayModes::SetModes(const DEVMODE* pModes, int nModes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A separate flag, because an empty list is a valid replacement: Modes then returns no modes
    // instead of asking the system.
    m_bModesHooked = true;
    m_lModes.assign(pModes, pModes + std::max(nModes, 0));
}

void CPlDisplayModes::SetScreenSize(int nWidth, int nHeight)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Zero or less gives that side back to the system's value.
    m_nScreenWidth = std::max(nWidth, 0);
    m_nScreenHeight = std::max(nHeight, 0);
}

void CPlDisplayModes::SetChangePlan(const LONG* plResults, int nResults)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lPlan.assign(plResults, plResults + std::max(nResults, 0));
    // A new plan starts at its first entry, however far the old one had run.
    m_nPlanNext = 0;
}

std::vector<PlDisplayChange> CPlDisplayModes::Changes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lChanges;
}

// Clears what tests set and the recorded changes. A held mode and its full-screen window are left
// alone; Change with a null mode ends those.
void CPlDisplayModes::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bModesHooked = false;
    m_lModes.clear();
    m_nScreenWidth = 0;
    m_nScreenHeight = 0;
    m_lPlan.clear();
    m_nPlanNext = 0;
    m_lChanges.clear();
}
