// From the system's keys to virtual-key codes and PC scan codes (internal to the user area).
#pragma once

#include <SDL_keyboard.h>

#include "PlTypes.h"

struct PlKeyInfo {
    UINT m_nVirtKey = 0; // 0: no virtual key
    BYTE m_nScanCode = 0; // set-1 scan code, 0 when unknown
    bool m_bExtended = false;
};

class CPlKeyMap {
public:
    // The virtual key of a system key, as VirtualKeys.h describes: keypad keys follow
    // KMOD_NUM of nMod; letters and punctuation follow the layout's key code; the rest the
    // physical key. Left and right modifiers give their own codes (VK_LSHIFT ...).
    static PlKeyInfo FromSdl(SDL_Scancode nScanCode, SDL_Keycode nKeyCode, Uint16 nMod);
    // MapVirtualKey over the US keyboard.
    static UINT VirtKeyToScanCode(UINT nVirtKey);
    static UINT ScanCodeToVirtKey(UINT nScanCode, bool bDistinguishSides);
    static UINT VirtKeyToChar(UINT nVirtKey);
};
