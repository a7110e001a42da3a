#include "CPalette256Fixture.h"

#include "CBitmapWriter.h"
#include "stream/CWriteStream.h"

#include <string>

void CPalette256Fixture::PixelColour(DWORD x, DWORD y, BYTE& nBlue, BYTE& nGreen, BYTE& nRed)
{
    nBlue = static_cast<BYTE>(x);
    nGreen = static_cast<BYTE>(16 * y);
    nRed = static_cast<BYTE>(255 - x);
}

std::vector<BYTE> CPalette256Fixture::MakeBitmap()
{
    std::vector<BYTE> aPixels(static_cast<size_t>(WIDTH) * HEIGHT * 3);
    for (DWORD y = 0; y < HEIGHT; y++) {
        for (DWORD x = 0; x < WIDTH; x++) {
            BYTE* p = &aPixels[(static_cast<size_t>(y) * WIDTH + x) * 3];
            PixelColour(x, y, p[2], p[1], p[0]); // the writer takes red, green, blue
        }
    }
    CWriteStream out;
    std::string sError;
    CBitmapWriter::Write24(WIDTH, HEIGHT, aPixels.data(), out, sError);
    return out.Buffer();
}
