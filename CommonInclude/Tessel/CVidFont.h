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
//   tessel/CVidFont3d.cpp         the OpenGL text: font textures, their registrations, glyph by glyph
//
// Threads: a font object has no lock and is used by one thread at a time. Bitmap measurement may
// run on any thread that may demand resources; drawing and the Windows-font mode run on the
// rendering thread.
#pragma once

#include <vector>

#include "CResRef.h"
#include "CVidCell.h"
#include "PlTypes.h"
#include "afx/CString.h"
#include "win32/Gdi.h"

// Font textures of the OpenGL path: at most 12 loaded fonts of at most 8 textures each, texture i
// of slot s named CVIDFONTS_TEXTURE_BASE + 8 s + i.
#define CVIDFONTS_MAX_FONTS 12
#define CVIDFONTS_MAX_FONT_TEXTURES 8
#define CVIDFONTS_TEXTURE_BASE 4808

// One registered BAM name of the OpenGL text (tessel/CVidFont3d.cpp).
struct FONT_REGISTRATION;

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
    // TRUE when GetStringLength is the sum of GetGlyphWidth over the characters of the text: bitmap
    // glyphs (no Windows font) with a BAM held.
    BOOL MeasuresByGlyph() const;
    // Width of the character at nIndex of sText as GetStringLength adds it up (0 when its frame
    // cannot be had), its byte count (1 or 2) in *pnBytes. The caller holds the header (as
    // GetStringLength with bDemanded). The glyph stays selected.
    int GetGlyphWidth(const CString& sText, int nIndex, int* pnBytes);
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

    // ---- OpenGL text (tessel/CVidFont3d.cpp) ----------------------------------------------------
    // Every CVidFont of one BAM name shares one registration: its glyphs drawn once into up to 8
    // textures of 256 x 256, at most 12 loaded fonts at a time. Texture i of slot s is named
    // CVIDFONTS_TEXTURE_BASE + 8 s + i (4808 ... 4903), above the names of the mode's tiles and
    // staging texture. In 2D output, and in double-byte mode, registering and releasing do nothing
    // and report success; double-byte and double-size text is drawn glyph by glyph.
    //
    // Threads: registering, loading, unregistering and textured drawing are serialised by one
    // re-entrant lock (renderLock). Only the main thread holds the OpenGL context: a font loaded
    // on another thread gets its slot, layout and texels there, and its textures are uploaded by
    // its first textured drawing on the main thread. Texture names are never deleted here: they
    // are queued with the current display mode, which deletes them on the main thread.

    // Registers the font's BAM name: 1 a new registration, 3 one more font on an existing one,
    // 2 none could be made. 1 and nothing else in 2D or double-byte mode.
    int RegisterFont();
    // Gives up the font's registration; the last font of a name deletes it, frees its slot and
    // queues its texture names for deletion.
    void UnregisterFont();
    // Registers and, for a new registration, builds the textures: FALSE when no registration or
    // no slot could be had (the font is then unregistered again).
    BOOL LoadFont(BOOL bDemanded);
    // Finds the registration of the font's BAM name and loads it when needed: 3 ready, 2 not.
    int AttachFontTexture(BOOL bDemanded);
    // Builds the textures of the font's registration: 1 done, 2 unregistered, no free slot or the
    // BAM cannot be had.
    int LoadFontTexture(BOOL bDemanded);

    // Text on the OpenGL path, y the baseline, cut to *rClip: textured quads, or glyph by glyph
    // without textures. 0 in 2D output and off the main thread, else 1.
    int Render3d(const CString& sText, int x, int y, const RECT* rClip, DWORD dwFlags, BOOL bDemanded);
    // Glyph by glyph through the cell's OpenGL form (each glyph staged on its own); FALSE when the
    // BAM cannot be demanded.
    BOOL RenderGlyphs3d(const CString& sText, int x, int y, const RECT* rClip, DWORD dwFlags, BOOL bDemanded);
    // FX text into the staging memory (pSurface, lPitch) with the staging texture's state set;
    // the drawing's result.
    BOOL RenderFX3d(const CString& sText, BYTE* pSurface, LONG lPitch, int x, int y, const RECT* rClip,
        DWORD dwFlags, BOOL bDemanded);
    // Empties the registration list: slots freed, texture names queued for deletion. Fonts that
    // referred to a registration find it gone. Nothing in 2D or double-byte mode.
    static void ReleaseAllFontTextures();

    // The texture size of font textures: 256 x 256. TRUE.
    static BOOL GetFontTextureSize(SIZE* pSize);
    // Fills CVidImage::m_realizedPalette with entry 0 = 0 and entry i = white with alpha i, so
    // that a glyph's palette index becomes its opacity.
    static void BuildAlphaPalette();

    // A copy of a registration, for inspection (tests, the debug display).
    struct SFontRegistrationInfo {
        CResRef cName;
        BOOL bLoaded = FALSE;
        LONG nReferences = 0;
        LONG aTextures[8] = {}; // -1 for none
        INT aLastGlyph[8] = {}; // 255: every remaining glyph; -1: none
        LONG nFontHeight = 0;
        LONG nBaseHeight = 0;
        LONG nGlyphs = 0;
        std::vector<LONG> aWidths;
        std::vector<POINT> aPositions;
        BOOL bUploadPending = FALSE; // texels built off the main thread, not uploaded yet
    };
    // The registration of BAM name cName, when there is one.
    static BOOL GetFontRegistration(const CResRef& cName, SFontRegistrationInfo* pInfo);
    // How many registrations the list holds.
    static INT GetNumFontRegistrations();

    // ---- members, in declaration order -----------------------------------------------------------
    RGBQUAD m_palette[256]; // the gradient of the bitmap glyphs
    HFONT m_hFont; // the Windows font, null until made
    BOOL m_bWindowsFontMade; // m_hFont and the cached heights belong to the current BAM name
    SHORT m_nBaseHeight; // cached base height of the Windows font
    SHORT m_nFontHeight; // cached line height of the Windows font
    COLORREF m_rgbForeground;
    COLORREF m_rgbBackground;
    // The OpenGL font-texture registration, by its serial number (0: none); also known as
    // m_pFontReg. A serial is never reused, so a list position freed and taken again is never
    // mistaken for the old registration.
    DWORD m_nFontReg;
    COLORREF m_rgbPaletteForeground; // colours of the gradient last built
    COLORREF m_rgbPaletteBackground;

private:
    // Selects the glyph of the character at nIndex of sText (sequence and frame) and returns the
    // number of bytes it takes (1 or 2).
    int SelectGlyph(const CString& sText, int nIndex, BOOL bDBCS);
    // The bitmap rule of the two heights: the height of frame 0 of sequence nSequence.
    SHORT BitmapHeight(SHORT nSequence, BOOL bDemanded);
    // Draws the current glyph into 32-bit memory with its top-left at (x, y - centre y), cut to
    // rClip; the cell's current frame is cleared again. FALSE when the frame cannot be had.
    BOOL RenderGlyphToBuffer(DWORD* pPixels, LONG lPitch, int x, int y, const RECT& rClip);
    // The quads of sText on the registration's textures.
    void DrawTexturedString(
        const CString& sText, int x, int y, const struct FONT_REGISTRATION& reg, const RECT& rClip);
};
