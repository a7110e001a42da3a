// Colours, fonts, bitmaps, pictures and canvases of the form library.
//
// TColor is 0x00BBGGRR. The layer draws every window in one fixed style, so its "system" colours
// are fixed values (clBtnFace is the face colour of that style's buttons and windows).
//
// A TCanvas draws on a bitmap (pixels, fills and stretched pictures), on a printer (vcl/Printers.h)
// or on the recording printer of the tests. Coordinates are device pixels; rectangles exclude
// their right and bottom edges, as on the original system.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vcl/Classes.h"

using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBtnFace = 0xEFEFEF; // the window and button face of the layer's style
constexpr TColor clBtnShadow = 0xA0A0A0; // the dark edge of a bevel
constexpr TColor clBtnHighlight = 0xFFFFFF; // the light edge of a bevel
constexpr TColor clWindow = 0xFFFFFF;
constexpr TColor clWindowText = 0x000000;

// RGB(r, g, b) of PlTypes.h makes a TColor.

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

inline TRect Rect(int nLeft, int nTop, int nRight, int nBottom)
{
    return TRect { nLeft, nTop, nRight, nBottom };
}

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned; // a set of TFontStyle bits

// A font description. Height below 0 is the character height in pixels (the original's −11 and
// −12); Size is points (the printer's fonts). Setting one clears the other. The original's
// "MS Sans Serif" is drawn as Liberation Sans; other names go to fontconfig as given.
// OnChange runs after every change (the control or canvas that owns the font applies it).
class TFont {
public:
    TFont();

    const AnsiString& Name() const { return m_sName; }
    void SetName(const AnsiString& sName);
    int Size() const { return m_nSize; }
    void SetSize(int nPoints);
    int Height() const { return m_nHeight; }
    void SetHeight(int nHeight);
    TFontStyles Style() const { return m_nStyle; }
    void SetStyle(TFontStyles nStyle);
    TColor Color() const { return m_nColor; }
    void SetColor(TColor nColor);
    void Assign(const TFont& other);

    std::function<void()> OnChange;

private:
    void Changed();

    AnsiString m_sName = "MS Sans Serif";
    int m_nSize = 0; // points, when m_nHeight is 0
    int m_nHeight = -11;
    TFontStyles m_nStyle = 0;
    TColor m_nColor = clWindowText;
};

class TCanvas;
class VclCanvasTarget;

// A 32-bit RGB image. Pixels outside the image are ignored when set and read as black.
class TBitmap {
public:
    TBitmap();
    virtual ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    bool Empty() const { return m_nWidth == 0 || m_nHeight == 0; }
    // New size; the image is cleared to white. Sizes below 0 count as 0.
    void SetSize(int nWidth, int nHeight);
    void SetWidth(int nWidth) { SetSize(nWidth, m_nHeight); }
    void SetHeight(int nHeight) { SetSize(m_nWidth, nHeight); }

    void SetPixel(int x, int y, TColor nColor);
    TColor GetPixel(int x, int y) const;

    // Draws on the bitmap; owned by it.
    TCanvas* Canvas();

    // Reads a BMP image (Qt's reader, under its allocation limit) from the stream's position to
    // its end. False, with the bitmap unchanged, when the bytes are not a BMP image that reader
    // accepts, or when its pixels are not all there: only uncompressed images (or with bit-field
    // masks) whose every row lies inside the bytes are read.
    bool LoadFromStream(TMemoryStream* pStream);
    // The same from a file; EFOpenError naming the path when it cannot be read, false when it is
    // not a BMP image.
    bool LoadFromFile(const AnsiString& sPath);
    // The bytes of n at p, as LoadFromStream.
    bool LoadFromBuffer(const void* p, int64_t n);
    void Assign(const TBitmap* pOther);

    // The pixels, rows top to bottom, each 0xFFRRGGBB.
    const std::vector<uint32_t>& Pixels() const { return m_lPixels; }
    void SetPixels(int nWidth, int nHeight, std::vector<uint32_t> lPixels);

    std::function<void()> OnChange; // after loads, size changes and Assign (not per pixel)

private:
    void Changed();

    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint32_t> m_lPixels;
    std::unique_ptr<TCanvas> m_pCanvas;
};

using TGraphic = TBitmap;

// What a TImage shows: one bitmap or nothing.
class TPicture {
public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // The picture's bitmap, made (empty) when there is none.
    TBitmap* Bitmap();
    // The bitmap, or nullptr when the picture is empty.
    TGraphic* Graphic() const;
    // A copy of pBitmap, or nothing for nullptr.
    void Assign(const TBitmap* pBitmap);
    // Reads a BMP file; EFOpenError when it cannot be read, false when it is not a BMP image.
    bool LoadFromFile(const AnsiString& sPath);
    int Width() const;
    int Height() const;

    std::function<void()> OnChange;

private:
    void Changed();

    std::unique_ptr<TBitmap> m_pBitmap;
};

enum TPenMode { pmCopy };
enum TBrushStyle { bsSolid, bsClear };

// A drawing surface. Text is drawn with its top at y and, by default, an opaque background of
// the brush colour; the alignment (SetTextAlign in vcl/Printers.h) decides where x is: the
// start, the middle or the end of the text.
class TCanvas {
public:
    explicit TCanvas(VclCanvasTarget* pTarget); // takes the target
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TFont* Font() { return &m_font; }
    TColor BrushColor() const { return m_nBrushColor; }
    void SetBrushColor(TColor nColor) { m_nBrushColor = nColor; }
    TBrushStyle BrushStyle() const { return m_nBrushStyle; }
    void SetBrushStyle(TBrushStyle nStyle) { m_nBrushStyle = nStyle; }
    TColor PenColor() const { return m_nPenColor; }
    void SetPenColor(TColor nColor) { m_nPenColor = nColor; }

    void TextOut(int x, int y, const AnsiString& sText);
    int TextWidth(const AnsiString& sText);
    int TextHeight(const AnsiString& sText);
    void MoveTo(int x, int y);
    void LineTo(int x, int y); // the end point itself is not drawn
    // Filled with the brush, outlined with the one-pixel pen; the right and bottom are exclusive.
    void Rectangle(int x1, int y1, int x2, int y2);
    void FillRect(const TRect& rect);
    // The picture scaled into rect (nearest neighbour on bitmaps).
    void StretchDraw(const TRect& rect, const TGraphic* pGraphic);
    void Draw(int x, int y, const TGraphic* pGraphic);
    void SetPixel(int x, int y, TColor nColor);
    TColor GetPixel(int x, int y);

    // The text alignment in force (TA_LEFT, TA_CENTER or TA_RIGHT of vcl/Printers.h).
    unsigned TextAlign() const { return m_nTextAlign; }
    unsigned SetTextAlign(unsigned nAlign); // answers the previous one
    // The device's capabilities (GetDeviceCaps of vcl/Printers.h).
    int DeviceCaps(int nIndex);
    // The canvas as its device context, for GetDeviceCaps and SetTextAlign.
    TCanvas* Handle() { return this; }

    VclCanvasTarget* Target() { return m_pTarget.get(); }
    void SetTarget(VclCanvasTarget* pTarget); // takes the target

private:
    std::unique_ptr<VclCanvasTarget> m_pTarget;
    TFont m_font;
    TColor m_nBrushColor = clWhite;
    TBrushStyle m_nBrushStyle = bsSolid;
    TColor m_nPenColor = clBlack;
    int m_nPenX = 0;
    int m_nPenY = 0;
    unsigned m_nTextAlign = 0;
};
