// Seeded movie scenes (see the header).
#include "MveScenes.h"

#include <algorithm>
#include <cstring>

namespace {

// What BuildScene needs to draw a scene. The picture is 8 * nBlocksWide pixels wide and 8 *
// nBlocksHigh * nCount high, so nCount multiplies the height. With bPlans FALSE the blocks are
// drawn just the same, but the frames carry no plan.
struct SSceneSpec {
    WORD nBlocksWide = 20;
    WORD nBlocksHigh = 15;
    WORD nCount = 1;
    BOOL bTrueColour = FALSE;
    DWORD nFrames = 24;
    BOOL bEvenMotion = FALSE;
    BOOL bSubAreas = FALSE;
    BOOL bPlans = TRUE;
    DWORD nSeed = 1;
};

WORD RandomColour(CMveRand& rand, BOOL bTrueColour)
{
    return bTrueColour ? static_cast<WORD>(rand.Below(0x7FFF)) : static_cast<WORD>(rand.Below(256));
}

// The frames of a scene: the background tile scrolls by +d and -d in turn, so every frame's
// background is the one of two frames before; a sprite moves; painted blocks carry plans.
void BuildScene(const SSceneSpec& spec, std::vector<SMveMovieFrame>& aFrames)
{
    // Scene content depends on the order of the draws from this one generator. An added or removed
    // draw changes everything drawn after it.
    CMveRand rand(spec.nSeed);
    const DWORD W = 8u * spec.nBlocksWide, H = 8u * spec.nBlocksHigh * spec.nCount;
    // A period of 11 pixels does not fit the 8-pixel blocks, so neighbouring blocks show different
    // parts of the tile. The pattern meets the block grid in the same way only every 11 blocks (88
    // pixels).
    WORD aTile[11][11];
    for (auto& row : aTile) {
        for (WORD& v : row) {
            // In palette mode the background uses colours 16 to 239 and the sprite 0 to 15, so the
            // two never share a colour.
            v = spec.bTrueColour ? static_cast<WORD>(rand.Below(0x7FFF)) : static_cast<WORD>(16 + rand.Below(224));
        }
    }
    WORD aSprite[12][12];
    for (auto& row : aSprite) {
        for (WORD& v : row) {
            v = spec.bTrueColour ? static_cast<WORD>(rand.Below(0x7FFF)) : static_cast<WORD>(rand.Below(16));
        }
    }
    const std::vector<std::pair<int, int>> aPainted = MveCodingLayouts(spec.bTrueColour);
    // Runs on across frames, so successive painted blocks work through the whole list of layouts
    // before it starts again.
    size_t nNextPainted = 0;
    int ox = 0, oy = 0;
    const int dx = 2, dy = spec.bEvenMotion ? -2 : -3;
    const DWORD nBlocks = static_cast<DWORD>(spec.nBlocksWide) * spec.nBlocksHigh * spec.nCount;
    std::vector<DWORD> aLastPainted;
    for (DWORD n = 0; n < spec.nFrames; n++) {
        SMveMovieFrame frame;
        std::vector<SMvePlan> aPlan(nBlocks);
        if (n > 0) {
            // The offset is (0, 0) on even frames and (2, -3) on odd ones, or (2, -2) with
            // bEvenMotion.
            ox += (n % 2) ? dx : -dx;
            oy += (n % 2) ? dy : -dy;
        }
        // With 24 frames this picks frames 5, 12 and 19. The smallest size allowed, 7 by 5 blocks,
        // just holds the area: it starts at column 2 at most and is 5 wide, and starts at row 1 at
        // most and is 3 high.
        const BOOL bSubArea = spec.bSubAreas && n >= 4 && n % 7 == 5 && spec.nBlocksWide >= 7 && spec.nBlocksHigh >= 5;
        if (bSubArea) {
            // Frame n - 2 (what the record decodes into) with new blocks inside an odd-width area.
            frame.aPixels = aFrames[n - 2].aPixels;
            frame.nAreaX = static_cast<WORD>(1 + n % 2);
            // At half height an area starting below block row 0 is read two ways; keep to row 0 there.
            frame.nAreaY = spec.bEvenMotion ? 0 : 1;
            frame.nAreaWidth = 5;
            frame.nAreaHeight = 3;
            // Here the plan has one entry for each of the area's 15 blocks, counted from the
            // area's corner, and not one for each block of the frame.
            aPlan.assign(static_cast<size_t>(frame.nAreaWidth) * frame.nAreaHeight, SMvePlan());
            for (int i = 0; i < 3; i++) {
                const DWORD k = rand.Below(static_cast<DWORD>(aPlan.size()));
                const std::pair<int, int> p = aPainted[nNextPainted++ % aPainted.size()];
                if (p.first < 7 && p.first != 11) {
                    continue; // the motion plans need the background
                }
                WORD aBlock[64];
                MveDrawBlockFor(p.first, p.second, spec.bTrueColour, rand, aBlock);
                // k counts inside the area: with a width of 5, k = 7 is the area's column 2, row
                // 1.
                const DWORD bx = frame.nAreaX + k % frame.nAreaWidth, by = frame.nAreaY + k / frame.nAreaWidth;
                for (DWORD r = 0; r < 8; r++) {
                    memcpy(&frame.aPixels[(by * 8 + r) * W + bx * 8], aBlock + 8 * r, 8 * sizeof(WORD));
                }
                aPlan[k].nCoding = p.first;
                aPlan[k].nLayout = p.second;
            }
            if (spec.bPlans) {
                frame.aPlan = aPlan;
            }
            aFrames.push_back(std::move(frame));
            // aLastPainted keeps the list from before this frame. That does no harm: the next
            // frame takes only the position from it and copies the pixels from the frame directly
            // before.
            continue;
        }
        frame.aPixels.resize(static_cast<size_t>(W) * H);
        for (DWORD y = 0; y < H; y++) {
            for (DWORD x = 0; x < W; x++) {
                // The second + 11 and % 11 bring a negative remainder back into the tile: y = 0
                // with oy = -3 gives -3, then row 8.
                frame.aPixels[static_cast<size_t>(y) * W + x]
                    = aTile[((static_cast<int>(y) + oy) % 11 + 11) % 11][((static_cast<int>(x) + ox) % 11 + 11) % 11];
            }
        }
        // The sprite, moving 5 right and 2 (or 3) down a frame, wrapping inside the frame.
        const DWORD sx = (5 * n) % (W - 12), sy = ((spec.bEvenMotion ? 2 : 3) * n) % (H - 12);
        for (DWORD y = 0; y < 12; y++) {
            for (DWORD x = 0; x < 12; x++) {
                frame.aPixels[static_cast<size_t>(sy + y) * W + sx + x] = aSprite[y][x];
            }
        }
        // Blocks that already have their final content in this frame. Painting skips them, so the
        // sprite is not overwritten and no block is painted twice.
        std::vector<BOOL> aTouched(nBlocks, FALSE);
        // A 12-pixel sprite can reach into three blocks along an axis: at sx = 5 it covers pixels
        // 5 to 16, in block columns 0 to 2.
        for (DWORD by = sy / 8; by <= (sy + 11) / 8; by++) {
            for (DWORD bx = sx / 8; bx <= (sx + 11) / 8; bx++) {
                aTouched[by * spec.nBlocksWide + bx] = TRUE;
            }
        }
        // One block painted in the last frame stays: the previous frame reproduces it.
        if (n > 0 && !aLastPainted.empty() && !aTouched[aLastPainted[0]]) {
            // Only the first block of the list is carried over; the others go back to background.
            const DWORD k = aLastPainted[0], bx = k % spec.nBlocksWide, by = k / spec.nBlocksWide;
            for (DWORD r = 0; r < 8; r++) {
                memcpy(&frame.aPixels[(by * 8 + r) * W + bx * 8], &aFrames[n - 1].aPixels[(by * 8 + r) * W + bx * 8],
                    8 * sizeof(WORD));
            }
            aTouched[k] = TRUE;
        }
        std::vector<DWORD> aPaintedNow;
        // This is a number of attempts, as a draw that hits a touched block is dropped. 300 blocks
        // give 12 attempts, and 64 blocks give 2.
        const DWORD nPaint = std::max<DWORD>(2, nBlocks / 24);
        for (DWORD i = 0; i < nPaint; i++) {
            const DWORD k = rand.Below(nBlocks);
            if (aTouched[k]) {
                continue;
            }
            aTouched[k] = TRUE;
            std::pair<int, int> p = aPainted[nNextPainted++ % aPainted.size()];
            if (p.first < 7 || (spec.bTrueColour && p.first == 15)) {
                // A motion (or unchanged) plan on a background block.
                if (p.first == 4) {
                    p.second = (n % 2) ? 1 : 0; // the scroll is backward on odd frames
                }
                aPlan[k].nCoding = p.first;
                aPlan[k].nLayout = p.second;
                // The pixels stay background, and the block is left out of aPaintedNow because
                // nothing was drawn that the next frame could hold still.
                continue;
            }
            WORD aBlock[64];
            MveDrawBlockFor(p.first, p.second, spec.bTrueColour, rand, aBlock);
            if (n == 0 && i == 0 && spec.bTrueColour) {
                aBlock[9] = 0x7FFF; // white among the pixels
                // The new pixel can be one colour too many for the coding the block was drawn for.
                // Blocks for coding 11 take a free colour at each pixel, so the plan changes to
                // that.
                p = { 11, 0 };
            }
            const DWORD bx = k % spec.nBlocksWide, by = k / spec.nBlocksWide;
            for (DWORD r = 0; r < 8; r++) {
                memcpy(&frame.aPixels[(by * 8 + r) * W + bx * 8], aBlock + 8 * r, 8 * sizeof(WORD));
            }
            aPlan[k].nCoding = p.first;
            aPlan[k].nLayout = p.second;
            aPaintedNow.push_back(k);
        }
        aLastPainted = aPaintedNow;
        if (spec.bPlans) {
            frame.aPlan = aPlan;
        }
        aFrames.push_back(std::move(frame));
    }
}

SMvePaletteChange Palette12(WORD nFirst, const std::vector<BYTE>& aRgb)
{
    SMvePaletteChange c;
    c.nOpcode = 12;
    c.nFirst = nFirst;
    c.aRgb = aRgb;
    return c;
}

// Writes the movie and then plays the file back through the model reader. The expected frames and
// palettes come from that playback and not from the drawn pixels; entry i of both lists belongs to
// the same frame. On failure sError comes from the step that failed, and out may be partly filled.
BOOL Finish(SMveSceneMovie& out, std::string& sError)
{
    if (!CMveWriter::WriteMovie(out.movie, out.aFile, out.aReference, sError, &out.writer)) {
        return FALSE;
    }
    SMveModelMovie played;
    if (!CMveModelReader::Play(out.aFile, played, sError)) {
        return FALSE;
    }
    out.aFrames.clear();
    out.aPalettes.clear();
    for (const SMveModelFrame& f : played.aFrames) {
        out.aFrames.push_back(f.aPixels);
        out.aPalettes.push_back(f.aPalette);
    }
    return TRUE;
}

void AddM8Palettes(SMveMovie& movie, CMveRand& rand)
{
    // 256 entries of three components, each from 0 to 63.
    std::vector<BYTE> aStart(768);
    for (BYTE& v : aStart) {
        v = static_cast<BYTE>(rand.Below(64));
    }
    movie.aStartPalette.push_back(Palette12(0, aStart));
    // Frames 3, 6, 9 and 12 get changes below, so at least 13 frames are needed.
    if (movie.aFrames.size() > 12) {
        SMvePaletteChange masked;
        masked.nOpcode = 13;
        for (int e = 20; e < 60; e += 3) {
            // One bit for each entry, lowest bit first: entry 20 is bit 4 of byte 2. Entries 20,
            // 23 and so on to 59 are marked, 14 in all, and their triples are added in the same
            // rising order.
            masked.aMask[e / 8] = static_cast<BYTE>(masked.aMask[e / 8] | (1 << (e % 8)));
            for (int i = 0; i < 3; i++) {
                masked.aRgb.push_back(static_cast<BYTE>(rand.Below(64)));
            }
        }
        movie.aFrames[3].aPalette.push_back(masked);
        SMvePaletteChange gradient;
        gradient.nOpcode = 11;
        gradient.aGradient = { 64, 4, 8, 96, 2, 4 };
        movie.aFrames[6].aPalette.push_back(gradient);
        movie.aFrames[9].aPalette.push_back(Palette12(40, { 40, 40, 40 }));
        // 18 bytes are six triples, for entries 250 to 255, so the change ends exactly at the last
        // entry.
        movie.aFrames[12].aPalette.push_back(Palette12(250, std::vector<BYTE>(18, 33)));
    }
}

// Makes the palette movies with two sound tracks. bEven selects another seed and the vertical
// scroll of 2 in place of 3, and must reach both the scene and the movie. The small form keeps 14
// frames, enough for the palette change on frame 12 and the sub-areas on frames 5 and 12.
BOOL MakeM8Like(SMveSceneMovie& out, BOOL bEven, std::string& sError, BOOL bSmall = FALSE)
{
    out = SMveSceneMovie();
    SSceneSpec spec;
    if (bSmall) {
        spec.nBlocksWide = 8;
        spec.nBlocksHigh = 8;
        spec.nFrames = 14;
    }
    spec.nSeed = bEven ? 88 : 8;
    spec.bEvenMotion = bEven;
    spec.bSubAreas = TRUE;
    SMveMovie& movie = out.movie;
    movie.nBlocksWide = spec.nBlocksWide;
    movie.nBlocksHigh = spec.nBlocksHigh;
    movie.nTimerRate = 8333;
    movie.nSubdivision = 8;
    movie.bEvenMotion = bEven;
    BuildScene(spec, movie.aFrames);
    // A generator of its own keeps the palettes the same when the number of draws in BuildScene
    // changes.
    CMveRand rand(spec.nSeed + 1000);
    AddM8Palettes(movie, rand);
    movie.nSoundFlags = 7;
    movie.nSoundRate = 22050;
    movie.nSoundVersion = 1;
    // 1470 samples of two 16-bit channels, which is 1/15 second at 22050 Hz. The tracks hold one
    // record more than there are frames.
    movie.nRecordBytes = 5880;
    const DWORD nSamples = 1470 * (spec.nFrames + 1);
    SMveTrack t0, t1;
    t0.nMask = 1;
    t0.aPcm = MveTune(22050, 2, nSamples, 1);
    t1.nMask = 2;
    // The second tune has another seed, so playing the wrong track gives different samples.
    t1.aPcm = MveTune(22050, 2, nSamples, 2);
    movie.aTracks = { t0, t1 };
    return Finish(out, sError);
}

} // namespace

// Fills 64 pixels with a pattern shaped for the given coding and layout, from four groups of four
// colours. Colours differ within a group, but two groups may share some. Codings without a case
// here get a random colour at each pixel.
void MveDrawBlockFor(int nCoding, int nLayout, BOOL bTrueColour, CMveRand& rand, WORD* pBlock)
{
    WORD p[4][4];
    for (auto& g : p) {
        for (WORD& v : g) {
            v = RandomColour(rand, bTrueColour);
        }
        // Distinct colours, so the block needs the coding's full palette.
        for (int i = 1; i < 4; i++) {
            for (int j = 0; j < i; j++) {
                while (g[i] == g[j]) {
                    g[i] = RandomColour(rand, bTrueColour);
                    // The while condition now compares the new colour with g[0], and the for loop
                    // goes on from there, so a redrawn colour is checked against all the earlier
                    // ones again.
                    j = 0;
                }
            }
        }
    }
    for (int r = 0; r < 8; r++) {
        for (int c = 0; c < 8; c++) {
            WORD& v = pBlock[r * 8 + c];
            // Both values are drawn for each pixel even where the coding ignores them. Moving
            // these draws into the cases would change the content of every seeded scene.
            const DWORD bit = rand.Below(2), two = rand.Below(4);
            switch (nCoding) {
            case 7:
                if (nLayout == 1) {
                    v = p[0][0];
                } else if (nLayout == 2) {
                    // One colour for each 2×2 cell. The expression is 5 * (r / 2) + c / 2, so in
                    // the top row of cells numbers 0 and 3 take the second colour.
                    v = p[0][((r / 2) * 4 + c / 2 + (r / 2)) % 3 == 0 ? 1 : 0];
                } else {
                    v = p[0][bit];
                }
                break;
            case 8:
                // Layout 0 gives each quadrant its own pair, counted down the columns: top left 0,
                // bottom left 1, top right 2, bottom right 3. Layout 1 has a pair for the left and
                // right halves, layout 2 for the top and bottom.
                v = p[nLayout == 0 ? (c / 4) * 2 + r / 4 : nLayout == 1 ? c / 4 : r / 4][bit];
                break;
            case 9:
                // Four colours for the whole block. Layout 0 chooses at each pixel, layout 1 by
                // 2×2 cell, layout 2 by cells two wide and one high, layout 3 by cells one wide
                // and two high.
                v = p[0][nLayout == 0 ? two : nLayout == 1 ? (r / 2 + c / 2) % 4 : nLayout == 2 ? (r + c / 2) % 4 : (r / 2 + c) % 4];
                break;
            case 10:
                // The same division as coding 8, with four colours to each part instead of two.
                v = p[nLayout == 0 ? (c / 4) * 2 + r / 4 : nLayout == 1 ? c / 4 : r / 4][two];
                break;
            case 12:
                v = p[(r / 2) % 4][(c / 2) % 4];
                break;
            case 13:
                // One flat colour for each quadrant, counted along the rows here: top right is 1
                // and bottom left is 2.
                v = p[0][(r / 4) * 2 + c / 4];
                break;
            case 14:
                v = p[1][1];
                break;
            case 15:
                v = p[2][(r + c) & 1];
                break;
            default: // 11
                v = RandomColour(rand, bTrueColour);
                break;
            }
        }
    }
    if (nCoding == 7 && nLayout == 2) {
        // Make sure both colours occur, group by group.
        for (int d = 0; d < 4; d++) {
            // d from 0 to 3 gives pixels 0, 1, 8 and 9, the whole top-left cell, so the cells stay
            // uniform.
            pBlock[(d / 2) * 8 + d % 2] = p[0][1];
        }
    }
}

// Pairs of coding and layout, in the order BuildScene uses them up; after 24 takes it starts
// again. Codings below 7 are not drawn there but only planned on background. Both colour modes get
// the same list, and in palette mode coding 15 is drawn as a checkerboard.
std::vector<std::pair<int, int>> MveCodingLayouts(BOOL /*bTrueColour*/)
{
    std::vector<std::pair<int, int>> a = { { 7, 0 }, { 7, 1 }, { 7, 2 }, { 8, 0 }, { 8, 1 }, { 8, 2 }, { 9, 0 },
        { 9, 1 }, { 9, 2 }, { 9, 3 }, { 10, 0 }, { 10, 1 }, { 10, 2 }, { 11, 0 }, { 12, 0 }, { 13, 0 }, { 14, 0 },
        { 2, 0 }, { 3, 1 }, { 4, 0 }, { 4, 1 }, { 5, 0 }, { 5, 1 } };
    a.push_back({ 15, 0 }); // true colour: an unchanged block, asked for on the background
    return a;
}

// Gives 16-bit little-endian samples with the channels interleaved; nSamples counts per channel,
// so the result has nSamples * nChannels * 2 bytes.
std::vector<BYTE> MveTune(DWORD nRate, DWORD nChannels, DWORD nSamples, DWORD nSeed)
{
    // Two triangle voices over a walking bass; notes change every eighth of a second.
    static const DWORD s_aNotes[] = { 262, 294, 330, 349, 392, 440, 494, 523 };
    std::vector<BYTE> a;
    a.reserve(static_cast<size_t>(nSamples) * nChannels * 2);
    CMveRand rand(nSeed);
    DWORD nPhase1 = 0, nPhase2 = 0, nStep1 = 0, nStep2 = 0;
    // At least 1, because the loop takes a remainder by it and a rate below 8 would give 0.
    const DWORD nNote = std::max<DWORD>(1, nRate / 8);
    for (DWORD i = 0; i < nSamples; i++) {
        if (i % nNote == 0) {
            // A cycle is 65536 phase steps, so the step is note * 65536 / nRate: 440 at 22050 Hz
            // gives 1307. The shift by 32 needs the 64-bit type.
            nStep1 = static_cast<DWORD>((static_cast<unsigned long long>(s_aNotes[rand.Below(8)]) << 32) / nRate >> 16);
            // The bass step is half the first voice's step plus a quarter of another note's, as
            // the shift is 30 and not 32.
            nStep2 = nStep1 / 2 + static_cast<DWORD>((static_cast<unsigned long long>(s_aNotes[rand.Below(8)]) << 30) / nRate >> 16);
        }
        nPhase1 += nStep1;
        nPhase2 += nStep2;
        auto tri = [](DWORD nPhase) {
            const int t = static_cast<int>(nPhase & 0xFFFF);
            // Rises from -16384 to 16384 and falls again. Only the low 16 bits count, so a phase
            // that wraps at 32 bits makes no jump.
            return t < 0x8000 ? t - 0x4000 : 0xC000 - t;
        };
        for (DWORD ch = 0; ch < nChannels; ch++) {
            // The weights add up to 4 for each channel, so v stays within -8192 to 8192 and fits
            // 16 bits. Different weights make the first channel differ from the others.
            const int v = (tri(nPhase1) * (ch == 0 ? 3 : 2) + tri(nPhase2) * (ch == 0 ? 1 : 2)) / 8;
            a.push_back(static_cast<BYTE>(v & 0xFF));
            a.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
        }
    }
    return a;
}

BOOL MveMakeM8(SMveSceneMovie& out, std::string& sError)
{
    return MakeM8Like(out, FALSE, sError);
}

BOOL MveMakeMHalf(SMveSceneMovie& out, std::string& sError)
{
    return MakeM8Like(out, TRUE, sError);
}

namespace {

// Makes the true-colour movie, with one track of 8-bit mono sound and some silent records. It sets
// no palette changes.
BOOL MakeM16(SMveSceneMovie& out, std::string& sError, BOOL bSmall)
{
    out = SMveSceneMovie();
    SSceneSpec spec;
    if (bSmall) {
        spec.nBlocksWide = 8;
        spec.nBlocksHigh = 8;
        spec.nFrames = 14;
    }
    spec.nSeed = 16;
    spec.bTrueColour = TRUE;
    spec.bSubAreas = TRUE;
    SMveMovie& movie = out.movie;
    movie.nBlocksWide = spec.nBlocksWide;
    movie.nBlocksHigh = spec.nBlocksHigh;
    movie.bTrueColour = TRUE;
    movie.nShowVersion = 1;
    BuildScene(spec, movie.aFrames);
    movie.nSoundFlags = 0;
    movie.nSoundRate = 11025;
    movie.nSoundVersion = 0;
    // One byte per sample: 735 of them are 1/15 second at 11025 Hz.
    movie.nRecordBytes = 735;
    SMveTrack t;
    t.nMask = 1;
    const std::vector<BYTE> aTune = MveTune(11025, 1, 735 * (spec.nFrames + 1), 16);
    for (size_t i = 1; i < aTune.size(); i += 2) {
        // Flipping the top bit moves the signed range to an unsigned one centred on 128: a sample
        // of -8192 has the high byte E0, which becomes 60.
        t.aPcm.push_back(static_cast<BYTE>(aTune[i] ^ 0x80)); // the high byte, unsigned
    }
    t.aSilent.assign(spec.nFrames + 1, 0);
    // Marks records 3, 8, 13, 18 and 23 of 25, or 3, 8 and 13 in the small movie. Their bytes stay
    // in aPcm, so record positions do not shift.
    for (size_t r = 3; r < t.aSilent.size(); r += 5) {
        t.aSilent[r] = 1;
    }
    movie.aTracks = { t };
    return Finish(out, sError);
}

} // namespace

BOOL MveMakeM16(SMveSceneMovie& out, std::string& sError)
{
    return MakeM16(out, sError, FALSE);
}

BOOL MveMakeSmall(const std::string& sName, SMveSceneMovie& out, std::string& sError)
{
    if (sName == "M8" || sName == "MHALF") {
        return MakeM8Like(out, sName == "MHALF", sError, TRUE);
    }
    if (sName == "M16") {
        return MakeM16(out, sError, TRUE);
    }
    if (sName == "MOLD" || sName == "MOLD2") {
        return MveMakeMOld(out, sName == "MOLD" ? 1 : 2, sError);
    }
    // An unknown name leaves out as it was; the branches above clear it first.
    sError = "no movie named " + sName;
    return FALSE;
}

// Makes a palette movie without plans or sub-areas. nCount must not be 0, as the height is divided
// by it; 1 and 2 both give a picture of 64 by 64 pixels.
BOOL MveMakeMOld(SMveSceneMovie& out, WORD nCount, std::string& sError)
{
    out = SMveSceneMovie();
    SSceneSpec spec;
    spec.nSeed = 60 + nCount;
    spec.nBlocksWide = 8;
    spec.nBlocksHigh = static_cast<WORD>(8 / nCount);
    spec.nCount = nCount;
    spec.nFrames = 12;
    spec.bPlans = FALSE;
    SMveMovie& movie = out.movie;
    movie.nBlocksWide = spec.nBlocksWide;
    movie.nBlocksHigh = spec.nBlocksHigh;
    movie.nCount = nCount;
    BuildScene(spec, movie.aFrames);
    for (size_t i = 0; i < movie.aFrames.size(); i++) {
        SMveMovieFrame& f = movie.aFrames[i];
        // Frames 0 to 5 use one opcode and frames 6 to 11 the other, so one movie covers both.
        f.nVideoOpcode = i < 6 ? 6 : 16;
        f.nAreaWidth = 0;
        f.aPlan.clear();
        if (i >= 2) {
            // A block of this frame repeated elsewhere in it: a copy within the current frame.
            const DWORD W = 64;
            for (DWORD r = 0; r < 8; r++) {
                // Copies the block at pixel (16, 8) to (48, 40). W repeats the width of 8 blocks
                // set above, and the two have to change together.
                memcpy(&f.aPixels[(40 + r) * W + 48], &f.aPixels[(8 + r) * W + 16], 8 * sizeof(WORD));
            }
        }
    }
    CMveRand rand(spec.nSeed + 1000);
    std::vector<BYTE> aStart(768);
    for (BYTE& v : aStart) {
        v = static_cast<BYTE>(rand.Below(64));
    }
    movie.aStartPalette.push_back(Palette12(0, aStart));
    return Finish(out, sError);
}

// Writes random records directly instead of planning a scene. The frame model decodes each block
// as it is chosen, and its picture after each frame is the expected one. The model must therefore
// see the same swaps, blocks and bytes, in the same order, as the file holds.
BOOL MveMakeSeededMovie(DWORD nSeed, SMveSceneMovie& out, std::string& sError)
{
    out = SMveSceneMovie();
    CMveRand rand(nSeed * 7919u + 5u);
    const WORD bw = static_cast<WORD>(1 + rand.Below(6)), bh = static_cast<WORD>(1 + rand.Below(6));
    const BOOL bTrue = rand.Below(2) == 1;
    const DWORD nFrames = 2 + rand.Below(4);
    CMveWriter& w = out.writer;
    CMveFrameModel model;
    if (!w.AddTimer(8333, 8) || !w.AddVideoSetup(bTrue ? 2 : 0, bw, bh, 1, bTrue) || !w.EndChunk()
        || !model.Setup(bw, bh, 1, bTrue)) {
        sError = "set-up refused";
        return FALSE;
    }
    out.movie.nBlocksWide = bw;
    out.movie.nBlocksHigh = bh;
    out.movie.bTrueColour = bTrue;
    static const BYTE s_aCodings[] = { 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
    for (DWORD n = 0; n < nFrames; n++) {
        const WORD x = static_cast<WORD>(rand.Below(bw)), y = static_cast<WORD>(rand.Below(bh));
        // The size is drawn from what remains beyond the corner, so the area stays in the frame:
        // with bw = 6 and x = 4 the width is 1 or 2.
        const WORD aw = static_cast<WORD>(1 + rand.Below(bw - x)), ah = static_cast<WORD>(1 + rand.Below(bh - y));
        const WORD nFlags = n == 0 || rand.Below(4) != 0 ? 1 : 0;
        if (nFlags & 1) {
            // The swap has to come before any block is decoded, and must agree with the flag
            // written into the record.
            model.Swap();
        }
        std::vector<BYTE> aMap, aMain, aMotion;
        if (bTrue) {
            // Room for a 16-bit length, filled in once all the blocks are known.
            aMain.assign(2, 0);
        }
        const DWORD nTotal = static_cast<DWORD>(aw) * ah;
        DWORD k = 0;
        // Chooses a coding for one block, decodes it in the model and adds the operands it used.
        // It changes the model, so it must run once for each coded block, in the order of the map.
        auto block = [&](DWORD nIndex) {
            // Random operands; the model tells how many bytes the coding reads and whether a copy stays
            // inside its buffer (else another draw, and a plain colour at last).
            for (int nTry = 0; nTry < 24; nTry++) {
                const BYTE c = nTry == 23 ? 14 : s_aCodings[rand.Below(sizeof(s_aCodings))];
                std::vector<BYTE> aData(160), aMot(4);
                for (BYTE& b : aData) {
                    b = static_cast<BYTE>(rand.Below(256));
                }
                for (BYTE& b : aMot) {
                    b = static_cast<BYTE>(rand.Below(256));
                }
                if (c == 5) {
                    // Small motions mostly, so that some land inside the buffer.
                    aData[0] = static_cast<BYTE>(static_cast<int>(rand.Below(33)) - 16);
                    aData[1] = static_cast<BYTE>(static_cast<int>(rand.Below(33)) - 16);
                }
                size_t nPos = 0, nMotPos = 0;
                if (model.DecodeBlock(c, x + nIndex % aw, y + nIndex / aw, aData.data(), aData.size(), nPos,
                        aMot.data(), aMot.size(), nMotPos)) {
                    // Only the bytes the model consumed are kept. A refused draw adds nothing, so
                    // the operand streams stay in step with the map.
                    aMain.insert(aMain.end(), aData.begin(), aData.begin() + static_cast<long>(nPos));
                    aMotion.insert(aMotion.end(), aMot.begin(), aMot.begin() + static_cast<long>(nMotPos));
                    return c;
                }
            }
            return static_cast<BYTE>(1);
        };
        while (k < nTotal) {
            if (rand.Below(8) == 0) {
                const DWORD m = rand.Below(16);
                aMap.push_back(static_cast<BYTE>(m << 4 | 6));
                // A low nibble of 6 passes over 2 * (m + 2) blocks, from 4 to 34, without decoding
                // them in the model. k may go past nTotal, which simply ends the loop.
                k += 2 * (m + 2);
                continue;
            }
            BYTE lo = block(k);
            k++;
            // The low nibble's block is decoded before the high one's. With an odd block left
            // over, the high nibble is random filler and no block is decoded for it.
            BYTE hi = k < nTotal ? block(k) : static_cast<BYTE>(rand.Below(16));
            if (k < nTotal) {
                k++;
            }
            aMap.push_back(static_cast<BYTE>(hi << 4 | lo));
        }
        std::vector<BYTE> aRecord;
        auto put16 = [&](WORD v) {
            aRecord.push_back(static_cast<BYTE>(v & 0xFF));
            aRecord.push_back(static_cast<BYTE>(v >> 8));
        };
        put16(0);
        put16(0);
        put16(x);
        put16(y);
        put16(aw);
        put16(ah);
        put16(nFlags);
        if (bTrue) {
            // The length counts its own two bytes, so it is also the offset at which the motion
            // bytes start: with no other operands it is 2.
            aMain[0] = static_cast<BYTE>(aMain.size() & 0xFF);
            aMain[1] = static_cast<BYTE>(aMain.size() >> 8);
        }
        aRecord.insert(aRecord.end(), aMain.begin(), aMain.end());
        aRecord.insert(aRecord.end(), aMotion.begin(), aMotion.end());
        // The map goes in before the video record that uses it, and the frame is shown after both.
        if (!w.AddRecord(15, 0, aMap) || !w.AddRecord(17, 3, aRecord) || !w.AddShowFrame(0, 0, 0) || !w.EndChunk()) {
            sError = "a frame does not fit its chunk";
            return FALSE;
        }
        // Taken after the last block of the frame, before the next pass can swap the buffers.
        out.aFrames.push_back(model.Current());
    }
    if (!w.Finish(out.aFile)) {
        sError = "the end chunk is refused";
        return FALSE;
    }
    return TRUE;
}
