// VidRef: mosaics, drawn pixel by pixel from the block layout.
#include "VidRef.h"

namespace VidRef {

namespace {

    // Has the same value as the palette code's FLAG_KEY_IF_GREEN, so the two must change together.
    constexpr uint32_t KEY_IF_GREEN = 0x400000;

    // Fills the 256 slots for one block from that block's own palette, with the effect phase held
    // at 0 and the dark rule left in force. The added flag makes the flags non-zero, so Realize
    // does not take its plain path here.
    void BlockTable(uint32_t* table, const Display& display, const MosBuilder& mos, const ColorRecord& colors,
        uint32_t nBlock, uint32_t dwFlags)
    {
        std::vector<Entry> entries(256);
        for (int i = 0; i < 256; i++) {
            const RGBQUAD& q = mos.aPalettes[nBlock][i];
            entries[i] = { q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved };
        }
        Realize(table, display, entries, PALETTE_RESOURCE, dwFlags | KEY_IF_GREEN, colors, 0, false);
    }

} // namespace

// Returns the numbers of the blocks drawn, in row order. The source rectangle is in scaled mosaic
// pixels and just picks blocks; a picked block is drawn whole. With 64-pixel blocks, a source from
// 70 to 130 gives columns 1 and 2, drawn from x + 64.
std::vector<uint32_t> RenderMosaic(Image& surface, const Display& display, const MosBuilder& mos,
    const ColorRecord& colors, int x, int y, Rect rSrc, const Rect& rClip, uint32_t dwFlags, bool bDouble)
{
    std::vector<uint32_t> blocks;
    const int nScale = bDouble ? 2 : 1;
    const int W = mos.nWidth * nScale;
    const int H = mos.nHeight * nScale;
    const int b = static_cast<int>(mos.nBlockSize) * nScale;
    rSrc = Intersect(rSrc, Rect { 0, 0, W, H });
    // Also keeps a zero block size away from the divisions below.
    if (rSrc.IsEmpty() || b == 0) {
        return blocks;
    }
    const Rect rVisible = Intersect(rClip, Rect { 0, 0, surface.nWidth, surface.nHeight });
    const int nColumns = static_cast<int>(mos.Columns());
    for (int r = rSrc.top / b; r < (rSrc.bottom + b - 1) / b; r++) {
        for (int c = rSrc.left / b; c < (rSrc.right + b - 1) / b; c++) {
            const uint32_t n = static_cast<uint32_t>(r * nColumns + c);
            const int w = static_cast<int>(mos.BlockWidth(n)) * nScale;
            const int h = static_cast<int>(mos.BlockHeight(n)) * nScale;
            const Rect rBlock { x + c * b, y + r * b, x + c * b + w, y + r * b + h };
            // Tested against the clip alone, so a block inside the clip but off the surface is
            // still listed although none of its pixels are set.
            if (Intersect(rBlock, rClip).IsEmpty()) {
                continue;
            }
            blocks.push_back(n);
            uint32_t table[256];
            BlockTable(table, display, mos, colors, n, dwFlags);
            for (int py = 0; py < h; py++) {
                for (int px = 0; px < w; px++) {
                    const int sx = rBlock.left + px;
                    const int sy = rBlock.top + py;
                    if (!rVisible.Contains(sx, sy)) {
                        continue;
                    }
                    // Dividing by the scale repeats each source pixel: at double size, px 6 and 7
                    // both read column 3.
                    uint32_t v = table[mos.Index(n, px / nScale, py / nScale)];
                    // Cut to the pixel's own width first, so that the key comparison sees the
                    // value that would be stored.
                    if (display.Bits() == 16) {
                        v &= 0xFFFF;
                    }
                    if ((dwFlags & 1) && v == display.Key()) {
                        continue;
                    }
                    surface.Set(sx, sy, v);
                }
            }
        }
    }
    return blocks;
}

// Draws one block at the origin of the work image. There is no key test, so pixels of the key
// colour are written like the rest.
void RenderMosaicBlock(Image& work, const Display& display, const MosBuilder& mos, const ColorRecord& colors,
    uint32_t nBlock, uint32_t dwFlags, bool bDouble)
{
    const int nScale = bDouble ? 2 : 1;
    uint32_t table[256];
    BlockTable(table, display, mos, colors, nBlock, dwFlags);
    const int w = static_cast<int>(mos.BlockWidth(nBlock)) * nScale;
    const int h = static_cast<int>(mos.BlockHeight(nBlock)) * nScale;
    for (int py = 0; py < h; py++) {
        for (int px = 0; px < w; px++) {
            uint32_t v = table[mos.Index(nBlock, px / nScale, py / nScale)];
            work.Plot(px, py, display.Bits() == 16 ? (v & 0xFFFF) : v);
        }
    }
}

} // namespace VidRef
