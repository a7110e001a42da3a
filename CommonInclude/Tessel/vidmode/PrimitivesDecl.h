// Drawing primitives and text output: included inside the CVidMode class body.
//
// Lines (thin, thick, polylines, polygon and rectangle outlines), points, ellipse outlines, the
// selection reticle, light ellipses, GDI polygons and GDI text, and the debug text. Each primitive
// has three layers:
//   lock layer   clips, locks a surface rectangle (LockSurface), draws and unlocks (DrawLine ...)
//   OnSurface    takes a locked DDSURFACEDESC and dispatches on the current depth (16, 24, 32)
//   per depth    writes pixels (DrawLine16, DrawLine24, DrawLine32 ...)
// The BK calls reach the OnSurface layer directly with the BK lock.
//
// Coordinates are surface pixels. When a rectangle is locked the per-depth members get the locked
// pointer, which addresses the clip rectangle's top-left pixel, and subtract the clip's left and
// top from every coordinate. Line clipping (ClipLine) counts the clip's right column and bottom
// row as inside, so lines and outlines may touch one column or row past the locked rectangle.
// Pixels that would fall outside the surface itself (an inclusive edge at the surface border, a
// light or an unclipped point reaching past it) are skipped: the writers learn the surface's size
// from the descriptor being drawn into (SetDrawSurface, the OnSurface layer, the lock layer) or
// from the FX/BK lock m_SurfaceDesc. Memory that neither describes is the caller's: it is drawn
// as told.
//
// Colours arrive as COLORREF and are converted once per call (ConvertToSurfaceRGB) before the
// per-depth line members, which take the surface value; ellipses, reticles and lights take the
// COLORREF. Pitches: 16 bits in 16-bit units, 24 bits in bytes, 32 bits in 32-bit pixels.
//
// Bodies: tessel/CVidMode_Primitives.cpp (lock layer, OnSurface, ClipLine, CalculateArc),
// CVidMode_Primitives16.cpp, CVidMode_Primitives24.cpp, CVidMode_Primitives32.cpp (per depth),
// CVidMode_Text.cpp (GDI polygon and text, debug text), CVidMode_Primitives3d.cpp (the OpenGL
// bodies). Main (render) thread only.

public:
// The selection reticle: an ellipse broken into four bracket arcs joined to the axes by notch
// lines. (Other names of the same fields: xInset/yInset for the ticks, xSpread/ySpread for the
// offsets.)
struct RECTICLEDESC {
    INT x; // centre
    INT y;
    SHORT xAxis; // semi-axes of the ellipse the arcs are taken from
    SHORT yAxis;
    SHORT xTick; // how far the notch points of the left/right (top/bottom) brackets lie inside
    SHORT yTick; //   the bracket's apex
    SHORT xOffset; // added to the axes to push the brackets further out
    SHORT yOffset;
    SHORT xTrim; // pixels left out at the end of each top/bottom arc run
    SHORT yTrim; // ... and of each left/right arc run
};

// Largest semi-axis, radius or thickness drawn; larger ones draw nothing (their step buffers
// would be absurd).
static constexpr INT PRIMITIVE_MAX_EXTENT = 65535;

// ---- per-depth ellipses and arcs ----------------------------------------------------------------

// Ellipse outline centred on ptCentre with the semi-axes, from the arc steps of CalculateArc: four
// x-stepping and four y-stepping arc runs. pSurfaceDesc is locked; pClip (or NULL) is a clip
// rectangle in the same coordinates (PtInRect rules) whose top-left the locked pointer addresses;
// without one, coordinates are relative to the locked pointer. Axes of 0 or less draw nothing.
virtual void DrawEllipse16(
    const POINT& ptCentre, const SIZE& axes, const DDSURFACEDESC* pSurfaceDesc, const RECT* pClip, COLORREF rgbColor);
// One arc run of nCount pixels from (x, y): each pixel written (with pClip only inside it), then x
// moves right (bRight) or left and, when the step entry is 1, y moves one row in the direction of
// lPitch's sign (its magnitude addresses rows). The y reached. dwColor is a surface value.
virtual INT DrawArcXMajor16(INT x, INT y, INT nCount, void* pSurface, LONG lPitch, BOOL bRight, const BYTE* pSteps,
    const RECT* pClip, DWORD dwColor);
// The same with the roles exchanged: every pixel moves one row, an entry of 1 moves x. The x
// reached.
virtual INT DrawArcYMajor16(INT x, INT y, INT nCount, void* pSurface, LONG lPitch, BOOL bRight, const BYTE* pSteps,
    const RECT* pClip, DWORD dwColor);
// 24 bits (pitch in bytes). The arcs are also known as DrawArcXMajor24 / DrawArcYMajor24.
virtual void DrawEllipse24(
    const POINT& ptCentre, const SIZE& axes, const DDSURFACEDESC* pSurfaceDesc, const RECT* pClip, COLORREF rgbColor);
virtual INT DrawArcAlongX24(INT x, INT y, INT nCount, void* pSurface, LONG lPitch, BOOL bRight, const BYTE* pSteps,
    const RECT* pClip, DWORD dwColor);
virtual INT DrawArcAlongY24(INT x, INT y, INT nCount, void* pSurface, LONG lPitch, BOOL bRight, const BYTE* pSteps,
    const RECT* pClip, DWORD dwColor);
// 32 bits (pitch in pixels). The arcs are also known as DrawArcXMajor32 / DrawArcYMajor32.
virtual void DrawEllipse32(
    const POINT& ptCentre, const SIZE& axes, const DDSURFACEDESC* pSurfaceDesc, const RECT* pClip, COLORREF rgbColor);
virtual INT DrawArcAlongX32(INT x, INT y, INT nCount, void* pSurface, LONG lPitch, BOOL bRight, const BYTE* pSteps,
    const RECT* pClip, DWORD dwColor);
virtual INT DrawArcAlongY32(INT x, INT y, INT nCount, void* pSurface, LONG lPitch, BOOL bRight, const BYTE* pSteps,
    const RECT* pClip, DWORD dwColor);

// ---- per-depth lights ---------------------------------------------------------------------------

// Brightens an ellipse of the radii around ptCentre (relative to pSurface), channel by channel, by
// factors f/64 largest on the centre row and falling off linearly to the ends of each row and to
// the top and bottom. The peak per channel comes from the intensity and the ambient colour (tinted
// by m_dwLightingColor unless it is white). Nothing is clipped except at the surface's border;
// radii.cy 0 draws nothing (warning). Each channel's factor applies to that channel (by the mode's
// shifts) at every depth.
virtual void DrawLightingEffect16(
    void* pSurface, LONG lPitch, const POINT& ptCentre, const SIZE& radii, COLORREF rgbIntensity, COLORREF rgbAmbient);
virtual void DrawLightingEffect24(
    void* pSurface, LONG lPitch, const POINT& ptCentre, const SIZE& radii, COLORREF rgbIntensity, COLORREF rgbAmbient);
virtual void DrawLightingEffect32(
    void* pSurface, LONG lPitch, const POINT& ptCentre, const SIZE& radii, COLORREF rgbIntensity, COLORREF rgbAmbient);

// ---- reticles -----------------------------------------------------------------------------------

// The reticle within rClip: bounds B = centre +/- (axis + offset + 1); I = B cut to rClip; nothing
// (TRUE) when I is empty; locks surface 0 over I and draws with the centre moved to (axis +
// offset) relative to B (one pixel up and left of the given centre). FALSE when the lock fails.
virtual BOOL DrawRecticle(const RECTICLEDESC& recticleDesc, const RECT& rClip, COLORREF rgbColor);
// Dispatch on the depth. FALSE for another depth.
virtual BOOL DrawRecticleOnSurface(
    const RECTICLEDESC& recticleDesc, const DDSURFACEDESC* pSurfaceDesc, const RECT* pClip, COLORREF rgbColor);
// Four top/bottom and four side arc pieces, each closed by a notch line to a point on an axis; the
// arcs take pClip (PtInRect rules), the lines the clip with right and bottom reduced by one (none
// without a clip).
virtual void DrawRecticle16(
    const RECTICLEDESC& recticleDesc, const DDSURFACEDESC* pSurfaceDesc, const RECT* pClip, COLORREF rgbColor);
virtual void DrawRecticle24(
    const RECTICLEDESC& recticleDesc, const DDSURFACEDESC* pSurfaceDesc, const RECT* pClip, COLORREF rgbColor);
virtual void DrawRecticle32(
    const RECTICLEDESC& recticleDesc, const DDSURFACEDESC* pSurfaceDesc, const RECT* pClip, COLORREF rgbColor);

// ---- thick lines --------------------------------------------------------------------------------

// A line of nThickness: clipped against rClip shrunk by (nThickness + 1) / 2 on every side
// (nothing left: FALSE), then surface nSurface locked over rClip and the line drawn. nSurface -1
// is an assertion.
virtual BOOL DrawThickLine(INT x1, INT y1, INT x2, INT y2, INT nSurface, const RECT& rClip, INT nThickness,
    COLORREF rgbColor);
// Dispatch on the depth (FALSE for another depth); bClipped: the line is already clipped.
virtual BOOL DrawThickLineOnSurface(INT x1, INT y1, INT x2, INT y2, const DDSURFACEDESC* pSurfaceDesc,
    const RECT& rClip, INT nThickness, COLORREF rgbColor, BOOL bClipped);
// The band of nThickness (at least 2) around the line, starting (t + 1) / 2 pixels back and up:
// diagonal stacks for vertical and horizontal lines, row groups at 45 degrees, otherwise one span
// per minor step along the major axis, span k from the start of thin run max(0, k - (t - 1)) to
// the end of thin run min(k, last) plus t rounded down to even. Unless bClipped the line is
// clipped against rClip shrunk by (t + 1) / 2 (nothing left: FALSE). dwColor is a surface value.
virtual BOOL DrawThickLine16(INT x1, INT y1, INT x2, INT y2, void* pSurface, LONG lPitch, const RECT& rClip,
    INT nThickness, DWORD dwColor, BOOL bClipped);
virtual BOOL DrawThickLine24(INT x1, INT y1, INT x2, INT y2, void* pSurface, LONG lPitch, const RECT& rClip,
    INT nThickness, DWORD dwColor, BOOL bClipped);
virtual BOOL DrawThickLine32(INT x1, INT y1, INT x2, INT y2, void* pSurface, LONG lPitch, const RECT& rClip,
    INT nThickness, DWORD dwColor, BOOL bClipped);

// ---- GDI text -----------------------------------------------------------------------------------

// Text through the surface's device context: nothing here (the 2D mode draws).
virtual BOOL DrawTextGDISized(INT nSurface, const CString& sText, INT x, INT y, COLORREF rgbColor, INT nHeight);
virtual BOOL DrawTextGDI(INT nSurface, const CString& sText, INT x, INT y, COLORREF rgbColor);

// ---- ellipses, lights, points, lines ------------------------------------------------------------

// Dispatch on the depth. FALSE for another depth.
virtual BOOL DrawEllipseOnSurface(
    const POINT& ptCentre, const SIZE& axes, const DDSURFACEDESC* pSurfaceDesc, const RECT* pClip, COLORREF rgbColor);
// The ellipse within rClip: bounds B = centre +/- (axes + 1); I = B cut to rClip; nothing (TRUE)
// when I is empty; surface 0 locked over I and the ellipse drawn centred on (cx - 1, cy - 1), with
// no clip when rClip equals B, else I relative to B. FALSE when the lock fails. OpenGL:
// DrawEllipse3d.
virtual BOOL DrawEllipse(const POINT& ptCentre, const SIZE& axes, const RECT& rClip, COLORREF rgbColor);
// Dispatch on the depth; another depth is an assertion; on the OpenGL path a warning and nothing.
// TRUE when a per-depth member ran.
virtual BOOL DrawLightingEffect(const DDSURFACEDESC* pSurfaceDesc, const POINT& ptCentre, const SIZE& radii,
    COLORREF rgbIntensity, COLORREF rgbAmbient);
// One pixel per point at (x, y) from pSurface (lPitch in bytes) in the colour's
// ConvertToSurfaceColor value; unless bNoClip only points inside rClip (PtInRect). FALSE for a
// depth other than 16, 24 or 32 (32 on the OpenGL path, whose buffer is 32-bit).
virtual BOOL DrawPoints(const POINT* pPoints, INT nCount, void* pSurface, LONG lPitch, const RECT& rClip,
    COLORREF rgbColor, BOOL bNoClip);
// Dispatch on the depth with the colour converted. FALSE for another depth.
virtual BOOL DrawLineOnSurface(INT x1, INT y1, INT x2, INT y2, const DDSURFACEDESC* pSurfaceDesc, const RECT& rClip,
    COLORREF rgbColor, BOOL bClipped);
// The line clipped against rClip (nothing left: FALSE), surface nSurface locked over rClip and the
// line drawn. nSurface -1 is an assertion. OpenGL: DrawLine3d.
virtual BOOL DrawLine(INT x1, INT y1, INT x2, INT y2, INT nSurface, const RECT& rClip, COLORREF rgbColor);
// A one-pixel line: unless bClipped clipped against rClip (nothing left: FALSE); drawn relative to
// rClip's top-left as vertical, horizontal, 45-degree runs or run-length slices (exactly
// max(|dx|, |dy|) + 1 pixels). dwColor is a surface value. TRUE.
virtual BOOL DrawLine16(INT x1, INT y1, INT x2, INT y2, void* pSurface, LONG lPitch, const RECT& rClip,
    DWORD dwColor, BOOL bClipped);
virtual BOOL DrawLine24(INT x1, INT y1, INT x2, INT y2, void* pSurface, LONG lPitch, const RECT& rClip,
    DWORD dwColor, BOOL bClipped);
virtual BOOL DrawLine32(INT x1, INT y1, INT x2, INT y2, void* pSurface, LONG lPitch, const RECT& rClip,
    DWORD dwColor, BOOL bClipped);
// The outline of r (its right column and bottom row included) on surface nSurface within rClip:
// I = r cut to rClip, locked; the rows r.top and r.bottom and the columns r.left and r.right drawn
// relative to I against (0, 0, I width, I height) (an empty I is (0, 0, 0, 0)). FALSE when the lock
// fails. OpenGL: DrawRect3d.
virtual BOOL DrawRect(const RECT& r, INT nSurface, const RECT& rClip, COLORREF rgbColor);
// The closed outline through the points, each drawn at (point - ptOffset), on surface 0 within
// rect (locked). FALSE for no points (warning), an empty rect or a failed lock. OpenGL:
// DrawPolygon3d.
virtual BOOL DrawPolygon(const POINT* pPoints, INT nCount, const RECT& rect, COLORREF rgbColor, const POINT& ptOffset);
// The arc step pattern of an ellipse quadrant with semi-axes (a, b) (midpoint ellipse, first
// region, stepping along a from the end of b): entry i is 1 when step i along a also steps once
// along b. pSteps holds at least max(a, b, 1) bytes. The number of entries (at least 1). Also
// known as ComputeArcSteps.
virtual INT CalculateArc(INT a, INT b, BYTE* pSteps);
// A GDI polygon (solid pen of width 1 and solid brush of the colour) through the surface's device
// context. FALSE for a bad index, a missing surface or a context that cannot be had. (GDI polygons
// draw nothing until the platform draws them.)
virtual BOOL FillPolygonGDI(INT nSurface, INT nIgnored, const POINT* pPoints, INT nCount, COLORREF rgbColor);

// ---- non-virtual ----------------------------------------------------------------------------------

// A polyline (nCount - 1 segments, not closed) of nThickness (1: thin) on surface nSurface within
// rClip, each segment clipping itself. nSurface -1 or nThickness <= 0 is an assertion. The last
// segment's result (FALSE without segments or when the lock fails).
BOOL DrawLines(INT nSurface, const RECT& rClip, const POINT* pPoints, INT nCount, COLORREF rgbColor, INT nThickness);
// Cohen-Sutherland clipping of the line against r with all four edges inclusive: each end point
// outside is moved onto the first crossed edge in the order above, below, right, left (divisions
// truncate toward zero). FALSE when nothing is left.
static BOOL ClipLine(INT& x1, INT& y1, INT& x2, INT& y2, const RECT& r);
// Makes pSurfaceDesc (a lock made by the caller; NULL: none) the memory the per-depth writers
// check their pixels against when called directly. The previous one.
const DDSURFACEDESC* SetDrawSurface(const DDSURFACEDESC* pSurfaceDesc);
// The surface rectangle that holds pSurface, in pixels relative to pSurface, from the descriptor
// being drawn into or the FX/BK lock. FALSE (rBounds unlimited) when neither holds it.
BOOL GetDrawBounds(const void* pSurface, LONG lPitchBytes, INT nBytesPerPixel, RECT& rBounds) const;

// ---- OpenGL bodies (tessel/CVidMode_Primitives3d.cpp) --------------------------------------------
// Drawn into the back buffer in game pixels with texturing off, each vertex at (x + 0.2, y + 0.2);
// clip rectangles follow PtInRect (points, arcs) or ClipLine (lines, all edges inclusive).

// One point per entry at (x + dx, y + dy); unless bNoClip only those inside pClip. TRUE.
BOOL DrawPoints3d(const POINT* pPoints, INT nCount, INT dx, INT dy, const RECT* pClip, COLORREF rgbColor, BYTE bNoClip);
// The line clipped to pClip (nothing left: FALSE); a horizontal or vertical line is lengthened by
// one pixel at its far end, so that its last pixel is drawn as on the 2D path.
BOOL DrawLine3d(INT x1, INT y1, INT x2, INT y2, const RECT* pClip, COLORREF rgbColor);
// The four edges of *pRect (right column and bottom row included) as lines. TRUE.
BOOL DrawRect3d(const RECT* pRect, const RECT* pClip, COLORREF rgbColor);
// The ellipse outline centred on *pCentre (the 2D form lands one pixel up and left). Axes below 1
// draw nothing. TRUE.
BOOL DrawEllipse3d(const POINT* pCentre, const SIZE* pAxes, const RECT* pClip, COLORREF rgbColor);
// The selection reticle centred on its description's centre (the 2D form lands one pixel up and
// left). Axes below 1 draw nothing. TRUE.
BOOL DrawRecticle3d(const RECTICLEDESC* pRecticleDesc, const RECT* pClip, COLORREF rgbColor);
// One arc run of nCount points from (x, y): each point drawn (with pClip only inside it), then x
// moves by dx and, when the step entry is non-zero, y by dy. The y reached. (DrawArcYMajor3d: y
// moves by dy at every point and x by dx on a step; the x reached.) pSteps holds nCount entries.
INT DrawArcXMajor3d(
    INT x, INT y, INT nCount, INT dx, INT dy, const BYTE* pSteps, const RECT* pClip, COLORREF rgbColor);
INT DrawArcYMajor3d(
    INT x, INT y, INT nCount, INT dx, INT dy, const BYTE* pSteps, const RECT* pClip, COLORREF rgbColor);
// The closed outline through the points moved by -*pOrigin, each edge a DrawLine3d. TRUE.
BOOL DrawPolygon3d(const POINT* pPoints, SHORT nCount, const RECT* pClip, COLORREF rgbColor, const POINT* pOrigin);
// The polygon through the points moved by -*pOrigin, filled in the colour at alpha 0.25 over the
// frame (the viewport's highlights). pClip is not used. TRUE.
BOOL FillPolygon3d(
    const POINT* pPoints, SHORT nCount, const RECT* pClip, COLORREF rgbColor, const POINT* pOrigin);
// *pRect of the frame as a 24-bit bitmap file image (rows bottom-up), each pixel the average of a
// block of nScale x nScale (the last of a row takes the columns left over; the top rows left over
// are not used). *ppBmp is allocated with new[] (the caller's) and *pSize set. FALSE with *ppBmp
// null for a scale below 1, an empty rectangle, an OpenGL error or a read that left the pixels
// untouched. nSurface is not used.
BOOL GetScreenBitmap3d(BYTE** ppBmp, INT nSurface, const RECT* pRect, DWORD* pSize, SHORT nScale);

// The game's debug overlays drawn by DrawDebugText (set by the application).
BOOL m_bShowVersion = FALSE; // "Build: " and the private build at the bottom left
BOOL m_bShowFrameRates = FALSE; // renders, updates per second and VRAM tiles at the top

protected:
// The descriptor the primitives are drawing into now (set around each call; see SetDrawSurface).
const DDSURFACEDESC* m_pDrawSurfaceDesc = nullptr;

public:
