// UiArt (see the header).
#include "UiArt.h"

namespace UiArt {

namespace {

// Fills the frame and then overwrites its edge, so a frame at most 2 pixels wide or high is all
// border. The 2 x 12 cursor is such a frame: its fill index does not show.
BamFrameSpec Flat(WORD nWidth, WORD nHeight, BYTE nFill)
{
    BamFrameSpec f;
    f.nWidth = nWidth;
    f.nHeight = nHeight;
    f.aPixels.assign(static_cast<size_t>(nWidth) * nHeight, nFill);
    for (int y = 0; y < nHeight; y++) {
        for (int x = 0; x < nWidth; x++) {
            if (y == 0 || y == nHeight - 1 || x == 0 || x == nWidth - 1) {
                f.aPixels[static_cast<size_t>(y) * nWidth + static_cast<size_t>(x)] = 255;
            }
        }
    }
    return f;
}

// Builds one sequence with a frame for each size, in the order given. A frame's place in aSizes
// picks its fill index, so reordering the sizes changes the colours as well.
BamBuilder Frames(EKind eKind, const std::vector<std::pair<WORD, WORD>>& aSizes)
{
    BamBuilder bam;
    bam.SetPalette(Palette());
    std::vector<WORD> aFrames;
    for (size_t n = 0; n < aSizes.size(); n++) {
        aFrames.push_back(bam.AddFrame(Flat(aSizes[n].first, aSizes[n].second, FrameIndex(eKind, static_cast<int>(n)))));
    }
    bam.AddSequence(aFrames);
    return bam;
}

} // namespace

BYTE FrameIndex(EKind eKind, int nFrame)
{
    // Each kind has a block of 16 indexes: scroll bar frame 4 is 16 + 16 + 4 = 36. A kind with
    // more than 16 frames would run into the next kind's block.
    return static_cast<BYTE>(16 + 16 * static_cast<int>(eKind) + nFrame);
}

std::vector<RGBQUAD> Palette()
{
    // Red is 255 - i, which alone keeps the entries distinct. Entry 255 is the other one with red
    // 0, but its blue is 219, so it is not pure green.
    std::vector<RGBQUAD> a(256);
    for (int i = 0; i < 256; i++) {
        // blue, green, red, reserved
        a[static_cast<size_t>(i)] = RGBQUAD { static_cast<BYTE>((i * 37) & 0xFF), static_cast<BYTE>((i * 11) & 0xFF),
            static_cast<BYTE>(255 - i), 0 };
    }
    a[0] = RGBQUAD { 0, 255, 0, 0 };
    return a;
}

BamBuilder Button(WORD nWidth, WORD nHeight)
{
    // The four frames differ in their fill alone, indexes 16 to 19.
    return Frames(BUTTON, { { nWidth, nHeight }, { nWidth, nHeight }, { nWidth, nHeight }, { nWidth, nHeight } });
}

BamBuilder ScrollBar()
{
    return Frames(SCROLLBAR, { { 12, 10 }, { 12, 10 }, { 12, 10 }, { 12, 10 }, { 8, 5 }, { 12, 10 } });
}

BamBuilder SliderKnob()
{
    return Frames(SLIDER, { { 16, 10 }, { 16, 10 }, { 16, 10 } });
}

BamBuilder Cursor()
{
    return Frames(CURSOR, { { 2, 12 } });
}

BamBuilder Icon()
{
    return Frames(ICON, { { 20, 20 }, { 20, 20 } });
}

BamBuilder Animation(WORD nWidth, WORD nHeight)
{
    return Frames(ANIMATION,
        { { nWidth, nHeight }, { nWidth, nHeight }, { nWidth, nHeight }, { nWidth, nHeight }, { nWidth, nHeight } });
}

MosBuilder Mos(WORD nWidth, WORD nHeight, uint32_t nColour)
{
    MosBuilder mos(nWidth, nHeight, 64, 1);
    for (DWORD n = 0; n < mos.BlockCount(); n++) {
        std::vector<RGBQUAD>& palette = mos.aPalettes[n];
        // nColour has blue in its low byte, the reverse of a COLORREF: 0x102030 gives blue 0x30,
        // green 0x20, red 0x10.
        palette[1] = RGBQUAD { static_cast<BYTE>(nColour), static_cast<BYTE>(nColour >> 8),
            static_cast<BYTE>(nColour >> 16), 0 };
        palette[2] = RGBQUAD { 250, 250, 250, 0 };
        const DWORD nColumns = mos.Columns();
        // Blocks are numbered row by row: with 3 columns, block 4 starts at (64, 64).
        const DWORD x0 = (n % nColumns) * 64;
        const DWORD y0 = (n / nColumns) * 64;
        const DWORD w = mos.BlockWidth(n);
        const DWORD h = mos.BlockHeight(n);
        for (DWORD y = 0; y < h; y++) {
            for (DWORD x = 0; x < w; x++) {
                const DWORD gx = x0 + x;
                const DWORD gy = y0 + y;
                // The test uses mosaic coordinates, not block ones, so no border line appears
                // where two blocks meet.
                const bool bBorder = gx == 0 || gy == 0 || gx + 1 == nWidth || gy + 1 == nHeight;
                // Rows are packed at this block's own width, which can be under 64 at the right
                // edge.
                mos.aPixels[n][y * w + x] = bBorder ? 2 : 1;
            }
        }
    }
    return mos;
}

} // namespace UiArt
