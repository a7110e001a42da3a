// The display's modes as the game's OpenGL full-screen set-up sees them, and the mode change it
// asks for.
//
// The display's mode is never really changed: a "mode change" puts the program's main window in
// desktop full screen, where the game's frame is scaled to the desktop (win32/Wgl.h), and holds
// the mode asked for, so that the screen size the program reads (GetSystemMetrics SM_CXSCREEN and
// SM_CYSCREEN) is that mode's until the desktop is restored.
#pragma once

#include <atomic>

#include "PlTypes.h"

#ifndef PL_DEVMODE_DEFINED
#define PL_DEVMODE_DEFINED
struct DEVMODE {
    WORD dmSize = sizeof(DEVMODE);
    WORD dmDriverExtra = 0;
    DWORD dmFields = 0;
    DWORD dmBitsPerPel = 0;
    DWORD dmPelsWidth = 0;
    DWORD dmPelsHeight = 0;
    DWORD dmDisplayFrequency = 0;
};
using LPDEVMODE = DEVMODE*;
#endif

#define DM_BITSPERPEL 0x00040000u
#define DM_PELSWIDTH 0x00080000u
#define DM_PELSHEIGHT 0x00100000u
#define DM_DISPLAYFREQUENCY 0x00400000u

// EnumDisplaySettings' mode numbers for the mode in use and the desktop's own.
#define ENUM_CURRENT_SETTINGS (static_cast<DWORD>(-1))
#define ENUM_REGISTRY_SETTINGS (static_cast<DWORD>(-2))

#define CDS_UPDATEREGISTRY 0x00000001u
#define CDS_TEST 0x00000002u
#define CDS_FULLSCREEN 0x00000004u
#define CDS_RESET 0x40000000u

#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_RESTART 1
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)

// Asks for the mode of pDevMode (its dmFields say which members count; the others keep the
// current mode's values) with the flags (the window layer, platform/src/user):
// - a mode: the main window (the active one, else the first visible one) goes to desktop full
//   screen and the mode is held; with CDS_TEST nothing changes. DISP_CHANGE_SUCCESSFUL, or
//   DISP_CHANGE_FAILED when the window cannot go full screen.
// - null: the desktop is restored: the window put in full screen here leaves it, and no mode is
//   held. Always DISP_CHANGE_SUCCESSFUL.
LONG ChangeDisplaySettings(DEVMODE* pDevMode, DWORD dwFlags);

// ---- the mode list ---------------------------------------------------------------------------------
// A program lists the modes of the display layer it has: the tools' form library (vcl) when it
// has one, else the game's window layer. Each registers its list here: the form library when the
// program starts (vcl/DisplaySettings.h), and so does the window layer (platform/src/user). Any
// thread.
using PlDisplayModeSource = BOOL (*)(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODE* pDevMode);
enum { PL_DISPLAY_MODES_WINDOWS = 0, PL_DISPLAY_MODES_TOOLS = 1 };

inline std::atomic<PlDisplayModeSource> g_apfnPlDisplayModeSources[2] = { { nullptr }, { nullptr } };

inline void PlSetDisplayModeSource(int nKind, PlDisplayModeSource pfn)
{
    if (nKind == PL_DISPLAY_MODES_WINDOWS || nKind == PL_DISPLAY_MODES_TOOLS) {
        g_apfnPlDisplayModeSources[nKind].store(pfn);
    }
}

// Fills *pDevMode with mode number iModeNum (0, 1, 2 ...) of the display, or with the mode in use
// (ENUM_CURRENT_SETTINGS) or the desktop's (ENUM_REGISTRY_SETTINGS) where the list's layer knows
// them; FALSE when there is no such mode, pDevMode is null or no layer has registered a list. The
// window layer's list: the display's modes as the windowing layer reports them (each at the depth
// of its pixel format), then the game size (PlSetOpenGLFrameSize, else the main window's windowed
// client size) at 16, 24 and 32 bits with the desktop's refresh rate where the display has no
// such mode. Only the current display (lpszDeviceName null) is known.
inline BOOL EnumDisplaySettings(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODE* pDevMode)
{
    PlDisplayModeSource pfn = g_apfnPlDisplayModeSources[PL_DISPLAY_MODES_TOOLS].load();
    if (pfn == nullptr) {
        pfn = g_apfnPlDisplayModeSources[PL_DISPLAY_MODES_WINDOWS].load();
    }
    return pfn != nullptr ? pfn(lpszDeviceName, iModeNum, pDevMode) : FALSE;
}
