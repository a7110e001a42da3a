// Glyphs of the system's typefaces: a face found by family name through fontconfig, sized and
// rasterised by FreeType. The surface device contexts draw their text with it, and the data-set
// tools render font sprites with it, so the typeface machinery lives in one place. Neither
// library is visible through this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PlTypes.h"

// The vertical metrics of a sized face, in whole pixels (FreeType's rounded size metrics).
struct PlFontMetrics {
    int nAscent = 0; // baseline to the top of the cell
    int nDescent = 0; // baseline to the bottom of the cell (positive)
    int nHeight = 0; // nAscent + nDescent
    int nAveCharWidth = 0; // the advance of 'x'
    int nMaxCharWidth = 0; // the face's largest advance
};

// One rendered glyph. The pen sits on the baseline; the image's top-left pixel is at
// (pen x + nLeft, baseline - nTop).
struct PlGlyphImage {
    int nAdvance = 0; // hinted advance in whole pixels
    int nLeft = 0;
    int nTop = 0;
    int nWidth = 0;
    int nRows = 0;
    std::vector<BYTE> coverage; // nWidth * nRows bytes, row by row: 0 none ... 255 full (mono: 0 or 255)
};

class CPlFontRaster {
public:
    // A code point that stands for bytes that did not convert: it draws the missing-glyph box.
    static constexpr uint32_t MISSING = 0xFFFFFFFFu;

    enum SizeKind {
        SIZE_EM, // nPixels is the em (a negative GDI height)
        SIZE_CELL, // nPixels is ascender - descender (a positive GDI height)
    };
    enum RenderKind {
        RENDER_MONO, // hinted for and rendered to one bit a pixel
        RENDER_GREY, // hinted normally, anti-aliased coverage
    };

    // The face fontconfig matches for pszFamily (placed in the pattern's family element as it
    // is: never parsed as a pattern nor used as a path; null, empty or unknown names give the
    // default sans) and nWeight (a GDI weight, 0 for any), sized to nPixels (at least 1).
    // Null when no face can be had.
    static std::unique_ptr<CPlFontRaster> Open(
        const char* pszFamily, int nWeight, SizeKind eKind, int nPixels);
    ~CPlFontRaster();
    CPlFontRaster(const CPlFontRaster&) = delete;
    CPlFontRaster& operator=(const CPlFontRaster&) = delete;

    const PlFontMetrics& Metrics() const;
    // The file of the matched face.
    const std::string& FilePath() const;
    // The face's family name as the file gives it.
    const std::string& FamilyName() const;

    // Renders one code point (MISSING or a code the face lacks: the missing-glyph box).
    // False when FreeType fails; *pGlyph is then empty.
    bool RenderCode(uint32_t nCode, RenderKind eKind, PlGlyphImage* pGlyph) const;
    // The hinted advance of a code point under the given hinting, in whole pixels.
    int Advance(uint32_t nCode, RenderKind eKind) const;

    // The code points of text in a Windows code page (1252 for an unknown one). Each byte
    // sequence that does not convert, and a lead byte cut off by the end, gives one MISSING.
    static std::vector<uint32_t> Decode(UINT nCodePage, const char* pText, size_t nBytes);

private:
    struct Impl;
    explicit CPlFontRaster(std::unique_ptr<Impl> pImpl);
    std::unique_ptr<Impl> m_pImpl;
};
