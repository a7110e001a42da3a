/*
 * Records what threads ask of the pointer and later carries it out on the system through SDL. The
 * setters change fields under m_mutex and raise pending marks; Apply copies the fields, clears the
 * marks and makes the SDL calls after letting the lock go. The position is kept twice: m_pt
 * changes at once, while CPlKeyState holds the paced place that ReadPolled returns. While the hook
 * is set, its point replaces both for readers.
 */
#include "CPlPointer.h"

#include <SDL.h>

#include <utility>
#include <vector>

#include "CPlKeyState.h"
#include "CPlWindowManager.h"

CPlPointer& CPlPointer::Get()
{
    // Allocated once and not deleted, so threads still running while the program exits can go on
    // using it.
    static CPlPointer* s_pPointer = new CPlPointer;
    return *s_pPointer;
}

POINT CPlPointer::GetPosition()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bHooked ? m_ptHook : m_pt;
}

POINT CPlPointer::ReadPolled()
{
    // Read from the key-state table even while hooked: the read lets the buttons after a move
    // through.
    const POINT pt = CPlKeyState::Get().ReadPointer();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bHooked ? m_ptHook : pt;
}

void CPlPointer::SetReported(POINT pt)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pt = pt;
    }
    // The key-state table is told after m_mutex is released, so its own lock is not taken inside
    // this one.
    CPlKeyState::Get().PointerMoved(pt);
}

void CPlPointer::WarpTo(POINT pt)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pt = pt;
        m_bWarpPending = true;
    }
    CPlKeyState::Get().PointerWarped(pt);
}

void CPlPointer::SetHook(bool bHooked, POINT pt)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bHooked = bHooked;
    m_ptHook = pt;
}

HCURSOR CPlPointer::SetCursor(HCURSOR hCursor)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    HCURSOR hOld = m_hCursor;
    m_hCursor = hCursor;
    m_bCursorSet = true;
    return hOld;
}

HCURSOR CPlPointer::GetCursor()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hCursor;
}

int CPlPointer::ChangeShowCount(int nDelta)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The pointer counts as shown from 0 upwards: one call with -1 takes the starting 0 to -1 and
    // hides it, and a +1 brings it back.
    m_nShowCount += nDelta;
    m_bCursorSet = true;
    return m_nShowCount;
}

void CPlPointer::SetClip(const RECT* pRect)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A null rectangle lifts the clipping. The rectangle is copied, so the caller's need not
    // outlive the call.
    m_bClip = pRect != nullptr;
    if (pRect != nullptr) {
        m_rcClip = *pRect;
    }
    m_bClipPending = true;
}

bool CPlPointer::GetClip(RECT* pRect)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Without a clip *pRect is left untouched, so the caller has to look at the result first.
    if (m_bClip) {
        *pRect = m_rcClip;
    }
    return m_bClip;
}

void CPlPointer::Apply()
{
    bool bShow;
    bool bShowChange = false;
    bool bWarp;
    POINT ptWarp;
    bool bClipChange;
    bool bClip;
    RECT rcClip;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bShow = m_hCursor != NULL && m_nShowCount >= 0;
        // Comparing with the last state applied means SDL is called just when visibility really
        // changes; hiding and showing again between two passes costs nothing.
        if (m_bCursorSet && bShow != m_bShownApplied) {
            m_bShownApplied = bShow;
            bShowChange = true;
        }
        bWarp = m_bWarpPending;
        ptWarp = m_pt;
        m_bWarpPending = false;
        bClipChange = m_bClipPending;
        bClip = m_bClip;
        rcClip = m_rcClip;
        m_bClipPending = false;
    }
    if (bShowChange) {
        SDL_ShowCursor(bShow ? SDL_ENABLE : SDL_DISABLE);
    }
    if (!bWarp && !bClipChange) {
        return;
    }
    // The system windows with their rectangles; only the main thread (this one) destroys
    // them, so they stay valid after the lock is let go.
    std::vector<std::pair<SDL_Window*, RECT>> windows;
    {
        CPlWindowManager& manager = CPlWindowManager::Get();
        std::lock_guard<std::mutex> lock(manager.Mutex());
        for (const PlWindow* pWindow : manager.WindowsLocked()) {
            if (pWindow->m_pSdlWindow != nullptr) {
                windows.emplace_back(pWindow->m_pSdlWindow, pWindow->m_rcWindow);
            }
        }
    }
    for (const auto& [pSdlWindow, rc] : windows) {
        if (bClipChange) {
            // The clip goes to a window that contains its top left corner; right and bottom edges
            // count as outside. SDL wants it relative to the window: with a window from (100, 50)
            // to (900, 650), a clip from (300, 200) to (500, 400) becomes x 200, y 150, 200 wide,
            // 200 high. Other windows get null, which removes a clip set on them earlier.
            bool bHere = bClip && rcClip.left >= rc.left && rcClip.left < rc.right && rcClip.top >= rc.top
                && rcClip.top < rc.bottom;
            if (bHere) {
                SDL_Rect area = { rcClip.left - rc.left, rcClip.top - rc.top, rcClip.right - rcClip.left,
                    rcClip.bottom - rcClip.top };
                SDL_SetWindowMouseRect(pSdlWindow, &area);
            } else {
                SDL_SetWindowMouseRect(pSdlWindow, nullptr);
            }
        }
        if (bWarp && ptWarp.x >= rc.left && ptWarp.x < rc.right && ptWarp.y >= rc.top
            && ptWarp.y < rc.bottom) {
            SDL_WarpMouseInWindow(pSdlWindow, ptWarp.x - rc.left, ptWarp.y - rc.top);
            // Clearing the mark keeps further windows, and the global warp below, from moving the
            // pointer a second time.
            bWarp = false;
        }
    }
    // No listed window contains the place, so it is given in screen coordinates.
    if (bWarp) {
        SDL_WarpMouseGlobal(ptWarp.x, ptWarp.y);
    }
}

void CPlPointer::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pt = { 0, 0 };
    m_bHooked = false;
    m_bWarpPending = false;
    m_bClip = false;
    // With m_bClip off, this makes the next Apply take the mouse rectangle off the windows.
    m_bClipPending = true;
}
