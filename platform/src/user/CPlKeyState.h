// The polled key-state table (internal to the user area): one atomic byte per virtual key,
// written by the main thread's pump (and PlInjectKey) and read from any thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "PlTypes.h"

class CPlKeyState {
public:
    static CPlKeyState& Get();

    // A key went down / up. The left and right Shift, Ctrl and Alt keys also move the shared
    // code (VK_SHIFT, VK_CONTROL, VK_MENU), which stays held while either side is.
    void KeyDown(UINT nVirtKey);
    void KeyUp(UINT nVirtKey);
    // The toggle state of a lock key, as the system reports it.
    void SetToggle(UINT nVirtKey, bool bOn);

    bool IsHeld(UINT nVirtKey) const;
    bool IsToggled(UINT nVirtKey) const;
    // GetAsyncKeyState: 0x8000 held, 0x0001 pressed since the last call (which clears it).
    SHORT ReadAsync(UINT nVirtKey);
    // GetKeyState: 0x8000 held, 0x0001 toggled.
    SHORT ReadSync(UINT nVirtKey) const;
    // Every key up, nothing pressed, no toggles.
    void Reset();

private:
    static constexpr uint8_t HELD = 0x80;
    static constexpr uint8_t PRESSED = 0x01;
    static constexpr uint8_t TOGGLED = 0x02;

    CPlKeyState();
    void Press(UINT nVirtKey);
    void Release(UINT nVirtKey);

    std::atomic<uint8_t> m_aState[256];
};
