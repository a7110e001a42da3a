// SearchMapBuilder (see the header).
#include "SearchMapBuilder.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Accepts both letter cases and gives 0 to 15; -1 marks any other character, which FromRows turns
// into a failure.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A broken fixture: the rows a test wrote do not draw a picture.
[[noreturn]] void Fail(const char* szWhy, const std::string& sRow)
{
    std::fprintf(stderr, "SearchMapBuilder: %s: \"%s\"\n", szWhy, sRow.c_str());
    std::abort();
}

} // namespace

SearchMapBuilder::SearchMapBuilder(int nWidth, int nHeight, int nBits, BYTE nValue)
{
    m_spec.nBits = nBits;
    m_spec.nWidth = nWidth;
    m_spec.nHeight = nHeight;
    const int nColours = nBits == 4 ? 16 : 256;
    m_spec.aPalette.resize(size_t(nColours) * 3);
    for (int i = 0; i < nColours; i++) {
        // The factor 17 stretches 16 steps over the full byte range: entry 10 becomes 170 and
        // entry 15 becomes 255.
        const BYTE v = BYTE(nBits == 4 ? i * 17 : i);
        m_spec.aPalette[size_t(i) * 3] = v;
        m_spec.aPalette[size_t(i) * 3 + 1] = v;
        m_spec.aPalette[size_t(i) * 3 + 2] = v;
    }
    m_spec.aPixels.assign(size_t(nWidth) * size_t(nHeight), nValue);
}

SearchMapBuilder SearchMapBuilder::FromRows(const std::vector<std::string>& aRows, int nBits)
{
    std::vector<std::vector<BYTE>> aValues;
    for (const std::string& sRow : aRows) {
        std::vector<int> aDigits;
        for (char c : sRow) {
            if (c == ' ') {
                continue;
            }
            const int n = HexDigit(c);
            if (n < 0) {
                Fail("not a hex digit in the row", sRow);
            }
            aDigits.push_back(n);
        }
        std::vector<BYTE> aRow;
        // Spaces are already gone, so pairs form across them: "1 F" and "1F" both give 1 * 16 + 15
        // = 31. The even count checked first keeps the read of i + 1 inside the digits.
        if (nBits == 8) {
            if (aDigits.size() % 2 != 0) {
                Fail("an odd number of digits in an 8-bit row", sRow);
            }
            for (size_t i = 0; i < aDigits.size(); i += 2) {
                aRow.push_back(BYTE(aDigits[i] * 16 + aDigits[i + 1]));
            }
        } else {
            for (int n : aDigits) {
                aRow.push_back(BYTE(n));
            }
        }
        // Each row is measured in pixels against the first one, so the message quotes the later
        // row even if the first is the odd one out.
        if (!aValues.empty() && aRow.size() != aValues[0].size()) {
            Fail("rows of different lengths", sRow);
        }
        aValues.push_back(aRow);
    }
    // Must come before the size is taken from aValues[0]. A first row of spaces alone also ends
    // here, as it yields no pixels.
    if (aValues.empty() || aValues[0].empty()) {
        Fail("no pixels", "");
    }
    SearchMapBuilder map(int(aValues[0].size()), int(aValues.size()), nBits);
    for (size_t y = 0; y < aValues.size(); y++) {
        for (size_t x = 0; x < aValues[y].size(); x++) {
            map.Set(int(x), int(y), aValues[y][x]);
        }
    }
    return map;
}

SearchMapBuilder& SearchMapBuilder::Set(int x, int y, BYTE nValue)
{
    // Rect relies on this test for its clipping: a point outside is skipped silently.
    if (x >= 0 && y >= 0 && x < m_spec.nWidth && y < m_spec.nHeight) {
        // Pixels lie row by row: in a map 4 wide, (2, 1) is index 6. At 4 bits the high nibble is
        // dropped, so 0x1F is stored as 0x0F.
        m_spec.aPixels[size_t(y) * size_t(m_spec.nWidth) + size_t(x)] = m_spec.nBits == 4 ? BYTE(nValue & 0x0F) : nValue;
    }
    return *this;
}

// Corners in reverse order (x1 < x0 or y1 < y0) draw nothing, since the loops do not swap them.
SearchMapBuilder& SearchMapBuilder::Rect(int x0, int y0, int x1, int y1, BYTE nValue)
{
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
            Set(x, y, nValue);
        }
    }
    return *this;
}

SearchMapBuilder& SearchMapBuilder::Fill(BYTE nValue)
{
    return Rect(0, 0, m_spec.nWidth - 1, m_spec.nHeight - 1, nValue);
}

SearchMapBuilder& SearchMapBuilder::SetCode(int x, int y, BYTE nCode, BYTE nWeight)
{
    // Code 1 with weight 15 gives 0x1F. At 4 bits there is no room for a weight, so it is ignored.
    return Set(x, y, m_spec.nBits == 8 ? BYTE((nCode << 4) | (nWeight & 0x0F)) : nCode);
}

SearchMapBuilder& SearchMapBuilder::Palette(int nIndex, BYTE r, BYTE g, BYTE b)
{
    const size_t i = size_t(nIndex) * 3;
    // At 4 bits the table holds 48 bytes: index 15 ends at byte 47, while index 16 is ignored, as
    // is a negative one.
    if (nIndex >= 0 && i + 2 < m_spec.aPalette.size()) {
        m_spec.aPalette[i] = r;
        m_spec.aPalette[i + 1] = g;
        m_spec.aPalette[i + 2] = b;
    }
    return *this;
}

std::vector<BYTE> SearchMapBuilder::TrueColour(int nWidth, int nHeight)
{
    return BmpSpec::Solid24(nWidth, nHeight, 16, 16, 16).Bytes();
}
