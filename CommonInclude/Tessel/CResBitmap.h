// CResBitmap: the bitmap kind (type 1, "BMP"): an uncompressed Windows bitmap of 4, 8 or 24 bits
// per pixel.
//
// File layout (little-endian):
//   0   14  file header: "BM", u32 file size, two u16 reserved, u32 offset of the pixel rows
//   14  40  information header: u32 size, i32 width, i32 height, u16 planes, u16 bits per pixel,
//           u32 compression, u32 image size, i32 and i32 resolutions, u32 colours used,
//           u32 important colours
//   54      colour table (4 and 8 bits): 4 bytes a colour (blue, green, red, unused); it is taken
//           to follow the information header directly, whatever that header's size says
//   then    the pixel rows at the file header's offset, bottom row first, each padded to a
//           multiple of 4 bytes; 4 bits: two pixels a byte, the left one in the high nibble;
//           24 bits: blue, green, red per pixel
//
// Demand parses the bytes and the accessors read through the parse; the last Release forgets it.
// The two headers are read field by field into the object (m_fileHeader, m_infoHeader);
// m_pFileHeader and m_pInfoHeader point at those copies while parsed. The parse accepts only
// compression 0, 4, 8 or 24 bits, a positive width and height (top-down bitmaps are refused), and
// pixel rows and the colour entries a pixel can name that lie inside the bytes; anything else does
// not parse (Demand answers null, one line is logged). Rows are counted from the top in every
// accessor: row y is row h - 1 - y of the file.
//
// The doubled picture (every pixel a 2 x 2 block, 8 and 24 bits) is decoded into the video
// object's shared double-size buffer, keyed by the key entry's name and type and the frame key 0.
// A bitmap without a key entry is decoded every time. The buffer has no lock: only the main
// thread asks for doubled pictures. Parsing and its clearing run under m_critSect.
#pragma once

#include "CRes.h"
#include "PlTypes.h"

class CSize;

class CResBitmap : public CRes {
public:
    static constexpr WORD BITMAP_RES_TYPE = 1;
    static constexpr DWORD FILE_HEADER_SIZE = 14;
    static constexpr DWORD INFO_HEADER_SIZE = 40;

    // The file header as read.
    struct SFileHeader {
        WORD bfType;
        DWORD bfSize;
        WORD bfReserved1;
        WORD bfReserved2;
        DWORD bfOffBits;
    };
    // The information header as read.
    struct SInfoHeader {
        DWORD biSize;
        LONG biWidth;
        LONG biHeight;
        WORD biPlanes;
        WORD biBitCount;
        DWORD biCompression;
        DWORD biSizeImage;
        LONG biXPelsPerMeter;
        LONG biYPelsPerMeter;
        DWORD biClrUsed;
        DWORD biClrImportant;
    };

    CResBitmap();
    explicit CResBitmap(DWORD nID);
    ~CResBitmap() override;

    // CRes::Demand, then the parse unless the bitmap is parsed and already demanded; the bytes
    // when parsed, else null. Balance with Release either way.
    void* Demand();
    // CRes::Release; the last one clears the parse.
    LONG Release();

    // Bits per pixel; -1 when not parsed.
    int GetBitCount() const;
    // The colour count of the information header (256 when it says 0); -1 for 24 bits and when
    // not parsed.
    int GetColorCount() const;
    // The colour table (4 bytes a colour) while parsed; null for 24 bits and when not parsed.
    BYTE* GetPalette() const;
    // Width and height, doubled with bDouble unless the bitmap has 4 bits; (0, 0) when not parsed.
    void GetImageSize(CSize& size, BOOL bDouble) const;
    // Null when not parsed; the stored rows without bDouble or for 4 bits; else the doubled
    // picture in the video object's buffer (rows of 2 x width x bytes per pixel padded to a
    // multiple of 4, bottom row first, 2 x height rows); null when it cannot be made.
    BYTE* GetPixelData(BOOL bDouble);
    // The stored value of pixel (x, y), y from the top; with bDouble (and not 4 bits) x and y are
    // halved first. 0 outside the picture and for depths other than 4 and 8.
    BYTE GetPixelIndex(int x, int y, BOOL bDouble) const;
    // The pixel's colour: FALSE when not parsed or for other depths. 4 and 8 bits: the colour-
    // table entry of GetPixelIndex. 24 bits: blue, green and red of the pixel (the fourth byte 0);
    // with bDouble x and y are halved; the pixel must lie inside the picture (assertion).
    BOOL GetPixelColor(int x, int y, RGBQUAD& colour, BOOL bDouble) const;

    // Parses m_pData again (for code that places bitmap bytes into the resource itself).
    BOOL Reparse();
    // Forgets the parse: m_bParsed and both header pointers cleared.
    void ClearParse();

    int m_nColors; // colour count of the information header; -1 for 24 bits
    int m_nRowDwords; // length of a stored row in 4-byte units
    BOOL m_bParsed;
    BYTE* m_pPixels; // the stored rows (in the bytes)
    SFileHeader* m_pFileHeader; // &m_fileHeader while parsed
    SInfoHeader* m_pInfoHeader; // &m_infoHeader while parsed
    BYTE* m_pPalette; // the colour table (in the bytes); null for 24 bits

    SFileHeader m_fileHeader;
    SInfoHeader m_infoHeader;

private:
    // Parses the bytes pData (m_nResSizeActual of them); sets or clears every field.
    BOOL Parse(BYTE* pData);
    // Clears every parsed field.
    void ClearAll();
    // Logs one line about a bitmap that does not parse.
    void LogRefused(const char* szWhy, DWORD nOffset) const;
};
