/*
 * Computes each pixel by formula and lets CBitmapWriter turn the pixels into a BMP file in memory.
 * MakeBitmap fills its buffer from the top row down, asking PixelColour for every pixel.
 */
#include "CPalette256Fixture.h"

#include "CBitmapWriter.h"
#include "stream/CWriteStream.h"

#include <string>

void CPalette256Fixture::PixelColour(DWORD x, DWORD y, BYTE& nBlue, BYTE& nGreen, BYTE& nRed)
{
    if (y < 8) {
        nBlue = static_cast<BYTE>(x);
        nGreen = static_cast<BYTE>(16 * y);
        nRed = static_cast<BYTE>(255 - x);
        return;
    }
    // The rows after the first eight: a ramp to hue y mod 8, a shade darker each round of eight.
    static const BYTE HUES[8][3] = { { 220, 60, 50 }, { 230, 160, 60 }, { 220, 210, 80 }, { 80, 180, 70 },
        { 60, 160, 200 }, { 70, 90, 210 }, { 160, 80, 200 }, { 200, 170, 140 } };
    // Rows 8 to 15 already use shade 216, and full shade 256 first comes at row 32. Pixel (255, 8)
    // gets red 220 × 216 / 256 = 185, rounded down. Multiplying before dividing keeps the
    // precision, and x must stay within 255.
    const DWORD nShade = 256 - 40 * ((y / 8) % 4);
    nRed = static_cast<BYTE>(HUES[y % 8][0] * x / 255 * nShade / 256);
    nGreen = static_cast<BYTE>(HUES[y % 8][1] * x / 255 * nShade / 256);
    nBlue = static_cast<BYTE>(HUES[y % 8][2] * x / 255 * nShade / 256);
}

std::vector<BYTE> CPalette256Fixture::MakeBitmap(DWORD nHeight)
{
    std::vector<BYTE> aPixels(static_cast<size_t>(WIDTH) * nHeight * 3);
    for (DWORD y = 0; y < nHeight; y++) {
        for (DWORD x = 0; x < WIDTH; x++) {
            BYTE* p = &aPixels[(static_cast<size_t>(y) * WIDTH + x) * 3];
            PixelColour(x, y, p[2], p[1], p[0]); // the writer takes red, green, blue
        }
    }
    CWriteStream out;
    std::string sError;
    CBitmapWriter::Write24(WIDTH, nHeight, aPixels.data(), out, sError);
    return out.Buffer();
}
