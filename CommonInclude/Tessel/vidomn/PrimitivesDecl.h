// Drawing primitives of the 2D mode: included inside the CVidOmn class body. The base class does
// nothing for GDI text; the 2D mode draws it through the surface's device context (bodies:
// tessel/CVidMode_Text.cpp; the OpenGL body: tessel/CVidMode_Primitives3d.cpp). (GDI text draws
// nothing until the platform renders fonts.)

public:
// GetDC of surface nSurface (retried while lost or still drawing; FALSE when it cannot be had),
// transparent background, the text colour, TextOut of the whole string at (x, y), ReleaseDC.
// OpenGL: DrawTextGDI3d.
BOOL DrawTextGDI(INT nSurface, const CString& sText, INT x, INT y, COLORREF rgbColor) override;
// The same with a font of nHeight (width 0, FW_NORMAL, default charset, precision, quality and
// pitch, no face name) made for the call, selected around TextOut and deleted after.
BOOL DrawTextGDISized(INT nSurface, const CString& sText, INT x, INT y, COLORREF rgbColor, INT nHeight) override;
// The OpenGL text body (nSurface ignored): FALSE until the OpenGL work fills it.
BOOL DrawTextGDI3d(INT nSurface, const CString& sText, INT x, INT y, COLORREF rgbColor);
