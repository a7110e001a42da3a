// Keyboard and pointer state.
//
// The key-state table is written by the main thread as it pumps the system's events (and by
// PlInjectKey in tests) and may be read from any thread at any time: the game loop polls it
// while the main thread pumps. Each key's state is one atomic value, so a reader never sees a
// half-made change. Mouse buttons are keys too (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON,
// VK_XBUTTON1, VK_XBUTTON2), and report the physical buttons.
#pragma once

#include "PlTypes.h"
#include "win32/VirtualKeys.h"

// Bit 0x8000: the key is held now. Bit 0x0001: the key was pressed since the previous
// GetAsyncKeyState call for this key (from any thread); the call clears that bit. A key
// pressed and released between two calls gives 0x0001 on the first and 0 on the second.
// Codes outside 0-255 give 0.
SHORT GetAsyncKeyState(int vKey);
// Bit 0x8000: the key is held. Bit 0x0001: the toggle state (on for Caps Lock, Num Lock and
// Scroll Lock while they are on; for other keys it flips at each press). Does not clear the
// "pressed since" bit of GetAsyncKeyState.
SHORT GetKeyState(int nVirtKey);
// Fills 256 bytes, one per virtual key: 0x80 held, 0x01 toggled.
BOOL GetKeyboardState(BYTE* lpKeyState);

// MapVirtualKey translations (US keyboard places and characters).
#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2
#define MAPVK_VSC_TO_VK_EX 3
// Virtual key <-> scan code (the PC keyboard's set-1 code, as in bits 16-23 of a key
// message's lParam), or virtual key -> unshifted character ('A'-'Z' for letters). 0 when
// there is no translation.
UINT MapVirtualKey(UINT uCode, UINT uMapType);

// The pointer position in screen coordinates, as last reported by the system's pointer
// motion (or set by SetCursorPos); while the pointer is outside the program's windows the
// main thread's pump asks the system for it every 10 ms. Any thread; both coordinates come
// from the same report. Paced with the mouse buttons of GetAsyncKeyState for a reader that
// polls both: a button that went down or up after a move shows only once GetCursorPos has
// answered the place moved to, and a move after a press shows only once the press was read,
// so a press is always read at the place of the pointer read before it.
BOOL GetCursorPos(LPPOINT lpPoint);
// Moves the pointer (screen coordinates). The system pointer is warped on the main thread;
// GetCursorPos answers the new place at once.
BOOL SetCursorPos(int x, int y);
// Keeps the pointer inside the rectangle (screen coordinates); NULL frees it. Applied to the
// window that holds the rectangle's top-left corner, by the main thread.
BOOL ClipCursor(const RECT* lpRect);
// The clipping rectangle, or the whole virtual screen when there is none.
BOOL GetClipCursor(LPRECT lpRect);
