// The display's modes as the game's OpenGL full-screen set-up sees them, and the mode change it
// asks for (the window layer, platform/src/user).
#pragma once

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

#define CDS_FULLSCREEN 0x00000004u
#define CDS_RESET 0x40000000u

#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)

// Fills *pDevMode with mode number iModeNum (0, 1, 2 ...) of the display; FALSE when there is no
// such mode.
BOOL EnumDisplaySettings(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODE* pDevMode);
// Asks for the mode of pDevMode (its dmFields say which members count) with the flags; null
// restores the desktop's mode. DISP_CHANGE_SUCCESSFUL or a failure code.
LONG ChangeDisplaySettings(DEVMODE* pDevMode, DWORD dwFlags);
