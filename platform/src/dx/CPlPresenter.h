// Shows converted pictures in windows: one renderer and one streaming texture per window,
// shared by every DirectDraw object that presents there (a window takes only one renderer).
// The picture is drawn at its own size as the logical size, scaled to the window by nearest
// pixel. The surface's pixels are converted straight into the locked streaming texture; a test
// that asked the hooks to keep presented pictures gets a converted copy too.
//
// Main thread only for the drawing; elsewhere (and without a system window) a present is only
// recorded. GameToWindow answers on any thread.
#pragma once

#include <mutex>
#include <vector>

#include "CPlPixelFormat.h"
#include "PlTypes.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class CPlPresenter {
public:
    static CPlPresenter& Get();

    // Shows nWidth x nHeight surface pixels of format (rows lPitch bytes apart from pSrc) in hWnd
    // on behalf of pOwner.
    void Present(HWND hWnd, const void* pOwner, const BYTE* pSrc, LONG lPitch, int nWidth, int nHeight,
        const CPlPixelFormat& format);
    // pOwner presents no more: a window's renderer goes when its last owner does.
    void Detach(const void* pOwner);
    // Turns r from picture coordinates into hWnd's window coordinates as the last picture shown
    // there was placed: scaled by min(window w / picture w, window h / picture h) and centred
    // between bars, as the renderer's logical size places it. FALSE, with r unchanged, while no
    // picture has been shown in hWnd.
    BOOL GameToWindow(HWND hWnd, RECT& r);

private:
    struct Entry {
        SDL_Window* m_pWindow = nullptr;
        // The handle of the last present, only compared (GameToWindow).
        HWND m_hWnd = NULL;
        unsigned m_nWindowId = 0;
        SDL_Renderer* m_pRenderer = nullptr;
        SDL_Texture* m_pTexture = nullptr;
        int m_nTextureWidth = 0;
        int m_nTextureHeight = 0;
        // The window's size, in window coordinates, when the last picture was shown.
        int m_nWindowWidth = 0;
        int m_nWindowHeight = 0;
        std::vector<const void*> m_owners;
    };

    CPlPresenter() = default;
    // The entry of a window, made when needed; null when no renderer can be made.
    Entry* EntryFor(SDL_Window* pWindow);
    static bool IsAlive(const Entry& entry);
    static void Destroy(Entry& entry);

    std::mutex m_mutex;
    std::vector<Entry> m_entries;
};
