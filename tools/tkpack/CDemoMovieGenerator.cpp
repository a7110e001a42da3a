// The demo movie (see the header).
#include "CDemoMovieGenerator.h"

#include "CMveWriter.h"

#include <algorithm>
#include <array>

namespace {

const DWORD WIDTH = 8u * CDemoMovieGenerator::BLOCKS_WIDE;
const DWORD HEIGHT = 8u * CDemoMovieGenerator::BLOCKS_HIGH;
// The horizon is a multiple of 8 so that the 8-line bands come out whole: 160 / 8 = 20 sky bands
// (indexes 16 to 35) and 80 / 8 = 10 floor rows (64 to 83). Moving it means resizing both palette
// ranges.
const DWORD HORIZON = 160;
const DWORD FADE = 15;

// Palette layout: 16-35 sky bands, 64-83 the floor (a gradient record: 10 rows of 2), 96-103 the
// ball's shades, 110-113 the beam, 120-127 the rising blocks.
std::array<BYTE, 768> TargetPalette()
{
    std::array<BYTE, 768> a {};
    for (DWORD i = 0; i < 20; i++) {
        a[3 * (16 + i)] = static_cast<BYTE>(6 + 2 * i);
        a[3 * (16 + i) + 1] = static_cast<BYTE>(10 + i);
        a[3 * (16 + i) + 2] = static_cast<BYTE>(50 - 2 * i);
    }
    // The gradient record's colours: red by row, blue 0 or 39 by entry.
    for (DWORD r = 0; r < 10; r++) {
        // Row r gives red 7r, so row 9 reaches 63; the second entry of a pair gets blue 315 / 8 =
        // 39. The fade-out scales these copies, so they have to match what the gradient record
        // sets up in the first frame.
        for (DWORD j = 0; j < 2; j++) {
            a[3 * (64 + 2 * r + j)] = static_cast<BYTE>(r * 63 / 9);
            a[3 * (64 + 2 * r + j) + 2] = static_cast<BYTE>(j * 63 * 5 / 8);
        }
    }
    for (DWORD i = 0; i < 8; i++) {
        a[3 * (96 + i)] = static_cast<BYTE>(63 - 3 * i);
        a[3 * (96 + i) + 1] = static_cast<BYTE>(58 - 5 * i);
        a[3 * (96 + i) + 2] = static_cast<BYTE>(10 + i);
    }
    for (DWORD i = 0; i < 4; i++) {
        a[3 * (110 + i)] = static_cast<BYTE>(10 + 4 * i);
        a[3 * (110 + i) + 1] = static_cast<BYTE>(50 + 3 * i);
        a[3 * (110 + i) + 2] = 63;
    }
    static const BYTE s_aRainbow[8][3] = { { 63, 10, 10 }, { 63, 35, 5 }, { 60, 60, 8 }, { 15, 55, 15 }, { 8, 50, 50 },
        { 12, 22, 63 }, { 40, 15, 60 }, { 60, 20, 45 } };
    for (DWORD i = 0; i < 8; i++) {
        for (DWORD c = 0; c < 3; c++) {
            a[3 * (120 + i) + c] = s_aRainbow[i][c];
        }
    }
    return a;
}

// A set-palette record of entries nFirst … nLast at nLevel / FADE of their colour.
SMvePaletteChange Faded(const std::array<BYTE, 768>& aPalette, DWORD nFirst, DWORD nLast, DWORD nLevel)
{
    SMvePaletteChange c;
    c.nOpcode = 12;
    c.nFirst = static_cast<WORD>(nFirst);
    // Both ends are included, so the record carries 3 × (nLast − nFirst + 1) bytes. Multiplying
    // before dividing keeps the precision: blue 50 at level 8 gives 400 / 15 = 26, and level FADE
    // gives the colour exactly.
    for (DWORD e = nFirst; e <= nLast; e++) {
        for (DWORD k = 0; k < 3; k++) {
            c.aRgb.push_back(static_cast<BYTE>(aPalette[3 * e + k] * nLevel / FADE));
        }
    }
    return c;
}

} // namespace

// Paints each frame from nothing but its number n, back to front: sky and floor, blocks, beam,
// ball. Later shapes overwrite earlier ones, so the order decides what lies in front.
void CDemoMovieGenerator::MakeFrames(std::vector<std::vector<WORD>>& aFrames, DWORD nFrames)
{
    aFrames.assign(nFrames, std::vector<WORD>(static_cast<size_t>(WIDTH) * HEIGHT, 0));
    for (DWORD n = 0; n < nFrames; n++) {
        std::vector<WORD>& a = aFrames[n];
        // Shapes may hang over the picture's edge; put drops those pixels instead of letting them
        // run into the next row.
        auto put = [&](LONG x, LONG y, WORD v) {
            if (x >= 0 && y >= 0 && static_cast<DWORD>(x) < WIDTH && static_cast<DWORD>(y) < HEIGHT) {
                a[static_cast<size_t>(y) * WIDTH + static_cast<DWORD>(x)] = v;
            }
        };
        for (DWORD y = 0; y < HEIGHT; y++) {
            for (DWORD x = 0; x < WIDTH; x++) {
                if (y < HORIZON) {
                    a[y * WIDTH + x] = static_cast<WORD>(16 + y / 8);
                } else {
                    const DWORD r = (y - HORIZON) / 8;
                    a[y * WIDTH + x] = static_cast<WORD>(64 + 2 * r + ((x / 16 + r) & 1));
                }
            }
        }
        // The rising blocks, one after another.
        for (DWORD i = 0; i < 8; i++) {
            // The sum is signed because it is negative until a block starts. Block 0 first shows
            // at frame 11 with 2 lines and is full at 34; block 7 rises from 95 to 118, before a
            // full-length movie starts to fade out at 135.
            const LONG nHeight = std::clamp<LONG>((static_cast<LONG>(n) - 10 - 12 * static_cast<LONG>(i)) * 2, 0, 48);
            for (LONG y = 0; y < nHeight; y++) {
                for (LONG x = 0; x < 16; x++) {
                    put(24 + 36 * static_cast<LONG>(i) + x, static_cast<LONG>(HORIZON) - 1 - y, static_cast<WORD>(120 + i));
                }
            }
        }
        // The beam sweeping the floor.
        const LONG nBeam = static_cast<LONG>((n * 4) % WIDTH);
        for (LONG y = HORIZON; y < static_cast<LONG>(HEIGHT); y++) {
            for (LONG x = 0; x < 6; x++) {
                put(nBeam + x, y, static_cast<WORD>(110 + (y / 8) % 4));
            }
        }
        // The ball: across and back, bouncing once a second.
        const LONG nTravel = static_cast<LONG>((n * 3) % 560);
        const LONG cx = 20 + (nTravel < 280 ? nTravel : 560 - nTravel);
        const LONG t = static_cast<LONG>(n % 30);
        // A parabola over 30 frames: t = 0 puts the centre at 148, so the radius of 12 just
        // reaches row 160; t = 15 lifts it by 15 × 15 × 100 / 225 = 100, to row 48.
        const LONG cy = static_cast<LONG>(HORIZON) - 12 - t * (30 - t) * 100 / 225;
        for (LONG y = -12; y <= 12; y++) {
            for (LONG x = -12; x <= 12; x++) {
                const LONG d = x * x + y * y;
                if (d <= 144) {
                    // Lit from the top left.
                    const LONG l = (x + 4) * (x + 4) + (y + 4) * (y + 4);
                    put(cx + x, cy + y, static_cast<WORD>(96 + std::min<LONG>(7, l * 8 / 400)));
                }
            }
        }
    }
}

// Runs two phase counters through the samples, shapes each voice with its own envelope and mixes
// them into interleaved left and right, low byte first. The length is one frame more than the
// picture's: 735 × 151 = 110,985 sample pairs for 150 frames.
std::vector<BYTE> CDemoMovieGenerator::MakeTune(DWORD nFrames)
{
    // Keys as frequencies in Hz: a pentatonic melody in eighths over a bass in halves.
    static const DWORD s_aMelody[] = { 392, 440, 523, 587, 659, 587, 523, 440, 392, 523, 659, 784, 659, 523, 587, 523,
        440, 392, 440, 523, 587, 523, 440, 392 };
    static const DWORD s_aBass[] = { 98, 110, 131, 98, 147, 131, 110, 98 };
    const DWORD nSamples = SAMPLES_PER_FRAME * (nFrames + 1);
    const DWORD nNote = RATE / 5; // 0.2 s
    std::vector<BYTE> a;
    a.reserve(static_cast<size_t>(nSamples) * 4);
    // A full period is 2^32, so the unsigned wrap-around starts the next one without a test.
    DWORD nPhaseM = 0, nPhaseB = 0;
    auto tri = [](DWORD nPhase) {
        const LONG v = static_cast<LONG>(nPhase >> 16 & 0xFFFF);
        return v < 0x8000 ? v - 0x4000 : 0xC000 - v;
    };
    for (DWORD i = 0; i < nSamples; i++) {
        const DWORD nIndex = i / nNote, nAt = i % nNote;
        // The shift needs 64 bits, as 392 << 32 does not fit a DWORD; 392 Hz gives a step of
        // 76,354,974.
        const DWORD nStepM = static_cast<DWORD>((static_cast<ULONGLONG>(s_aMelody[nIndex % 24]) << 32) / RATE);
        const DWORD nStepB = static_cast<DWORD>((static_cast<ULONGLONG>(s_aBass[(nIndex / 4) % 8]) << 32) / RATE);
        nPhaseM += nStepM;
        nPhaseB += nStepB;
        // A short attack, then a decay to half.
        const LONG nAttack = 200;
        // Gain 256 is full volume. It reaches 254 at sample 199, then falls from 251 to 129 by the
        // note's last sample.
        const LONG nEnvM = nAt < static_cast<DWORD>(nAttack) ? static_cast<LONG>(nAt) * 256 / nAttack
                                                             : 256 - static_cast<LONG>(nAt) * 128 / static_cast<LONG>(nNote);
        const DWORD nAtB = i % (4 * nNote);
        const LONG nEnvB = nAtB < static_cast<DWORD>(nAttack) ? static_cast<LONG>(nAtB) * 256 / nAttack
                                                              : 256 - static_cast<LONG>(nAtB) * 128 / static_cast<LONG>(4 * nNote);
        // Faded in and out with the picture.
        const LONG nEdge = static_cast<LONG>(std::min(i, nSamples - 1 - i));
        const LONG nFade = std::min<LONG>(256, nEdge * 256 / static_cast<LONG>(FADE * SAMPLES_PER_FRAME));
        const LONG m = tri(nPhaseM) * nEnvM / 256 * nFade / 256;
        const LONG b = tri(nPhaseB) * nEnvB / 256 * nFade / 256;
        // The weights add up to 5/8, so two voices at their peak of 16,384 give 10,240 and the
        // cast to SHORT cannot overflow. The melody leans left, the bass right.
        const LONG aChannel[2] = { (m * 3 + b * 2) / 8, (m * 2 + b * 3) / 8 };
        for (LONG v : aChannel) {
            const WORD w = static_cast<WORD>(static_cast<SHORT>(v));
            a.push_back(static_cast<BYTE>(w & 0xFF));
            a.push_back(static_cast<BYTE>(w >> 8));
        }
    }
    return a;
}

BOOL CDemoMovieGenerator::Make(std::vector<BYTE>& aOut, std::string& sError, DWORD nFrames)
{
    // With fewer than 30 frames the two fades would overlap.
    if (nFrames < 2 * FADE || nFrames > FRAMES) {
        sError = "demo movie: " + std::to_string(nFrames) + " frames (" + std::to_string(2 * FADE) + " to "
            + std::to_string(FRAMES) + ")";
        return FALSE;
    }
    SMveMovie movie;
    movie.nBlocksWide = BLOCKS_WIDE;
    movie.nBlocksHigh = BLOCKS_HIGH;
    movie.nTimerRate = 4167;
    movie.nSubdivision = 8;
    const std::array<BYTE, 768> aPalette = TargetPalette();
    // Everything black at first, then the floor's gradient.
    SMvePaletteChange black;
    black.nOpcode = 12;
    black.aRgb.assign(768, 0);
    movie.aStartPalette.push_back(black);
    std::vector<std::vector<WORD>> aFrames;
    MakeFrames(aFrames, nFrames);
    for (DWORD n = 0; n < nFrames; n++) {
        SMveMovieFrame frame;
        frame.aPixels = std::move(aFrames[n]);
        if (n == 0) {
            SMvePaletteChange gradient;
            gradient.nOpcode = 11;
            gradient.aGradient = { 64, 10, 2, 0, 0, 0 };
            frame.aPalette.push_back(gradient);
        }
        // The level runs from 1 to 15, so frame 14 has the full colours. The floor's entries 64 to
        // 83 are left out because the gradient record sets them in frame 0.
        if (n < FADE) {
            frame.aPalette.push_back(Faded(aPalette, 16, 35, n + 1));
            frame.aPalette.push_back(Faded(aPalette, 96, 127, n + 1));
        } else if (n >= nFrames - FADE) {
            // Here the range is unbroken, so the floor darkens as well. The level falls from 14 to
            // 0, which makes the last frame black.
            frame.aPalette.push_back(Faded(aPalette, 16, 127, nFrames - 1 - n));
        }
        movie.aFrames.push_back(std::move(frame));
    }
    movie.nSoundFlags = 7;
    movie.nSoundRate = static_cast<WORD>(RATE);
    movie.nSoundVersion = 1;
    movie.nRecordBytes = SAMPLES_PER_FRAME * 4;
    SMveTrack track;
    track.nMask = 1;
    track.aPcm = MakeTune(nFrames);
    movie.aTracks.push_back(std::move(track));
    std::array<std::vector<BYTE>, 16> aReference;
    if (!CMveWriter::WriteMovie(movie, aOut, aReference, sError)) {
        sError = "demo movie: " + sError;
        return FALSE;
    }
    return TRUE;
}
