// The answers that tests inject in place of the system's, for the user area's services (the
// hook functions of win32/TestHooks.h store them here). Any thread.
#pragma once

#include "PlTypes.h"

class CPlUserHooks {
public:
    // Each Get returns true and sets the value when the hook is set.
    static bool SystemMetric(int nIndex, int* pnValue);
    static bool DoubleClickTime(UINT* pnMilliseconds);
    static bool KeyboardDelay(int* pnValue, BOOL* pbSucceeds);
    static bool KeyboardSpeed(int* pnValue, BOOL* pbSucceeds);
    static bool DesktopBitsPerPixel(int* pnBits);

    static void SetSystemMetric(int nIndex, int nValue);
    static void SetDoubleClickTime(UINT nMilliseconds);
    static void SetKeyboardDelay(int nValue, BOOL bSucceeds);
    static void SetKeyboardSpeed(int nValue, BOOL bSucceeds);
    static void SetDesktopBitsPerPixel(int nBits);
    static void Reset();
};

// Forgets the user area's hooks, injected keys and pointer position (part of
// PlResetTestHooks).
void PlResetUserTestHooks();
// Unhooks the clipboard and closes it (Clipboard.cpp).
void PlResetClipboardTestHooks();
