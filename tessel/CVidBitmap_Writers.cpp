// CVidBitmap's row writers at 16, 24 and 32 bits (see the header for the pixel rules). Every
// writer walks the source rows from the bottom one and the destination rows upward from pDest;
// pixels are read and written byte by byte, so a 24-bit row never touches the byte after it.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "CTessel.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "TsAssert.h"

namespace {

// The display's channel layout for one draw.
struct SPixelFormat {
    INT nBpp; // destination bytes per pixel
    INT shift[3]; // red, green, blue
    INT drop[3]; // 8 - width (0 at 24 and 32 bits)
    DWORD width[3];

    // The mode's drops are used at 16 bits only; at the other depths each channel keeps all 8
    // bits, whatever the mode holds.
    static SPixelFormat Of(const CVidMode& mode, INT nBpp)
    {
        SPixelFormat f;
        f.nBpp = nBpp;
        f.shift[0] = mode.m_nRShift;
        f.shift[1] = mode.m_nGShift;
        f.shift[2] = mode.m_nBShift;
        const BOOL b16 = nBpp == 2;
        f.drop[0] = b16 ? mode.m_nRDrop : 0;
        f.drop[1] = b16 ? mode.m_nGDrop : 0;
        f.drop[2] = b16 ? mode.m_nBDrop : 0;
        for (INT i = 0; i < 3; i++) {
            f.width[i] = 8 - static_cast<DWORD>(f.drop[i]);
        }
        return f;
    }
    // The pixel value of an 8-bit-per-channel colour (no top byte).
    DWORD Encode(DWORD r, DWORD g, DWORD b) const
    {
        // With drops 3, 2, 3 and shifts 11, 5, 0 the colour (255, 128, 8) becomes 31 << 11 | 32 <<
        // 5 | 1, which is 0xFC01. Inputs must not exceed 255, or a channel spills into its
        // neighbour.
        return ((r >> drop[0]) << shift[0]) | ((g >> drop[1]) << shift[1]) | ((b >> drop[2]) << shift[2]);
    }
    // Channel i of a pixel value, widened to 8 bits by shifting.
    DWORD Channel(DWORD v, INT i) const { return ((v >> shift[i]) & ((1u << width[i]) - 1)) << drop[i]; }
};

// Needs g_pTessel set and a current mode; Render3d tests both before it calls a writer.
CVidMode& Mode()
{
    CVidMode* pMode = g_pTessel->GetCurrentVideoMode();
    TESSEL_ASSERT(pMode != NULL);
    return *pMode;
}

// Encode leaves the top byte clear at 32 bits, so these can simply be ORed in.
const DWORD ALPHA_STORED = 0xFF000000u;
const DWORD ALPHA_SHADOW = 0x80000000u;

// The effect factors of one draw.
struct SEffects {
    BOOL bGrey = FALSE;
    BOOL bTint = FALSE;
    DWORD tint[3] = { 255, 255, 255 };
    DWORD nTintShift = 0;
    BOOL bLighten = FALSE;
    DWORD lighten[3] = { 1, 1, 1 };
    DWORD nLightenShift = 0;
    BOOL bAdd = FALSE;
    // In eighths: 8 leaves a channel as it is, 12 makes it half as bright again.
    DWORD add[3] = { 8, 8, 8 };

    // The steps run in a fixed order, each on the result of the one before: grey, tint, lighten,
    // add. Changing the order changes the colours.
    void Apply(DWORD c[3]) const
    {
        if (bGrey) {
            // The sum of three channels is divided by four, so white turns into 191 and not 255.
            const DWORD a = (c[0] + c[1] + c[2]) >> 2;
            c[0] = c[1] = c[2] = a;
        }
        for (INT i = 0; i < 3; i++) {
            if (bTint) {
                // The product is taken in 64 bits because the factor is a full DWORD. The result
                // may exceed 255 here; the later steps and the final clamp allow for that.
                c[i] = static_cast<DWORD>((std::uint64_t(c[i]) * tint[i]) >> nTintShift);
            }
            if (bLighten) {
                // Lightening scales the distance to 255: with factor 1 and shift 1, a channel of
                // 155 has distance 100, which shrinks to 50 and gives 205. The inner min keeps the
                // unsigned subtraction from wrapping after a tint above 255.
                const std::uint64_t v
                    = (std::uint64_t(255 - std::min<DWORD>(c[i], 255)) * lighten[i]) >> nLightenShift;
                // A factor that enlarges the distance can push it past 255; the channel then stops
                // at 0 and does not wrap.
                c[i] = (v >= 255) ? 0 : 255 - static_cast<DWORD>(v);
            }
            if (bAdd) {
                // 200 with a factor of 12 gives 2400 >> 3 = 300, held at 255.
                c[i] = static_cast<DWORD>(std::min<std::uint64_t>(255, (std::uint64_t(c[i]) * add[i]) >> 3));
            }
            // Catches a tint that went above 255 with neither of the later steps switched on.
            c[i] = std::min<DWORD>(c[i], 255);
        }
    }
};

SEffects GetEffects(const CVidImage& image, DWORD dwFlags)
{
    SEffects e;
    e.bGrey = (dwFlags & CVIDPALETTE_GREY) != 0;
    e.bTint = image.GetTrueColorTintFactors(e.tint[0], e.tint[1], e.tint[2], e.nTintShift, dwFlags);
    e.bLighten = image.GetTrueColorLightenFactors(
        e.lighten[0], e.lighten[1], e.lighten[2], e.nLightenShift, dwFlags);
    e.bAdd = image.GetTrueColorAddFactors(e.add[0], e.add[1], e.add[2], dwFlags);
    return e;
}

} // namespace

// Fills all 256 slots of m_realizedPalette with pixel values for nBits, so that the row loop can
// look up any source byte without a range check. The image must be present and demanded, since its
// palette is read here.
void CVidBitmap::RealizeColorTable(INT nBits, DWORD dwFlags)
{
    CResBitmap* pRes = m_resBitmap.GetRes();
    RGBQUAD* pTable = reinterpret_cast<RGBQUAD*>(pRes->GetPalette());
    // A header count above 256 would make the realize write past the table's 256 slots.
    const DWORD nCount = std::min<DWORD>(static_cast<DWORD>(pRes->GetColorCount()), 256);
    m_cPalette.SetPalette(pTable, static_cast<INT>(nCount), CVidPalette::TYPE_RESOURCE);
    m_cPalette.Realize(m_realizedPalette, nBits, dwFlags | CVIDPALETTE_NO_KEY, this, 255, FALSE);
    if (nCount < 256) {
        // The slots past the count: black realized the same way, at the same pulse phase.
        RGBQUAD black = {};
        CVidPalette blackPalette(CVidPalette::TYPE_RESOURCE);
        blackPalette.SetPalette(&black, 1, CVidPalette::TYPE_RESOURCE);
        // The phase comes from the low 32 bits of pTable's address, not from that of the local
        // black entry.
        blackPalette.m_nPulseOffset
            = static_cast<INT>(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(pTable)));
        DWORD aBlack[256];
        blackPalette.Realize(aBlack, nBits, dwFlags | CVIDPALETTE_NO_KEY, this, 255, FALSE);
        // With 200 colours the slots 200 to 255 are filled, so a stray pixel byte of 230 draws as
        // realized black and not as a value left from an earlier draw.
        std::fill(m_realizedPalette + nCount, m_realizedPalette + 256, aBlack[0]);
    }
}

namespace {

// The 8-bit rows at BPP destination bytes per pixel: one table store per pixel.
template <int BPP>
void Write8Rows(
    BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, const DWORD* pTable)
{
    for (LONG y = 0; y < size.cy; y++) {
        BYTE* d = pDest;
        for (LONG x = 0; x < size.cx; x++, d += BPP) {
            const DWORD v = pTable[pSrc[x]];
            std::memcpy(d, &v, BPP); // the low BPP bytes, little-endian
        }
        // pSrc stood still during the row, so this adds the whole stride: one byte per pixel plus
        // the skip.
        pSrc += size.cx + nSkip;
        pDest -= lPitch;
    }
}

} // namespace

// The table must already be realized for the same depth. The switch turns nBpp into a template
// argument, giving the inner loop a constant copy size; any value other than 2 or 3 is written as
// 4 bytes.
void CVidBitmap::Write8(BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, INT nBpp)
{
    switch (nBpp) {
    case 2:
        Write8Rows<2>(pDest, lPitch, pSrc, size, nSkip, m_realizedPalette);
        break;
    case 3:
        Write8Rows<3>(pDest, lPitch, pSrc, size, nSkip, m_realizedPalette);
        break;
    default:
        Write8Rows<4>(pDest, lPitch, pSrc, size, nSkip, m_realizedPalette);
        break;
    }
}

// The bit count given to the table and the byte count given to the rows must agree, here 16 and 2.
// No pixel is skipped at 8 bits: a key colour is stored like any other.
BOOL CVidBitmap::BltFrom8To16(
    BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags)
{
    RealizeColorTable(16, dwFlags);
    Write8(pDest, lPitch, pSrc, size, nSkip, 2);
    return TRUE;
}

BOOL CVidBitmap::Render8To24(
    BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags)
{
    RealizeColorTable(24, dwFlags);
    Write8(pDest, lPitch, pSrc, size, nSkip, 3);
    return TRUE;
}

// Render3d calls this once per block, so a 300 x 300 bitmap realizes its table four times.
BOOL CVidBitmap::Render8To32(
    BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags)
{
    RealizeColorTable(32, dwFlags);
    Write8(pDest, lPitch, pSrc, size, nSkip, 4);
    return TRUE;
}

namespace {

// The per-draw state of the 24-bit rows.
struct S24Draw {
    SPixelFormat fmt;
    SEffects e;
    // What black becomes under the mode's brightness and contrast; read by the effects rows only,
    // and zero otherwise.
    DWORD shadow[3];
    BOOL bShadow; // black source pixels darken the destination
    BOOL bAvoidGreen; // a result of pure green becomes (0,254,0)
    DWORD dwAlpha; // ORed into stored pixels
    DWORD dwShadowAlpha; // ORed into darkened pixels
};

// STD: the channels at 16, 8 and 0 with 8 bits each (the surfaces' layout at 24 and 32 bits),
// known at compile time so that the conversion folds.
template <int BPP, bool KEYED, bool EFFECTS, bool STD>
void Write24Rows(BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, const S24Draw& t)
{
    const SPixelFormat& fmt = t.fmt;
    const INT rs = STD ? 16 : fmt.shift[0], gs = STD ? 8 : fmt.shift[1], bs = STD ? 0 : fmt.shift[2];
    const INT rd = STD ? 0 : fmt.drop[0], gd = STD ? 0 : fmt.drop[1], bd = STD ? 0 : fmt.drop[2];
    // At 24 bits with the channels in the source's own byte order, plain rows are copies.
    if constexpr (BPP == 3 && !KEYED && !EFFECTS) {
        // Stored little-endian, r << 16 | g << 8 | b lies in memory as blue, green, red, just as
        // in the source. The drops need no test because they are 0 at 24 bits.
        if (rs == 16 && gs == 8 && bs == 0) {
            for (LONG y = 0; y < size.cy; y++) {
                std::memcpy(pDest, pSrc, 3 * static_cast<size_t>(size.cx));
                pSrc += 3 * size.cx + nSkip;
                pDest -= lPitch;
            }
            return;
        }
    }
    for (LONG y = 0; y < size.cy; y++) {
        const BYTE* s = pSrc;
        BYTE* d = pDest;
        for (LONG x = 0; x < size.cx; x++, s += 3, d += BPP) {
            DWORD r = s[2], g = s[1], b = s[0];
            if constexpr (KEYED) {
                // The key is tested on the source colour, before any effect, so a tint can neither
                // hide a key pixel nor turn another pixel into one that is skipped.
                if (r == 0 && g == 255 && b == 0) {
                    continue;
                }
                if (t.bShadow && (r | g | b) == 0) {
                    // Zeroed first, because the copy fills only BPP of its four bytes.
                    DWORD v = 0;
                    std::memcpy(&v, d, BPP);
                    DWORD h[3];
                    for (INT i = 0; i < 3; i++) {
                        const DWORD dc = fmt.Channel(v, i);
                        // The destination is averaged with the shadow colour: 200 over a shadow of
                        // 20 gives 110. Without effects it is halved, to 100.
                        h[i] = EFFECTS ? (dc * 128 + t.shadow[i] * 128) >> 8 : dc >> 1;
                    }
                    // Rebuilt from the three channels alone, so the destination's old top byte is
                    // lost and the shadow alpha takes its place.
                    const DWORD w = fmt.Encode(h[0], h[1], h[2]) | t.dwShadowAlpha;
                    std::memcpy(d, &w, BPP);
                    continue;
                }
            }
            if constexpr (EFFECTS) {
                DWORD c[3] = { r, g, b };
                t.e.Apply(c);
                // Moves a result that equals the key colour one step off it, so that a drawn pixel
                // cannot be taken for the key afterwards.
                if (KEYED && t.bAvoidGreen && c[0] == 0 && c[1] == 255 && c[2] == 0) {
                    c[1] = 254;
                }
                r = c[0];
                g = c[1];
                b = c[2];
            }
            // The drops come before the shifts, so each channel is cut to its width before it is
            // placed. The effects have already limited it to 255.
            const DWORD w = ((r >> rd) << rs) | ((g >> gd) << gs) | ((b >> bd) << bs) | t.dwAlpha;
            std::memcpy(d, &w, BPP); // the low BPP bytes, little-endian
        }
        pSrc += 3 * size.cx + nSkip;
        pDest -= lPitch;
    }
}

template <int BPP, bool STD>
void Write24Forms(BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, const S24Draw& t,
    BOOL bKeyed, BOOL bEffects)
{
    // Turns the two run-time choices into template arguments, so that the pixel loop carries no
    // test for them.
    if (bKeyed) {
        if (bEffects) {
            Write24Rows<BPP, true, true, STD>(pDest, lPitch, pSrc, size, nSkip, t);
        } else {
            Write24Rows<BPP, true, false, STD>(pDest, lPitch, pSrc, size, nSkip, t);
        }
    } else if (bEffects) {
        Write24Rows<BPP, false, true, STD>(pDest, lPitch, pSrc, size, nSkip, t);
    } else {
        Write24Rows<BPP, false, false, STD>(pDest, lPitch, pSrc, size, nSkip, t);
    }
}

template <int BPP>
void Write24Depth(BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, const S24Draw& t,
    BOOL bKeyed, BOOL bEffects)
{
    const SPixelFormat& f = t.fmt;
    // 16 bits never count as standard, whatever the shifts, because their channels are narrower
    // than 8 bits. A 24 or 32-bit mode with red and blue swapped also takes the general path, with
    // its shifts read from the format.
    const bool bStd = BPP != 2 && f.shift[0] == 16 && f.shift[1] == 8 && f.shift[2] == 0 && f.drop[0] == 0
        && f.drop[1] == 0 && f.drop[2] == 0;
    if (bStd) {
        Write24Forms<BPP, true>(pDest, lPitch, pSrc, size, nSkip, t, bKeyed, bEffects);
    } else {
        Write24Forms<BPP, false>(pDest, lPitch, pSrc, size, nSkip, t, bKeyed, bEffects);
    }
}

} // namespace

// Gathers everything that stays constant during the draw into one S24Draw, then hands it to the
// rows of the right depth. All six 24-bit entry points end here and differ only in nBpp and
// bEffects.
void CVidBitmap::Write24(BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip,
    DWORD dwFlags, INT nBpp, BOOL bEffects)
{
    CVidMode& mode = Mode();
    S24Draw t;
    t.fmt = SPixelFormat::Of(mode, nBpp);
    const BOOL bKeyed = (dwFlags & CVIDIMG_TRANSPARENT) != 0;
    // The shadow flag counts only together with transparency; in an opaque draw black pixels are
    // stored as black.
    t.bShadow = bKeyed && (dwFlags & CVIDCELL_TRANSLUCENT_SHADOW) != 0;
    t.shadow[0] = t.shadow[1] = t.shadow[2] = 0;
    if (bEffects) {
        // Without effects t.e keeps its defaults, with every step off, and the rows do not call
        // Apply.
        t.e = GetEffects(*this, dwFlags);
        const COLORREF rgbShadow = mode.ApplyBrightnessContrast(RGB(0, 0, 0));
        t.shadow[0] = GetRValue(rgbShadow);
        t.shadow[1] = GetGValue(rgbShadow);
        t.shadow[2] = GetBValue(rgbShadow);
    }
    // 16 bits keep pure green only when the add step could have made it.
    t.bAvoidGreen = bKeyed && bEffects && (nBpp != 2 || t.e.bAdd);
    const BOOL b32 = nBpp == 4;
    // Opaque 32-bit draws leave the top byte 0; only keyed ones mark their stored pixels with full
    // alpha.
    t.dwAlpha = (b32 && bKeyed) ? ALPHA_STORED : 0;
    // Set for opaque draws as well, which has no effect there, since only keyed rows read it.
    t.dwShadowAlpha = b32 ? ALPHA_SHADOW : 0;
    switch (nBpp) {
    case 2:
        Write24Depth<2>(pDest, lPitch, pSrc, size, nSkip, t, bKeyed, bEffects);
        break;
    case 3:
        Write24Depth<3>(pDest, lPitch, pSrc, size, nSkip, t, bKeyed, bEffects);
        break;
    default:
        Write24Depth<4>(pDest, lPitch, pSrc, size, nSkip, t, bKeyed, bEffects);
        break;
    }
}

// With bEffects FALSE only the transparency and shadow bits of dwFlags matter; tint, lighten, add
// and grey are ignored.
BOOL CVidBitmap::BltFrom24To16(
    BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags)
{
    Write24(pDest, lPitch, pSrc, size, nSkip, dwFlags, 2, FALSE);
    return TRUE;
}

BOOL CVidBitmap::Render24To24(
    BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags)
{
    Write24(pDest, lPitch, pSrc, size, nSkip, dwFlags, 3, FALSE);
    return TRUE;
}

BOOL CVidBitmap::Render24To32(
    BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags)
{
    Write24(pDest, lPitch, pSrc, size, nSkip, dwFlags, 4, FALSE);
    return TRUE;
}

// The caller chooses between this and the plain form; nothing here checks whether an effect is
// really on. With none on, the pixels still go through Apply.
BOOL CVidBitmap::BltFrom24To16Effects(
    BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags)
{
    Write24(pDest, lPitch, pSrc, size, nSkip, dwFlags, 2, TRUE);
    return TRUE;
}

BOOL CVidBitmap::Render24To24Effects(
    BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags)
{
    Write24(pDest, lPitch, pSrc, size, nSkip, dwFlags, 3, TRUE);
    return TRUE;
}

// Render3d comes here for 24-bit images when the upper half of dwFlags is not zero or the mode
// alters mid grey.
BOOL CVidBitmap::Render24To32Effects(
    BYTE* pDest, LONG lPitch, const BYTE* pSrc, const CSize& size, LONG nSkip, DWORD dwFlags)
{
    Write24(pDest, lPitch, pSrc, size, nSkip, dwFlags, 4, TRUE);
    return TRUE;
}
