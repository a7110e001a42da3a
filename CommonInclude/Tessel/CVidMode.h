// CVidMode: the base class of a display mode, the object a screen (CEngine::pVidMode) draws
// through. The one concrete mode is the 2D mode CVidOmn; CTessel::GetCurrentVideoMode (the
// active engine's mode) is how other code reaches it.
//
// It holds the table of surfaces pSurfaces, the pixel format of the back surface and the colour
// conversions derived from it, the colour corrections (brightness, gamma, fade, lighting tint),
// the state of the software pointer and the descriptor of an FX or BK lock.
//
// Colours handed to every operation are COLORREF values: red in bits 0-7, green 8-15, blue
// 16-23. A surface value is a pixel as the surface stores it (16, 24 or 32 bits).
//
// Threads: surfaces, locks and colour state belong to the main (render) thread. m_csPointer
// guards the pointer cell, its number and the flip-only flag (the game loop sets the pointer,
// the main thread draws it); it is taken after CTessel::m_csPointer. m_csTextures guards
// m_lTextures.
//
// Slot order: the virtual operations are declared in the order of the mode's operation table;
// the drawing primitives (ellipses, arcs, lights, reticles, thick lines, lines, points,
// rectangles, polygons, GDI text) and the screenshot body take their places as the drawing
// work adds them.
#pragma once

#include <atomic>

#include "PlTypes.h"
#include "afx/CCriticalSection.h"
#include "afx/CPtrList.h"
#include "afx/CSize.h"
#include "afx/CString.h"
#include "dx/DDraw.h"

class CVidCell;

// Game-wide options of the drawing code, set by the game's application object from [Program
// Options] (shell options; the tests set them directly).
extern BOOL g_bTranslucentShadows; // "Translucent Shadows", default 1
extern BOOL g_bDisableBrighten; // "Disable Brighten", default 0
extern BOOL g_bForce50PercentTransparent; // "Force 50 Percent Transparent", default 0
extern BOOL g_bFirstFrameOutline; // "First Frame Outline", default 0

class CVidMode {
public:
    // Game screen size in pixels (640 x 480 until the application sets the resolution).
    static WORD SCREENWIDTH;
    static WORD SCREENHEIGHT;
    // VRAM tile surfaces required before more are tried in video memory (2D mode).
    static WORD NUM_VRAM_TILES;
    // Fade amount that means no fading. Written on the game loop (a dark screen brought back),
    // read by the frame.
    static std::atomic<BYTE> FADE_MAXIMUM;
    // Highest refresh rate to request; CVideo::Initialize2d lowers it to what the display offers.
    static DWORD REFRESH_LIMIT;

    // Two critical sections, the texture list, lighting colour white, no fading, no
    // corrections, no surfaces, pointer background valid, mouse in the window.
    CVidMode();
    virtual ~CVidMode();
    CVidMode(const CVidMode&) = delete;
    CVidMode& operator=(const CVidMode&) = delete;

    // ---- virtual operations (slot order) ---------------------------------------------------------

    // Writes a screenshot of the back surface: FALSE here.
    virtual BOOL PrintScreen();
    // Creates the mode's surfaces on hWnd after pPrevious released its own: TRUE here.
    virtual BOOL ActivateVideoMode(CVidMode* pPrevious, HWND hWnd, BOOL bFullScreen);
    // Gives the front surface the clipper: FALSE here.
    virtual BOOL SetClipper(LPDIRECTDRAWCLIPPER pClipper);
    // Creates the surface set: FALSE here.
    virtual BOOL CreateSurfaces(BOOL bFullScreen);
    // An off-screen plain surface of the size (memory left to the layer) with the source colour
    // key m_dwGBitMask; on failure *ppSurface = NULL and FALSE.
    virtual BOOL CreateSurface(LPDIRECTDRAWSURFACE* ppSurface, const CSize& size);
    // Releases the mode's surfaces before pNext takes over: TRUE here.
    virtual BOOL DeactivateVideoMode(CVidMode* pNext);
    // Releases *ppSurface and clears it, when both are non-null.
    virtual void DestroySurface(LPDIRECTDRAWSURFACE* ppSurface);
    // Releases the surface set: nothing here.
    virtual void DestroySurfaces();
    // Draws the debug text (version, frame rates, the pending message) onto surface nSurface
    // through the GDI text output.
    virtual void DrawDebugText(INT nSurface);
    // A colour fill of all of surface nSurface with the colour's surface value, retried while
    // the surface is lost or still drawing. FALSE for a bad index or a missing surface.
    virtual BOOL FillSurface(INT nSurface, COLORREF rgbColor);
    // Presents the back surface: TRUE here.
    virtual BOOL Flip(BOOL bRenderPointer);
    virtual INT GetUserValue();
    // The FX work surface for these render flags: index 0 and FALSE here.
    virtual BOOL GetFXSurface(INT& nSurface, DWORD dwFlags);
    virtual LPDIRECTDRAWSURFACE GetFXSurfacePtr(DWORD dwFlags);
    // Size of the pointer background surface: (0, 0) and FALSE here.
    virtual BOOL GetPointerSize(CSize& size);
    // Size of the FX work surface: (0, 0) and FALSE here.
    virtual BOOL GetFXSize(CSize& size);
    virtual DWORD QueryFlag();
    virtual CVidCell* GetPointer();
    // Pure green, the transparent colour of every colour-keyed surface.
    virtual COLORREF GetTransparentColor();
    // How two modes recognise each other: 255 here, 0 for the 2D mode.
    virtual BYTE GetModeType();
    virtual INT GetNumVRamSurfaces();
    // Loads the visibility cells from the BAM: nothing here.
    virtual void LoadVisibilityCells(const CString& sName);
    // Asks for a screenshot at the next Flip.
    virtual void RequestPrintScreen();
    // A colour fill of a rectangle of surface nSurface: nothing here.
    virtual void FillRect(INT nSurface, COLORREF rgbColor, DWORD dwIgnored, const RECT& rFill);
    // Draws the pointer onto surface nSurface: TRUE here.
    virtual BOOL RenderPointer(INT nSurface);
    // Draws the pointer onto the shown picture: TRUE here.
    virtual BOOL RenderPointerFront();
    // Restores lost surfaces: nothing here.
    virtual void RestoreSurfaces();
    // Under m_csPointer: sets the pointer cell to the BAM sResRef (frame state reset) and, only
    // when that BAM exists, makes it the pointer with its number and flip-only flag (TRUE).
    // FALSE and the pointer unchanged otherwise.
    virtual BOOL SetPointer(CVidCell* pCell, const CString& sResRef, BOOL bFlipOnly, INT nNumber);
    // Under m_csPointer: the cell (as it is), the flip-only flag and the number. TRUE.
    virtual BOOL SetPointer(CVidCell* pCell, BOOL bFlipOnly, INT nNumber);
    // Under m_csPointer: lets the pointer be drawn or not. The screens set it on the main thread
    // and the game loop's thread while the frame reads it.
    void SetPointerVisible(BOOL bVisible);
    // Takes the pixel format of the back surface: nothing here.
    virtual void SetPixelFormat(const DDPIXELFORMAT& format);
    // A rectangle of a surface as a 24-bit bitmap file image: FALSE here.
    virtual BOOL GetScreenBitmap(
        BYTE** ppData, INT nSurface, const RECT* pRect, DWORD* pnSize, SHORT nFactor);
    virtual INT GetPointerNumber();
    // The colour's surface value (ConvertToSurfaceRGB); on the OpenGL path the colour with 0xFF
    // in bits 24-31.
    virtual DWORD ConvertToSurfaceColor(COLORREF rgbColor);
    // OpenGL hooks. Sets the mode up on the current OpenGL context: FALSE here.
    virtual INT InitializeMode3d();
    // 0 in every mode.
    virtual DWORD Query3d();
    // Deletes the queued texture names (DeleteQueuedTextures), then makes one new texture name
    // and answers it. Main thread.
    virtual DWORD GenTexture();
    // The OpenGL form of ActivateVideoMode: TRUE here.
    virtual BOOL ActivateVideoMode3d(CVidMode* pPrevious, HWND hWnd, BOOL bFullScreen);
    // The 64 x 64 scratch surface through which a tile without a VRAM tile surface is drawn, for
    // these render flags: null here (and on the OpenGL path).
    virtual LPDIRECTDRAWSURFACE GetTileSurface(DWORD dwFlags);

    // ---- non-virtual operations ------------------------------------------------------------------

    DWORD GetNumSurfaces() const { return m_nSurfaces; }
    // Non-zero when the mode lends no VRAM tile surfaces (its QueryFlag answer; 0 in the 2D mode).
    DWORD VRamTilesDisabled() { return QueryFlag(); }
    // Called once before every tile the area viewport draws. The pointer is drawn when a frame
    // is presented, so there is nothing to move out of the way here: TRUE.
    BOOL PrepareForDraw() { return TRUE; }
    // The lighting tint is set on the game loop (the area's lighting) and by the world's render,
    // and read by every drawing on the main thread: a plain value, so relaxed loads and stores.
    COLORREF GetLightingColor() const
    {
        return std::atomic_ref<COLORREF>(const_cast<COLORREF&>(m_dwLightingColor))
            .load(std::memory_order_relaxed);
    }
    void SetLightingColor(COLORREF rgb)
    {
        std::atomic_ref<COLORREF>(m_dwLightingColor).store(rgb, std::memory_order_relaxed);
    }

    // Locks pRect (NULL: all) of surface nSurface into *pDesc, retrying while the surface is
    // busy and after restoring lost surfaces. FALSE for a bad index, a missing surface or a
    // failed lock. An odd address at 16 or 32 bits is an assertion.
    BOOL LockSurface(INT nSurface, DDSURFACEDESC* pDesc, const RECT* pRect);
    // Unlock of surface nSurface with the pointer its lock returned; FALSE for a bad index or a
    // missing surface, else TRUE when the layer answers DD_OK.
    BOOL UnLockSurface(INT nSurface, LPVOID lpSurface);
    // TRUE for DD_OK; a lost surface restores every surface of the mode and gives FALSE; any
    // other result gives FALSE. Every DirectDraw result of the video code passes through here.
    BOOL CheckResults(HRESULT hr);
    // The colour's surface value at the current depth.
    DWORD ConvertToSurfaceRGB(COLORREF rgbColor) const;
    // The colour after the brightness and gamma corrections (byte 3 cleared).
    COLORREF ApplyBrightnessContrast(COLORREF rgbColor) const;
    // Fading: each channel times m_nFade / FADE_MAXIMUM; the one-value form on the whole value;
    // the three-value form on three consecutive values in place. Unchanged on the OpenGL path.
    COLORREF ApplyFadeAmount(COLORREF rgbColor) const;
    DWORD ApplyFadeAmount(DWORD* pValue) const;
    void ApplyFadeAmount(DWORD* pRed, DWORD* pGreen, DWORD* pBlue) const;
    // Makes the surface value of the colour (written at (0, 0) through the surface's device
    // context and read back) the surface's source colour key, putting the pixel back; with
    // rgbColor = (COLORREF)-1 the pixel now at (0, 0) becomes the key. A failed lock leaves the
    // key at all bits set.
    void SetColorKeyFromRGB(INT nSurface, COLORREF rgbColor);
    // Fills (0, 0, SCREENWIDTH, SCREENHEIGHT) of the back surface with black after the
    // corrections; FALSE when there is no back surface. On OpenGL the same colour fills the
    // screen through FillRectAlpha3d (TRUE).
    BOOL EraseScreen();
    // OpenGL texture names whose deletion was asked for on any thread: QueueTextureDeletion adds
    // a name unless it is queued already; DeleteQueuedTextures (main thread) deletes them one by
    // one from the head until none is left. Both under m_csTextures.
    void QueueTextureDeletion(DWORD nTexture);
    void DeleteQueuedTextures();
    // The rectangle of visibility cell nCell on its surface: 0/4 (0,0,32,32), 1/5 (32,0,64,32),
    // 2/6 (0,32,32,64), 3/7 (32,32,64,64); any other number an empty rectangle.
    static void GetVisibilityCellRect(INT nCell, RECT* pRect);

    // ---- FX and BK drawing ----------------------------------------------------------------------
#include "vidmode/FXDecl.h"

    // ---- drawing primitives and text output ------------------------------------------------------
#include "vidmode/PrimitivesDecl.h"

public:
    // ---- members, in declaration order -----------------------------------------------------------

    INT m_nScreenShotNumber; // next number tried for a screenshot file
    INT m_nPointerNumber; // number drawn beside the pointer; <= 0 none
    DWORD m_dwPointerFlags; // render flags of the pointer and its digits
    BOOL m_bPointerSaved; // the pointer's background save is valid
    BOOL m_bPrimaryInSystemMemory; // the full-screen flip chain is in system memory
    DWORD m_dwRBitMask;
    DWORD m_dwGBitMask;
    DWORD m_dwBBitMask;
    DWORD m_dwColorKey; // source colour key of the work surfaces: the surface value of pure green
    CCriticalSection m_csPointer;
    // The fade level (FADE_MAXIMUM = no fading). Stepped on the game loop, read by the frame.
    std::atomic<BYTE> m_nFade;
    // The fade direction: 0 fading in, otherwise fading out; the viewport steps m_nFade by 1 a
    // tick toward it. Written on the game loop, read by the frame.
    std::atomic<BYTE> m_nFadeDirection { 0 };
    CCriticalSection m_csTextures;
    CPtrList m_lTextures; // OpenGL texture names queued for deletion
    INT m_nUserValue;
    CVidCell* m_pPointer; // the pointer image (not owned)
    BYTE m_bPointerFlipOnly; // the pointer is drawn only when a frame is presented
    // A screenshot is asked for at the next Flip: set by the game loop's keys, taken by the main
    // thread's Flip (an atomic).
    std::atomic<BYTE> m_bPrintScreen;
    DWORD m_nSurfaces; // entries of pSurfaces
    LPDIRECTDRAWSURFACE* pSurfaces; // the surfaces, by the 2D mode's surface indexes
    COLORREF m_dwLightingColor; // tint of lighting effects (Get/SetLightingColor across threads)
    BYTE m_nBrightnessCorrection; // 0..40, [Program Options] "Brightness Correction"
    BYTE m_nGammaCorrection; // 0..5, [Program Options] "Gamma Correction"
    INT m_nRShift, m_nGShift, m_nBShift; // bit position of each channel
    INT m_nRBits, m_nGBits, m_nBBits; // width of each channel
    INT m_nRDrop, m_nGDrop, m_nBDrop; // 8 - width
    BOOL m_bPointerVisible; // the game lets the pointer be drawn (under m_csPointer)
    BOOL m_bPointerInWindow; // the mouse is over the client area (input polling sets it)
    RECT m_rPointer; // where the pointer was last drawn
    DDSURFACEDESC m_SurfaceDesc; // descriptor of an FX or BK lock; lpSurface NULL = none
    RECT m_rLock; // rectangle of the last FX or BK lock
    BOOL m_bDrawFXBounds; // FXPrep outlines the prepared rectangle

protected:
    // Blt through the software blitter, retried while the surface is lost or still drawing
    // (each result through CheckResults) unless the application is shutting down. The last
    // result.
    HRESULT RetryBlt(LPDIRECTDRAWSURFACE pDest, LPRECT pDestRect, LPDIRECTDRAWSURFACE pSrc, LPRECT pSrcRect,
        DWORD dwFlags, LPDDBLTFX pFx, BOOL bStopAtShutDown);
    // The same for BltFast.
    HRESULT RetryBltFast(LPDIRECTDRAWSURFACE pDest, DWORD x, DWORD y, LPDIRECTDRAWSURFACE pSrc,
        LPRECT pSrcRect, DWORD dwTrans, BOOL bStopAtShutDown);
    // A colour fill of pRect (NULL: all) of pSurface with dwValue, retried as RetryBlt.
    HRESULT ColorFill(LPDIRECTDRAWSURFACE pSurface, LPRECT pRect, DWORD dwValue, BOOL bStopAtShutDown);
    // The entry nSurface of pSurfaces, or NULL for a bad index.
    LPDIRECTDRAWSURFACE SurfaceAt(INT nSurface) const;
};
