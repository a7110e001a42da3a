// The naive drawing reference: bitmaps (clipping and the row writers' pixel rules), one pixel at
// a time.
#include "VidRef.h"

#include <algorithm>

namespace VidRef {

namespace {

    // The first two flags sit in the low half of the word and the effect flags in the high half,
    // which lets RenderBitmap detect effects with the mask 0xFFFF0000. F_NO_KEY is in the high
    // half too, but it is added only to the argument of Realize, so it does not switch the 24-bit
    // effects on.
    const uint32_t F_TRANSPARENT = 0x1;
    const uint32_t F_SHADOW = 0x4;
    const uint32_t F_LIGHTING = 0x10000;
    const uint32_t F_TINT = 0x20000;
    const uint32_t F_LIGHTEN = 0x40000;
    const uint32_t F_GREY = 0x80000;
    const uint32_t F_ADD = 0x200000;
    const uint32_t F_NO_KEY = 0x800000;

    uint64_t Ch(uint32_t rgb, int k)
    {
        return (rgb >> (8 * k)) & 0xFF;
    }

    // A triangle wave from 0 up to P and back over 2P phases: P = 4 gives 0, 1, 2, 3, 4, 3, 2, 1,
    // then repeats. P must not be 0; callers come here only with P above 1.
    uint32_t Wave(uint32_t nPhase, uint32_t P)
    {
        uint32_t pos = nPhase % (2 * P);
        return pos <= P ? pos : 2 * P - pos;
    }

    // Channel k of a surface value widened to 8 bits by shifting.
    int Read(const Display& d, uint32_t v, int k)
    {
        // The dropped low bits stay 0, so a full 5-bit channel reads 248, not 255.
        return int(((v & d.Mask(k)) >> d.Shift(k)) << d.Drop(k));
    }

} // namespace

Bitmap DoubleBitmap(const Bitmap& bmp)
{
    // The copy carries the depth and palette over; size and pixels are then replaced.
    Bitmap out = bmp;
    out.nWidth = bmp.nWidth * 2;
    out.nHeight = bmp.nHeight * 2;
    out.aPixels.assign(size_t(out.nWidth) * size_t(out.nHeight), 0);
    for (int y = 0; y < out.nHeight; y++)
        for (int x = 0; x < out.nWidth; x++)
            out.aPixels[size_t(y) * size_t(out.nWidth) + size_t(x)] = bmp.At(x / 2, y / 2);
    return out;
}

TrueColorFactors GetTrueColorFactors(
    const Display& d, uint32_t dwFlags, const ColorRecord& colors, uint32_t nPhase)
{
    // Each factor that joins adds 8 to its shift, so all are applied by one multiply and one
    // shift. A factor of 255 is therefore not quite neutral: 255 * 255 >> 8 is 254.
    TrueColorFactors f;
    // Tint: the image's tint and the lighting colour by the flags, then the whole-image tint
    // effect; the full value is 255 per factor.
    uint64_t nFull = 1;
    if (dwFlags & F_TINT) {
        for (int k = 0; k < 3; k++)
            f.tint[k] *= Ch(colors.rgbTint, k);
        f.nTintShift += 8;
        nFull *= 255;
        f.bTint = true;
    }
    if (dwFlags & F_LIGHTING) {
        for (int k = 0; k < 3; k++)
            f.tint[k] *= Ch(d.rgbLighting, k);
        f.nTintShift += 8;
        nFull *= 255;
        f.bTint = true;
    }
    if (colors.bHas[0][0]) {
        uint32_t P = colors.period[0][0];
        for (int k = 0; k < 3; k++) {
            uint64_t e = Ch(colors.effect[0][0], k);
            // The pulse starts at 255 and reaches e at the peak: e = 55, P = 4, phase 2 gives 255
            // - 200 * 2 / 4 = 155. A period of 0 or 1 holds e constantly.
            f.tint[k] *= P > 1 ? 255 - (255 - e) * Wave(nPhase, P) / P : e;
        }
        f.nTintShift += 8;
        nFull *= 255;
        f.bTint = true;
    }
    // The luminous lift toward the full value by the larger of the lighten and add phases.
    if (colors.nLuminous & 1) {
        uint32_t p1 = 0, P1 = 0, p2 = 0, P2 = 0;
        if (colors.bHas[1][0]) {
            P1 = colors.period[1][0];
            p1 = P1 > 1 ? Wave(nPhase, P1) : P1;
        }
        if (colors.bHas[2][0]) {
            P2 = colors.period[2][0];
            p2 = P2 > 1 ? Wave(nPhase, P2) : 1;
        }
        if (p1 != 0 || p2 != 0) {
            // The raw phases are compared, not their fractions of the period, and a tie takes the
            // lighten pair. The floor of 1 covers a steady add effect of period 0, which then
            // lifts fully.
            uint32_t p = p1 < p2 ? p2 : p1;
            uint32_t P = std::max<uint32_t>(p1 < p2 ? P2 : P1, 1);
            for (int k = 0; k < 3; k++)
                f.tint[k] += (nFull - f.tint[k]) * p / P;
        }
    }
    // Lighten: the image's lighten colour and the contrast, then the whole-image effect.
    if (dwFlags & F_LIGHTEN) {
        // Lighten scales the distance to 255, so the complement is stored: colour 64 gives 191,
        // and channel 100 becomes 255 - (155 * 191 >> 8) = 140.
        for (int k = 0; k < 3; k++)
            f.lighten[k] *= 255 - Ch(colors.rgbLighten, k);
        f.nLightenShift += 8;
        f.bLighten = true;
    }
    if (d.nContrast != 0) {
        for (int k = 0; k < 3; k++)
            f.lighten[k] *= uint64_t(255 - d.nContrast);
        f.nLightenShift += 8;
        f.bLighten = true;
    }
    if (colors.bHas[1][0]) {
        uint32_t P = colors.period[1][0];
        for (int k = 0; k < 3; k++) {
            uint64_t e = Ch(colors.effect[1][0], k);
            f.lighten[k] *= P > 1 ? 255 - e * Wave(nPhase, P) / P : 255 - e;
        }
        f.nLightenShift += 8;
        f.bLighten = true;
    }
    // Add, in eighths: the unit gain, the image's add colour, the brightness, the effect.
    for (int k = 0; k < 3; k++) {
        if (dwFlags & F_ADD)
            f.add[k] += Ch(colors.rgbAdd, k);
        f.add[k] += d.nBrightness;
        if (colors.bHas[2][0]) {
            uint32_t P = colors.period[2][0];
            uint64_t e = Ch(colors.effect[2][0], k);
            f.add[k] += P > 1 ? e * Wave(nPhase, P) / P : e;
        }
    }
    // With none of these sources the gain stays 8, which is the identity after the shift by 3. An
    // add of 8 makes it 16 and doubles the channel.
    f.bAdd = (dwFlags & F_ADD) != 0 || d.nBrightness != 0 || colors.bHas[2][0];
    return f;
}

bool RenderBitmap(Image& surface, const Display& d, const Bitmap& bmp, int x, int y, const Rect& rClip,
    uint32_t dwFlags, const ColorRecord& colors, uint32_t nPalettePhase, uint32_t nTruePhase)
{
    if (rClip.IsEmpty())
        return false;
    if (bmp.nBits != 8 && bmp.nBits != 24)
        return false;

    uint32_t table[256] = {};
    if (bmp.nBits == 8) {
        // Entries past the colour count are black.
        std::vector<Entry> entries = bmp.palette;
        entries.resize(256);
        Realize(table, d, entries, PALETTE_RESOURCE, dwFlags | F_NO_KEY, colors, nPalettePhase, false);
    }
    // Mid grey probes whether the display corrections change anything. Effects in the colour
    // record alone do not count: without a high flag or a correction, the factors go unused.
    const bool bEffects = (dwFlags & 0xFFFF0000u) != 0 || d.ApplyBrightnessContrast(0x808080) != 0x808080;
    const TrueColorFactors f = GetTrueColorFactors(d, dwFlags, colors, nTruePhase);
    const uint32_t rgbShadow = d.ApplyBrightnessContrast(0);
    const bool bKeyed = (dwFlags & F_TRANSPARENT) != 0;
    const bool bShadow = bKeyed && (dwFlags & F_SHADOW) != 0;
    const bool b32 = d.Bits() == 32;

    for (int by = 0; by < bmp.nHeight; by++) {
        for (int bx = 0; bx < bmp.nWidth; bx++) {
            // Summed in 64 bits so that a position near the int32 limit cannot wrap into the clip;
            // once inside the clip, the casts back lose nothing.
            const int64_t sx = int64_t(x) + bx;
            const int64_t sy = int64_t(y) + by;
            if (sx < rClip.left || sx >= rClip.right || sy < rClip.top || sy >= rClip.bottom)
                continue;
            if (!surface.Inside(int(sx), int(sy)))
                continue;
            if (bmp.nBits == 8) {
                // Every clipped 8-bit pixel is written; the key and shadow tests below apply to
                // 24-bit pixels only.
                surface.Set(
                    int(sx), int(sy), table[bmp.At(bx, by) & 0xFF] & (d.Bits() == 16 ? 0xFFFF : 0xFFFFFFFF));
                continue;
            }
            const uint32_t rgb = bmp.At(bx, by);
            int c[3] = { int(Ch(rgb, 0)), int(Ch(rgb, 1)), int(Ch(rgb, 2)) };
            // The key is tested on the source colour, before effects could tint it away from pure
            // green.
            if (bKeyed && c[0] == 0 && c[1] == 255 && c[2] == 0)
                continue;
            if (bShadow && c[0] == 0 && c[1] == 0 && c[2] == 0) {
                const uint32_t v = surface.Get(int(sx), int(sy));
                int h[3];
                for (int k = 0; k < 3; k++) {
                    int dc = Read(d, v, k);
                    // The existing pixel is averaged with the corrected black: 200 becomes 100, or
                    // 110 if that black is 20.
                    h[k] = bEffects ? (dc + int(Ch(rgbShadow, k))) / 2 : dc / 2;
                }
                surface.Set(int(sx), int(sy), d.ConvertRGB(h[0], h[1], h[2]) | (b32 ? 0x80000000u : 0));
                continue;
            }
            if (bEffects) {
                if (dwFlags & F_GREY) {
                    // Dividing by 4 rather than 3 darkens: white becomes 765 >> 2 = 191.
                    int a = (c[0] + c[1] + c[2]) >> 2;
                    c[0] = c[1] = c[2] = a;
                }
                // The order matters, as each step takes the previous result. All keep the channel
                // within 0..255, which the unsigned 255 - c needs.
                for (int k = 0; k < 3; k++) {
                    if (f.bTint)
                        c[k] = int((uint64_t(c[k]) * f.tint[k]) >> f.nTintShift);
                    if (f.bLighten)
                        c[k] = 255 - int((uint64_t(255 - c[k]) * f.lighten[k]) >> f.nLightenShift);
                    if (f.bAdd)
                        c[k] = int(std::min<uint64_t>(255, (uint64_t(c[k]) * f.add[k]) >> 3));
                }
                // A colour that effects turned into the key value is moved off it by one step of
                // green; at 16 bits this is done only when the add step ran.
                if (bKeyed && (d.Bits() != 16 || f.bAdd) && c[0] == 0 && c[1] == 255 && c[2] == 0)
                    c[1] = 254;
            }
            surface.Set(int(sx), int(sy), d.ConvertRGB(c[0], c[1], c[2]) | (b32 && bKeyed ? 0xFF000000u : 0));
        }
    }
    // True even when the bitmap misses the clip or the image and no pixel was written.
    return true;
}

} // namespace VidRef
