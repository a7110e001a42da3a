// The naive drawing reference: palette realization (plain, full and range), one entry at a time.
#include "VidRef.h"

#include <algorithm>

namespace VidRef {

namespace {

    // Read by the range path alone, where it keeps the colour already in slot 0.
    const uint32_t FLAG_TRANSPARENT = 0x1;
    const uint32_t FLAG_BRIGHTEST = 0x8;
    const uint32_t FLAG_DARK_TRANSPARENT = 0x2000;
    const uint32_t FLAG_LIGHTING = 0x10000;
    const uint32_t FLAG_TINT = 0x20000;
    const uint32_t FLAG_LIGHTEN = 0x40000;
    const uint32_t FLAG_GREY = 0x80000;
    const uint32_t FLAG_ADD = 0x200000;
    const uint32_t FLAG_KEY_IF_GREEN = 0x400000;
    const uint32_t FLAG_NO_KEY = 0x800000;
    const uint32_t FLAG_SEPIA = 0x2000000;

    // Red is the low byte: channel 0 of 0x0000FF is 255 and channel 2 is 0.
    int Channel(uint32_t rgb, int k)
    {
        return int((rgb >> (8 * k)) & 0xFF);
    }

    // Held as int so that sums of channels, as in Tone, do not wrap at 255.
    struct Colour {
        int c[3]; // red, green, blue
    };

    Colour FromEntry(const Entry& e)
    {
        return Colour { { e.r, e.g, e.b } };
    }

    Colour FromRgb(uint32_t rgb)
    {
        return Colour { { Channel(rgb, 0), Channel(rgb, 1), Channel(rgb, 2) } };
    }

    // The slot value of a colour: the surface value at 16 bits, else the 32-bit form with the
    // alpha word.
    uint32_t ToSlot(const Display& d, const Colour& col, uint32_t dwAlpha)
    {
        // The alpha word has no place in a 16-bit value and is ignored there.
        if (d.Bits() == 16)
            return d.ConvertRGB(col.c[0], col.c[1], col.c[2]);
        return (uint32_t(col.c[0]) << d.Shift(0)) | (uint32_t(col.c[1]) << d.Shift(1))
            | (uint32_t(col.c[2]) << d.Shift(2)) | dwAlpha;
    }

    // The triangle wave of an effect of period P at the phase with offset o: 0..P.
    uint32_t Pulse(uint32_t nPhase, uint32_t o, uint8_t P)
    {
        // P must not be 0, which would make the modulo divide by zero; the callers ask for a pulse
        // just when P is above 1. With P = 4 and o = 0, phases 0 to 8 give 0, 1, 2, 3, 4, 3, 2, 1,
        // 0.
        uint32_t nCycle = 2u * P;
        uint32_t pos = uint32_t(nPhase + o) % nCycle;
        return pos <= P ? pos : nCycle - pos;
    }

    // The corrections as integer factors with right shifts. The defaults are neutral, so a later
    // effect can be multiplied or added in whether or not an earlier one was set: tint and lighten
    // are 1 with shift 0, and add counts in eighths, so 8 leaves a channel as it is.
    struct Factors {
        bool bTint = false;
        uint64_t tint[3] = { 1, 1, 1 };
        int nTintShift = 0;
        // The tint factor that stands for no darkening, the product of the 255s multiplied in so
        // far. Lift raises factors toward it, so it has to grow with each tint that is folded in.
        uint64_t nTintFull = 1;
        bool bLighten = false;
        uint64_t lighten[3] = { 1, 1, 1 };
        int nLightenShift = 0;
        bool bAdd = false;
        uint64_t add[3] = { 8, 8, 8 };
    };

    // Gathers the corrections that hold for the whole palette from the flags, the colour record
    // and the display. Lighting needs its flag, while contrast and brightness count whenever they
    // are not 0.
    Factors GlobalFactors(const Display& d, uint32_t dwFlags, const ColorRecord& colors)
    {
        Factors f;
        // Tint and lighting.
        bool bTint = (dwFlags & FLAG_TINT) != 0;
        bool bLighting = (dwFlags & FLAG_LIGHTING) != 0;
        for (int k = 0; k < 3; k++) {
            uint64_t t = uint64_t(Channel(colors.rgbTint, k));
            uint64_t l = uint64_t(Channel(d.rgbLighting, k));
            if (bTint && bLighting)
                f.tint[k] = t * l;
            else if (bTint)
                f.tint[k] = t;
            else if (bLighting)
                f.tint[k] = l;
        }
        // Two 8-bit factors make a 16-bit product, hence the shift of 16 and the full value 255 *
        // 255 = 65025.
        if (bTint && bLighting) {
            f.bTint = true;
            f.nTintShift = 16;
            f.nTintFull = 65025;
        } else if (bTint || bLighting) {
            f.bTint = true;
            f.nTintShift = 8;
            f.nTintFull = 255;
        }
        // Lighten and contrast.
        int kc = d.nContrast;
        bool bLighten = (dwFlags & FLAG_LIGHTEN) != 0;
        for (int k = 0; k < 3; k++) {
            uint64_t l = uint64_t(Channel(colors.rgbLighten, k));
            // The factors hold what is left of the distance to white, not the amount of
            // lightening, because ApplyLighten scales 255 - c.
            if (bLighten && kc != 0)
                f.lighten[k] = (255 - l) * uint64_t(255 - kc);
            else if (bLighten)
                f.lighten[k] = 255 - l;
            else if (kc != 0)
                f.lighten[k] = uint64_t(255 - kc);
        }
        if (bLighten && kc != 0) {
            f.bLighten = true;
            f.nLightenShift = 16;
        } else if (bLighten || kc != 0) {
            f.bLighten = true;
            f.nLightenShift = 8;
        }
        // Add and brightness.
        int b = d.nBrightness;
        for (int k = 0; k < 3; k++) {
            // Brightness shares the add factor, on top of the neutral 8. An add channel of 8 with
            // brightness 0 gives 16, which doubles the channel.
            if (dwFlags & FLAG_ADD)
                f.add[k] = uint64_t(Channel(colors.rgbAdd, k)) + 8 + uint64_t(b);
            else
                f.add[k] = 8 + uint64_t(b);
        }
        f.bAdd = (dwFlags & FLAG_ADD) != 0 || b != 0;
        return f;
    }

    // The shift divides by 256 and not 255, so even a full factor loses a little: 255 * 255 >> 8
    // is 254.
    int ApplyTint(int c, uint64_t f, int nShift)
    {
        return int((uint64_t(c) * f) >> nShift);
    }

    // Shrinks the distance to white, so 255 stays 255. For c = 55, f = 128 and shift 8, the
    // distance 200 becomes 100 and the result is 155.
    int ApplyLighten(int c, uint64_t f, int nShift)
    {
        return 255 - int((uint64_t(255 - c) * f) >> nShift);
    }

    // A multiplication in eighths, despite the name, so black stays black. With f = 12, 100
    // becomes 150, and 200 would be 300 and stops at 255.
    int ApplyAdd(int c, uint64_t f)
    {
        return int(std::min<uint64_t>(255, (uint64_t(c) * f) >> 3));
    }

    // The sum of three channels is divided by 4, not 3, so grey turns white into 191. With both
    // flags sepia works on the grey result: 191 gives a = 143 and the colour 164, 143, 111.
    void Tone(Colour& col, uint32_t dwFlags)
    {
        if (dwFlags & FLAG_GREY) {
            int a = (col.c[0] + col.c[1] + col.c[2]) >> 2;
            col.c[0] = col.c[1] = col.c[2] = a;
        }
        if (dwFlags & FLAG_SEPIA) {
            int a = (col.c[0] + col.c[1] + col.c[2]) >> 2;
            col.c[0] = std::min(a + 21, 255);
            col.c[1] = a;
            col.c[2] = a >= 32 ? a - 32 : 0;
        }
    }

    // The order tint, lighten, add matters, since each step rounds and works on the result of the
    // one before. The tint comes in separately because Lift may have changed the caller's copy,
    // while f stays the same for all ranges.
    void ApplyGlobal(Colour& col, const Factors& f, const uint64_t* tint)
    {
        for (int k = 0; k < 3; k++) {
            if (f.bTint)
                col.c[k] = ApplyTint(col.c[k], tint[k], f.nTintShift);
            if (f.bLighten)
                col.c[k] = ApplyLighten(col.c[k], f.lighten[k], f.nLightenShift);
            if (f.bAdd)
                col.c[k] = ApplyAdd(col.c[k], f.add[k]);
        }
    }

    // The luminous lift of the tint factors toward the full value by the lighten phase p1 (of
    // period P1) or the add phase p2 (of P2), whichever is larger, then the fade.
    void Lift(uint64_t* tint, const Factors& f, uint32_t p1, uint32_t P1, uint32_t p2, uint32_t P2,
        const Display& d)
    {
        // The raw phases are compared, not their fractions, and a tie goes to the lighten phase. A
        // tint of 55 with full value 255 and p1 = 5 of P1 = 10 rises by 200 * 5 / 10 to 155.
        for (int k = 0; k < 3; k++) {
            uint64_t t = tint[k];
            uint64_t nGap = f.nTintFull - t;
            if (p1 < p2)
                t = t + nGap * p2 / std::max<uint32_t>(P2, 1);
            else
                t = t + nGap * p1 / std::max<uint32_t>(P1, 1);
            // A fade of 30 is neutral; 15 halves the lifted factor.
            if (d.nFade != 30)
                t = t * d.nFade / 30;
            tint[k] = t;
        }
    }

    bool DarkRule(const Display& d, uint32_t dwFlags, bool bNoDarkTransparent)
    {
        if (bNoDarkTransparent)
            return false;
        bool bBrightest = (dwFlags & FLAG_BRIGHTEST) != 0;
        bool bDark = (dwFlags & FLAG_DARK_TRANSPARENT) != 0;
        // With brightening disabled either flag is enough. Otherwise the dark flag works alone and
        // the brightest flag cancels it.
        return (d.bDisableBrighten && bBrightest) || (bDark && (d.bDisableBrighten || !bBrightest));
    }

    // Counts the leading entries that stay out of the effects. The green flag takes precedence
    // over the no-key flag. The list needs at least one entry for the green test and two for the
    // last test.
    int KeyEntryCount(const std::vector<Entry>& entries, uint32_t dwFlags)
    {
        if (dwFlags & FLAG_KEY_IF_GREEN) {
            const Entry& e = entries[0];
            return (e.b == 0 && e.g == 255 && e.r == 0 && e.x == 0) ? 1 : 0;
        }
        if (dwFlags & FLAG_NO_KEY)
            return 0;
        const Entry& e1 = entries[1];
        // An all-zero entry 1 counts as a second key entry.
        return (e1.b | e1.g | e1.r | e1.x) != 0 ? 1 : 2;
    }

    // The count is taken from the low byte of the size, where 0 stands for 256: 256 entries fill
    // 256 slots and 300 fill just 44. An empty list writes nothing, and slots past the count keep
    // their old values.
    void RealizePlain(uint32_t* table, const Display& d, const std::vector<Entry>& entries)
    {
        int n = int(entries.size()) & 0xFF;
        if (n == 0)
            n = 256;
        for (int i = 0; i < n && i < int(entries.size()); i++)
            table[i] = ToSlot(d, FromEntry(entries[size_t(i)]), 0);
    }

    // Realizes a whole palette with one set of factors. The slot 0 effects are folded into the
    // global factors first, so each entry is scaled and rounded once per step and not once per
    // effect.
    void RealizeFull(uint32_t* table, const Display& d, const std::vector<Entry>& entries, uint32_t dwFlags,
        const ColorRecord& colors, uint32_t nPhase, bool bNoDarkTransparent)
    {
        bool bDark = DarkRule(d, dwFlags, bNoDarkTransparent);
        // The dark limit goes through the display's own fade, brightness and contrast, so it moves
        // with them.
        Colour thr = FromRgb(d.ApplyBrightnessContrast(d.ApplyFade(0x202020)));
        int nKeys = KeyEntryCount(entries, dwFlags);

        Factors f = GlobalFactors(d, dwFlags, colors);
        // The whole-palette effects (slot 0), folded into the global factors.
        uint32_t p1 = 0, P1 = 0, p2 = 0, P2 = 0;
        if (colors.bHas[0][0]) {
            uint8_t P = colors.period[0][0];
            // A period of 0 or 1 means a steady effect at full strength, and this test also keeps
            // such periods out of Pulse.
            uint32_t p = P > 1 ? Pulse(nPhase, 0, P) : 0;
            for (int k = 0; k < 3; k++) {
                uint64_t e = uint64_t(Channel(colors.effect[0][0], k));
                // Swings from 255, no tint, at p = 0 to the effect colour at p = P. For e = 55 and
                // P = 10, p = 5 gives 255 - 200 * 5 / 10 = 155.
                uint64_t m = P > 1 ? 255 - (255 - e) * p / P : e;
                f.tint[k] *= m;
            }
            // Shift and full value grow with the factor, so the scale of the result stays the same
            // and Lift still has the right target.
            f.nTintShift += 8;
            f.nTintFull *= 255;
            f.bTint = true;
        }
        if (colors.bHas[1][0]) {
            uint8_t P = colors.period[1][0];
            uint32_t p = P > 1 ? Pulse(nPhase, 0, P) : 0;
            for (int k = 0; k < 3; k++) {
                uint64_t e = uint64_t(Channel(colors.effect[1][0], k));
                uint64_t m = P > 1 ? 255 - e * p / P : 255 - e;
                f.lighten[k] *= m;
            }
            f.nLightenShift += 8;
            f.bLighten = true;
            // A steady effect counts as a whole period in Lift, so a period of 1 lifts the tint
            // all the way.
            p1 = P > 1 ? p : P;
            P1 = P;
        }
        if (colors.bHas[2][0]) {
            uint8_t P = colors.period[2][0];
            uint32_t p = P > 1 ? Pulse(nPhase, 0, P) : 0;
            for (int k = 0; k < 3; k++) {
                uint64_t e = uint64_t(Channel(colors.effect[2][0], k));
                // The neutral 8 is already in the global factor, so just the effect's share is
                // added.
                f.add[k] += P > 1 ? e * p / P : e;
            }
            f.bAdd = true;
            p2 = P > 1 ? p : 1;
            P2 = P;
        }
        uint64_t tint[3] = { f.tint[0], f.tint[1], f.tint[2] };
        if ((colors.nLuminous & 1) && (p1 != 0 || p2 != 0) && f.bTint)
            Lift(tint, f, p1, P1, p2, P2, d);

        int n = int(entries.size());
        for (int i = 0; i < n && i < 256; i++) {
            Colour col = FromEntry(entries[size_t(i)]);
            // Key entries skip tone, tint, lighten and add; entry 0 is converted as it stands.
            if (i < nKeys) {
                if (i == 1) {
                    col = FromRgb(d.ApplyBrightnessContrast(0));
                    // Strictly below here, unlike the test for ordinary entries: when the
                    // corrected limit is itself black, this black entry stays black.
                    if (bDark && col.c[0] < thr.c[0] && col.c[1] < thr.c[1] && col.c[2] < thr.c[2])
                        col = Colour { { 0, 255, 0 } };
                }
                table[i] = ToSlot(d, col, 0);
                continue;
            }
            Tone(col, dwFlags);
            ApplyGlobal(col, f, tint);
            // Pure green is the mark for transparency, so a colour that merely came out as pure
            // green is moved one step off. This has to come before the dark test, which sets that
            // green on purpose.
            if (col.c[0] == 0 && col.c[1] == 255 && col.c[2] == 0)
                col.c[1] = 254;
            if (bDark && col.c[0] <= thr.c[0] && col.c[1] <= thr.c[1] && col.c[2] <= thr.c[2])
                col = Colour { { 0, 255, 0 } };
            table[i] = ToSlot(d, col, 0);
        }
    }

    // Works on a 256-entry layout: 0 to 3 fixed, 4 to 87 seven ranges of 12, and 88 to 255 the
    // mixes of the 21 range pairs, 8 entries each.
    void RealizeRange(uint32_t* table, const Display& d, const std::vector<Entry>& entries, uint32_t dwFlags,
        const ColorRecord& colors, uint32_t nPhase, uint32_t dwAlpha)
    {
        std::vector<Entry> temp = entries;
        // Gives the fixed indexes below something to address whatever the input size. The final
        // loop still writes no more slots than the caller had entries.
        temp.resize(256);
        Factors f = GlobalFactors(d, dwFlags, colors);

        // Entries 0 to 3 without effects; entry 1 is black after the corrections.
        for (int i = 0; i < 4; i++) {
            Colour col = i == 1 ? FromRgb(d.ApplyBrightnessContrast(0)) : FromEntry(temp[size_t(i)]);
            // Here slot 0 keeps the colour the table already holds and loses just its top byte, so
            // the caller must have filled it beforehand.
            if (i == 0 && d.Bits() != 16 && (dwFlags & FLAG_TRANSPARENT))
                table[0] &= 0x00FFFFFF;
            else
                table[i] = ToSlot(d, col, dwAlpha);
        }

        for (int n = 0; n < 7; n++) {
            // Shifts the range's pulse, so ranges with the same period run out of step: range 0 by
            // 1, range 3 by 8.
            uint32_t o = 1u << n;
            uint64_t ft[3] = { 0, 0, 0 }, fl[3] = { 0, 0, 0 }, fa[3] = { 0, 0, 0 };
            bool bT = colors.bHas[0][n], bL = colors.bHas[1][n], bA = colors.bHas[2][n];
            uint32_t p1 = 0, P1 = 0, p2 = 0, P2 = 0;
            if (bT) {
                uint8_t P = colors.period[0][n];
                uint32_t p = P > 1 ? Pulse(nPhase, o, P) : 0;
                for (int k = 0; k < 3; k++) {
                    uint64_t e = uint64_t(Channel(colors.effect[0][n], k));
                    ft[k] = P > 1 ? 255 - (255 - e) * p / P : e;
                }
            }
            if (bL) {
                uint8_t P = colors.period[1][n];
                uint32_t p = P > 1 ? Pulse(nPhase, o, P) : 0;
                for (int k = 0; k < 3; k++) {
                    uint64_t e = uint64_t(Channel(colors.effect[1][n], k));
                    fl[k] = P > 1 ? 255 - e * p / P : 255 - e;
                }
                p1 = P > 1 ? p : P;
                P1 = P;
            }
            if (bA) {
                uint8_t P = colors.period[2][n];
                uint32_t p = P > 1 ? Pulse(nPhase, o, P) : 0;
                for (int k = 0; k < 3; k++) {
                    uint64_t e = uint64_t(Channel(colors.effect[2][n], k));
                    fa[k] = P > 1 ? e * p / P + 8 : e;
                }
                p2 = P > 1 ? p : 1;
                P2 = P;
            }
            // A fresh copy for each range, since Lift changes it and the next range must start
            // from the global tint.
            uint64_t tint[3] = { f.tint[0], f.tint[1], f.tint[2] };
            if ((colors.nLuminous & (1u << n)) && (p1 != 0 || p2 != 0) && f.bTint)
                Lift(tint, f, p1, P1, p2, P2, d);
            for (int j = 0; j < 12; j++) {
                Entry& e = temp[size_t(4 + 12 * n + j)];
                Colour col = FromEntry(e);
                Tone(col, dwFlags);
                // The range's own effects come first and the global corrections work on their
                // result.
                for (int k = 0; k < 3; k++) {
                    if (bT)
                        col.c[k] = ApplyTint(col.c[k], ft[k], 8);
                    if (bL)
                        col.c[k] = ApplyLighten(col.c[k], fl[k], 8);
                    if (bA)
                        col.c[k] = ApplyAdd(col.c[k], fa[k]);
                }
                ApplyGlobal(col, f, tint);
                // Stored back in the working list because the pair mixes below read the finished
                // colours.
                e.r = uint8_t(col.c[0]);
                e.g = uint8_t(col.c[1]);
                e.b = uint8_t(col.c[2]);
            }
        }

        // The pair mixes of the finished ranges.
        int nPair = 0;
        for (int i = 0; i < 7; i++)
            for (int j = i + 1; j < 7; j++, nPair++)
                for (int k = 0; k < 8; k++) {
                    // Mixes the third to tenth entry of each range. Ranges 0 and 1 fill 88 to 95,
                    // and ranges 5 and 6, pair number 20, fill 248 to 255. The average rounds
                    // down: 10 and 13 give 11.
                    const Entry& a = temp[size_t(6 + 12 * i + k)];
                    const Entry& b = temp[size_t(6 + 12 * j + k)];
                    Entry& m = temp[size_t(88 + 8 * nPair + k)];
                    m.r = uint8_t((a.r + b.r) >> 1);
                    m.g = uint8_t((a.g + b.g) >> 1);
                    m.b = uint8_t((a.b + b.b) >> 1);
                }

        // Finished slot values are compared, so at 32 bits both greens must carry the alpha word
        // too. At 16 bits the full green field is used: if 2 bits are dropped, 63 becomes 62.
        uint32_t green, lessGreen;
        if (d.Bits() == 16) {
            green = uint32_t(255 >> d.Drop(1)) << d.Shift(1);
            lessGreen = uint32_t((255 >> d.Drop(1)) - 1) << d.Shift(1);
        } else {
            green = (255u << d.Shift(1)) | dwAlpha;
            lessGreen = (254u << d.Shift(1)) | dwAlpha;
        }
        int nEntries = int(entries.size());
        for (int i = 4; i < nEntries && i < 256; i++) {
            uint32_t v = ToSlot(d, FromEntry(temp[size_t(i)]), dwAlpha);
            table[i] = v == green ? lessGreen : v;
        }
    }

} // namespace

// Range palettes go their own way, with alpha 0 and without the dark rule. For the others, any
// flag or a non-zero contrast or brightness selects the full path; a display fade alone does not.
void Realize(uint32_t* table, const Display& display, const std::vector<Entry>& entries, EPaletteType eType,
    uint32_t dwFlags, const ColorRecord& colors, uint32_t nPhase, bool bNoDarkTransparent)
{
    if (eType == PALETTE_RANGE) {
        RealizeRange(table, display, entries, dwFlags, colors, nPhase, 0);
        return;
    }
    if (dwFlags == 0 && display.nContrast == 0 && display.nBrightness == 0)
        RealizePlain(table, display, entries);
    else
        RealizeFull(table, display, entries, dwFlags, colors, nPhase, bNoDarkTransparent);
}

} // namespace VidRef
