// DirectDraw over memory: display modes, surfaces in heap memory with lock, blit, colour key,
// fill and flip, clippers, and surface device contexts. What a surface shows is presented in
// the program's window (see "Presenting" below).
//
// Pixel formats. Every surface of one DirectDraw object takes the display mode's depth unless
// its description gives a pixel format:
//   16 bits  5-6-5 (masks 0xF800, 0x07E0, 0x001F); 5-5-5 (0x7C00, 0x03E0, 0x001F) after
//            PlDDrawSetRgb555(TRUE)
//   24 bits  packed bytes B, G, R (masks 0xFF0000, 0xFF00, 0xFF)
//   32 bits  X8R8G8B8 (masks 0xFF0000, 0xFF00, 0xFF; the top byte is not shown)
// Rows start on 4-byte boundaries; lPitch is in bytes.
//
// Display modes. The desktop's own mode never changes. SetDisplayMode sets the depth (and, at
// the exclusive level, the size) that new surfaces take; at the exclusive full-screen level it
// also puts the cooperative window into desktop full screen, and RestoreDisplayMode takes it
// out again. Before any SetDisplayMode the depth is 16 bits. EnumDisplayModes reports the
// size of the description passed in (the desktop's when it gives none) at 16, 24 and 32 bits
// with the display's refresh rate (0 when unknown).
//
// Rectangles. Lock takes any rectangle inside the surface (null: all of it) and fails with
// DDERR_INVALIDRECT otherwise; a surface may hold several locks at once, each ended by Unlock
// with the pointer its Lock returned. Blt and BltFast never stretch: they copy the source
// rectangle's size to the destination rectangle's top-left corner, and refuse
// (DDERR_INVALIDRECT) a source outside the source surface or a destination outside the
// destination surface, except that a destination with a clipper is cut to the clipper's
// window. Copies within one surface behave as memmove does. A colour fill with a null
// rectangle fills the whole surface.
//
// Video memory. There is no budget by default; a surface asking for DDSCAPS_VIDEOMEMORY gets
// it, one asking for neither memory gets video memory while the budget lasts. Test hooks
// (dx/DDrawTestHooks.h) can refuse or cap it.
//
// Flip. A flip chain made in video memory swaps its front and back buffers (the new back
// buffer holds the frame shown before); a chain in system memory copies the back buffer to the
// front and the back buffer keeps its contents.
//
// Presenting. The primary surface stands for the screen. In full screen, Flip shows the front
// buffer; in a window, the primary covers the client area of its clipper's window (screen
// coordinates) and every Blt, BltFast, colour fill or Unlock on it shows it. The shown pixels
// are converted to 8-bit channels by bit replication and drawn scaled (nearest pixel) to fill
// the window at the picture's own size.
//
// Results. DDERR_SURFACELOST, DDERR_SURFACEBUSY and DDERR_WASSTILLDRAWING never happen on
// their own (IsLost answers DD_OK); tests inject them.
//
// Threads. One DirectDraw object and its surfaces are used by one thread at a time; presenting
// (Flip, and blits to a windowed primary) runs on the thread that owns the windows.
#pragma once

#include "PlTypes.h"
#include "win32/Com.h"

#define _FACDD 0x876
#define MAKE_DDHRESULT(code) MAKE_HRESULT(1, _FACDD, code)

#define DD_OK S_OK
#define DD_FALSE S_FALSE
#define DDERR_GENERIC E_FAIL
#define DDERR_INVALIDPARAMS E_INVALIDARG
#define DDERR_OUTOFMEMORY E_OUTOFMEMORY
#define DDERR_UNSUPPORTED E_NOTIMPL
#define DDERR_EXCEPTION MAKE_DDHRESULT(55)
#define DDERR_INVALIDCAPS MAKE_DDHRESULT(100)
#define DDERR_INVALIDMODE MAKE_DDHRESULT(120)
#define DDERR_INVALIDOBJECT MAKE_DDHRESULT(130)
#define DDERR_INVALIDPIXELFORMAT MAKE_DDHRESULT(145)
#define DDERR_INVALIDRECT MAKE_DDHRESULT(150)
#define DDERR_NOCOLORKEY MAKE_DDHRESULT(215)
#define DDERR_NOEXCLUSIVEMODE MAKE_DDHRESULT(225)
#define DDERR_NOTFOUND MAKE_DDHRESULT(255)
#define DDERR_NOCLIPPERATTACHED MAKE_DDHRESULT(561)
#define DDERR_OUTOFVIDEOMEMORY MAKE_DDHRESULT(380)
#define DDERR_PRIMARYSURFACEALREADYEXISTS MAKE_DDHRESULT(564)
#define DDERR_SURFACEBUSY MAKE_DDHRESULT(430)
#define DDERR_SURFACELOST MAKE_DDHRESULT(450)
#define DDERR_WASSTILLDRAWING MAKE_DDHRESULT(540)
#define DDERR_NODIRECTDRAWHW MAKE_DDHRESULT(565)
#define DDERR_HWNDSUBCLASSED MAKE_DDHRESULT(570)
#define DDERR_HWNDALREADYSET MAKE_DDHRESULT(571)
#define DDERR_EXCLUSIVEMODEALREADYSET MAKE_DDHRESULT(581)
#define DDERR_NOTFLIPPABLE MAKE_DDHRESULT(582)
#define DDERR_NOTLOCKED MAKE_DDHRESULT(584)
#define DDERR_CANTCREATEDC MAKE_DDHRESULT(585)
#define DDERR_NODC MAKE_DDHRESULT(586)
#define DDERR_NOCOOPERATIVELEVELSET MAKE_DDHRESULT(60)
#define DDERR_DCALREADYCREATED MAKE_DDHRESULT(620)

// DDSURFACEDESC::dwFlags: which fields are valid.
#define DDSD_CAPS 0x00000001
#define DDSD_HEIGHT 0x00000002
#define DDSD_WIDTH 0x00000004
#define DDSD_PITCH 0x00000008
#define DDSD_BACKBUFFERCOUNT 0x00000020
#define DDSD_LPSURFACE 0x00000800
#define DDSD_PIXELFORMAT 0x00001000
#define DDSD_CKDESTBLT 0x00004000
#define DDSD_CKSRCBLT 0x00010000
#define DDSD_REFRESHRATE 0x00040000

// DDSCAPS::dwCaps.
#define DDSCAPS_BACKBUFFER 0x00000004
#define DDSCAPS_COMPLEX 0x00000008
#define DDSCAPS_FLIP 0x00000010
#define DDSCAPS_FRONTBUFFER 0x00000020
#define DDSCAPS_OFFSCREENPLAIN 0x00000040
#define DDSCAPS_PRIMARYSURFACE 0x00000200
#define DDSCAPS_SYSTEMMEMORY 0x00000800
#define DDSCAPS_VIDEOMEMORY 0x00004000

// DDPIXELFORMAT::dwFlags.
#define DDPF_RGB 0x00000040

// SetCooperativeLevel.
#define DDSCL_FULLSCREEN 0x00000001
#define DDSCL_ALLOWREBOOT 0x00000002
#define DDSCL_NOWINDOWCHANGES 0x00000004
#define DDSCL_NORMAL 0x00000008
#define DDSCL_EXCLUSIVE 0x00000010

// EnumDisplayModes.
#define DDEDM_REFRESHRATES 0x00000001
#define DDENUMRET_CANCEL 0
#define DDENUMRET_OK 1

// Lock (waiting is implied: nothing is ever drawing).
#define DDLOCK_WAIT 0x00000001
#define DDLOCK_READONLY 0x00000010
#define DDLOCK_WRITEONLY 0x00000020

// Blt.
#define DDBLT_COLORFILL 0x00000400
#define DDBLT_DDFX 0x00000800
#define DDBLT_KEYSRC 0x00008000
#define DDBLT_KEYSRCOVERRIDE 0x00010000
#define DDBLT_WAIT 0x01000000

// DDBLTFX::dwDDFX.
#define DDBLTFX_MIRRORLEFTRIGHT 0x00000002
#define DDBLTFX_MIRRORUPDOWN 0x00000004

// BltFast.
#define DDBLTFAST_NOCOLORKEY 0x00000000
#define DDBLTFAST_SRCCOLORKEY 0x00000001
#define DDBLTFAST_WAIT 0x00000010

// Flip.
#define DDFLIP_WAIT 0x00000001

// SetColorKey / GetColorKey.
#define DDCKEY_DESTBLT 0x00000002
#define DDCKEY_SRCBLT 0x00000008

struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue; // a pixel in low..high (inclusive) is the key
    DWORD dwColorSpaceHighValue;
};
typedef DDCOLORKEY* LPDDCOLORKEY;

struct DDSCAPS {
    DWORD dwCaps;
};
typedef DDSCAPS* LPDDSCAPS;

struct DDPIXELFORMAT {
    DWORD dwSize; // sizeof(DDPIXELFORMAT)
    DWORD dwFlags; // DDPF_RGB
    DWORD dwFourCC; // 0
    DWORD dwRGBBitCount; // 16, 24 or 32
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask; // 0
};
typedef DDPIXELFORMAT* LPDDPIXELFORMAT;

// A surface or display-mode description. Callers set dwSize = sizeof(DDSURFACEDESC).
struct DDSURFACEDESC {
    DWORD dwSize;
    DWORD dwFlags; // DDSD_*
    DWORD dwHeight; // the whole surface's size, also in a Lock of part of it
    DWORD dwWidth;
    LONG lPitch; // bytes from one row to the next
    DWORD dwBackBufferCount;
    DWORD dwRefreshRate; // display modes
    LPVOID lpSurface; // Lock: the first byte of the locked rectangle
    RECT rcLocked; // Lock: the locked rectangle within the surface (all of it for a null rect)
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};
typedef DDSURFACEDESC* LPDDSURFACEDESC;

struct DDBLTFX {
    DWORD dwSize; // sizeof(DDBLTFX)
    DWORD dwDDFX; // DDBLTFX_MIRROR* with DDBLT_DDFX
    DWORD dwFillColor; // the surface value written by DDBLT_COLORFILL
    DDCOLORKEY ddckDestColorkey;
    DDCOLORKEY ddckSrcColorkey; // with DDBLT_KEYSRCOVERRIDE
};
typedef DDBLTFX* LPDDBLTFX;

struct IDirectDraw;
struct IDirectDraw2;
struct IDirectDraw4;
struct IDirectDraw7;
struct IDirectDrawSurface;
struct IDirectDrawPalette;
struct IDirectDrawClipper;
typedef IDirectDraw* LPDIRECTDRAW;
typedef IDirectDraw2* LPDIRECTDRAW2;
typedef IDirectDraw4* LPDIRECTDRAW4;
typedef IDirectDraw7* LPDIRECTDRAW7;
typedef IDirectDrawSurface* LPDIRECTDRAWSURFACE;
typedef IDirectDrawPalette* LPDIRECTDRAWPALETTE;
typedef IDirectDrawClipper* LPDIRECTDRAWCLIPPER;

typedef HRESULT (*LPDDENUMMODESCALLBACK)(LPDDSURFACEDESC lpDDSurfaceDesc, LPVOID lpContext);

extern const GUID IID_IDirectDraw;
extern const GUID IID_IDirectDraw2;
extern const GUID IID_IDirectDrawSurface;
extern const GUID IID_IDirectDrawClipper;

// A clipper bound to a window: a blit to a surface that holds it is cut to the window's client
// area (screen coordinates).
struct IDirectDrawClipper : IUnknown {
    virtual HRESULT SetHWnd(DWORD dwFlags, HWND hWnd) = 0;
    virtual HRESULT GetHWnd(HWND* lphWnd) = 0;

protected:
    ~IDirectDrawClipper() = default;
};

struct IDirectDrawSurface : IUnknown {
    // lpDestRect null: the destination's top-left; lpSrcRect null: the whole source. With
    // DDBLT_COLORFILL the rectangle (null: all) is filled with lpDDBltFx->dwFillColor and
    // lpDDSrcSurface is ignored. DDBLT_KEYSRC skips source pixels equal to the source's
    // DDCKEY_SRCBLT key (DDBLT_KEYSRCOVERRIDE: the DDBLTFX's key); DDBLT_DDFX mirrors by
    // lpDDBltFx->dwDDFX (both directions: a half turn).
    virtual HRESULT Blt(LPRECT lpDestRect, LPDIRECTDRAWSURFACE lpDDSrcSurface, LPRECT lpSrcRect,
        DWORD dwFlags, LPDDBLTFX lpDDBltFx)
        = 0;
    // Copies lpSrcRect (null: all) to (dwX, dwY); DDBLTFAST_SRCCOLORKEY uses the source's key.
    virtual HRESULT BltFast(
        DWORD dwX, DWORD dwY, LPDIRECTDRAWSURFACE lpDDSrcSurface, LPRECT lpSrcRect, DWORD dwTrans)
        = 0;
    // On the front buffer of a flip chain (lpDDSurfaceTargetOverride must be null).
    virtual HRESULT Flip(LPDIRECTDRAWSURFACE lpDDSurfaceTargetOverride, DWORD dwFlags) = 0;
    // DDSCAPS_BACKBUFFER on a flip chain's front buffer: the back buffer (counted).
    virtual HRESULT GetAttachedSurface(LPDDSCAPS lpDDSCaps, LPDIRECTDRAWSURFACE* lplpDDAttachedSurface) = 0;
    virtual HRESULT GetCaps(LPDDSCAPS lpDDSCaps) = 0;
    virtual HRESULT GetClipper(LPDIRECTDRAWCLIPPER* lplpDDClipper) = 0;
    virtual HRESULT GetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) = 0;
    // A device context on the surface's pixels (one at a time), until ReleaseDC.
    virtual HRESULT GetDC(HDC* lphDC) = 0;
    virtual HRESULT GetPixelFormat(LPDDPIXELFORMAT lpDDPixelFormat) = 0;
    virtual HRESULT GetSurfaceDesc(LPDDSURFACEDESC lpDDSurfaceDesc) = 0;
    virtual HRESULT IsLost() = 0;
    virtual HRESULT Lock(LPRECT lpDestRect, LPDDSURFACEDESC lpDDSurfaceDesc, DWORD dwFlags, HANDLE hEvent)
        = 0;
    virtual HRESULT ReleaseDC(HDC hDC) = 0;
    virtual HRESULT Restore() = 0;
    virtual HRESULT SetClipper(LPDIRECTDRAWCLIPPER lpDDClipper) = 0;
    // lpDDColorKey null removes the key.
    virtual HRESULT SetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) = 0;
    // lpSurfaceData: the pointer a Lock returned (null: the only lock held).
    virtual HRESULT Unlock(LPVOID lpSurfaceData) = 0;

protected:
    ~IDirectDrawSurface() = default;
};

struct IDirectDraw : IUnknown {
    virtual HRESULT CreateClipper(DWORD dwFlags, LPDIRECTDRAWCLIPPER* lplpDDClipper, IUnknown* pUnkOuter) = 0;
    virtual HRESULT CreateSurface(
        LPDDSURFACEDESC lpDDSurfaceDesc, LPDIRECTDRAWSURFACE* lplpDDSurface, IUnknown* pUnkOuter)
        = 0;
    virtual HRESULT EnumDisplayModes(DWORD dwFlags, LPDDSURFACEDESC lpDDSurfaceDesc, LPVOID lpContext,
        LPDDENUMMODESCALLBACK lpEnumCallback)
        = 0;
    // Full screen: the mode set; in a window: the desktop's size with the depth surfaces take.
    virtual HRESULT GetDisplayMode(LPDDSURFACEDESC lpDDSurfaceDesc) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    virtual HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwFlags) = 0;
    virtual HRESULT SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP) = 0;

protected:
    ~IDirectDraw() = default;
};

struct IDirectDraw2 : IDirectDraw {
    using IDirectDraw::SetDisplayMode;
    // dwRefreshRate is kept and reported; dwFlags must be 0.
    virtual HRESULT SetDisplayMode(
        DWORD dwWidth, DWORD dwHeight, DWORD dwBPP, DWORD dwRefreshRate, DWORD dwFlags)
        = 0;
    // Video memory in bytes: the budget (0xFFFFFFFF: no limit) and what is left of it.
    virtual HRESULT GetAvailableVidMem(LPDDSCAPS lpDDSCaps, LPDWORD lpdwTotal, LPDWORD lpdwFree) = 0;

protected:
    ~IDirectDraw2() = default;
};

// A new DirectDraw object (lpGUID must be null: the one display). DDERR_INVALIDPARAMS without
// lplpDD; an outer object is refused (*lplpDD = NULL).
HRESULT DirectDrawCreate(GUID* lpGUID, LPDIRECTDRAW* lplpDD, IUnknown* pUnkOuter);
// The same object, asked for by interface: IID_IDirectDraw or IID_IDirectDraw2; other
// interfaces give E_NOINTERFACE and *lplpDD = NULL.
HRESULT DirectDrawCreateEx(GUID* lpGUID, LPVOID* lplpDD, REFIID iid, IUnknown* pUnkOuter);

// Layer option: 16-bit surfaces made from now on (and the 16-bit modes reported) are 5-5-5
// (TRUE) or 5-6-5 (FALSE, the default); surfaces already made keep their format. Any thread.
void PlDDrawSetRgb555(BOOL bRgb555);
BOOL PlDDrawIsRgb555();
