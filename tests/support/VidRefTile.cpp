// VidRef: the tile image's writers, one pixel at a time.
#include <algorithm>

#include "VidRef.h"

namespace VidRef {

namespace {

    // These are bits of the dwFlags the callers pass, except FLAG_KEY_IF_GREEN, which RealizeTile
    // adds by itself.
    const uint32_t FLAG_KEYED = 0x4;
    const uint32_t FLAG_DITHER = 0x8;
    const uint32_t FLAG_KEY_IF_GREEN = 0x400000;
    const int EDGE = 64;

    // Tests the width left after clipping, so the same tile may be drawn in one place and refused
    // in another. A tile cut to 62 columns is refused at 24 bits, since 62 % 4 = 2, but accepted
    // at 32 bits.
    bool WidthRefused(const Display& d, ETileKind eKind, int w)
    {
        if (eKind == TILE_BLEND)
            return false;
        switch (d.Bits()) {
        case 24:
            return w % 4 != 0;
        case 32:
            return w % 2 != 0;
        default:
            return eKind == TILE_STENCIL && w % 2 != 0;
        }
    }

    // The value the writers give tile pixel (tx, ty) drawn at (col, row) from the first drawn pixel.
    uint32_t TileValue(const Display& d, ETileKind eKind, const Tile& tile, const Tile* pSecond,
        const uint32_t* table, const uint32_t* table2, uint8_t nBlend, uint32_t dwFlags, int tx, int ty,
        int col, int row)
    {
        const size_t i = size_t(ty) * EDGE + size_t(tx);
        // The pattern is a checkerboard on (col, row). Counted from the first drawn pixel, as
        // RenderTile does, it moves against the tile when the clip cuts off an odd number of
        // columns or rows.
        const bool bOdd = ((col + row) % 2) != 0;
        switch (eKind) {
        case TILE_PLAIN:
            return (bOdd && (dwFlags & FLAG_DITHER)) ? d.Key() : table[tile.aPixels[i]];
        case TILE_STENCIL:
            // The second tile works as a mask: where its index is 0, every other pixel becomes the
            // key colour and the rest stay solid. It must not be null here or for TILE_BLEND.
            return (bOdd && pSecond->aPixels[i] == 0) ? d.Key() : table[tile.aPixels[i]];
        case TILE_BLEND: {
            const uint32_t c = table[tile.aPixels[i]];
            const uint32_t o = table2[pSecond->aPixels[i]];
            // The weights are 2 * L and 64 - 2 * L, which add up to 64. nBlend = 128 gives L = 16
            // and an even mix, so 31 over 0 becomes 992 >> 6 = 15. At 255 L is 31, and the second
            // tile still keeps 2 parts of 64.
            const uint32_t L = nBlend >> 3;
            uint32_t v = 0;
            for (int k = 0; k < 3; k++) {
                const uint32_t a = (c & d.Mask(k)) >> d.Shift(k);
                const uint32_t b = (o & d.Mask(k)) >> d.Shift(k);
                v |= ((2 * L * a + (64 - 2 * L) * b) >> 6) << d.Shift(k);
            }
            return v;
        }
        }
        return 0;
    }

    void RealizeTile(
        uint32_t* table, const Display& d, const Tile& tile, uint32_t dwFlags, const ColorRecord& colors)
    {
        // Cleared first, so an entry that Realize leaves alone reads as 0 instead of stale stack
        // contents.
        std::fill(table, table + 256, 0u);
        Realize(table, d, tile.palette, PALETTE_RESOURCE, dwFlags | FLAG_KEY_IF_GREEN, colors, 0, false);
    }

} // namespace

// Draws the part of the tile inside both the clip and the image. It returns false, with the image
// untouched, when nothing is left or the width is refused.
bool RenderTile(Image& image, const Display& d, int x, int y, const Rect& rClip, const Tile& tile,
    ETileKind eKind, const Tile* pSecond, uint8_t nBlend, uint32_t dwFlags, const ColorRecord& colors)
{
    Rect r = Intersect(
        Intersect(Rect { x, y, x + EDGE, y + EDGE }, rClip), Rect { 0, 0, image.nWidth, image.nHeight });
    if (r.IsEmpty() || WidthRefused(d, eKind, r.Width()))
        return false;
    uint32_t table[256];
    uint32_t table2[256];
    RealizeTile(table, d, tile, dwFlags, colors);
    // table2 is filled for blending alone; TileValue does not read it for the other kinds.
    if (eKind == TILE_BLEND)
        RealizeTile(table2, d, *pSecond, dwFlags, colors);
    for (int py = r.top; py < r.bottom; py++) {
        for (int px = r.left; px < r.right; px++) {
            image.Set(px, py,
                TileValue(d, eKind, tile, pSecond, table, table2, nBlend, dwFlags, px - x, py - y,
                    px - r.left, py - r.top));
        }
    }
    return true;
}

// Like a plain RenderTile, but without the width rule and with key pixels left out on request.
bool RenderTileFx(Image& image, const Display& d, int x, int y, const Rect& rClip, const Tile& tile,
    uint32_t dwFlags, const ColorRecord& colors)
{
    Rect r = Intersect(
        Intersect(Rect { x, y, x + EDGE, y + EDGE }, rClip), Rect { 0, 0, image.nWidth, image.nHeight });
    if (r.IsEmpty())
        return false;
    uint32_t table[256];
    RealizeTile(table, d, tile, dwFlags, colors);
    for (int py = r.top; py < r.bottom; py++) {
        for (int px = r.left; px < r.right; px++) {
            const int tx = px - x;
            const int ty = py - y;
            // Tile coordinates are passed for the pattern too, so here the dither stays fixed to
            // the tile however it is clipped.
            const uint32_t v
                = TileValue(d, TILE_PLAIN, tile, nullptr, table, table, 0, dwFlags, tx, ty, tx, ty);
            // Without FLAG_KEYED, key-coloured pixels are written like others, including those
            // made by the dither.
            if ((dwFlags & FLAG_KEYED) && v == d.Key())
                continue;
            image.Set(px, py, v);
        }
    }
    return true;
}

// Fills a square with the display's adjusted near black. An empty intersection simply runs no
// loop, and there is no result to check.
void RenderTileDark(Image& image, const Display& d, int x, int y, int nSize, const Rect& rClip)
{
    Rect r = Intersect(
        Intersect(Rect { x, y, x + nSize, y + nSize }, rClip), Rect { 0, 0, image.nWidth, image.nHeight });
    const uint32_t v = d.Convert(d.ApplyBrightnessContrast(0x030103));
    for (int py = r.top; py < r.bottom; py++)
        for (int px = r.left; px < r.right; px++)
            image.Set(px, py, v);
}

} // namespace VidRef
