// The window layer's display modes (internal to the user area): the list EnumDisplaySettings
// answers from, and the mode ChangeDisplaySettings holds while the main window is in desktop full
// screen. Tests replace the list, the desktop's size and the answers of mode changes
// (win32/TestHooks.h). Any thread; the system is asked on the main thread.
#pragma once

#include <mutex>
#include <vector>

#include "PlTypes.h"
#include "win32/DisplaySettings.h"
#include "win32/TestHooks.h"

class CPlDisplayModes {
public:
    static CPlDisplayModes& Get();

    // The list, in EnumDisplaySettings' order (see win32/DisplaySettings.h).
    std::vector<DEVMODE> Modes();
    // The desktop's own mode (the hooks' size and depth when set).
    DEVMODE Desktop();
    // The mode in use: the held one, else the desktop's.
    DEVMODE Current();
    // The size of the held mode; false while none is held.
    bool HeldSize(int* pnWidth, int* pnHeight);
    // The desktop's size as the screen metrics answer it (the held mode's while one is held).
    void ScreenSize(int* pnWidth, int* pnHeight);

    LONG Change(const DEVMODE* pDevMode, DWORD dwFlags);

    // Tests.
    void SetModes(const DEVMODE* pModes, int nModes);
    void SetScreenSize(int nWidth, int nHeight);
    void SetChangePlan(const LONG* plResults, int nResults);
    std::vector<PlDisplayChange> Changes();
    void Reset();

private:
    CPlDisplayModes() = default;
    std::vector<DEVMODE> SystemModes();
    DEVMODE DesktopLocked();

    std::mutex m_mutex;
    bool m_bHeld = false;
    DEVMODE m_held;
    HWND m_hFullScreen = NULL; // the window a mode change put in full screen
    // Tests.
    bool m_bModesHooked = false;
    std::vector<DEVMODE> m_lModes;
    int m_nScreenWidth = 0; // 0: the system's
    int m_nScreenHeight = 0;
    std::vector<LONG> m_lPlan;
    size_t m_nPlanNext = 0;
    std::vector<PlDisplayChange> m_lChanges;
};
