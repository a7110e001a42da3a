// shell_startframe: composes the frame the game shows at 800 x 600 while its start screen is a
// stand-in, for the end-to-end run under Xvfb to compare the window with, byte for byte:
//
//   shell_startframe BITS POINTER_X POINTER_Y OUT.ppm     (BITS: 16, 24 or 32)
//
// The back surface at BITS bits, black; "Start screen: not built yet" at (30, 30) in white in the
// system font (the device context's default font, as DrawTextGDI draws); the demo's pointer,
// CURSORS sequence 0 frame 0 as tkpack makes it, with its centre at the pointer; then the picture
// as the display presents it: 8 bits per channel, 5- and 6-bit channels widened by repeating
// their top bits. Written as a binary PPM.
#include "CShellArtGenerator.h"
#include "VidPixelFormat.h"
#include "VidRef.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int WIDTH = 800;
const int HEIGHT = 600;

// The demo's pointer as the pointer draws it: the arrow's pixels in its colour, the rest
// transparent (palette entry 0, pure green).
VidRef::Cell PointerCell()
{
    VidRef::Cell cell;
    const int nEdge = static_cast<int>(CShellArtGenerator::CURSOR_EDGE);
    cell.frame.nWidth = nEdge;
    cell.frame.nHeight = nEdge;
    cell.frame.nCentreX = 0;
    cell.frame.nCentreY = 0;
    cell.frame.bRle = false;
    cell.frame.aPixels.resize(static_cast<size_t>(nEdge) * nEdge);
    for (int y = 0; y < nEdge; y++) {
        for (int x = 0; x < nEdge; x++) {
            cell.frame.aPixels[static_cast<size_t>(y) * nEdge + x]
                = CShellArtGenerator::IsCursorPixel(static_cast<DWORD>(x), static_cast<DWORD>(y)) ? 1 : 0;
        }
    }
    cell.palette.resize(256);
    cell.palette[0] = VidRef::Entry { 0, 255, 0, 0 };
    cell.palette[1] = VidRef::Entry { CShellArtGenerator::CURSOR_COLOUR[2], CShellArtGenerator::CURSOR_COLOUR[1],
        CShellArtGenerator::CURSOR_COLOUR[0], 0 };
    return cell;
}

int Widen(uint32_t v, int nBits)
{
    return static_cast<int>(nBits == 5 ? (v << 3) | (v >> 2) : nBits == 6 ? (v << 2) | (v >> 4) : v);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: shell_startframe BITS POINTER_X POINTER_Y OUT.ppm\n");
        return 2;
    }
    const int nBits = atoi(argv[1]);
    const EVidFormat eFormat = nBits == 16 ? EVidFormat::RGB565 : nBits == 24 ? EVidFormat::BPP24 : EVidFormat::BPP32;
    if (nBits != 16 && nBits != 24 && nBits != 32) {
        fprintf(stderr, "shell_startframe: BITS is 16, 24 or 32\n");
        return 2;
    }
    const VidRef::Display display(eFormat);
    VidRef::Image image(WIDTH, HEIGHT, nBits / 8);
    const std::string sText = "Start screen: not built yet";
    VidRef::GdiTextOut(image, display, VidRef::GdiFont {}, 30, 30, std::u32string(sText.begin(), sText.end()),
        0xFFFFFF, nullptr);
    const VidRef::Rect rScreen { 0, 0, WIDTH, HEIGHT };
    VidRef::RenderSurface(image, atoi(argv[2]), atoi(argv[3]), rScreen, {}, PointerCell(), display, 0, -1);

    FILE* pFile = fopen(argv[4], "wb");
    if (pFile == nullptr) {
        fprintf(stderr, "shell_startframe: cannot write %s\n", argv[4]);
        return 1;
    }
    fprintf(pFile, "P6\n%d %d\n255\n", WIDTH, HEIGHT);
    const int nBpp = nBits / 8;
    for (int y = 0; y < HEIGHT; y++) {
        for (int x = 0; x < WIDTH; x++) {
            const uint8_t* p = &image.aBytes[(static_cast<size_t>(y) * WIDTH + x) * nBpp];
            int r, g, b;
            if (nBpp == 2) {
                const uint32_t v = static_cast<uint32_t>(p[0] | (p[1] << 8));
                r = Widen(v >> 11, 5);
                g = Widen((v >> 5) & 0x3F, 6);
                b = Widen(v & 0x1F, 5);
            } else {
                b = p[0];
                g = p[1];
                r = p[2];
            }
            fputc(r, pFile);
            fputc(g, pFile);
            fputc(b, pFile);
        }
    }
    return fclose(pFile) == 0 ? 0 : 1;
}
