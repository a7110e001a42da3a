// FX and BK drawing: included inside the CVidMode class body (public section).
//
// Sprites, particles, polygons and text are drawn by the processor into a locked rectangle of a
// surface, through one of two protocols:
//   FX  FXPrep -> FXLock -> FX draw calls -> FXUnlock -> FXBltToBack: the image is composed on the
//       256 x 256 FX work surface (the mirror FX surface for mirrored drawing) and then copied onto
//       the back surface with the colour key.
//   BK  BKLock -> BK draw calls -> BKUnlock: drawing straight into a locked rectangle of the back
//       surface.
// m_SurfaceDesc holds the one open lock (lpSurface NULL: none) and m_rLock the rectangle given to
// the last FXLock or BKLock; draw calls take coordinates relative to its top-left corner. Locking
// twice, and unlocking without a lock, are assertions. Any other draw call that finds nothing
// locked passes a warning check and answers FALSE without drawing (BKRender and BKRenderNoClip
// assert). On the OpenGL path every call keeps its meaning but draws into the shared 256 x 256
// staging buffer; the lock is then only m_rLock.
//
// Flags: the image render flags pass through; 0x10 / 0x20 mirror left-right / up-down,
// CVIDCELL_FXPREP_COPYFROMBACK and CVIDCELL_FXPREP_CLEARFILL say how FXPrep starts the FX rectangle.
//
// Bodies: tessel/CVidMode_FX.cpp; the OpenGL entries named ...3d and the staging buffer:
// tessel/CVidMode_FX3d.cpp. Main (render) thread only.
//
// The particle, polygon and font classes are named with elaborated type specifiers (class X*),
// which declare them at namespace scope where the class header has not.

// ---- FX sequence ----------------------------------------------------------------------------------

// Prepares the FX surface for an image of rFX's size (top-left (0, 0)) that will be drawn with its
// hot spot at ptDest of the back surface: COPYFROMBACK copies the back surface under it (cut to
// rClip) to the FX surface's origin, CLEARFILL fills rFX with the colour key, neither keeps what
// the FX surface holds; with m_bDrawFXBounds rFX is outlined in yellow. Both flags together are an
// assertion. FALSE without an FX surface.
BOOL FXPrep(const RECT& rFX, DWORD dwFlags, const POINT& ptDest, const POINT& ptHotSpot, const RECT& rClip);
// The copy of COPYFROMBACK: the back surface at ptPlace, of rFX's size and cut to rClip, to the FX
// surface (mirrored as the flags say). No FX surface is an assertion.
void FXPrepCopyFromBack(const POINT& ptPlace, const RECT& rFX, const RECT& rClip, DWORD dwFlags);
// m_rLock = rLock, then locks it on the FX surface for these flags into m_SurfaceDesc. FALSE
// without an FX surface or when the lock fails.
BOOL FXLock(const RECT& rLock, DWORD dwFlags);
// The cell's memory form (CVidCell::Render) into the locked FX rectangle at (x, y) within rClip,
// from source point (0, 0).
BOOL FXRender(CVidCell* pCell, INT x, INT y, const RECT& rClip, BOOL bDemanded, DWORD dwFlags);
// The cell's FX form (CVidCell::FXRender) into the locked FX rectangle.
BOOL FXRenderCell(CVidCell* pCell, INT x, INT y, DWORD dwFlags, INT nTransVal);
// The OpenGL path's FX form; in 2D TRUE without drawing (while locked).
BOOL FXRenderCellOpenGL(CVidCell* pCell, INT x, INT y, DWORD dwFlags, INT nTransVal);
// CParticle::Render into the locked FX rectangle (nDrawType CPARTICLE_DRAW_*, nSize the blob size).
BOOL FXRenderParticle(class CParticle* pParticle, const RECT& rClip, INT nDrawType, INT nSize);
// DrawPoints into the locked FX rectangle.
BOOL FXDrawPoints(const POINT* pPoints, INT nPoints, const RECT& rClip, COLORREF rgbColor, BOOL bNoClip);
// CVidPoly::FillPoly (bFast) or FillComplexPoly into the locked FX rectangle; dwColor is a surface
// value, dwFlags the polygon flags (CVIDPOLY_*).
BOOL FXRenderPolygon(class CVidPoly* pPolygon, const RECT& rClip, DWORD dwColor, DWORD dwFlags,
    const POINT& ptOrigin, BOOL bFast);
// Text into the FX surface, coordinates unchanged (y is the baseline): a Windows font (chosen as
// TextOut chooses) draws on the FX surface's device context, a bitmap font into the locked
// rectangle. Also known as FXTextOut.
BOOL FXRenderText(class CVidFont* pFont, const CString& sText, INT x, INT y, const RECT& rClip, DWORD dwFlags,
    BOOL bDemanded);
// Ends the FX lock. pErase (may be NULL) is first stippled with the colour key: every other pixel,
// a checkerboard anchored at ptOrigin, mirrored as the flags say. FALSE without an FX surface.
BOOL FXUnlock(DWORD dwFlags, const RECT* pErase, const POINT& ptOrigin);
// Copies rFX of the FX surface onto the back surface with the colour key, its hot spot
// (xHot, yHot) at (x, y), mirrored as the flags say and cut to rClip. FALSE without an FX surface;
// TRUE when nothing is left after the cut.
BOOL FXBltToBack(const RECT& rFX, INT x, INT y, INT xHot, INT yHot, const RECT& rClip, DWORD dwFlags);

// ---- BK sequence ----------------------------------------------------------------------------------

// m_rLock = rLock, then locks it on the back surface (0) into m_SurfaceDesc; FALSE when the lock
// fails.
BOOL BKLock(const RECT& rLock);
// Unlocks the back surface. TRUE.
BOOL BKUnlock();
// The cell's memory form into the locked back rectangle, as FXRender. Nothing locked: assertion.
BOOL BKRender(CVidCell* pCell, INT x, INT y, const RECT& rClip, BOOL bDemanded, DWORD dwFlags);
// The cell's FX form into the locked back rectangle. Nothing locked: assertion.
BOOL BKRenderNoClip(CVidCell* pCell, INT x, INT y, DWORD dwFlags, INT nTransVal);
// CParticle::Render into the locked back rectangle.
BOOL BKRenderParticle(class CParticle* pParticle, const RECT& rClip, INT nDrawType, INT nSize);
// DrawPoints into the locked back rectangle.
BOOL BKDrawPoints(const POINT* pPoints, INT nPoints, const RECT& rClip, COLORREF rgbColor, BOOL bNoClip);
// DrawEllipseOnSurface with the lock's descriptor.
BOOL BKDrawEllipse(const POINT& ptCentre, const SIZE& axes, const RECT& rClip, COLORREF rgbColor);
// DrawLineOnSurface with the lock's descriptor, the line not yet clipped.
BOOL BKDrawLine(INT x1, INT y1, INT x2, INT y2, const RECT& rClip, COLORREF rgbColor);
// CVidPoly::FillPoly into the locked back rectangle.
BOOL BKRenderPolygon(
    class CVidPoly* pPolygon, const RECT& rClip, DWORD dwColor, DWORD dwFlags, const POINT& ptOrigin);
// Text (y is the baseline). A Windows font (CTessel::IsWindowsFont, unless the font is forced to
// its bitmap, "STATES2") draws on the back surface's device context with the position and clip
// moved by m_rLock; a bitmap font draws into the locked pointer at (x, y). No lock test here.
BOOL TextOut(class CVidFont* pFont, const CString& sText, INT x, INT y, const RECT& rClip, DWORD dwFlags,
    BOOL bDemanded);

// ---- helpers --------------------------------------------------------------------------------------

// The locked pointer (nothing locked: assertion); OpenGL: the staging buffer.
void* GetLockedSurfacePtr();
// The lock's pitch in bytes, 0 when nothing is locked; OpenGL: 1024 with "Backwards Compatible
// 3d", else the lock's width x 4.
LONG GetLockedSurfacePitch();
// Sets nWords 32-bit words of pBuffer to 0. 0.
static INT ClearPixelBuffer(DWORD* pBuffer, INT nWords);

// ---- OpenGL entries of the FX and BK calls (tessel/CVidMode_FX3d.cpp) ------------------------------

// The shared 256 x 256 32-bit staging buffer of the OpenGL path (65536 words).
static DWORD* GetFXStagingBuffer();
// The staging texture state set before FX memory drawing on the OpenGL path (texture 2 bound,
// nearest filtering, unpack alignment 1, modulate, white).
void SetFXStagingTextureState();
// The staging buffer is drawn by DrawTexturedQuad (Video3d.h).

// The image renderers' share of the staging texture state: GL_TEXTURE_2D on, texture 2 bound
// (CVideo::m_nBoundTexture 2), nearest filtering, unpack alignment 1, and with bModulate the
// texture environment GL_MODULATE.
static void SetStagingTexture3d(BOOL bModulate);
// Binds texture nName for drawing or loading: GL_TEXTURE_2D on, CVideo::m_nBoundTexture, the
// bind and nearest filtering.
static void BindTexture3d(DWORD nName);
// The row pitch in bytes of a block nBlockWidth texels wide in the staging buffer: 1024 with
// "Backwards Compatible 3d", else 4 x nBlockWidth.
static LONG GetFXStagingPitch(LONG nBlockWidth);
// UploadStagingBlock3d (Video3d.h) of no owner: texture 2 given the whole 256 x 256 image with
// "Backwards Compatible 3d", else the nWidth x nHeight block packed at its pitch, bound from the
// texture cache (kept from an earlier frame, or uploaded into a fresh texture).
static void UploadFXStagingBuffer(LONG nWidth, LONG nHeight);
// rClip cut to what a write through pSurface = staging buffer + (ptBase.y x lPitch + ptBase.x x
// 4) may reach: lPitch / 4 columns from ptBase.x and the rows that fit in the buffer from
// ptBase.y. Never inverted (an empty result has right = left or bottom = top); a pitch of 0 or
// less gives an empty rectangle.
static RECT FitToFXStaging(const RECT& rClip, LONG lPitch, const POINT& ptBase);
// The vertex colour of images: opaque white.
static void SetVertexColor3d();
// One textured triangle strip: (s0, t0) at (x0, y0), (s0, t1) at (x0, y1), (s1, t0) at
// (x1, y0), (s1, t1) at (x1, y1), each vertex sent at (x + 0.2, y + 0.2, 0).
static void DrawTexturedStrip3d(
    float s0, float t0, float s1, float t1, float x0, float y0, float x1, float y1);
