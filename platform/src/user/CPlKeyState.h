// The polled key-state table (internal to the user area), written by the main thread's pump
// (and PlInjectKey) and read from any thread.
//
// It keeps two views of the keyboard and the mouse buttons:
// - the live state (GetKeyState, GetKeyboardState and the pump's own flags): every transition
//   the system reported, at once;
// - the polled state (GetAsyncKeyState): the same transitions in the same order, but paced to
//   the reader. The pump takes the system's events in batches (one batch per pass of the main
//   loop), so several keys can go down and up between two polls; a reader that polls a list
//   of keys would then see them in the order of its list, and a key struck twice only once.
//   So a press that the reader has not yet seen holds back the transitions after it until the
//   reader reads that key (or reads round its whole list without it: a key it does not poll).
//   Only the press's own release may pass it, which makes a tap between two polls. A key that
//   went up is pressed again only once the reader has read it up (or read round its whole list
//   without it), so a key struck twice reads as two strokes however fast it is struck. A modifier
//   (Shift, Ctrl, Alt) let go holds back what follows the same way, as the reader reads the
//   modifiers before the keys they change.
// The pointer's place is paced with the buttons (GetCursorPos reads it). The reader reads the
// pointer and then the buttons, and takes a press at the place its pointer read found; a move and
// a press that reach the pump together between those two reads would otherwise be read as a
// press at the old place. So a button's press or release waits until the reader has read the
// place the pointer moved to before it (or has read round its whole list of keys without reading
// the pointer: a reader that does not read it), and a move waits behind a press the reader has not
// seen, as every transition does. A reader that reads the pointer twice without reading a key
// between polls no keys: nothing waits for it then.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

#include "PlTypes.h"

class CPlKeyState {
public:
    static CPlKeyState& Get();

    // A key went down / up, as the system reported it: the live state changes at once, the
    // polled state in turn. The left and right Shift, Ctrl and Alt keys also move the shared
    // code (VK_SHIFT, VK_CONTROL, VK_MENU), which stays held while either side is.
    void KeyDown(UINT nVirtKey);
    void KeyUp(UINT nVirtKey);
    // The same, applied to both views at once after every transition still held back (the
    // test hooks' injected keys).
    void KeyDownNow(UINT nVirtKey);
    void KeyUpNow(UINT nVirtKey);
    // The toggle state of a lock key, as the system reports it.
    void SetToggle(UINT nVirtKey, bool bOn);
    // The system reported the pointer at this place (screen coordinates): the polled place
    // follows in turn.
    void PointerMoved(POINT pt);
    // SetCursorPos: the polled place is this one at once, and moves reported before it and still
    // held back are dropped.
    void PointerWarped(POINT pt);
    // GetCursorPos, from the polled state.
    POINT ReadPointer();

    // The live state.
    bool IsHeld(UINT nVirtKey) const;
    bool IsToggled(UINT nVirtKey) const;
    // GetAsyncKeyState, from the polled state: 0x8000 held, 0x0001 pressed since the last
    // call (which clears it).
    SHORT ReadAsync(UINT nVirtKey);
    // GetKeyState, from the live state: 0x8000 held, 0x0001 toggled.
    SHORT ReadSync(UINT nVirtKey) const;
    // Every key up, nothing pressed, no toggles, nothing held back.
    void Reset();

    // At most this many transitions wait for the reader; past it the oldest is applied.
    static constexpr size_t MAX_PENDING = 512;

private:
    static constexpr uint8_t HELD = 0x80;
    static constexpr uint8_t PRESSED = 0x01;
    static constexpr uint8_t TOGGLED = 0x02;

    // A key or button going down or up, or (m_nVirtKey 0) the pointer moving to m_pt.
    struct Transition {
        UINT m_nVirtKey;
        bool m_bDown;
        POINT m_pt;
    };

    CPlKeyState();
    void PressLive(UINT nVirtKey);
    void ReleaseLive(UINT nVirtKey);
    // Under m_mutex: applies one transition to the polled state, and makes its press the one
    // the reader must see first when the reader can see it as new.
    void ApplyPolledLocked(const Transition& t);
    bool IsPolledHeld(UINT nVirtKey) const;
    // Under m_mutex: applies waiting transitions as far as the unseen press allows (all of
    // them with bFlush).
    void AdvanceLocked(bool bFlush);
    // Under m_mutex: the reader read this key.
    void NoteReadLocked(UINT nVirtKey);
    void PushLocked(const Transition& t);

    std::atomic<uint8_t> m_aLive[256];
    std::atomic<uint8_t> m_aPolled[256];

    std::mutex m_mutex;
    std::deque<Transition> m_pending; // guarded by m_mutex
    // The press the reader has not yet seen: its key and its shared code (0: none). Guarded.
    UINT m_nUnseenKey = 0;
    UINT m_nUnseenShared = 0;
    // The first key the reader read after that press was applied, and whether it read it
    // again since (a whole round of its keys without the unseen one). Guarded.
    UINT m_nFirstReadAfter = 0;
    bool m_bPolled = false; // a reader has polled at all; guarded
    // Keys (not the modifiers) that went up in the polled state since the reader last read them.
    // A new press of such a key waits until the reader has read it up: a key struck again between
    // two polls would otherwise look held all along, and the second stroke would be lost. Guarded.
    bool m_aReleaseUnseen[256] = {};
    // The pointer's polled place; whether a reader has read it at all; whether it changed since
    // the reader last read it, and the first key the reader read after that change (a second
    // read of it without a read of the pointer: the reader does not read the pointer). Guarded.
    POINT m_ptPolled = { 0, 0 };
    POINT m_ptReported = { 0, 0 }; // the last place reported: m_ptPolled once nothing waits
    bool m_bPointerPolled = false;
    bool m_bKeyReadSincePointer = false; // a key was read since the last read of the pointer
    bool m_bPointerUnseen = false;
    UINT m_nPointerFirstReadAfter = 0;
};
