// The input-method manager's state (internal to the user area): the texts the system handed
// over, the test hooks of win32/TestHooks.h, and the event pump's side of a composition.
#pragma once

#include <string>

#include "PlTypes.h"

class CPlIme {
public:
    // UTF-8 in code page nCodePage: characters the code page lacks and malformed bytes dropped.
    static std::string FromUtf8(const char* pText, size_t nLength, UINT nCodePage);

    // Pump side (main thread). An editing text of the system for the window.
    static void OnEditing(HWND hWnd, const char* pszUtf8);
    // A text-input event: TRUE when it belongs to a composition's result (it is then held until
    // EndPass), FALSE for ordinary character input.
    static bool OnText(HWND hWnd, const char* pszUtf8);
    // The end of a pump pass: posts the result gathered during it, or the end of a cancelled
    // composition.
    static void EndPass();

    // DefWindowProc of WM_IME_COMPOSITION: a result's bytes as WM_CHAR.
    static void PostResultAsChars(HWND hWnd);
};

// Forgets the input-method hooks, the texts and a composition in progress (PlResetTestHooks).
void PlResetImeTestHooks();
