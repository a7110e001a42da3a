/*
 * Draws a surface's pixels into an SDL window and remembers how the picture was placed there, so
 * that picture coordinates can later be mapped to the window. Present finds or makes the window's
 * entry, fits its texture to the picture, converts into the locked texture and draws it
 * letterboxed. Each entry lists the owners that have presented through it, and Detach drops the
 * renderer once that list is empty. GameToWindow repeats the letterbox arithmetic from the sizes
 * the last present stored. m_mutex guards the entries, since Detach and GameToWindow may run on
 * other threads.
 */
#include "CPlPresenter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "CPlDDrawHooks.h"
#include "CPlFrameConverter.h"
#include "user/CPlEventPump.h"
#include "user/PlSdlWindow.h"
#include "win32/User.h"

CPlPresenter& CPlPresenter::Get()
{
    // Created on first use and not deleted here, so no destructor touches SDL at program exit. The
    // callback is registered in the same one-time step.
    static CPlPresenter* s_pPresenter = [] {
        CPlPresenter* pPresenter = new CPlPresenter;
        // The input-method manager places the system's candidate window through this.
        PlSetPictureToWindow([](HWND hWnd, RECT& r) { return CPlPresenter::Get().GameToWindow(hWnd, r); });
        return pPresenter;
    }();
    return *s_pPresenter;
}

bool CPlPresenter::IsAlive(const Entry& entry)
{
    // The stored window pointer is compared, not followed, so it may dangle. The id is needed as
    // well: a new window could get the old one's address, but not its id.
    return SDL_GetWindowFromID(entry.m_nWindowId) == entry.m_pWindow;
}

void CPlPresenter::Destroy(Entry& entry)
{
    // A renderer whose window is gone cannot be destroyed safely any more; it is left.
    if (IsAlive(entry)) {
        // The texture goes first: destroying a renderer frees its textures too, which would leave
        // this pointer dangling.
        if (entry.m_pTexture != nullptr) {
            SDL_DestroyTexture(entry.m_pTexture);
        }
        if (entry.m_pRenderer != nullptr) {
            SDL_DestroyRenderer(entry.m_pRenderer);
        }
    }
    // Cleared for dead windows as well, because Detach recognises the entries to erase by their
    // null renderer.
    entry.m_pTexture = nullptr;
    entry.m_pRenderer = nullptr;
}

CPlPresenter::Entry* CPlPresenter::EntryFor(SDL_Window* pWindow)
{
    // Forget the entries of windows that went away.
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !IsAlive(e); }),
        m_entries.end());
    for (Entry& entry : m_entries) {
        if (entry.m_pWindow == pWindow) {
            return &entry;
        }
    }
    // The entry is stored only once it has a renderer, so after a failure nothing remains and the
    // next present tries again. The software renderer is the fallback.
    Entry entry;
    entry.m_pWindow = pWindow;
    entry.m_nWindowId = SDL_GetWindowID(pWindow);
    entry.m_pRenderer = SDL_CreateRenderer(pWindow, -1, 0);
    if (entry.m_pRenderer == nullptr) {
        entry.m_pRenderer = SDL_CreateRenderer(pWindow, -1, SDL_RENDERER_SOFTWARE);
    }
    if (entry.m_pRenderer == nullptr) {
        SDL_Log("DirectDraw: no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    m_entries.push_back(entry);
    // Points into the vector: valid only while m_mutex is held and until an entry is added or
    // erased.
    return &m_entries.back();
}

void CPlPresenter::Present(HWND hWnd, const void* pOwner, const BYTE* pSrc, LONG lPitch, int nWidth,
    int nHeight, const CPlPixelFormat& format)
{
    if (nWidth <= 0 || nHeight <= 0) {
        return;
    }
    // Counting and recording come before the thread and window checks, so presents that draw
    // nothing are still seen by the hooks.
    CPlDDrawHooks::CountPresent();
    CPlDDrawHooks::RecordPresent(pSrc, lPitch, nWidth, nHeight, format);
    if (!CPlEventPump::IsMainThread()) {
        return;
    }
    SDL_Window* pWindow = PlSdlWindowOf(hWnd);
    if (pWindow == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    Entry* pEntry = EntryFor(pWindow);
    if (pEntry == nullptr) {
        return;
    }
    // An owner is listed once however often it presents.
    if (std::find(pEntry->m_owners.begin(), pEntry->m_owners.end(), pOwner) == pEntry->m_owners.end()) {
        pEntry->m_owners.push_back(pOwner);
    }
    // The texture is kept from frame to frame and remade only when the picture's size changes. If
    // creation fails the pointer stays null, so the next present retries and GameToWindow answers
    // FALSE.
    if (pEntry->m_pTexture == nullptr || pEntry->m_nTextureWidth != nWidth
        || pEntry->m_nTextureHeight != nHeight) {
        if (pEntry->m_pTexture != nullptr) {
            SDL_DestroyTexture(pEntry->m_pTexture);
        }
        // This SDL format is 32-bit X8R8G8B8, the layout the converter writes.
        pEntry->m_pTexture = SDL_CreateTexture(
            pEntry->m_pRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, nWidth, nHeight);
        if (pEntry->m_pTexture == nullptr) {
            SDL_Log("DirectDraw: no texture of %d x %d: %s", nWidth, nHeight, SDL_GetError());
            return;
        }
        SDL_SetTextureScaleMode(pEntry->m_pTexture, SDL_ScaleModeNearest);
        pEntry->m_nTextureWidth = nWidth;
        pEntry->m_nTextureHeight = nHeight;
        // Makes SDL scale the picture to the window and centre it; GameToWindow has to follow the
        // same rule.
        SDL_RenderSetLogicalSize(pEntry->m_pRenderer, nWidth, nHeight);
    }
    pEntry->m_hWnd = hWnd;
    // Read on every present, because the window can be resized while the picture keeps its size.
    SDL_GetWindowSize(pWindow, &pEntry->m_nWindowWidth, &pEntry->m_nWindowHeight);
    // Converted where the renderer takes the pixels from: no picture in between.
    void* pTexels = nullptr;
    int nTexturePitch = 0;
    if (SDL_LockTexture(pEntry->m_pTexture, nullptr, &pTexels, &nTexturePitch) != 0) {
        SDL_Log("DirectDraw: the texture cannot be locked: %s", SDL_GetError());
        return;
    }
    // The texture's own pitch is passed because its rows may be longer than nWidth * 4 bytes.
    CPlFrameConverter::Convert(
        pSrc, lPitch, nWidth, nHeight, format, static_cast<DWORD*>(pTexels), nTexturePitch);
    SDL_UnlockTexture(pEntry->m_pTexture);
    // The clear paints the bars around the picture black.
    SDL_SetRenderDrawColor(pEntry->m_pRenderer, 0, 0, 0, 255);
    SDL_RenderClear(pEntry->m_pRenderer);
    SDL_RenderCopy(pEntry->m_pRenderer, pEntry->m_pTexture, nullptr, nullptr);
    SDL_RenderPresent(pEntry->m_pRenderer);
}

void CPlPresenter::Detach(const void* pOwner)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The owner is removed from all entries, as one object may have presented in several windows.
    for (Entry& entry : m_entries) {
        entry.m_owners.erase(
            std::remove(entry.m_owners.begin(), entry.m_owners.end(), pOwner), entry.m_owners.end());
    }
    if (!CPlEventPump::IsMainThread()) {
        return; // renderers are destroyed on the main thread only; the next present there tidies
    }
    // This also collects entries whose last owner left earlier from another thread.
    for (Entry& entry : m_entries) {
        if (entry.m_owners.empty()) {
            Destroy(entry);
        }
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                        [](const Entry& e) { return e.m_pRenderer == nullptr; }),
        m_entries.end());
}

BOOL CPlPresenter::GameToWindow(HWND hWnd, RECT& r)
{
    // A handle is not reused soon after its window is destroyed, so a live one is not mistaken
    // for the window of an entry not yet tidied away.
    if (hWnd == NULL || !IsWindow(hWnd)) {
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    const Entry* pEntry = nullptr;
    for (const Entry& entry : m_entries) {
        if (entry.m_hWnd == hWnd && entry.m_pTexture != nullptr) {
            pEntry = &entry;
        }
    }
    if (pEntry == nullptr || pEntry->m_nTextureWidth <= 0 || pEntry->m_nTextureHeight <= 0
        || pEntry->m_nWindowWidth <= 0 || pEntry->m_nWindowHeight <= 0) {
        return FALSE;
    }
    // The renderer's letterbox rule: the picture fills the axis on which it is relatively
    // larger, its other extent is rounded down and centred.
    const double dLogicalWidth = pEntry->m_nTextureWidth;
    const double dLogicalHeight = pEntry->m_nTextureHeight;
    const double dWindowWidth = pEntry->m_nWindowWidth;
    const double dWindowHeight = pEntry->m_nWindowHeight;
    const double dWantAspect = dLogicalWidth / dLogicalHeight;
    const double dRealAspect = dWindowWidth / dWindowHeight;
    double dScale;
    int nOffsetX = 0;
    int nOffsetY = 0;
    // Nearly equal aspects count as equal: the picture fills the window and both offsets stay 0.
    if (std::fabs(dWantAspect - dRealAspect) < 0.0001) {
        dScale = dWindowWidth / dLogicalWidth;
    } else if (dWantAspect > dRealAspect) {
        // Bars above and below: 640 x 480 in a 600 x 800 window has scale 0.9375, shown height 450
        // and offset (800 - 450) / 2 = 175.
        dScale = dWindowWidth / dLogicalWidth;
        const int nShownHeight = static_cast<int>(std::floor(dLogicalHeight * dScale));
        nOffsetY = (pEntry->m_nWindowHeight - nShownHeight) / 2;
    } else {
        // Bars at the sides: 640 x 480 in 1920 x 1080 has scale 2.25, shown width 1440 and offset
        // 240, so the picture's point (320, 240) lands on (960, 540).
        dScale = dWindowHeight / dLogicalHeight;
        const int nShownWidth = static_cast<int>(std::floor(dLogicalWidth * dScale));
        nOffsetX = (pEntry->m_nWindowWidth - nShownWidth) / 2;
    }
    // Edges are rounded one by one, not as position plus size, so rectangles that touch in the
    // picture still touch in the window.
    auto map = [dScale](LONG v, int nOffset) {
        return static_cast<LONG>(std::lround(static_cast<double>(v) * dScale)) + nOffset;
    };
    r = { map(r.left, nOffsetX), map(r.top, nOffsetY), map(r.right, nOffsetX), map(r.bottom, nOffsetY) };
    return TRUE;
}
