// SearchMapBuilder: the per-area bitmaps of the area tests (search "SR", height "HT", light "LM"
// and "LN") as 4- or 8-bit BMP files drawn from text rows.
//
// A map is a picture of one palette index per pixel, top row first. Text rows draw it:
//   4 bits   one hex digit a pixel ("0" .. "F"): the search map's terrain code, a light map's
//            palette index;
//   8 bits   two hex digits a pixel ("1F": terrain code 1 with weight 15 in a search map; a height
//            of 0x1F in a height map).
// Spaces in a row are ignored, so rows may be grouped for reading; all rows must have the same
// number of pixels (otherwise the fixture stops the program with a message). Set, Rect and Fill
// draw on a picture made by size.
//
// The colour table is a grey ramp unless a test sets entries (light maps): entry i is
// (17 i, 17 i, 17 i) at 4 bits and (i, i, i) at 8 bits.
//
//     SearchMapBuilder sr = SearchMapBuilder::FromRows({
//         "1111",
//         "1001",
//         "1111" });
//     set.Record("DMAR01SR", "BMP", sr.Bytes());
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BmpBuilder.h"
#include "PlTypes.h"

class SearchMapBuilder {
public:
    // nWidth x nHeight pixels of value nValue, at 4 or 8 bits.
    SearchMapBuilder(int nWidth, int nHeight, int nBits = 4, BYTE nValue = 0);
    // From text rows (see the header comment).
    static SearchMapBuilder FromRows(const std::vector<std::string>& aRows, int nBits = 4);

    // Drawing; points and rectangles outside the picture are cut off. Rect takes inclusive corners.
    SearchMapBuilder& Set(int x, int y, BYTE nValue);
    SearchMapBuilder& Rect(int x0, int y0, int x1, int y1, BYTE nValue);
    SearchMapBuilder& Fill(BYTE nValue);
    // An 8-bit search cell: terrain code in the high nibble, weight in the low one.
    SearchMapBuilder& SetCode(int x, int y, BYTE nCode, BYTE nWeight = 0);
    // The colour of palette entry nIndex.
    SearchMapBuilder& Palette(int nIndex, BYTE r, BYTE g, BYTE b);

    BYTE At(int x, int y) const { return m_spec.Index(x, y); }
    int Width() const { return m_spec.nWidth; }
    int Height() const { return m_spec.nHeight; }
    int Bits() const { return m_spec.nBits; }

    // The BMP file and the picture as the bitmap builder holds it.
    std::vector<BYTE> Bytes() const { return m_spec.Bytes(); }
    const BmpSpec& Spec() const { return m_spec; }

    // A 24-bit picture of the size (the search map refuses it; for the refusal tests).
    static std::vector<BYTE> TrueColour(int nWidth, int nHeight);

private:
    SearchMapBuilder() = default;
    BmpSpec m_spec;
};
