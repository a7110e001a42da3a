/*
 * Computes small sample sounds and pictures with integer arithmetic and no random source, so equal
 * arguments give equal samples and pixels. The makers fill a raw buffer and pass it to a format
 * writer, except MakeTiles, which lays out its bytes itself. They assign aOut only once nothing
 * can fail any more, so on FALSE it keeps its old content. MakeEffect and MakeSection share the
 * phase helpers in the unnamed namespace; MakeEffect ends in MakeWavc, while MakeSection returns a
 * bare ACM stream.
 */
#include "CDemoGenerator.h"

#include "CAcmWriter.h"
#include "CBitmapWriter.h"
#include "CMosWriter.h"
#include "CWavcWriter.h"
#include "CWaveWriter.h"
#include "stream/CWriteStream.h"

#include <algorithm>

// Builds a mono triangle wave with a 10 ms fade at both ends. The limit of rate/4 on the frequency
// gives a period of at least 4 samples, so neither half of it is empty and the divisions below are
// defined.
BOOL CDemoGenerator::MakeTone(
    DWORD nHz, DWORD nMs, DWORD nRate, std::vector<BYTE>& aOut, std::string& sError, WORD nBits)
{
    if (nRate < 8000 || nRate > 48000 || nHz < 20 || nHz > nRate / 4 || nMs == 0 || nMs > 10000
        || (nBits != 8 && nBits != 16)) {
        sError = "tone: rate 8000 to 48000, frequency 20 to rate/4, 1 to 10000 ms, 8 or 16 bits";
        return FALSE;
    }
    const LONGLONG nAmplitude = 8000;
    DWORD nSamples = static_cast<DWORD>(static_cast<ULONGLONG>(nRate) * nMs / 1000);
    // The period is a whole number of samples, so the pitch is approximate: 22050 / 440 gives 50
    // samples, which sounds at 441 Hz.
    DWORD nPeriod = nRate / nHz;
    DWORD nHalf = nPeriod / 2;
    DWORD nFade = nRate / 100;
    std::vector<BYTE> aSamples;
    aSamples.reserve(static_cast<size_t>(nSamples) * 2);
    for (DWORD i = 0; i < nSamples; i++) {
        DWORD t = i % nPeriod;
        LONGLONG v = t < nHalf ? -nAmplitude + 2 * nAmplitude * t / nHalf
                               : nAmplitude - 2 * nAmplitude * (t - nHalf) / (nPeriod - nHalf);
        // Distance to the nearer end. It is 0 for the first and the last sample, so the tone
        // starts and stops at silence without a click. In a tone shorter than two fades the full
        // level is not reached.
        DWORD nEdge = i < nSamples - 1 - i ? i : nSamples - 1 - i;
        if (nEdge < nFade) {
            v = v * nEdge / nFade;
        }
        if (nBits == 8) {
            // 8-bit samples are unsigned around 128; the peak of 8000 scales to 100, which gives
            // values from 28 to 228.
            aSamples.push_back(static_cast<BYTE>(128 + v * 100 / nAmplitude));
            continue;
        }
        WORD w = static_cast<WORD>(static_cast<SHORT>(v));
        aSamples.push_back(static_cast<BYTE>(w));
        aSamples.push_back(static_cast<BYTE>(w >> 8));
    }
    CWriteStream out;
    if (!CWaveWriter::WritePcm(
            1, nRate, nBits, aSamples.data(), static_cast<DWORD>(aSamples.size()), out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

BOOL CDemoGenerator::MakeGradient(DWORD nWidth, DWORD nHeight, std::vector<BYTE>& aOut, std::string& sError)
{
    // At least 2 pixels each way, because nWidth - 1 is a divisor below.
    if (nWidth < 2 || nHeight < 2 || nWidth > 1024 || nHeight > 1024) {
        sError = "gradient: 2 to 1024 pixels each way";
        return FALSE;
    }
    BYTE aPalette[768];
    for (DWORD i = 0; i < 256; i++) {
        aPalette[3 * i] = static_cast<BYTE>(i);
        aPalette[3 * i + 1] = static_cast<BYTE>(64 + i / 2);
        aPalette[3 * i + 2] = static_cast<BYTE>(255 - i);
    }
    std::vector<BYTE> aPixels(static_cast<size_t>(nWidth) * nHeight);
    for (DWORD y = 0; y < nHeight; y++) {
        for (DWORD x = 0; x < nWidth; x++) {
            // The remainder keeps the gradient in 0 to 254 and leaves 255 to the frame. At 255 x
            // 128 pixels, x = 240 and y = 64 give 240 + 32 = 272, which wraps to 17.
            BYTE c = static_cast<BYTE>((x * 254 / (nWidth - 1) + y * 64 / nHeight) % 255);
            if (x == 0 || y == 0 || x == nWidth - 1 || y == nHeight - 1) {
                c = 255;
            }
            aPixels[static_cast<size_t>(y) * nWidth + x] = c;
        }
    }
    CWriteStream out;
    if (!CBitmapWriter::Write8(nWidth, nHeight, aPalette, aPixels.data(), out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

BOOL CDemoGenerator::MakeNoise(DWORD nWidth, DWORD nHeight, DWORD nSeed, std::vector<BYTE>& aOut, std::string& sError)
{
    if (nWidth == 0 || nHeight == 0 || nWidth > 1024 || nHeight > 1024) {
        sError = "noise: 1 to 1024 pixels each way";
        return FALSE;
    }
    std::vector<BYTE> aPalette(256 * 3);
    for (DWORD i = 0; i < 256; i++) {
        aPalette[3 * i] = aPalette[3 * i + 1] = aPalette[3 * i + 2] = static_cast<BYTE>(i);
    }
    std::vector<BYTE> aPixels(static_cast<size_t>(nWidth) * nHeight);
    DWORD nState = nSeed;
    for (BYTE& v : aPixels) {
        // A linear congruential generator that relies on unsigned 32-bit wrap. The pixel takes
        // bits 16 to 23, since the lowest bits of such a generator repeat after very few steps.
        // The same seed and size give the same picture.
        nState = nState * 1103515245u + 12345u;
        v = static_cast<BYTE>(nState >> 16);
    }
    CWriteStream out;
    if (!CBitmapWriter::Write8(nWidth, nHeight, aPalette.data(), aPixels.data(), out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

// Appends one record per tile: a palette of 256 four-byte entries, then one index byte per pixel,
// row by row. Exactly one of the two loops runs, depending on bStencil, and stencil tiles are all
// alike.
BOOL CDemoGenerator::MakeTiles(DWORD nTiles, std::vector<BYTE>& aOut, std::string& sError, BOOL bStencil)
{
    if (nTiles == 0 || nTiles > 64) {
        sError = "tiles: 1 to 64 tiles";
        return FALSE;
    }
    aOut.clear();
    aOut.reserve(static_cast<size_t>(nTiles) * TILE_SIZE);
    for (DWORD n = 0; n < nTiles && bStencil; n++) {
        // Index 0 (the stencil's "let the dither through") inside a disc of radius 24 at the
        // tile's centre, 1 elsewhere; the palette is grey so that the tile can be looked at.
        BYTE aPalette[1024] = {};
        for (DWORD i = 0; i < 256; i++) {
            aPalette[4 * i] = aPalette[4 * i + 1] = aPalette[4 * i + 2] = static_cast<BYTE>(i == 0 ? 0 : 200);
        }
        aOut.insert(aOut.end(), aPalette, aPalette + sizeof(aPalette));
        for (DWORD y = 0; y < TILE_EDGE; y++) {
            for (DWORD x = 0; x < TILE_EDGE; x++) {
                // Coordinates are doubled because the centre of a tile with an even edge lies
                // between two pixels; the radius is doubled to match. With radius 24 the limit is
                // 2304: dx = 47, dy = 1 gives 2210 and is inside, dx = 49 gives 2402 and is
                // outside. The casts keep the left and upper half from wrapping as unsigned
                // values.
                const LONG dx = static_cast<LONG>(2 * x + 1) - static_cast<LONG>(TILE_EDGE);
                const LONG dy = static_cast<LONG>(2 * y + 1) - static_cast<LONG>(TILE_EDGE);
                aOut.push_back(static_cast<BYTE>(dx * dx + dy * dy < 4 * STENCIL_RADIUS * STENCIL_RADIUS ? 0 : 1));
            }
        }
    }
    for (DWORD n = 0; n < nTiles && !bStencil; n++) {
        // Entry 0 is pure green, the transparent colour; 1 and 2 are this tile's two colours.
        BYTE aPalette[1024] = {};
        aPalette[1] = 0xFF;
        // Written as red, green, blue and stored below as blue, green, red. The casts let large
        // tile numbers wrap: for tile 5 the first red is 40 + 250 = 290, stored as 34.
        const BYTE aColours[2][3] = {
            { static_cast<BYTE>(40 + 50 * n), 60, static_cast<BYTE>(200 - 40 * (n % 4)) },
            { 230, static_cast<BYTE>(200 - 30 * (n % 5)), static_cast<BYTE>(20 + 55 * n) },
        };
        for (DWORD c = 0; c < 2; c++) {
            aPalette[4 * (c + 1)] = aColours[c][2];
            aPalette[4 * (c + 1) + 1] = aColours[c][1];
            aPalette[4 * (c + 1) + 2] = aColours[c][0];
        }
        aOut.insert(aOut.end(), aPalette, aPalette + sizeof(aPalette));
        for (DWORD y = 0; y < TILE_EDGE; y++) {
            for (DWORD x = 0; x < TILE_EDGE; x++) {
                // A checkerboard of 8-pixel squares using indices 1 and 2: (0, 0) is 1, (8, 0) is
                // 2, (8, 8) is 1 again. The transparent index 0 does not occur.
                aOut.push_back(static_cast<BYTE>(1 + ((x / 8 + y / 8) & 1)));
            }
        }
    }
    return TRUE;
}

// Draws one index picture across the whole area, then gives each block its own palette. In the
// ramp style the indices run on over block borders, so only the hue changes there.
BOOL CDemoGenerator::MakeMosaic(DWORD nWidth, DWORD nHeight, DWORD nBlockSize, std::vector<BYTE>& aOut,
    std::string& sError, EMosaicStyle eStyle)
{
    if (nWidth == 0 || nHeight == 0 || nWidth > 2048 || nHeight > 2048 || nBlockSize < 8 || nBlockSize > 256) {
        sError = "mosaic: 1 to 2048 pixels each way, blocks of 8 to 256";
        return FALSE;
    }
    CMosWriter mos(static_cast<WORD>(nWidth), static_cast<WORD>(nHeight), nBlockSize);
    std::vector<BYTE> aPixels(static_cast<size_t>(nWidth) * nHeight);
    for (DWORD y = 0; y < nHeight; y++) {
        for (DWORD x = 0; x < nWidth; x++) {
            BYTE c;
            if (eStyle == MOSAIC_PANEL) {
                // Distance to the nearest of the four sides. A picture no wider or higher than two
                // borders consists of border alone.
                const DWORD nEdge = std::min(std::min(x, nWidth - 1 - x), std::min(y, nHeight - 1 - y));
                c = nEdge < PANEL_BORDER ? PANEL_INDEX_BORDER : PANEL_INDEX_FILL;
            } else {
                // A slanted ramp that stays below 255, since x + 2 * y is smaller than the
                // divisor. At 256 x 128, x = 128 and y = 64 give 256 * 255 / 512 = 127.
                c = static_cast<BYTE>((x + 2 * y) * 255 / (nWidth + 2 * nHeight));
            }
            aPixels[static_cast<size_t>(y) * nWidth + x] = c;
        }
    }
    if (!mos.SetPicture(nullptr, aPixels.data(), sError)) {
        return FALSE;
    }
    for (DWORD n = 0; n < mos.GetBlockCount(); n++) {
        BYTE aPalette[1024] = {};
        if (eStyle == MOSAIC_PANEL) {
            // Entry 0 pure green (the colour key, unused), then the fill and the border.
            aPalette[1] = 0xFF;
            for (DWORD c = 0; c < 3; c++) {
                aPalette[4 * PANEL_INDEX_FILL + c] = PANEL_FILL[2 - c];
                aPalette[4 * PANEL_INDEX_BORDER + c] = PANEL_BORDER_COLOUR[2 - c];
            }
        } else {
            // Hue of the block: one of six ramps (blue, green, red bits), darker to lighter.
            DWORD nHue = 1 + n % 6;
            for (DWORD i = 0; i < 256; i++) {
                for (DWORD c = 0; c < 3; c++) {
                    aPalette[4 * i + c] = static_cast<BYTE>((nHue & (1u << c)) != 0 ? i : i / 4);
                }
            }
        }
        if (!mos.SetBlock(n, aPalette, nullptr, sError)) {
            return FALSE;
        }
    }
    CWriteStream out;
    if (!mos.Write(out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

BOOL CDemoGenerator::MakeMasterPalette(std::vector<BYTE>& aOut, std::string& sError, DWORD nHeight)
{
    const DWORD nWidth = 256;
    // Rows 8 and on: a ramp from black to one of eight hues, each round of eight a shade darker.
    static const BYTE HUES[8][3] = { { 220, 60, 50 }, { 230, 160, 60 }, { 220, 210, 80 }, { 80, 180, 70 },
        { 60, 160, 200 }, { 70, 90, 210 }, { 160, 80, 200 }, { 200, 170, 140 } };
    std::vector<BYTE> aPixels(static_cast<size_t>(nWidth) * nHeight * 3);
    for (DWORD y = 0; y < nHeight; y++) {
        // Takes the values 256, 216, 176 and 136 in turn. Rows 8 to 15 use 216, and the full 256
        // returns at row 32. Row 8 thus ends at red 220 * 216 / 256 = 185.
        const DWORD nShade = 256 - 40 * ((y / 8) % 4);
        for (DWORD x = 0; x < nWidth; x++) {
            BYTE* p = &aPixels[(static_cast<size_t>(y) * nWidth + x) * 3];
            if (y < 8) {
                p[0] = static_cast<BYTE>(255 - x); // red
                p[1] = static_cast<BYTE>(16 * y); // green
                p[2] = static_cast<BYTE>(x); // blue
            } else {
                for (int n = 0; n < 3; n++) {
                    p[n] = static_cast<BYTE>(HUES[y % 8][n] * x / 255 * nShade / 256);
                }
            }
        }
    }
    CWriteStream out;
    if (!CBitmapWriter::Write24(nWidth, nHeight, aPixels.data(), out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

namespace {

// A triangle of peak ±nAmplitude at a phase of 32 bits (one period over the whole range).
LONGLONG Triangle(DWORD nPhase, LONGLONG nAmplitude)
{
    // 0 at phase 0, up to the peak at a quarter, down to −peak at three quarters.
    const LONGLONG q = static_cast<LONGLONG>(nPhase >> 16); // 0 … 65535
    LONGLONG v;
    if (q < 16384) {
        v = q;
    } else if (q < 49152) {
        v = 32768 - q;
    } else {
        v = q - 65536;
    }
    return v * nAmplitude / 16384;
}

// The phase step of nMilliHz thousandths of a hertz at nRate samples per second.
DWORD PhaseStep(ULONGLONG nMilliHz, DWORD nRate)
{
    return static_cast<DWORD>((nMilliHz << 32) / (static_cast<ULONGLONG>(nRate) * 1000));
}

// Holds a value at the 16-bit limits; a plain cast would flip a loud peak to the opposite sign.
SHORT Clip(LONGLONG v)
{
    return static_cast<SHORT>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

// Key frequencies of the octave from key 60, in thousandths of a hertz.
const ULONGLONG KEY_MILLIHZ[12]
    = { 261626, 277183, 293665, 311127, 329628, 349228, 369994, 391995, 415305, 440000, 466164, 493883 };

ULONGLONG KeyMilliHz(DWORD nKey)
{
    // The double remainder turns the negative result of % for keys below 60 into an index from 0
    // to 11. Key 57 gives index 9 and octave -1, so 440000 is halved to 220000; key 81 gives index
    // 9 and octave 1, so 880000.
    const int nOctave = (static_cast<int>(nKey) - 60 - ((static_cast<int>(nKey) - 60) % 12 + 12) % 12) / 12;
    const ULONGLONG nBase = KEY_MILLIHZ[((static_cast<int>(nKey) - 60) % 12 + 12) % 12];
    return nOctave >= 0 ? nBase << nOctave : nBase >> -nOctave;
}

} // namespace

// Works in two stages: the samples become an ACM stream, which the WAVC writer then wraps. Both
// writers must be told the same channels and rate. nSamples counts the values of all channels
// together, hence the decoded size of two bytes each.
BOOL CDemoGenerator::MakeWavc(const SHORT* pSamples, DWORD nSamples, WORD nChannels, WORD nRate,
    std::vector<BYTE>& aOut, std::string& sError)
{
    CAcmWriter acm;
    acm.SetFormat(nChannels, nRate);
    CWriteStream stream;
    if (!acm.Write(pSamples, nSamples, stream, sError)) {
        return FALSE;
    }
    CWavcWriter wavc;
    wavc.SetFormat(nChannels, 16, nRate);
    wavc.SetDecodedSize(nSamples * 2);
    CWriteStream out;
    if (!wavc.Write(stream.Data(), static_cast<DWORD>(stream.Size()), out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

BOOL CDemoGenerator::MakeEffect(const std::string& sKind, std::vector<BYTE>& aOut, std::string& sError)
{
    const DWORD nRate = 22050;
    std::vector<SHORT> aSamples;
    if (sKind == "chime") {
        const DWORD n = nRate * 6 / 10;
        const DWORD nAttack = nRate / 200;
        DWORD nPhase1 = 0;
        DWORD nPhase2 = 0;
        for (DWORD i = 0; i < n; i++) {
            const LONGLONG nLeft = n - i;
            LONGLONG v = Triangle(nPhase1, 9000) + Triangle(nPhase2, 4500);
            // A quadratic decay: halfway through, a level of 9000 is down to a quarter, 2250.
            // Multiplying before each division matters, as nLeft / n alone would be 0 in integers.
            v = v * nLeft / n * nLeft / n;
            if (i < nAttack) {
                v = v * i / nAttack;
            }
            aSamples.push_back(Clip(v));
            nPhase1 += PhaseStep(1323000, nRate);
            nPhase2 += PhaseStep(1985000, nRate);
        }
    } else if (sKind == "hum") {
        // Periods of 225 and 75 samples: 98 and 294 whole periods in the second.
        for (DWORD i = 0; i < nRate; i++) {
            // The phase is derived from the position in the period and not summed up, so no
            // rounding error builds up. The sound ends where its start continues and can be
            // looped, which a fade at the ends would spoil.
            const DWORD nPhase1 = static_cast<DWORD>((static_cast<ULONGLONG>(i % 225) << 32) / 225);
            const DWORD nPhase2 = static_cast<DWORD>((static_cast<ULONGLONG>(i % 75) << 32) / 75);
            aSamples.push_back(Clip(Triangle(nPhase1, 5000) + Triangle(nPhase2, 1500)));
        }
    } else if (sKind == "chirp") {
        const DWORD n = nRate * 4 / 10;
        const DWORD nFade = nRate / 100;
        DWORD nPhase = 0;
        for (DWORD i = 0; i < n; i++) {
            LONGLONG v = Triangle(nPhase, 8000);
            const DWORD nEdge = i < n - 1 - i ? i : n - 1 - i;
            if (nEdge < nFade) {
                v = v * nEdge / nFade;
            }
            aSamples.push_back(Clip(v));
            // The frequency climbs from 800 Hz towards 2400 Hz and passes 1600 Hz halfway. Adding
            // a changing step keeps the wave continuous. The ULL is needed because the product
            // exceeds 32 bits.
            nPhase += PhaseStep(800000 + 1600000ULL * i / n, nRate);
        }
    } else {
        sError = "effect: kind \"" + sKind + "\" is not chime, hum or chirp";
        return FALSE;
    }
    return MakeWavc(aSamples.data(), static_cast<DWORD>(aSamples.size()), 1, static_cast<WORD>(nRate), aOut, sError);
}

// Renders the notes one after another into interleaved stereo. Each note is checked when its turn
// comes, so a bad one late in the list discards the work done before it.
BOOL CDemoGenerator::MakeSection(
    const std::vector<SNote>& aNotes, DWORD nBeatMs, WORD nRate, std::vector<BYTE>& aOut, std::string& sError)
{
    if (aNotes.empty() || nBeatMs < 20 || nBeatMs > 5000 || nRate < 8000 || nRate > 48000) {
        sError = "section: at least one note, beats of 20 to 5000 ms, rate 8000 to 48000";
        return FALSE;
    }
    std::vector<SHORT> aSamples;
    for (const SNote& note : aNotes) {
        if ((note.nKey != 0 && (note.nKey < 24 || note.nKey > 108)) || note.nBeats == 0 || note.nBeats > 64) {
            sError = "section: notes are keys 24 to 108 (0 for a rest) of 1 to 64 beats";
            return FALSE;
        }
        // The product can exceed 32 bits, so it is formed in 64. At 22050 samples per second, 2
        // beats of 500 ms make 22050 steps and twice as many stored samples.
        const DWORD n = static_cast<DWORD>(static_cast<ULONGLONG>(nRate) * nBeatMs * note.nBeats / 1000);
        const DWORD nAttack = nRate / 100;
        // 20 ms, the same as the shortest beat allowed, so the release fits into any note.
        const DWORD nRelease = nRate / 50;
        // A rest must not reach KeyMilliHz, which would treat 0 as a very low key.
        const DWORD nStep = note.nKey == 0 ? 0 : PhaseStep(KeyMilliHz(note.nKey), nRate);
        DWORD nPhase = 0;
        for (DWORD i = 0; i < n; i++) {
            LONGLONG v = note.nKey == 0 ? 0 : Triangle(nPhase, 7000);
            // Attack, decay to half over the note, release at its end.
            v = v * (2 * static_cast<LONGLONG>(n) - i) / (2 * static_cast<LONGLONG>(n));
            if (i < nAttack) {
                v = v * i / nAttack;
            }
            if (n - i < nRelease) {
                v = v * (n - i) / nRelease;
            }
            // Pushed twice, once per channel, so both sides carry the same sound. The stereo
            // format set on the writer below depends on this pairing.
            aSamples.push_back(Clip(v));
            aSamples.push_back(Clip(v));
            nPhase += nStep;
        }
    }
    CAcmWriter acm;
    acm.SetFormat(2, nRate);
    CWriteStream out;
    if (!acm.Write(aSamples.data(), static_cast<DWORD>(aSamples.size()), out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}
