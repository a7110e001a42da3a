// The naive drawing reference: sprite writers, the surface form and the FX/BK compositions.
#include "VidRef.h"

#include <algorithm>

namespace VidRef {

namespace {

    // These bits are tested one by one, so a caller may combine them; where two compete, the order
    // of the tests decides.
    const uint32_t FLAG_TRANSLUCENT = 0x2;
    const uint32_t FLAG_TRANSLUCENT_SHADOW = 0x4;
    const uint32_t CELL_FLAG_BRIGHTEST = 0x8;
    const uint32_t FLAG_MIRROR_X = 0x10;
    const uint32_t FLAG_MIRROR_Y = 0x20;
    const uint32_t FLAG_COPYFROMBACK = 0x80;
    const uint32_t FLAG_CLEARFILL = 0x100;

    uint32_t Byte(uint32_t v, int i)
    {
        return (v >> (8 * i)) & 0xFF;
    }

    // The slot value as a pixel of the display.
    uint32_t Pixel(const Display& d, uint32_t s)
    {
        // Bits above the pixel's width are cut so that the result can be compared with a pixel
        // read back through Image::Get.
        if (d.Bits() == 16)
            return s & 0xFFFF;
        if (d.Bits() == 24)
            return s & 0xFFFFFF;
        return s;
    }

    // 16 bits: each channel field of the background mixed with the shadow colour's, halved.
    uint32_t Shadow16(const Display& d, uint32_t dst, uint32_t s)
    {
        // Fields are shifted down before adding, so the carry of one channel can't run into its
        // neighbour. Fields 31 and 10 give 41 >> 1 = 20; the half is rounded down.
        uint32_t out = 0;
        for (int k = 0; k < 3; k++) {
            uint32_t b = (dst & d.Mask(k)) >> d.Shift(k);
            uint32_t c = (s & d.Mask(k)) >> d.Shift(k);
            out |= ((b + c) >> 1) << d.Shift(k);
        }
        return out;
    }

    // The greater of each channel, compared in place: both fields lie under the same mask, so
    // their order is the same without shifting them down.
    uint32_t Brightest16(const Display& d, uint32_t dst, uint32_t s)
    {
        uint32_t out = 0;
        for (int k = 0; k < 3; k++)
            out |= std::max(dst & d.Mask(k), s & d.Mask(k));
        return out;
    }

    // 16 bits: the translucency table's mix, the background weighted 2i/64.
    uint32_t Translucent16(const Display& d, uint32_t dst, uint32_t s, int i)
    {
        // The two weights total 64, so a mix never outgrows its field. With i = 16 both weigh 32,
        // and fields 31 and 0 give 992 >> 6 = 15.
        uint32_t out = 0;
        for (int k = 0; k < 3; k++) {
            uint32_t a = (dst & d.Mask(k)) >> d.Shift(k);
            uint32_t b = (s & d.Mask(k)) >> d.Shift(k);
            uint32_t m = (a * uint32_t(2 * i) + b * uint32_t(64 - 2 * i)) >> 6;
            out |= m << d.Shift(k);
        }
        return out;
    }

    // 24/32 bits: byte-wise operations on the three low bytes; the top byte as told.
    enum ETop { TOP_ZERO, TOP_KEEP };
    // For op 2, t is the background's weight out of 256 and s gets the rest: t = 128 with bytes
    // 200 and 100 gives 38400 >> 8 = 150. The other operations ignore t.
    uint32_t Bytes(const Display& d, uint32_t dst, uint32_t s, int op, int t, ETop eTop)
    {
        uint32_t out = 0;
        for (int i = 0; i < 3; i++) {
            uint32_t a = Byte(dst, i), b = Byte(s, i), m = 0;
            switch (op) {
            case 0: // shadow half
            case 1: // one half
                m = (a + b) >> 1;
                break;
            case 2: // graded
                m = (uint32_t(t) * a + uint32_t(256 - t) * b) >> 8;
                break;
            default: // brightest
                m = std::max(a, b);
                break;
            }
            out |= (m & 0xFF) << (8 * i);
        }
        // Only a 32-bit pixel has a top byte to keep; with TOP_ZERO, or at 24 bits, it stays zero
        // in the result.
        if (d.Bits() == 32 && eTop == TOP_KEEP)
            out |= dst & 0xFF000000;
        return out;
    }

    // One frame pixel of index v over the background dst by the writer; false: left alone.
    bool WritePixel(const Display& d, const Cell& cell, const uint32_t* table, EWriter eWriter, int nTransVal,
        int v, uint32_t dst, uint32_t& out)
    {
        // This test must come before the lookup below, because a negative v would index in front
        // of the table. MakeFrame marks undrawn pixels with -1.
        if (v < 0)
            return false; // a run, or past the stored data
        const Frame& f = cell.frame;
        bool bRle = f.bRle;
        uint32_t s = Pixel(d, table[v]);
        uint32_t key = d.Key();
        int nBits = d.Bits();
        switch (eWriter) {
        case WRITER_PLAIN:
            // The plain writer stores a colour equal to the key like any other. In RenderSurface
            // such pixels vanish later, when the copy back skips the key.
            out = s;
            return true;
        case WRITER_SHADOW:
            // Index 0 is see-through only in a plain frame; in an RLE frame it is an ordinary
            // index and its slot colour is written.
            if (!bRle && v == 0)
                return false;
            // Index 1 is the shadow: it darkens the background by an even mix with slot 1. With
            // the shadow off, a plain 16-bit frame leaves the pixel, while the other cases write
            // slot 1, which PrepareFxTable has set to the key.
            if (v == 1) {
                if (cell.bShadowOn) {
                    if (nBits == 16)
                        out = Shadow16(d, dst, Pixel(d, table[1]));
                    else
                        out = Bytes(d, dst, Pixel(d, table[1]), 0, 0, TOP_ZERO);
                    return true;
                }
                if (!bRle && nBits == 16)
                    return false;
            }
            out = s;
            return true;
        case WRITER_BRIGHTEST:
            // A plain frame's see-through pixel is known by its index at 16 and 24 bits, but by
            // its colour at 32. An RLE frame has no such test, so a slot equal to the key takes
            // part in the maximum.
            if (nBits == 16) {
                if (!bRle && v == f.nRleIndex)
                    return false;
                out = Brightest16(d, dst, s);
                return true;
            }
            if (!bRle && ((nBits == 24 && v == f.nRleIndex) || (nBits == 32 && s == key)))
                return false;
            out = Bytes(d, dst, s, 3, 0, TOP_KEEP);
            return true;
        case WRITER_TRANSLUCENT:
            if (nBits == 16) {
                // The key is never mixed, since a mixed key would no longer match the key test of
                // the copy back. Plain frames leave the background, RLE frames store the key
                // itself.
                if (s == key) {
                    if (!bRle)
                        return false;
                    out = key;
                    return true;
                }
                // The shift brings the 0 to 255 scale down to steps of 8: 100 gives i = 12, a
                // background weight of 24/64.
                out = Translucent16(d, dst, s, nTransVal >> 3);
                return true;
            }
            if (bRle) {
                // Leaving the pixel and storing the key look alike after RenderSurface: the pixel
                // left alone already holds the background, and the key is skipped on the copy
                // back. In FxRender the image itself shows the difference.
                if (s == key) {
                    if (nBits == 24)
                        return false;
                    out = s;
                    return true;
                }
                out = Bytes(d, dst, s, 2, nTransVal, TOP_ZERO);
                return true;
            }
            // Plain frames: the RLE index is left; else as for RLE frames (the key rule, then
            // the mix), keeping the destination's top byte.
            if (v == f.nRleIndex || (s == key && nBits == 24))
                return false;
            out = s == key ? s : Bytes(d, dst, s, 2, nTransVal, TOP_KEEP);
            return true;
        case WRITER_HALF:
            // The half writer follows the skip rules of the translucent one and differs only in
            // the mix, which ignores nTransVal. It has no 16-bit form, and both places that choose
            // a writer keep it from 16-bit displays.
            if (bRle) {
                if (s == key) {
                    if (nBits == 24)
                        return false;
                    out = s;
                    return true;
                }
                out = Bytes(d, dst, s, 1, 0, TOP_ZERO);
                return true;
            }
            if (v == f.nRleIndex || (s == key && nBits == 24))
                return false;
            out = s == key ? s : Bytes(d, dst, s, 1, 0, TOP_KEEP);
            return true;
        }
        return false;
    }

} // namespace

// The table without the FX changes. RenderMemory uses it as it is, so there bShadowOn has no
// effect on slot 1.
void PrepareTable(uint32_t* table, const Cell& cell, const Display& display, uint32_t dwFlags)
{
    Realize(table, display, cell.palette, cell.ePaletteType, dwFlags, cell.colors, cell.nPhase, false);
}

void PrepareFxTable(uint32_t* table, const Cell& cell, const Display& display, uint32_t dwFlags)
{
    PrepareTable(table, cell, display, dwFlags);
    // The slot changes follow the realize so that they replace its values. With the key in slot 1,
    // even a writer that knows nothing of shadows produces pixels that the keyed copy skips.
    if (!cell.bShadowOn)
        table[1] = display.Key();
    // Only the first frame on a 32-bit display is affected. Slots 2 to 255 all become full red
    // (red is the low byte for Convert), while 0 and 1 keep their meaning for the writers.
    if (display.Bits() == 32 && display.bFirstFrameOutline && cell.nCurrentFrame == 0)
        for (int i = 2; i < 256; i++)
            table[i] = display.Convert(0x0000FF);
}

// Here x0, y0 is the frame's top left corner, so callers subtract the centre first. The image is
// both background and target; each pixel is visited once, so no mix reads an earlier result.
void WriteFx(Image& image, int x0, int y0, const Cell& cell, const uint32_t* table, const Display& display,
    EWriter eWriter, int nTransVal)
{
    const Frame& f = cell.frame;
    for (int fy = 0; fy < f.nHeight; fy++)
        for (int fx = 0; fx < f.nWidth; fx++) {
            int x = x0 + fx, y = y0 + fy;
            // Image::Get and Image::Set don't check their coordinates, so pixels outside must be
            // dropped here.
            if (!image.Inside(x, y))
                continue;
            uint32_t out = 0;
            if (WritePixel(display, cell, table, eWriter, nTransVal, f.At(fx, fy), image.Get(x, y), out))
                image.Set(x, y, out);
        }
}

// Translucency wins over brightening, and brightening over shadows. RenderSurface makes its own
// choice with another order: with both 0x2 and 0x4 set it takes the shadow writer, while this
// function takes a translucent one.
EWriter ChooseFxWriter(const Display& display, uint32_t dwFlags, int nTransVal)
{
    if (dwFlags & FLAG_TRANSLUCENT) {
        // At 128 the graded mix (128a + 128b) >> 8 equals (a + b) >> 1, so the half writer gives
        // the same colours. bForce50Percent takes it for other values too.
        if (display.Bits() != 16 && (display.bForce50Percent || nTransVal == 128))
            return WRITER_HALF;
        return WRITER_TRANSLUCENT;
    }
    if (!display.bDisableBrighten && (dwFlags & CELL_FLAG_BRIGHTEST))
        return WRITER_BRIGHTEST;
    if ((dwFlags & FLAG_TRANSLUCENT_SHADOW) && display.bTranslucentShadows)
        return WRITER_SHADOW;
    return WRITER_PLAIN;
}

void FxRender(
    Image& image, int x, int y, const Cell& cell, const Display& display, uint32_t dwFlags, int nTransVal)
{
    uint32_t table[256];
    // Zeroed first, so that every slot has a defined value whatever the realize fills in.
    for (uint32_t& v : table)
        v = 0;
    PrepareFxTable(table, cell, display, dwFlags);
    // The frame's centre is placed on (x, y): x = 100 with nCentreX = 12 puts the first column at
    // 88. Mirror flags have no effect on this path.
    WriteFx(image, x - cell.frame.nCentreX, y - cell.frame.nCentreY, cell, table, display,
        ChooseFxWriter(display, dwFlags, nTransVal), nTransVal);
}

// ptPos is where the frame pixel ptSource lands, not where the frame's corner would be. With
// ptSource.y = 3 and ptPos.y = 0, frame row 3 is drawn on image row 0.
void RenderClipped(Image& image, Point ptPos, const Rect& rClip, Point ptSource, const Cell& cell,
    const uint32_t* table, const Display& display)
{
    const Frame& f = cell.frame;
    for (int fy = ptSource.y; fy < f.nHeight; fy++)
        for (int fx = ptSource.x; fx < f.nWidth; fx++) {
            int v = f.At(fx, fy);
            // Transparency goes by index alone, without a key test, so a slot whose colour equals
            // the key is still drawn.
            if (v < 0 || (!f.bRle && v == f.nRleIndex))
                continue;
            int x = ptPos.x + fx - ptSource.x, y = ptPos.y + fy - ptSource.y;
            if (rClip.Contains(x, y))
                image.Plot(x, y, Pixel(display, table[v]));
        }
}

void RenderMemory(Image& image, int x, int y, const Rect& rClip, Point ptSource, const Cell& cell,
    const Display& display, uint32_t dwFlags)
{
    uint32_t table[256];
    for (uint32_t& v : table)
        v = 0;
    PrepareTable(table, cell, display, dwFlags);
    // A nonzero ptSource doesn't move the target position, so the caller has to shift x and y
    // itself, as FontText does for glyphs cut at the top.
    RenderClipped(image, Point { x - cell.frame.nCentreX, y - cell.frame.nCentreY }, rClip, ptSource, cell,
        table, display);
}

void RenderSurface(Image& surface, int x, int y, const Rect& rClip, const std::vector<Hole>& holes,
    const Cell& cell, const Display& display, uint32_t dwFlags, int nTransVal)
{
    const Frame& f = cell.frame;
    int w = f.nWidth, h = f.nHeight;
    // An empty frame has nothing to compose, so no work area is made for it.
    if (w == 0 || h == 0)
        return;
    int left = x - f.nCentreX, top = y - f.nCentreY;
    bool bMirrorX = (dwFlags & FLAG_MIRROR_X) != 0, bMirrorY = (dwFlags & FLAG_MIRROR_Y) != 0;
    uint32_t key = display.Key();
    // A blending writer needs the surface's pixels in the work area before it runs; otherwise the
    // work area keeps only the key as background.
    bool bBlend = (dwFlags & FLAG_TRANSLUCENT)
        || ((dwFlags & FLAG_TRANSLUCENT_SHADOW) && display.bTranslucentShadows);

    // The FX work area of the frame's size. A mirrored frame is composed unmirrored in the work
    // area and mirrored on the way back, so FX pixel (fi, fj) lands on the surface at
    // (left + (mirror x ? w - 1 - fi : fi), top + (mirror y ? h - 1 - fj : fj)); the blending
    // path starts each FX pixel as the background of the place it lands on.
    Image fx(w, h, display.Bpp());
    // Pixels that no later step writes keep the key, and so leave the surface as it was.
    fx.Fill(key);
    Rect visible = Intersect(Rect { left, top, left + w, top + h }, rClip);
    // The same two mappings serve the background load, the holes and the copy back, and must stay
    // the same for all three or the frame would blend with the wrong place. Mirrored with w = 10
    // and left = 100, X = 103 maps to 9 - 3 = 6.
    auto fxX = [&](int X) { return bMirrorX ? w - 1 - (X - left) : X - left; };
    auto fxY = [&](int Y) { return bMirrorY ? h - 1 - (Y - top) : Y - top; };
    if (bBlend)
        for (int Y = visible.top; Y < visible.bottom; Y++)
            for (int X = visible.left; X < visible.right; X++)
                if (surface.Inside(X, Y))
                    fx.Set(fxX(X), fxY(Y), surface.Get(X, Y));

    uint32_t table[256];
    for (uint32_t& v : table)
        v = 0;
    PrepareFxTable(table, cell, display, dwFlags);
    EWriter eWriter = WRITER_PLAIN;
    if (bBlend) {
        // The shadow flag decides first, even together with the translucent flag and with
        // bTranslucentShadows off.
        if (dwFlags & FLAG_TRANSLUCENT_SHADOW)
            eWriter = WRITER_SHADOW;
        else if (display.Bits() != 16 && (display.bForce50Percent || nTransVal == 128))
            eWriter = WRITER_HALF;
        else
            eWriter = WRITER_TRANSLUCENT;
    }
    // The holes must be cut after this write, or the frame would cover them again. Their right and
    // bottom are inclusive, unlike those of a Rect, and they are limited to the frame's area
    // because Set doesn't check its coordinates.
    WriteFx(fx, 0, 0, cell, table, display, eWriter, nTransVal);

    // Wall holes: the key where the wall lies on the surface.
    for (const Hole& hole : holes)
        for (int Y = std::max(top, hole.top); Y <= std::min(top + h - 1, hole.bottom); Y++)
            for (int X = std::max(left, hole.left); X <= std::min(left + w - 1, hole.right); X++)
                fx.Set(fxX(X), fxY(Y), key);

    // The copy back with the key, inside the clip.
    for (int Y = visible.top; Y < visible.bottom; Y++)
        for (int X = visible.left; X < visible.right; X++) {
            uint32_t v = fx.Get(fxX(X), fxY(Y));
            // A mix that happens to equal the key is skipped as well, and the surface keeps its
            // old pixel there.
            if (v != key)
                surface.Plot(X, Y, v);
        }
}

// Prepares the work area for drawing: a copy of the back image, a fill with the key, or no change
// when neither flag is set. The copy wins if both flags are given.
void FxPrep(Image& fx, const Image& back, const Rect& rFx, uint32_t dwFlags, Point ptDest, Point ptHot,
    const Rect& rClip, const Display& display)
{
    int W = rFx.Width(), H = rFx.Height();
    bool bMirrorX = (dwFlags & FLAG_MIRROR_X) != 0, bMirrorY = (dwFlags & FLAG_MIRROR_Y) != 0;
    // Mirroring moves the hot spot to the other side: W = 20 and ptHot.x = 5 give 15, so ptDest.x
    // = 100 starts the copy at 85. FxBltToBack mirrors its hot spot in the same way, which makes
    // both address the same area.
    int hx = bMirrorX ? W - ptHot.x : ptHot.x;
    int hy = bMirrorY ? H - ptHot.y : ptHot.y;
    Point p { ptDest.x - hx, ptDest.y - hy };
    if (dwFlags & FLAG_COPYFROMBACK) {
        Rect s { p.x, p.y, p.x + W, p.y + H };
        // The FX position of the first pixel copied; it grows when clipping removes the side from
        // which the copy starts.
        int dx = 0, dy = 0;
        // A mirrored copy starts at the bottom row, so only a cut there moves the FX start. Rows
        // 90 to 110 with a clip bottom of 100 give dy = 10: FX row 10 takes back row 99. A cut at
        // the top merely ends the copy sooner.
        if (bMirrorY) {
            s.top = std::max(s.top, rClip.top);
            if (s.bottom >= rClip.bottom) {
                dy += s.bottom - rClip.bottom;
                s.bottom = rClip.bottom;
            }
        } else {
            // Unmirrored, the copy starts at the top: s.top = -4 with a clip top of 0 gives dy =
            // 4, which leaves the first four FX rows untouched.
            if (s.top < rClip.top) {
                dy = rClip.top - s.top;
                s.top = rClip.top;
            }
            if (s.bottom >= rClip.bottom)
                s.bottom = rClip.bottom;
        }
        // Columns follow the rule of the rows, with the right edge as the start when mirrored.
        if (bMirrorX) {
            s.left = std::max(s.left, rClip.left);
            if (s.right >= rClip.right) {
                dx += s.right - rClip.right;
                s.right = rClip.right;
            }
        } else {
            if (s.left < rClip.left) {
                dx = rClip.left - s.left;
                s.left = rClip.left;
            }
            if (s.right >= rClip.right)
                s.right = rClip.right;
        }
        if (s.bottom < s.top || s.right < s.left)
            return;
        for (int l = 0; l < s.Height(); l++)
            for (int k = 0; k < s.Width(); k++) {
                // Right and bottom are exclusive, so a mirrored read begins one pixel inside them.
                int sx = bMirrorX ? s.right - 1 - k : s.left + k;
                int sy = bMirrorY ? s.bottom - 1 - l : s.top + l;
                if (back.Inside(sx, sy))
                    fx.Plot(dx + k, dy + l, back.Get(sx, sy));
            }
    } else if (dwFlags & FLAG_CLEARFILL) {
        // The fill uses the coordinates of rFx as they are, whereas the copy above takes only its
        // size and counts from FX pixel (0, 0).
        for (int y = rFx.top; y < rFx.bottom; y++)
            for (int x = rFx.left; x < rFx.right; x++)
                fx.Plot(x, y, display.Key());
    }
}

// The rectangle r is a copy which the clipping narrows, so that it stays matched to the target
// position X, Y.
void FxBltToBack(Image& back, const Image& fx, Rect r, int x, int y, int hx, int hy, const Rect& rClip,
    uint32_t dwFlags, const Display& display)
{
    bool bMirrorX = (dwFlags & FLAG_MIRROR_X) != 0, bMirrorY = (dwFlags & FLAG_MIRROR_Y) != 0;
    if (bMirrorX)
        hx = r.Width() - hx;
    if (bMirrorY)
        hy = r.Height() - hy;
    int X = x - hx, Y = y - hy;
    if (bMirrorY) {
        // A mirrored blit draws the source's last row first, so rows lost at the top of the target
        // come off r.bottom: Y = -3 with a clip top of 0 shortens it by 3.
        if (Y < rClip.top) {
            r.bottom += Y - rClip.top;
            Y = rClip.top;
        }
        // This follows the top cut because it needs the new Y and height. With Y = 90, rows 0 to
        // 20 and a clip bottom of 100, r.top becomes 10 and ten rows remain.
        if (Y + r.Height() - 1 >= rClip.bottom)
            r.top = r.bottom + Y - rClip.bottom;
    } else {
        // Unmirrored, the sides swap: a cut at the target's top moves r.top, and one at its bottom
        // moves r.bottom.
        if (Y < rClip.top) {
            r.top += rClip.top - Y;
            Y = rClip.top;
        }
        if (Y + r.Height() - 1 >= rClip.bottom)
            r.bottom = r.top + rClip.bottom - Y;
    }
    // The columns are cut like the rows, with left and right in place of top and bottom.
    if (bMirrorX) {
        if (X < rClip.left) {
            r.right += X - rClip.left;
            X = rClip.left;
        }
        if (X + r.Width() - 1 >= rClip.right)
            r.left = r.right + X - rClip.right;
    } else {
        if (X < rClip.left) {
            r.left += rClip.left - X;
            X = rClip.left;
        }
        if (X + r.Width() - 1 >= rClip.right)
            r.right = r.left + rClip.right - X;
    }
    // A target wholly outside the clip leaves r inverted: Y = 120 with a clip bottom of 100 puts
    // r.bottom 20 above r.top.
    if (r.top >= r.bottom || r.left >= r.right)
        return;
    uint32_t key = display.Key();
    for (int l = 0; l < r.Height(); l++)
        for (int k = 0; k < r.Width(); k++) {
            int sx = bMirrorX ? r.right - 1 - k : r.left + k;
            int sy = bMirrorY ? r.bottom - 1 - l : r.top + l;
            // The clip limits only the target, so the source position needs its own test before
            // Get.
            if (!fx.Inside(sx, sy))
                continue;
            uint32_t v = fx.Get(sx, sy);
            if (v != key)
                back.Plot(X + k, Y + l, v);
        }
}

} // namespace VidRef
