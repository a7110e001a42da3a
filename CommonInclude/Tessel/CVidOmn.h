// CVidOmn: the 2D display mode, the one concrete display mode (CVideo::GetVideoMode makes it as
// mode 0). It overrides what needs real surfaces: activation and deactivation, creating,
// restoring and destroying the surface set, presenting a frame, rectangle fills, the FX surface
// queries and the visibility cells. Every override first checks CVideo::Is3dAccelerated and
// leaves the OpenGL path to the OpenGL display code.
//
// Surface set (pSurfaces, 8 entries while active):
//   0 back (full screen: the flip chain's back buffer; window: off-screen plain) - drawn on
//   1 front (primary; full screen: flipping with one back buffer)
//   2 FX work surface 256 x 256, colour-keyed
//   3 mirror FX surface 256 x 256 in system memory, colour-keyed, optional
//   4 pointer background 128 x 64, colour-keyed
//   5 previous frame's pointer background 128 x 64 (only with a video-memory flip chain)
//   6, 7 visibility cells 64 x 64, colour-keyed (cells 0-3 and 4-7, a 32 x 32 quadrant each)
// and up to 4800 VRAM tiles of 64 x 64 without key for the area viewport.
//
// Who implements what:
//   tessel/CVidOmn.cpp                  construction, activation, surface set, restore
//   tessel/CVidOmn_Present.cpp          Flip, rectangle fills, FX surface and size queries
//   tessel/CVidOmn_VisibilityCells.cpp  LoadVisibilityCells
//   tessel/CVidOmn_ScreenShot.cpp       GetScreenBitmap, PrintScreen
//   tessel/CVidOmn_Pointer.cpp          RenderPointer, RenderPointerFront, RenderPointerCell
//   tessel/CVidOmn_Tiles.cpp            GetTileSurface
//
// Threads: main thread only; the pointer state is read under m_csPointer.
#pragma once

#include "CVidBitmap.h"
#include "CVidFont.h"
#include "CVidMode.h"

#define CVIDOMN_SURFACE_BACK 0
#define CVIDOMN_SURFACE_FRONT 1
#define CVIDOMN_SURFACE_FX 2
#define CVIDOMN_SURFACE_FXMIRROR 3
#define CVIDOMN_SURFACE_POINTERSAVE 4
#define CVIDOMN_SURFACE_POINTERSAVE2 5
#define CVIDOMN_SURFACE_VISIBILITY0 6
#define CVIDOMN_SURFACE_VISIBILITY1 7
#define CVIDOMN_NUM_SURFACES 8

#define CVIDOMN_FX_WIDTH 256
#define CVIDOMN_FX_HEIGHT 256
#define CVIDOMN_POINTER_WIDTH 128
#define CVIDOMN_POINTER_HEIGHT 64
#define CVIDOMN_VISIBILITY_SIZE 64
#define CVIDOMN_VRAMTILE_WIDTH 64
#define CVIDOMN_VRAMTILE_HEIGHT 64
#define CVIDOMN_MAX_VRAM_TILES 4800

class CVidOmn : public CVidMode {
public:
    // The font and bitmap members, no surfaces, no visibility-cell name; the lock descriptor,
    // the lock rectangle and the FX-bounds switch zeroed.
    CVidOmn();
    // Frees the surface tables (the surfaces themselves went with DeactivateVideoMode).
    ~CVidOmn() override;

    // With a previous mode of type 0 the surfaces stay (TRUE at once). Otherwise: 8 empty
    // surface entries and 4800 empty tile entries; in full screen the ini's depth if supported,
    // else 16 (saved), else "No valid video modes supported.": the application suspended,
    // WM_DESTROY posted, FALSE; then SetDisplayMode. In a window the ini's depth as well (the
    // layer presents any depth), and the window styled and sized for the game screen. Then the
    // realized palette forgotten, CreateSurfaces (its result ignored), the clipper in a window,
    // and this mode the video object's current mode. TRUE.
    BOOL ActivateVideoMode(CVidMode* pPrevious, HWND hWnd, BOOL bFullScreen) override;
    // The front surface must exist and the application be windowed (assertion); a failing
    // SetClipper is an assertion. TRUE.
    BOOL SetClipper(LPDIRECTDRAWCLIPPER pClipper) override;
    // Creates the surface set in the order primary, back, pixel format, 4, 5, 2, 3, 6, 7, VRAM
    // tiles, then reloads the visibility cells. FALSE when the primary, the back surface, the
    // pixel format or one of 2, 4, 5, 6, 7 cannot be made (the entries made so far stay).
    BOOL CreateSurfaces(BOOL bFullScreen) override;
    // With a next mode of type 0 nothing is released; otherwise the clipper taken off in a
    // window, every surface released and the tables freed. TRUE.
    BOOL DeactivateVideoMode(CVidMode* pNext) override;
    // Releases 1, 0 (in a window only: in full screen it belongs to the flip chain), 2, 3, 6, 7,
    // 4, 5 and the VRAM tiles.
    void DestroySurfaces() override;
    // Presents the back surface (screenshot first when asked for, then the debug text): a flip
    // in full screen, a blit to the window's client area in a window, with the pointer drawn
    // before and erased after when bRenderPointer. TRUE.
    BOOL Flip(BOOL bRenderPointer) override;
    // The mirror FX surface (3) for flags with a mirror bit (0x10, 0x20) when the application
    // uses it and it exists; else surface 2; else -1 / NULL and FALSE.
    BOOL GetFXSurface(INT& nSurface, DWORD dwFlags) override;
    LPDIRECTDRAWSURFACE GetFXSurfacePtr(DWORD dwFlags) override;
    // (128, 64) when surface 4 exists.
    BOOL GetPointerSize(CSize& size) override;
    // (256, 256) when surface 2 exists (or on the OpenGL path).
    BOOL GetFXSize(CSize& size) override;
    COLORREF GetTransparentColor() override;
    BYTE GetModeType() override;
    INT GetNumVRamSurfaces() override;
    // The FX work surface for the flags (GetFXSurfacePtr), used at (0, 0, 64, 64) as the scratch
    // surface of a tile without VRAM tile surface, its source key the transparent colour; null
    // when there is none or on the OpenGL path (CVidOmn_Tiles.cpp).
    LPDIRECTDRAWSURFACE GetTileSurface(DWORD dwFlags) override;
    // Draws frames 0-3 of the BAM (sequence 0) into the quadrants of surface 6 and frames 4-7
    // into those of surface 7, over the colour key. An empty name reloads the last one given;
    // nothing while none was given, on the OpenGL path or during a window rebuild.
    void LoadVisibilityCells(const CString& sName) override;
    // A colour fill of rFill of surface nSurface (below m_nSurfaces), retried while lost or still
    // drawing unless the application is shutting down.
    void FillRect(INT nSurface, COLORREF rgbColor, DWORD dwIgnored, const RECT& rFill) override;
    // Restores the front surface (and the back one in a window), 2, 3, 6, 7, 4, 5 with their
    // colour keys and the VRAM tiles, then reloads the visibility cells (unless a restore of 6
    // or 7 failed). Nothing on the OpenGL path or once the application is shutting down.
    void RestoreSurfaces() override;
    // The channel masks, positions, widths and drops of the back surface's pixel format; a depth
    // other than 16, 24 or 32 is an assertion.
    void SetPixelFormat(const DDPIXELFORMAT& format) override;

    // ---- screenshots ----------------------------------------------------------------------------

    // Writes the back surface (0, 0, SCREENWIDTH, SCREENHEIGHT) as a 24-bit bitmap file
    // "<m_sScreenShotDir>\<application name><number, 3 digits at least>.<m_sScreenShotExt>" with
    // the first number from m_nScreenShotNumber on whose name is free. The folder is made when
    // nothing of its name exists. The file is created exclusively and never through a link: an
    // existing name or a link moves on to the next number. FALSE, with no file left, when the
    // folder is unusable, the capture fails or the file cannot be written.
    BOOL PrintScreen() override;
    // The rectangle *pRect of surface nSurface as a bottom-up 24-bit bitmap file image (both
    // headers, rows padded with zeros to 4 bytes) in *ppData (new[]; the caller deletes it with
    // delete[]), its size in *pnSize. The rectangle is shrunk by nFactor: each output pixel is the
    // channel average of a nFactor x nFactor block, the rightmost block of a row also taking the
    // columns left over; rows left over at the bottom are not used. 16-bit channels are scaled to
    // 8 bits as (average x 256) >> width. FALSE with *ppData NULL for a factor below 1, a failed
    // lock (a rectangle outside the surface) or a depth other than 16, 24 or 32.
    BOOL GetScreenBitmap(
        BYTE** ppData, INT nSurface, const RECT* pRect, DWORD* pnSize, SHORT nFactor) override;

    // The screenshot folder ".\ScrnShot" and the file extension "bmp".
    static CString m_sScreenShotDir;
    static CString m_sScreenShotExt;

    // ---- the software pointer ----------------------------------------------------------------------

    // Draws the pointer onto surface nSurface at the application's pointer position, clipped to
    // the game screen, after putting back the background of its last place (when saved) and
    // saving the background of the new place to surface 4. FALSE when it was already drawn at
    // this position, or when the mouse is outside the window, there is no pointer or it is not
    // visible (then the saved background is forgotten).
    BOOL RenderPointer(INT nSurface) override;
    // TRUE and nothing drawn: the shown picture cannot be drawn on between presents here, so
    // the pointer moves at each present (as with m_bPointerFlipOnly).
    BOOL RenderPointerFront() override;

    // ---- the OpenGL path (tessel/CVidOmn3d.cpp) -----------------------------------------------------

    // With a previous mode of type 0 TRUE at once (the GL resources stay). Otherwise the depth
    // recorded as 32 (not saved), every realized palette entry 0xFFFFFFFF, InitializeMode3d, and
    // when that succeeds this mode the current one and the application's RegisterFonts3d.
    BOOL ActivateVideoMode3d(CVidMode* pPrevious, HWND hWnd, BOOL bFullScreen) override;
    // Two display buffers; the RGBA pixel format (shifts 0, 8, 16, no drops, key 0); the
    // application's screen size from the system metrics; 4800 tile texture names; texture 0
    // bound with GL_DECAL, then texture 2 (the staging texture) made from the staging buffer,
    // 256 x 256 RGBA with nearest filtering; m_font set to "NORMAL", white on black, and
    // registered for OpenGL. TRUE.
    INT InitializeMode3d() override;
    // With a next mode of type 0 TRUE, keeping everything. Otherwise m_font unregistered, then
    // texture 2 deleted, then every name from 0 below m_nVRamSurfaces + 8 (the tile textures go
    // up to 4807), then the queued names. TRUE.
    BOOL DeactivateVideoMode3d(CVidMode* pNext);
    // Presents the frame: with bRenderPointer the pointer is drawn first (RenderPointer3d after
    // clearing m_rPointer and the pointer-drawn flag); then the buffers are swapped. TRUE.
    BOOL Flip3d(BOOL bRenderPointer);
    // Draws the pointer into the frame at the application's pointer position: FALSE when it is
    // drawn already, or when the mouse is outside the window, there is no pointer or it is not
    // visible. Otherwise the pointer-drawn flag set, m_rPointer = the rectangle it covers, the
    // cell drawn with its number, and the active engine's SetViewport given m_rPointer. TRUE.
    BOOL RenderPointer3d(INT nSurface);

    // Window styling for windowed play: a captioned, minimizable window whose client area is
    // the game screen, not topmost, moved into the work area.
    static void AdjustWindowedStyle(HWND hWnd);

    // ---- drawing primitives of the 2D mode ---------------------------------------------------------
#include "vidomn/PrimitivesDecl.h"

public:
    CVidFont m_font;
    CVidBitmap m_bitmap;
    LPDIRECTDRAWSURFACE* m_pVRamSurfaces; // CVIDOMN_MAX_VRAM_TILES entries while active
    INT m_nVRamSurfaces; // tiles made
    CString m_sVisibilityCells; // the BAM last given to LoadVisibilityCells

protected:
    // Full screen: a flip with the pointer saved, drawn and erased around it.
    BOOL FlipFullScreen(BOOL bRenderPointer);
    // Window: a blit of the back surface to the window's client area.
    BOOL BltWindowed(BOOL bRenderPointer);
    // Copies (0, 0, width, height) of the pointer background surface nSave to rect's top-left
    // of the back surface; nothing for an empty rect.
    void RestorePointerBackground(INT nSave, const RECT& rPointer);
    // Frees both tables (surfaces must be released first).
    void FreeTables();
    // Copies the rectangle the pointer at (x, y) covers (its frame placed on its centre point;
    // with bNumber at least 16 pixels right of and below (x, y)), cut to rClip, from surface
    // nSurface to (0, 0) of surface 4; the rectangle in *pRect (empty when nothing is visible).
    void SavePointerBackground(INT nSurface, LONG x, LONG y, const RECT& rClip, BOOL bNumber, RECT* pRect);
    // Draws the pointer's frame onto surface nSurface at (x, y) within rClip, and nNumber (> 0)
    // beside it: digits of the BAM "NUMBER" (sequence 0, frame = digit) from the units leftwards,
    // 5 pixels apart, from (x + max(9, width - centre x - 7), y + max(9, height - centre y - 7)),
    // stopping left of the frame's left edge. Call under m_csPointer.
    void RenderPointerCell(INT nSurface, INT nNumber, LONG x, LONG y, const RECT& rClip);

    // The back surface belongs to the primary's flip chain (made in full screen), so it is
    // neither released nor restored on its own.
    BOOL m_bFlipChain;
};
