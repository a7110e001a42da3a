// CVidFont: a font that measures and draws text, a sprite cell whose BAM holds the glyphs.
//
// Sequence n - 1 of the BAM holds the glyph of character code n (code 0 is sequence 255), frame 0
// of sequences 0 and 1 carry the base height and the line height. With the application's
// double-byte flag set, a lead byte of the active code page and the byte after it form one glyph:
// sequence lead - 1, frame trail - 1. A lead byte that is the text's last byte is a glyph of its
// own (frame 0): the walk never takes a byte past the text as a trail byte.
//
// Bitmap glyphs are drawn with a 256-entry gradient that replaces the BAM's colours: entry 0 the
// transparent pure green, entry i about i/256 of the way from the background colour to the
// foreground colour (BuildPalette).
//
// Windows-font mode: when the application names a face (CTessel::IsWindowsFont) every font but
// "STATES2" (CTessel::OverrideWindowsFont) measures and draws with a GDI font of that face whose
// character height is the BAM's base height; the font and its metrics are made once per BAM name.
//
// Who implements what:
//   tessel/CVidFont.cpp           construction, naming, colours, gradient, bitmap measure and draw
//   tessel/CVidFont_Windows.cpp   the Windows-font mode over the surfaces' device contexts
//   tessel/CVidFont3d.cpp         the OpenGL forms (FALSE until the OpenGL display exists)
//
// Threads: a font object has no lock and is used by one thread at a time. Bitmap measurement may
// run on any thread that may demand resources; drawing and the Windows-font mode run on the
// rendering thread.
#pragma once

#include "CResRef.h"
#include "CVidCell.h"
#include "PlTypes.h"
#include "afx/CString.h"
#include "win32/Gdi.h"

class CVidFont : public CVidCell {
public:
    // Both colours white, no Windows font, cached heights -1, no OpenGL registration; the cell is
    // empty.
    CVidFont();
    // Deletes the Windows font, then the cell is destroyed. The OpenGL registration is the
    // owner's (UnregisterFont).
    ~CVidFont() override;

    // Maps a logical name ("NORMAL", "VARNEL", "STONEBIG", "STONESML", "TOOLFONT", "FLOATTXT",
    // without regard to case) to the BAM name the ini configures, any other name to itself, and
    // holds that BAM and its BAH (requested when bRequest). Resets both colours to white and the
    // cached heights to -1; the Windows font is made again on next use. The palette stays.
    void SetResRef(const CResRef& cResRef, BOOL bDoubleSize, BOOL bRequest);
    // The BAM name held (empty when none).
    CResRef GetResRef() const { return m_cResCell.GetResRef(); }

    // Stores the colours that differ from the held ones and rebuilds the gradient when one
    // changed (with OpenGL output and bBuildNow clear only m_bPaletteSet is set).
    void SetColor(COLORREF rgbForeground, COLORREF rgbBackground, BOOL bBuildNow);
    // Fills m_palette with the gradient from rgbBackground (index 1) towards rgbForeground
    // (index 255), entry 0 pure green, and installs it. Nothing in Windows-font mode.
    void BuildPalette(COLORREF rgbForeground, COLORREF rgbBackground);

    // Width of sText in pixels; -1 without a BAM (an assertion report) and, in Windows-font mode,
    // without a display mode. bDemanded: the caller holds the BAM.
    int GetStringLength(const CString& sText, BOOL bDemanded);
    // Line height (frame 0 of sequence 1) and distance from the top of a line to its baseline
    // (frame 0 of sequence 0); the Windows font's metrics in Windows-font mode. -1 without a BAM.
    SHORT GetFontHeight(BOOL bDemanded);
    SHORT GetBaseHeight(BOOL bDemanded);

    // Bitmap text into locked memory (pSurface = pixel (0, 0), lPitch bytes per row) within
    // *rClip; y is the baseline. A glyph that would start above row 0 starts there with its top
    // rows skipped. FALSE with a null surface or clip, or when the BAM cannot be demanded.
    BOOL Render(const CString& sText, BYTE* pSurface, LONG lPitch, int x, int y, const RECT* rClip,
        DWORD dwFlags, BOOL bDemanded);
    // The cell's own drawing forms stay reachable beside the text form.
    using CVidCell::Render;

    // Windows-font text on surface nSurface of the current display mode, y the baseline, clipped
    // to rClip: 1 when drawn, 0 when the surface's device context cannot be had, -1 without a
    // display mode.
    int RenderWindowsFont(
        int nSurface, const CString& sText, int x, int y, RECT rClip, DWORD dwFlags, BOOL bDemanded);
    // Width of sText in the Windows font, measured on surface nSurface's device context.
    int GetWindowsStringLength(int nSurface, const CString& sText);
    // Makes the Windows font of the face, sized from the BAM's base height, and reads its metrics
    // through pDC (or surface nSurface's device context when pDC is null).
    BOOL CreateWindowsFont(int nSurface, HDC* pDC);
    // Text colour of Windows-font text whose two colours are equal, by the BAM name held.
    COLORREF GetDefaultColor() const;

    // ---- OpenGL forms (FALSE until the OpenGL display exists) ------------------------------------
    int Render3d(const CString& sText, int x, int y, const RECT* rClip, DWORD dwFlags, BOOL bDemanded);
    BOOL RenderFX3d(const CString& sText, BYTE* pSurface, LONG lPitch, int x, int y, const RECT* rClip,
        DWORD dwFlags, BOOL bDemanded);
    // Frees every font texture of the OpenGL path; nothing in 2D.
    static void ReleaseAllFontTextures();
    // The OpenGL registration of the font's textures, shared by every font of the same BAM:
    // RegisterFont answers 1 (new), 3 (shared) or 2 (no memory), and 1 in 2D; UnregisterFont
    // gives it up.
    int RegisterFont();
    void UnregisterFont();

    // ---- members, in declaration order -----------------------------------------------------------
    RGBQUAD m_palette[256]; // the gradient of the bitmap glyphs
    HFONT m_hFont; // the Windows font, null until made
    BOOL m_bWindowsFontMade; // m_hFont and the cached heights belong to the current BAM name
    SHORT m_nBaseHeight; // cached base height of the Windows font
    SHORT m_nFontHeight; // cached line height of the Windows font
    COLORREF m_rgbForeground;
    COLORREF m_rgbBackground;
    void* m_pFontReg; // OpenGL font-texture registration
    COLORREF m_rgbPaletteForeground; // colours of the gradient last built
    COLORREF m_rgbPaletteBackground;

private:
    // Selects the glyph of the character at nIndex of sText (sequence and frame) and returns the
    // number of bytes it takes (1 or 2).
    int SelectGlyph(const CString& sText, int nIndex, BOOL bDBCS);
    // The bitmap rule of the two heights: the height of frame 0 of sequence nSequence.
    SHORT BitmapHeight(SHORT nSequence, BOOL bDemanded);
};
