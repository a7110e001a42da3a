// The display modes the tools may offer.
//
// The game never switches the display's mode: it draws into a window or a full-screen window of
// the desktop's mode and converts every depth when it presents. So a mode here is a size that fits
// within the monitor holding the application's main form (the primary monitor before there is
// one), at 16, 24 and 32 bits alike. The sizes are the game's: 640x480, 800x600, 1024x768,
// 1280x960, 1600x1200 and 2048x1536. Tests replace the list (vcl/VclTestHooks.h).
//
// EnumDisplaySettings and DEVMODE are the platform's (win32/DisplaySettings.h): a program that
// includes this header answers EnumDisplaySettings from this list.
#pragma once

#include "PlTypes.h"
#include "win32/DisplaySettings.h"

// The tools' list as EnumDisplaySettings answers it: mode number iModeNum (0, 1, 2 ...) into
// *pDevMode; FALSE when there is no such mode (or pDevMode is null). lpszDeviceName must be null
// (the current display).
BOOL VclEnumDisplaySettings(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODE* pDevMode);

// Registers the list when the program starts.
inline const bool g_bVclDisplayModesRegistered
    = (PlSetDisplayModeSource(PL_DISPLAY_MODES_TOOLS, &VclEnumDisplaySettings), true);
