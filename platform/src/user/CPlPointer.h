// The pointer: its position, the current cursor and its display count, the clipping
// rectangle (internal to the user area).
//
// Any thread may read or change the state; the system pointer itself (shown or hidden,
// warped, clipped) is changed only by the main thread, in Apply, which the pump calls.
#pragma once

#include <mutex>

#include "PlTypes.h"

class CPlPointer {
public:
    static CPlPointer& Get();

    // Where the pointer is, in screen coordinates (the test hook's answer while it is set).
    POINT GetPosition();
    // GetCursorPos: the same, paced with the mouse buttons for a polling reader (CPlKeyState).
    POINT ReadPolled();
    // The system reported the pointer here (screen coordinates).
    void SetReported(POINT pt);
    // SetCursorPos: the position changes now; the system pointer follows in Apply.
    void WarpTo(POINT pt);
    void SetHook(bool bHooked, POINT pt);

    HCURSOR SetCursor(HCURSOR hCursor);
    HCURSOR GetCursor();
    int ChangeShowCount(int nDelta);

    void SetClip(const RECT* pRect);
    bool GetClip(RECT* pRect);

    // Main thread: brings the system pointer in line with what was asked.
    void Apply();
    // Forgets everything (tests).
    void Reset();

private:
    CPlPointer() = default;

    std::mutex m_mutex;
    POINT m_pt = { 0, 0 };
    bool m_bHooked = false;
    POINT m_ptHook = { 0, 0 };
    bool m_bWarpPending = false;
    HCURSOR m_hCursor = NULL;
    bool m_bCursorSet = false; // no SetCursor yet: the system pointer stays as it is
    int m_nShowCount = 0;
    bool m_bShownApplied = true;
    bool m_bClip = false;
    RECT m_rcClip = { 0, 0, 0, 0 };
    bool m_bClipPending = false;
};
