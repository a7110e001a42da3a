// The invalid area of windows and WM_PAINT (User.h).
#include <algorithm>
#include <cstring>
#include <memory>

#include "CPlMessageQueue.h"
#include "CPlWindowManager.h"
#include "win32/Gdi.h"
#include "win32/User.h"

namespace {

RECT ClientArea(const PlWindow& w)
{
    // The client area is the whole window rectangle moved to the origin, with no room taken off
    // for a frame.
    return { 0, 0, w.m_rcWindow.right - w.m_rcWindow.left, w.m_rcWindow.bottom - w.m_rcWindow.top };
}

// Adds rc (clipped to the client area) to the window's invalid area.
void Invalidate(PlWindow& w, const RECT* pRect, BOOL bErase)
{
    RECT rcClient = ClientArea(w);
    RECT rc = pRect != nullptr ? *pRect : rcClient;
    // In a 200 by 100 client area, { -10, 20, 50, 150 } is cut to { 0, 20, 50, 100 }.
    rc.left = std::max(rc.left, rcClient.left);
    rc.top = std::max(rc.top, rcClient.top);
    rc.right = std::min(rc.right, rcClient.right);
    rc.bottom = std::min(rc.bottom, rcClient.bottom);
    // Nothing visible is left, so neither the area nor the erase flag changes.
    if (rc.right <= rc.left || rc.bottom <= rc.top) {
        return;
    }
    // One rectangle holds the whole invalid area, so it grows to enclose both parts. { 0, 0, 10,
    // 10 } and { 90, 90, 100, 100 } become { 0, 0, 100, 100 }, with the space between them
    // repainted too.
    if (w.m_bInvalid) {
        w.m_rcInvalid.left = std::min(w.m_rcInvalid.left, rc.left);
        w.m_rcInvalid.top = std::min(w.m_rcInvalid.top, rc.top);
        w.m_rcInvalid.right = std::max(w.m_rcInvalid.right, rc.right);
        w.m_rcInvalid.bottom = std::max(w.m_rcInvalid.bottom, rc.bottom);
    } else {
        w.m_rcInvalid = rc;
        w.m_bInvalid = true;
    }
    // The flag is only ever set here. A later call without bErase does not cancel an erase that is
    // still due.
    if (bErase) {
        w.m_bErase = true;
    }
}

} // namespace

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    // Queues are gathered under the lock and woken after it is released. The shared pointers keep
    // them alive in between.
    std::vector<std::shared_ptr<CPlMessageQueue>> owners;
    {
        CPlWindowManager& manager = CPlWindowManager::Get();
        std::lock_guard<std::mutex> lock(manager.Mutex());
        if (hWnd == NULL) {
            // Every window, whole.
            for (PlWindow* pWindow : manager.WindowsLocked()) {
                Invalidate(*pWindow, nullptr, bErase);
                owners.push_back(pWindow->m_pQueue);
            }
        } else {
            PlWindow* pWindow = manager.FindLocked(hWnd);
            if (pWindow == nullptr) {
                return FALSE;
            }
            Invalidate(*pWindow, lpRect, bErase);
            owners.push_back(pWindow->m_pQueue);
        }
    }
    // The owning thread may be waiting for a message: WM_PAINT is one now.
    for (const auto& pQueue : owners) {
        pQueue->Wake();
    }
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    CPlWindowManager& manager = CPlWindowManager::Get();
    std::lock_guard<std::mutex> lock(manager.Mutex());
    PlWindow* pWindow = manager.FindLocked(hWnd);
    if (pWindow == nullptr) {
        return FALSE;
    }
    // The invalid area is one rectangle: it goes when the rectangle covers it.
    const RECT& rcInvalid = pWindow->m_rcInvalid;
    // Partial cover changes nothing: with { 0, 0, 100, 100 } invalid, validating the upper half
    // leaves all of it invalid.
    if (lpRect == nullptr
        || (lpRect->left <= rcInvalid.left && lpRect->top <= rcInvalid.top && lpRect->right >= rcInvalid.right
            && lpRect->bottom >= rcInvalid.bottom)) {
        pWindow->m_bInvalid = false;
        pWindow->m_bErase = false;
        pWindow->m_rcInvalid = { 0, 0, 0, 0 };
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    bool bInvalid = false;
    bool bNeedsErase = false;
    RECT rc = { 0, 0, 0, 0 };
    {
        CPlWindowManager& manager = CPlWindowManager::Get();
        std::lock_guard<std::mutex> lock(manager.Mutex());
        PlWindow* pWindow = manager.FindLocked(hWnd);
        if (pWindow == nullptr) {
            return FALSE;
        }
        bInvalid = pWindow->m_bInvalid;
        bNeedsErase = pWindow->m_bErase;
        if (bInvalid) {
            rc = pWindow->m_rcInvalid;
        }
        // Cleared under the lock before the message is sent, so the same request is not erased
        // again by BeginPaint. The area itself stays invalid.
        if (bErase && bNeedsErase) {
            pWindow->m_bErase = false;
        }
    }
    if (lpRect != nullptr) {
        *lpRect = rc;
    }
    // Sent without the lock, because the window's procedure may call back into functions that take
    // this non-recursive mutex and would deadlock.
    if (bErase && bNeedsErase) {
        HDC hDC = GetDC(hWnd);
        SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0);
        ReleaseDC(hWnd, hDC);
    }
    return bInvalid ? TRUE : FALSE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    if (lpPaint == nullptr) {
        return NULL;
    }
    // Zeroing first leaves rcPaint empty when the window had no invalid area, as when BeginPaint
    // is called outside WM_PAINT.
    std::memset(lpPaint, 0, sizeof(*lpPaint));
    bool bErase = false;
    {
        CPlWindowManager& manager = CPlWindowManager::Get();
        std::lock_guard<std::mutex> lock(manager.Mutex());
        PlWindow* pWindow = manager.FindLocked(hWnd);
        if (pWindow == nullptr) {
            return NULL;
        }
        if (pWindow->m_bInvalid) {
            lpPaint->rcPaint = pWindow->m_rcInvalid;
        }
        bErase = pWindow->m_bErase;
        // The area is cleared before the caller draws, not in EndPaint. An invalidation made while
        // painting is therefore kept and brings another WM_PAINT.
        pWindow->m_bInvalid = false;
        pWindow->m_bErase = false;
        pWindow->m_rcInvalid = { 0, 0, 0, 0 };
    }
    HDC hDC = GetDC(hWnd);
    lpPaint->hdc = hDC;
    // fErase: the background still needs erasing (WM_ERASEBKGND answered 0).
    if (bErase) {
        lpPaint->fErase
            = SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0) == 0 ? TRUE : FALSE;
    }
    return hDC;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    if (lpPaint != nullptr) {
        // Uses the device context that BeginPaint stored, so the caller must pass the same
        // structure back unchanged.
        ReleaseDC(hWnd, lpPaint->hdc);
    }
    return TRUE;
}
