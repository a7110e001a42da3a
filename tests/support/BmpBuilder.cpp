// BmpBuilder (see the header).
#include "BmpBuilder.h"

#include <random>
#include <string>

#include "CBitmapWriter.h"
#include "stream/CWriteStream.h"

// Passes the spec to the writer for its depth; a depth other than 4 or 8 is written as 24 bits.
// The arrays go as bare pointers, so they must already have the sizes that the depth and
// dimensions call for. A refusal gives an empty vector.
std::vector<BYTE> BmpSpec::Bytes() const
{
    CWriteStream out;
    std::string sError;
    BOOL bOk = FALSE;
    switch (nBits) {
    case 4:
        bOk = CBitmapWriter::Write4(
            DWORD(nWidth), DWORD(nHeight), aPalette.data(), aPixels.data(), out, sError);
        break;
    case 8:
        bOk = CBitmapWriter::Write8(
            DWORD(nWidth), DWORD(nHeight), aPalette.data(), aPixels.data(), out, sError);
        break;
    default:
        bOk = CBitmapWriter::Write24(DWORD(nWidth), DWORD(nHeight), aPixels.data(), out, sError);
        break;
    }
    if (!bOk) {
        return {};
    }
    std::vector<BYTE> aBytes = out.Buffer();
    // The count is stored low byte first, so 300 becomes 2C 01 00 00. Only this field changes,
    // which lets a file claim a count that its colour table does not have. The 64-bit type leaves
    // every 32-bit value usable beside the -1 mark.
    if (nColorsUsed >= 0) {
        const uint32_t n = uint32_t(nColorsUsed);
        for (int k = 0; k < 4; k++) {
            aBytes[CBitmapWriter::OFFSET_COLORS_USED + size_t(k)] = BYTE(n >> (8 * k));
        }
    }
    return aBytes;
}

uint32_t BmpSpec::Colour(int x, int y) const
{
    // Steps three bytes per pixel, so it is valid for 24-bit specs only. Red lands in the low
    // byte: (200, 100, 0) gives 0x0064C8.
    const uint8_t* p = &aPixels[(size_t(y) * size_t(nWidth) + size_t(x)) * 3];
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
}

void BmpSpec::SetColour(int x, int y, uint8_t r, uint8_t g, uint8_t b)
{
    uint8_t* p = &aPixels[(size_t(y) * size_t(nWidth) + size_t(x)) * 3];
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

namespace {

BmpSpec Indexed(int nBits, int nWidth, int nHeight, uint32_t nSeed)
{
    std::mt19937 rng(nSeed);
    BmpSpec s;
    s.nBits = nBits;
    s.nWidth = nWidth;
    s.nHeight = nHeight;
    const int nEntries = nBits == 4 ? 16 : 256;
    s.aPalette.resize(size_t(nEntries) * 3);
    // The colour table is drawn before the pixels from one generator, so changing the picture's
    // size leaves the colours of a seed as they were.
    for (auto& c : s.aPalette) {
        c = uint8_t(rng());
    }
    s.aPixels.resize(size_t(nWidth) * size_t(nHeight));
    for (auto& p : s.aPixels) {
        p = uint8_t(rng() % uint32_t(nEntries));
    }
    // The first pixel is set to green and the last to black so that both occur for any seed. A
    // single-pixel picture keeps just the green one, and an empty picture is not allowed here.
    if (nBits == 8) {
        const uint8_t green[3] = { 0, 255, 0 };
        const uint8_t black[3] = { 0, 0, 0 };
        std::copy(green, green + 3, &s.aPalette[5 * 3]);
        std::copy(black, black + 3, &s.aPalette[6 * 3]);
        s.aPixels[0] = 5;
        if (s.aPixels.size() > 1) {
            s.aPixels[s.aPixels.size() - 1] = 6;
        }
    }
    return s;
}

} // namespace

BmpSpec BmpSpec::Seeded4(int nWidth, int nHeight, uint32_t nSeed)
{
    return Indexed(4, nWidth, nHeight, nSeed);
}

BmpSpec BmpSpec::Seeded8(int nWidth, int nHeight, uint32_t nSeed)
{
    return Indexed(8, nWidth, nHeight, nSeed);
}

BmpSpec BmpSpec::Seeded24(int nWidth, int nHeight, uint32_t nSeed)
{
    std::mt19937 rng(nSeed);
    BmpSpec s;
    s.nBits = 24;
    s.nWidth = nWidth;
    s.nHeight = nHeight;
    s.aPixels.resize(size_t(nWidth) * size_t(nHeight) * 3);
    static const uint8_t SPECIAL[5][3]
        = { { 0, 255, 0 }, { 0, 0, 0 }, { 0, 128, 0 }, { 200, 100, 0 }, { 200, 200, 200 } };
    for (int y = 0; y < nHeight; y++) {
        for (int x = 0; x < nWidth; x++) {
            const uint32_t n = rng();
            if (n % 3 == 0) {
                // One draw decides both questions: n = 12 is divisible by 3, and 12 / 3 = 4 picks
                // the last colour, (200, 200, 200).
                const uint8_t* c = SPECIAL[(n / 3) % 5];
                s.SetColour(x, y, c[0], c[1], c[2]);
            } else {
                s.SetColour(x, y, uint8_t(rng()), uint8_t(rng()), uint8_t(rng()));
            }
        }
    }
    return s;
}

BmpSpec BmpSpec::Solid24(int nWidth, int nHeight, uint8_t r, uint8_t g, uint8_t b)
{
    BmpSpec s;
    s.nBits = 24;
    s.nWidth = nWidth;
    s.nHeight = nHeight;
    // The buffer must have its full size before the loops, because SetColour writes in place and
    // does not grow it.
    s.aPixels.resize(size_t(nWidth) * size_t(nHeight) * 3);
    for (int y = 0; y < nHeight; y++) {
        for (int x = 0; x < nWidth; x++) {
            s.SetColour(x, y, r, g, b);
        }
    }
    return s;
}
