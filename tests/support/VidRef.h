// VidRef: a deliberately naive drawing reference for the video tests.
//
// Every routine here works one pixel at a time on plain memory images, straight from the rules
// of the drawing it stands for, with no attempt at speed and nothing shared with the engine but
// the pixel-format description (VidPixelFormat.h). The engine's drawings are compared with it
// over whole surfaces, so a pixel written outside the clip shows as well as a wrong colour.
//
// Images are tight: rows of width x bytes per pixel without padding, pixels as the surface stores
// them (16-bit little-endian; 24-bit blue, green, red; 32-bit X8R8G8B8).
//
// Covered: palette realization (resource and range palettes, every flag, the per-range and
// whole-palette effects, pulse phases, the display's corrections), the sprite writers at 16, 24
// and 32 bits (FX writers and the clipped memory writer), the surface form and the FX/BK
// compositions with clipping and mirroring, the primitives (lines, thick lines, polylines,
// rectangle and polygon outlines, points, ellipses, reticles, lights), polygon fills, particles
// (update and draw) and the screen capture (24-bit bitmap file image).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "MosBuilder.h"
#include "VidPixelFormat.h"

namespace VidRef {

// ---- geometry -------------------------------------------------------------------------------------

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// A rectangle; right and bottom are exclusive unless a routine says otherwise.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};
Rect Intersect(const Rect& a, const Rect& b);

// ---- display --------------------------------------------------------------------------------------

// What the reference needs of the display mode: the pixel format, the colour corrections and the
// game's drawing options.
struct Display {
    EVidFormat eFormat = EVidFormat::RGB565;
    uint8_t nContrast = 0; // the mode's brightness-correction byte (0..40)
    uint8_t nBrightness = 0; // the mode's gamma-correction byte (0..5)
    uint8_t nFade = 30; // 30 = no fading
    uint32_t rgbLighting = 0xFFFFFF; // the mode's lighting colour
    bool bTranslucentShadows = true;
    bool bDisableBrighten = false;
    bool bForce50Percent = false;
    bool bFirstFrameOutline = false;

    explicit Display(EVidFormat e = EVidFormat::RGB565)
        : eFormat(e)
    {
    }
    int Bits() const;
    int Bpp() const;
    // Channel k (0 red, 1 green, 2 blue): mask, position, width, dropped bits.
    uint32_t Mask(int k) const;
    int Shift(int k) const;
    int Width(int k) const;
    int Drop(int k) const;
    // The surface value of a COLORREF (plain channel truncation at 16 bits).
    uint32_t Convert(uint32_t rgb) const;
    uint32_t ConvertRGB(int r, int g, int b) const;
    // The colour key: the surface value of pure green.
    uint32_t Key() const { return Mask(1); }
    // Contrast (brightness byte) then brightness (gamma byte) corrections of a COLORREF.
    uint32_t ApplyBrightnessContrast(uint32_t rgb) const;
    uint32_t ApplyFade(uint32_t rgb) const;
};

// ---- images ---------------------------------------------------------------------------------------

struct Image {
    int nWidth = 0;
    int nHeight = 0;
    int nBpp = 2;
    std::vector<uint8_t> aBytes;

    Image() = default;
    Image(int w, int h, int bpp);
    Image(const std::vector<uint8_t>& bytes, int w, int h, int bpp);
    Image(std::vector<uint8_t>&& bytes, int w, int h, int bpp);
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < nWidth && y < nHeight; }
    uint32_t Get(int x, int y) const;
    void Set(int x, int y, uint32_t v);
    // Writes v when (x, y) lies inside the image (writes outside a surface are skipped).
    void Plot(int x, int y, uint32_t v)
    {
        if (Inside(x, y))
            Set(x, y, v);
    }
    void Fill(uint32_t v);
};

// Compares a whole surface image with the expected one. Empty when equal; otherwise a message
// naming the first differing pixel (and how many differ), after writing the expected, actual and
// difference images as BMP files named <szName>-expected.bmp, -actual.bmp, -diff.bmp into
// szFolder, or into $TMPDIR (else /tmp) when szFolder is null or empty.
std::string CompareImages(const Image& expected, const std::vector<uint8_t>& actual, const Display& display,
    const char* szName, const char* szFolder = nullptr);
std::string CompareImages(const Image& expected, const Image& actual, const Display& display,
    const char* szName, const char* szFolder = nullptr);
// The image as a 24-bit bottom-up BMP file (channels widened by bit replication).
std::vector<uint8_t> ToBmp(const Image& image, const Display& display);

// ---- palettes -------------------------------------------------------------------------------------

struct Entry {
    uint8_t b = 0;
    uint8_t g = 0;
    uint8_t r = 0;
    uint8_t x = 0;
};

// The image's colour record: tint, lighten and add colours, and per effect kind (0 tint,
// 1 lighten, 2 add) and range the effect value (bHas false = none) and its period; the luminous
// range bits.
struct ColorRecord {
    uint32_t rgbTint = 0xFFFFFF;
    uint32_t rgbLighten = 0;
    uint32_t rgbAdd = 0x080808;
    bool bHas[3][7] = {};
    uint32_t effect[3][7] = {};
    uint8_t period[3][7] = {};
    uint8_t nLuminous = 0;
};

enum EPaletteType { PALETTE_RESOURCE = 0, PALETTE_RANGE = 1 };

// Realizes the palette (entries, as many as given: its entry count) into table (256 slots) for
// the display, as the 2D path does: resource palettes plainly when the flags and the display's
// contrast and brightness are all 0, else fully; range palettes with the per-range effects.
// nPhase is the pulse phase (update counter + offset, unsigned). Slots the realize does not
// write keep their contents. At 16 bits only the low 16 bits of a slot are meaningful.
void Realize(uint32_t* table, const Display& display, const std::vector<Entry>& entries, EPaletteType eType,
    uint32_t dwFlags, const ColorRecord& colors, uint32_t nPhase, bool bNoDarkTransparent);

// ---- sprite frames ----------------------------------------------------------------------------------

// A frame as the writers see it: its geometry, its storage form and, decoded once, each pixel's
// palette index, or -1 where the stored data leaves the pixel unwritten (a run of the RLE index,
// or past the end of a truncated stream).
struct Frame {
    int nWidth = 0;
    int nHeight = 0;
    int nCentreX = 0;
    int nCentreY = 0;
    bool bRle = true;
    uint8_t nRleIndex = 0;
    std::vector<int16_t> aPixels;
    int16_t At(int x, int y) const { return aPixels[size_t(y) * size_t(nWidth) + size_t(x)]; }
};
// The frame of a builder's desc (RLE descriptions: pixels of the RLE index are runs; RAW descriptions: the
// stream decoded here).
Frame MakeFrame(const BamFrameSpec& desc, uint8_t nRleIndex);

// The cell state the writers read besides the frame.
struct Cell {
    Frame frame;
    std::vector<Entry> palette; // 256 entries
    EPaletteType ePaletteType = PALETTE_RESOURCE;
    ColorRecord colors;
    uint32_t nPhase = 0;
    bool bShadowOn = true;
    int nCurrentFrame = 0; // the frame index within its sequence ("First Frame Outline")
};

// The realized table of a draw of the cell with these flags (realize, shadow switch, first
// frame outline at 32 bits), as the FX writers prepare it.
void PrepareFxTable(uint32_t* table, const Cell& cell, const Display& display, uint32_t dwFlags);
// The table the memory form reads: the cell's palette realized with the flags (the caller's
// RealizePalette).
void PrepareTable(uint32_t* table, const Cell& cell, const Display& display, uint32_t dwFlags);

// The FX writers (writer kinds), drawing the whole frame with its top-left at (x0, y0) of the
// image with a prepared table.
enum EWriter { WRITER_PLAIN, WRITER_SHADOW, WRITER_BRIGHTEST, WRITER_TRANSLUCENT, WRITER_HALF };
void WriteFx(Image& image, int x0, int y0, const Cell& cell, const uint32_t* table, const Display& display,
    EWriter eWriter, int nTransVal);
// The writer the FX form chooses for these flags and the display's options.
EWriter ChooseFxWriter(const Display& display, uint32_t dwFlags, int nTransVal);

// CVidCell::FXRender: the frame with its centre at (x, y) of the image, writer by the flags.
void FxRender(
    Image& image, int x, int y, const Cell& cell, const Display& display, uint32_t dwFlags, int nTransVal);
// The clipped (memory-form) writer: frame pixels from ptSource on, top-left at ptPos, inside
// rClip (and the image), with the table as given.
void RenderClipped(Image& image, Point ptPos, const Rect& rClip, Point ptSource, const Cell& cell,
    const uint32_t* table, const Display& display);
// CVidCell::Render, memory form: centre at (x, y), palette realized by the caller with dwFlags.
void RenderMemory(Image& image, int x, int y, const Rect& rClip, Point ptSource, const Cell& cell,
    const Display& display, uint32_t dwFlags);

// An axis-aligned wall rectangle for the surface form's holes: columns left..right and rows
// top..bottom inclusive, surface coordinates.
struct Hole {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
// CVidCell::Render, surface form: onto the surface image through an FX work area of the frame's
// size (the background copied in for the blending path, or the key), copied back with the key.
// Mirrored frames land in place: frame pixel (fx, fy) goes to (left + w - 1 - fx, ...) under
// mirror x (likewise y), and the clip cuts the result, not the unmirrored work area.
void RenderSurface(Image& surface, int x, int y, const Rect& rClip, const std::vector<Hole>& holes,
    const Cell& cell, const Display& display, uint32_t dwFlags, int nTransVal);

// FX protocol on the back surface and the FX surface (FXPrep with COPYFROMBACK or CLEARFILL or
// neither, FXLock of rFx, FXRenderCell of the cell at (x, y) of the lock, FXUnlock without an
// erase rectangle, FXBltToBack with the same hot spot).
void FxPrep(Image& fx, const Image& back, const Rect& rFx, uint32_t dwFlags, Point ptDest, Point ptHot,
    const Rect& rClip, const Display& display);
void FxBltToBack(Image& back, const Image& fx, Rect rFx, int x, int y, int hx, int hy, const Rect& rClip,
    uint32_t dwFlags, const Display& display);

// ---- primitives ---------------------------------------------------------------------------------------

// The points are surface coordinates; each routine writes the converted colour value into the
// image, skipping pixels outside the image.

// Cohen-Sutherland clip against a rectangle whose four edges are inclusive.
bool ClipLine(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, const Rect& rInclusive);
// The arc step pattern of CalculateArc.
std::vector<uint8_t> CalculateArc(int a, int b);

// The per-depth thin line with its clip rectangle rClip (inclusive edges); bClipped skips the
// clipping. The pixel (x, y) goes to the image at (x - rClip.left + origin.x, ...), origin being
// where the routine's pointer addresses the clip's top-left. FALSE when clipped away.
bool LineRaw(Image& image, Point origin, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Rect& rClip,
    uint32_t v, bool bClipped);
bool ThickLineRaw(Image& image, Point origin, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
    const Rect& rClip, int t, uint32_t v, bool bClipped);

// Lock layers (coordinates absolute on the surface image).
bool DrawLine(
    Image& image, const Display& d, int x1, int y1, int x2, int y2, const Rect& rClip, uint32_t rgb);
bool DrawThickLine(
    Image& image, const Display& d, int x1, int y1, int x2, int y2, const Rect& rClip, int t, uint32_t rgb);
bool DrawLines(
    Image& image, const Display& d, const Rect& rClip, const std::vector<Point>& points, uint32_t rgb, int t);
bool DrawPolygon(Image& image, const Display& d, const std::vector<Point>& points, const Rect& rRect,
    uint32_t rgb, Point offset);
bool DrawRect(Image& image, const Display& d, const Rect& r, const Rect& rClip, uint32_t rgb);
bool DrawEllipse(Image& image, const Display& d, Point centre, Point axes, const Rect& rClip, uint32_t rgb);

struct Recticle {
    int32_t x = 0;
    int32_t y = 0;
    int16_t xAxis = 0;
    int16_t yAxis = 0;
    int16_t xTick = 0;
    int16_t yTick = 0;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t xTrim = 0;
    int16_t yTrim = 0;
};
bool DrawRecticle(Image& image, const Display& d, const Recticle& desc, const Rect& rClip, uint32_t rgb);

// The OnSurface forms with the locked pointer at `origin` of the image (a null clip: none).
void DrawEllipseOnSurface(
    Image& image, const Display& d, Point origin, Point centre, Point axes, const Rect* pClip, uint32_t rgb);
void DrawRecticleOnSurface(
    Image& image, const Display& d, Point origin, const Recticle& desc, const Rect* pClip, uint32_t rgb);
// The light: centre relative to `origin` (the locked pointer), unclipped but for the image.
void DrawLightingEffect(Image& image, const Display& d, Point origin, Point centre, Point radii,
    uint32_t rgbIntensity, uint32_t rgbAmbient);
// DrawPoints with the pointer at `origin`: unless bNoClip only points inside rClip (relative to
// the pointer, as the points are).
void DrawPoints(Image& image, const Display& d, Point origin, const std::vector<Point>& points,
    const Rect& rClip, uint32_t rgb, bool bNoClip);

// ---- polygons (the fast and the general fill, and their spans) -----------------------------------------

// The polygon fill flags (the values of the engine's CVIDPOLY_ flags).
enum : uint32_t { POLY_SOLID = 0x1, POLY_MIRROR = 0x4, POLY_BOTTOMUP = 0x8, POLY_BLEND = 0x10 };
// One row of a fill: surface columns left..right inclusive, before clipping.
struct PolySpan {
    int32_t y = 0;
    int64_t left = 0;
    int64_t right = 0;
};
// The spans of the fast fill (two walkers from the top vertex) and of the even-odd scan-line fill
// (edge table), row by row; empty when the polygon draws nothing (all vertices on one row).
std::vector<PolySpan> FastFillSpans(const std::vector<Point>& vertices);
std::vector<PolySpan> ComplexFillSpans(const std::vector<Point>& vertices);
// Draws the spans into the image, which holds the whole surface: the locked memory starts at
// rClip's top-left (rows run upward from rClip's last row under POLY_BOTTOMUP). Pixels: solid;
// the checkerboard (offset x written when x + origin x + the row's y is odd; mirrored, column c
// when c + origin x + y is even); the blend (colour + 3 x existing) / 4 per channel, other bits 0.
// Mirrored spans land at rClip.Width() - 1 - offset.
void DrawPolySpans(Image& image, const std::vector<PolySpan>& spans, const Rect& rClip, uint32_t colour,
    uint32_t dwFlags, Point ptOrigin, const Display& display);

// ---- particles ----------------------------------------------------------------------------------------

struct Particle {
    uint16_t nAge = 0;
    uint16_t nTrailLength = 0;
    uint32_t rgbColor = 0;
    uint16_t wFlags = 2;
    int32_t nLife = 0x7FFFFFFF;
    int32_t x = 0, y = 0, z = -1;
    int32_t vx = 0, vy = 0, vz = 0;
    int32_t nGravity = 1024;
};
enum { PARTICLE_FLYING = 0, PARTICLE_RESTING = 1, PARTICLE_DEAD = 2 };
enum { PARTICLE_LINES = 0, PARTICLE_DOTS = 1, PARTICLE_BLOBS = 2 };
int UpdateParticle(Particle& p);
// CParticle::Render with the pointer at rClip's top-left of the image (clip in image
// coordinates). A blob size outside 1..5 draws nothing.
void RenderParticle(
    Image& image, const Display& d, const Particle& p, const Rect& rClip, int nDrawType, int nSize);

// ---- tiles (the tile image's writers) --------------------------------------------------------------------

// One tile: 64 x 64 palette indexes, top row first, and its 256 palette entries.
struct Tile {
    std::vector<uint8_t> aPixels; // 4096
    std::vector<Entry> palette; // 256
};
enum ETileKind { TILE_PLAIN, TILE_STENCIL, TILE_BLEND };
// The tile with its top-left at (x, y) of the image, inside rClip and the image; the palette is
// realized with the flags plus KEY_IF_GREEN. Plain: dither pixels ((column + row) odd, counted
// from the first drawn pixel) become the key under flag 0x8. Stencil: dither pixels become the
// key where pSecond's byte is 0. Blend: each channel (2L t + (64 - 2L) o) >> 6, L = nBlend >> 3,
// o from pSecond realized with the same flags. False, with the image untouched, for an empty
// draw or a drawn width the depth's writer refuses (16 bits: odd, stencil only; 24 bits: not a
// multiple of 4, plain and stencil; 32 bits: odd, plain and stencil).
bool RenderTile(Image& image, const Display& d, int x, int y, const Rect& rClip, const Tile& tile, ETileKind eKind,
    const Tile* pSecond, uint8_t nBlend, uint32_t dwFlags, const ColorRecord& colors);
// The FX form: the whole tile written as the plain writer does, then its part inside rClip (and
// the image) copied to the image, skipping key pixels under flag 0x4.
bool RenderTileFx(Image& image, const Display& d, int x, int y, const Rect& rClip, const Tile& tile,
    uint32_t dwFlags, const ColorRecord& colors);
// The near-black square (x, y, x + nSize, y + nSize) cut to rClip and the image: (3, 1, 3) after
// the display's corrections, converted.
void RenderTileDark(Image& image, const Display& d, int x, int y, int nSize, const Rect& rClip);

// ---- screen capture -------------------------------------------------------------------------------------

// GetScreenBitmap: the 24-bit bitmap file image of rect of the image, shrunk by nFactor (empty
// for a factor below 1).
std::vector<uint8_t> ScreenBitmap(const Image& image, const Display& d, const Rect& rect, int nFactor);

// ---- bitmap-font text (fonts) ------------------------------------------------------------------------

// A font as the glyph walk sees it: the frames of each sequence (sequence n - 1 is code n), the
// palette the glyphs are drawn with and the image's colour record.
struct Font {
    std::vector<std::vector<Frame>> sequences;
    std::vector<Entry> palette; // 256 entries
    ColorRecord colors;
};
// The font of a builder's BAM with the BAM's own palette.
Font MakeFont(const BamBuilder& bam);
// The font's text gradient: entry 0 pure green, entry i of each channel
// (bg * 100 + i * ((fg - bg) * 100 / 256)) / 100 with C's truncating divisions (COLORREF colours,
// red in the low byte).
std::vector<Entry> FontGradient(uint32_t rgbForeground, uint32_t rgbBackground);
// The glyph of the character at text[i]: its sequence and frame (brought into range as a looping
// cell does) and the bytes it takes. bLead says whether a byte is a lead byte (null: none is).
struct Glyph {
    int nSequence = 0;
    int nFrame = 0;
    int nBytes = 1;
};
Glyph SelectGlyph(const Font& font, const std::vector<uint8_t>& text, size_t i, bool (*bLead)(uint8_t));
// The width of the text: the sum of its glyphs' widths.
int TextWidth(const Font& font, const std::vector<uint8_t>& text, bool (*bLead)(uint8_t));
// CVidFont::Render into an image locked whole (y the baseline): each glyph whose box meets rClip
// is drawn by the memory form with its top rows skipped above row 0; x advances by every glyph.
void FontText(Image& image, int x, int y, const Rect& rClip, const Font& font, const std::vector<uint8_t>& text,
    bool (*bLead)(uint8_t), const Display& display, uint32_t dwFlags);

// ---- GDI text and polygons (the surface device context) -------------------------------------------

// The Debian sans face the device context matches for an empty or unknown family name.
extern const char* const GDI_DEFAULT_FACE_FILE;

// A GDI font as the context sizes it: nHeight < 0 an em of -nHeight pixels, > 0 a cell
// (rounded ascent + descent) of nHeight: the largest size whose cell is not taller; 0 a cell of
// 16. The face is loaded from sFile with FreeType.
struct GdiFont {
    int nHeight = 0;
    std::string sFile = GDI_DEFAULT_FACE_FILE;
    bool bGrey = false; // hinted for anti-aliased rendering (the font sprites) instead of mono
};
struct GdiMetrics {
    int nAscent = 0;
    int nDescent = 0;
    int nHeight = 0;
};
// FreeType's size metrics rounded to whole pixels (all 0 when the face cannot be loaded).
GdiMetrics GdiTextMetrics(const GdiFont& font);
// The sum of the hinted advances of the characters (Unicode code points; a code the face lacks
// takes the missing glyph).
int GdiTextExtent(const GdiFont& font, const std::u32string& text);
// TextOut / ExtTextOut: the cell's top at y, each set bit of a glyph's mono bitmap one pixel of
// rgb (converted for the display), nothing else written; with prClip only pixels inside it.
void GdiTextOut(Image& image, const Display& d, const GdiFont& font, int x, int y, const std::u32string& text,
    uint32_t rgb, const Rect* prClip);
// Polygon: every pixel whose centre lies inside the polygon by the even-odd rule in rgbBrush
// (when bFill), then for each vertex and the next (the last and the first) the pixels of a line
// that includes both ends, one per step along the longer axis, the other coordinate rounded half
// up, in rgbPen (when bOutline).
void GdiPolygon(Image& image, const Display& d, const std::vector<Point>& points, uint32_t rgbBrush,
    bool bFill, uint32_t rgbPen, bool bOutline);

} // namespace VidRef

// ---- mosaics (area: mosaic) -----------------------------------------------------------------------
namespace VidRef {

// A mosaic drawn onto the surface image: every block that rSrc (cut to the mosaic) touches is
// drawn whole, its palette realized with dwFlags | KEY_IF_GREEN (phase 0), each pixel at
// (x + column x block + px, y + row x block + py), double size drawing each source pixel as 2 x 2
// with the block size doubled; only pixels inside rClip and the image are written, and with
// CVIDIMG_TRANSPARENT (bit 0) not those whose value is the key. Returns the numbers of the blocks
// that touch rClip, in walk order.
std::vector<uint32_t> RenderMosaic(Image& surface, const Display& display, const MosBuilder& mos,
    const ColorRecord& colors, int x, int y, Rect rSrc, const Rect& rClip, uint32_t dwFlags, bool bDouble);

// One block written into a w x h work image at (0, 0) (top rows first), every pixel as its
// realized value: the block writer alone.
void RenderMosaicBlock(Image& work, const Display& display, const MosBuilder& mos, const ColorRecord& colors,
    uint32_t nBlock, uint32_t dwFlags, bool bDouble);
// ---- bitmaps ----------------------------------------------------------------------------------------
// The bitmap draw (clipping and the row writers' pixel rules), pixel by pixel from the rules of the
// bitmap image.

// A bitmap as the draw sees it: depth, size, the colour table (8 bits: as many entries as its
// colour count names, at most 256) and the pixels, top row first (8 bits: the index; 24 bits: the
// colour as RGB(), red in the low byte).
struct Bitmap {
    int nBits = 8;
    int nWidth = 0;
    int nHeight = 0;
    std::vector<Entry> palette;
    std::vector<uint32_t> aPixels;
    uint32_t At(int x, int y) const { return aPixels[size_t(y) * size_t(nWidth) + size_t(x)]; }
};
// Every pixel as a 2 x 2 block.
Bitmap DoubleBitmap(const Bitmap& bmp);

// The true-colour factors of an image (tint, lighten with their shifts; add in eighths, starting
// from 8), nPhase being the image's true-colour pulse phase; each step on or off.
struct TrueColorFactors {
    bool bTint = false;
    uint64_t tint[3] = { 1, 1, 1 };
    int nTintShift = 0;
    bool bLighten = false;
    uint64_t lighten[3] = { 1, 1, 1 };
    int nLightenShift = 0;
    bool bAdd = false;
    uint64_t add[3] = { 8, 8, 8 };
};
TrueColorFactors GetTrueColorFactors(
    const Display& d, uint32_t dwFlags, const ColorRecord& colors, uint32_t nPhase);

// CVidBitmap::Render onto the surface image: top-left at (x, y), inside rClip and the image.
// nPalettePhase is the 8-bit realize's pulse phase, nTruePhase the 24-bit effects' phase. The
// answer the draw gives (false for an empty clip and depths other than 8 and 24).
bool RenderBitmap(Image& surface, const Display& d, const Bitmap& bmp, int x, int y, const Rect& rClip,
    uint32_t dwFlags, const ColorRecord& colors, uint32_t nPalettePhase, uint32_t nTruePhase);

} // namespace VidRef
