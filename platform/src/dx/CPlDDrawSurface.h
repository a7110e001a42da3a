// A DirectDraw surface over heap memory (see dx/DDraw.h for what every call promises).
//
// Coordinates. A surface covers the rectangle Extent(): (0, 0) to its size, except the primary
// surface in a window, which covers its clipper's client area in screen coordinates and holds
// pixels for that area only (made again, black, when the area changes size while nothing is
// locked). "Local" coordinates count from the surface's own first pixel.
//
// Ownership. Counted by AddRef / Release. The back buffer of a flip chain belongs to the front
// buffer: releasing it never frees it, and it goes with the front buffer, as callers of the
// chain expect. One thread at a time.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "CPlPixelFormat.h"
#include "dx/DDraw.h"

class CPlDDrawClipper;
class CPlDDrawDevice;
class CPlSurfaceDC;

class CPlDDrawSurface final : public IDirectDrawSurface {
public:
    // A new surface as the description asks (for a flip chain, its back buffer too).
    static HRESULT Create(const std::shared_ptr<CPlDDrawDevice>& pDevice, const DDSURFACEDESC& desc,
        CPlDDrawSurface** ppSurface);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Blt(LPRECT lpDestRect, LPDIRECTDRAWSURFACE lpDDSrcSurface, LPRECT lpSrcRect, DWORD dwFlags,
        LPDDBLTFX lpDDBltFx) override;
    HRESULT BltFast(
        DWORD dwX, DWORD dwY, LPDIRECTDRAWSURFACE lpDDSrcSurface, LPRECT lpSrcRect, DWORD dwTrans) override;
    HRESULT Flip(LPDIRECTDRAWSURFACE lpDDSurfaceTargetOverride, DWORD dwFlags) override;
    HRESULT GetAttachedSurface(LPDDSCAPS lpDDSCaps, LPDIRECTDRAWSURFACE* lplpDDAttachedSurface) override;
    HRESULT GetCaps(LPDDSCAPS lpDDSCaps) override;
    HRESULT GetClipper(LPDIRECTDRAWCLIPPER* lplpDDClipper) override;
    HRESULT GetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) override;
    HRESULT GetDC(HDC* lphDC) override;
    HRESULT GetPixelFormat(LPDDPIXELFORMAT lpDDPixelFormat) override;
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC lpDDSurfaceDesc) override;
    HRESULT IsLost() override;
    HRESULT Lock(LPRECT lpDestRect, LPDDSURFACEDESC lpDDSurfaceDesc, DWORD dwFlags, HANDLE hEvent) override;
    HRESULT ReleaseDC(HDC hDC) override;
    HRESULT Restore() override;
    HRESULT SetClipper(LPDIRECTDRAWCLIPPER lpDDClipper) override;
    HRESULT SetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) override;
    HRESULT Unlock(LPVOID lpSurfaceData) override;

    // For the surface's device context: one pixel in local coordinates; FALSE outside.
    BOOL ReadPixel(int x, int y, DWORD* pdwPixel) const;
    BOOL WritePixel(int x, int y, DWORD dwPixel);
    // Writes dwPixel to the pixels x0 <= x < x1 of row y, cut to the surface.
    void WriteSpan(int y, int x0, int x1, DWORD dwPixel);
    const CPlPixelFormat& Format() const { return m_format; }
    int PixelWidth() const { return m_nWidth; }
    int PixelHeight() const { return m_nHeight; }

private:
    explicit CPlDDrawSurface(const std::shared_ptr<CPlDDrawDevice>& pDevice);
    ~CPlDDrawSurface();
    CPlDDrawSurface(const CPlDDrawSurface&) = delete;
    CPlDDrawSurface& operator=(const CPlDDrawSurface&) = delete;

    // Gives the surface nWidth x nHeight pixels of its format (all 0); FALSE without memory.
    BOOL Allocate(int nWidth, int nHeight);
    RECT Extent() const;
    // The first byte of the pixel at (x, y) in the surface's coordinates.
    BYTE* PixelPtr(LONG x, LONG y);
    // The windowed primary follows its window's client area.
    void FollowWindow();
    bool IsShownDirectly() const { return m_bWindowedPrimary; }
    // Shows the surface: the windowed primary in its clipper's window, a front buffer in the
    // cooperative window.
    void Present();
    void Describe(DDSURFACEDESC* pDesc) const;

    // Blit helpers (CPlDDrawSurface_Blt.cpp).
    HRESULT ColorFill(const RECT* pRect, DWORD dwColor);
    HRESULT CopyFrom(CPlDDrawSurface* pSrc, RECT rcSrc, LONG x, LONG y, bool bClip, const DDCOLORKEY* pKey,
        bool bMirrorX, bool bMirrorY, bool* pbCopied);

    std::atomic<ULONG> m_nRefs { 1 };
    std::shared_ptr<CPlDDrawDevice> m_pDevice;
    CPlPixelFormat m_format;
    DWORD m_dwCaps = 0;
    bool m_bVideoMemory = false;
    DWORD m_dwVideoBytes = 0; // counted against the device's video memory
    bool m_bPrimary = false;
    bool m_bWindowedPrimary = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
    LONG m_lPitch = 0;
    POINT m_ptOrigin = { 0, 0 }; // Extent()'s top-left
    std::vector<BYTE> m_pixels;
    CPlDDrawSurface* m_pBackBuffer = nullptr; // owned: the front buffer's chain
    CPlDDrawSurface* m_pFrontBuffer = nullptr; // a back buffer's owner
    std::vector<BYTE*> m_locks; // the pointers handed out by Lock, one per lock held
    bool m_bSrcKey = false;
    DDCOLORKEY m_srcKey = { 0, 0 };
    bool m_bDestKey = false;
    DDCOLORKEY m_destKey = { 0, 0 };
    CPlDDrawClipper* m_pClipper = nullptr; // counted
    CPlSurfaceDC* m_pDC = nullptr;
};
