// Test hooks: answers that tests inject in place of the system's. Each hook stays in force until
// PlResetTestHooks. Production code never calls these.
#pragma once

#include "PlTypes.h"

// GetSystemMetrics(nIndex) answers nValue.
void PlHookSystemMetric(int nIndex, int nValue);
// GetDoubleClickTime answers nMilliseconds (0 is a possible system answer).
void PlHookDoubleClickTime(UINT nMilliseconds);
// SystemParametersInfo(SPI_GETKEYBOARDDELAY / SPI_GETKEYBOARDSPEED) answers nValue, or fails
// (returns FALSE and leaves the output alone) when bSucceeds is FALSE.
void PlHookKeyboardDelay(int nValue, BOOL bSucceeds);
void PlHookKeyboardSpeed(int nValue, BOOL bSucceeds);
// GetVersionEx reports this dwPlatformId (1 = the 9x family, 2 = the NT family).
void PlHookPlatformId(DWORD dwPlatformId);
// GlobalMemoryStatus reports this much physical memory (dwTotalPhys).
void PlHookPhysicalMemory(DWORD dwBytes);
// GetDeviceCaps(BITSPIXEL) of the screen answers nBits (PLANES stays 1).
void PlHookDesktopBitsPerPixel(int nBits);
// GetACP answers nCodePage.
void PlHookCodePage(UINT nCodePage);
// GetCursorPos answers this screen position.
void PlHookCursorPos(LONG x, LONG y);
// Sets a key or mouse button as if the system reported it pressed or released: the polled
// key-state table (GetAsyncKeyState, GetKeyState) sees it exactly as it would see real input.
void PlInjectKey(int nVirtKey, BOOL bDown);
// Sets the toggle state of VK_CAPITAL, VK_NUMLOCK or VK_SCROLL (bit 0 of GetKeyState).
void PlInjectKeyToggle(int nVirtKey, BOOL bOn);
// Forgets every hook and every injected key state.
void PlResetTestHooks();
