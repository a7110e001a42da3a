// Sprites of the demo data set drawn by code (see the header).
#include "CSceneArtGenerator.h"

#include <array>

#include "CBamWriter.h"
#include "stream/CWriteStream.h"

namespace {

using Palette = std::array<BYTE, 1024>;

// Fixed colours of the figure and the pointer, inside palette ranges 2-5.
const BYTE SKIN = 34;
const BYTE BOOTS = 44;
const BYTE OUTLINE = 52;
const BYTE LIGHT = 75;

void SetColour(Palette& aPalette, int nIndex, BYTE r, BYTE g, BYTE b)
{
    aPalette[static_cast<size_t>(nIndex) * 4 + 0] = b;
    aPalette[static_cast<size_t>(nIndex) * 4 + 1] = g;
    aPalette[static_cast<size_t>(nIndex) * 4 + 2] = r;
    aPalette[static_cast<size_t>(nIndex) * 4 + 3] = 0;
}

// Entry 0 pure green (transparent), entry 1 black (shadow), entry 2 the digits' colour, ranges
// 0-5 as ramps, the fog's colour at 80.
Palette ScenePalette()
{
    Palette aPalette {};
    SetColour(aPalette, 0, 0, 255, 0);
    SetColour(aPalette, 1, 0, 0, 0);
    for (int i = 0; i < 12; i++) {
        SetColour(aPalette, 4 + i, static_cast<BYTE>(40 + i * 16), static_cast<BYTE>(30 + i * 6), static_cast<BYTE>(20 + i * 4));
        SetColour(aPalette, 16 + i, static_cast<BYTE>(60 + i * 12), static_cast<BYTE>(40 + i * 10), static_cast<BYTE>(10 + i * 3));
    }
    // Ranges 2-5 hold the fixed colours as ramps, so that a range palette keeps them: skin
    // (28-39), boots (40-51), outline (52-63), eyes and the arrow's body (64-75).
    for (int i = 0; i < 12; i++) {
        SetColour(aPalette, 28 + i, static_cast<BYTE>(180 + i * 5), static_cast<BYTE>(130 + i * 5), static_cast<BYTE>(100 + i * 5));
        SetColour(aPalette, 40 + i, static_cast<BYTE>(60 + i * 5), static_cast<BYTE>(40 + i * 4), static_cast<BYTE>(25 + i * 3));
        SetColour(aPalette, 52 + i, static_cast<BYTE>(20 + i * 4), static_cast<BYTE>(16 + i * 4), static_cast<BYTE>(14 + i * 4));
        SetColour(aPalette, 64 + i, static_cast<BYTE>(200 + i * 5), static_cast<BYTE>(200 + i * 5), static_cast<BYTE>(190 + i * 5));
    }
    SetColour(aPalette, 2, 255, 230, 90); // digits
    // The visibility cells' pixels: the fog's colour.
    SetColour(aPalette, CSceneArtGenerator::VIS_CELL_INDEX, 3, 1, 3);
    return aPalette;
}

BOOL Finish(CBamWriter& writer, const Palette& aPalette, std::vector<BYTE>& aOut, std::string& sError)
{
    writer.SetPalette(aPalette.data());
    CWriteStream out;
    if (!writer.Write(out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

// Frame f of the walker: 40 x 64 indexes.
std::vector<BYTE> WalkerFrame(int nFrame)
{
    const int W = 40;
    const int H = 64;
    std::vector<BYTE> a(static_cast<size_t>(W) * H, 0);
    auto put = [&](int x, int y, BYTE v) {
        if (x >= 0 && x < W && y >= 0 && y < H) {
            a[static_cast<size_t>(y) * W + x] = v;
        }
    };
    // Shadow: an ellipse of half-axes 14 x 4 around (20, 58).
    for (int y = -4; y <= 4; y++) {
        for (int x = -14; x <= 14; x++) {
            if (x * x * 16 + y * y * 196 <= 196 * 16) {
                put(20 + x, 58 + y, 1);
            }
        }
    }
    // Legs swing with the frame: offsets of a 6-step cycle.
    static const int SWING[6] = { -4, -2, 0, 2, 4, 0 };
    const int s = SWING[nFrame % 6];
    for (int y = 40; y < 58; y++) {
        const int t = y - 40;
        for (int w = 0; w < 4; w++) {
            put(15 + w + (s * t) / 18, y, y >= 54 ? BOOTS : OUTLINE);
            put(22 + w - (s * t) / 18, y, y >= 54 ? BOOTS : OUTLINE);
        }
    }
    // Tunic: a ramp of range 0 from light (top) to dark (bottom), outlined.
    for (int y = 18; y < 42; y++) {
        const int nHalf = 8 + (y - 18) / 6;
        for (int x = -nHalf; x <= nHalf; x++) {
            const BYTE v = (x == -nHalf || x == nHalf) ? OUTLINE : static_cast<BYTE>(15 - (y - 18) / 2);
            put(20 + x, y, v);
        }
    }
    // Arms swinging against the legs.
    for (int y = 20; y < 36; y++) {
        put(10 - s / 2, y, SKIN);
        put(11 - s / 2, y, SKIN);
        put(29 + s / 2, y, SKIN);
        put(30 + s / 2, y, SKIN);
    }
    // Head and hair (range 1).
    for (int y = 2; y < 18; y++) {
        for (int x = -7; x <= 7; x++) {
            if (x * x + (y - 10) * (y - 10) <= 56) {
                put(20 + x, y, y < 7 ? static_cast<BYTE>(16 + 11 - (y - 2) * 2) : SKIN);
            }
        }
    }
    put(17, 10, LIGHT);
    put(23, 10, LIGHT);
    return a;
}

BOOL MakeWalker(std::vector<BYTE>& aOut, std::string& sError)
{
    CBamWriter writer;
    writer.SetCompressedIndex(0);
    std::vector<WORD> aForward;
    std::vector<WORD> aMirrored;
    for (int f = 0; f < 6; f++) {
        const std::vector<BYTE> aPixels = WalkerFrame(f);
        DWORD nFrame = 0;
        if (!writer.AddRleFrame(40, 64, 20, 58, aPixels.data(), &nFrame, sError)) {
            return FALSE;
        }
        aForward.push_back(static_cast<WORD>(nFrame));
        std::vector<BYTE> aMirror(aPixels.size());
        for (int y = 0; y < 64; y++) {
            for (int x = 0; x < 40; x++) {
                aMirror[static_cast<size_t>(y) * 40 + x] = aPixels[static_cast<size_t>(y) * 40 + (39 - x)];
            }
        }
        if (!writer.AddRleFrame(40, 64, 19, 58, aMirror.data(), &nFrame, sError)) {
            return FALSE;
        }
        aMirrored.push_back(static_cast<WORD>(nFrame));
    }
    if (!writer.AddSequence(aForward, sError) || !writer.AddSequence(aMirrored, sError)) {
        return FALSE;
    }
    return Finish(writer, ScenePalette(), aOut, sError);
}

BOOL MakePointer(std::vector<BYTE>& aOut, std::string& sError)
{
    const int W = 20;
    const int H = 26;
    std::vector<BYTE> a(static_cast<size_t>(W) * H, 0);
    for (int y = 0; y < H; y++) {
        for (int x = 0; x < W; x++) {
            // The arrow: a triangle x <= y * 2 / 3 over the first 20 rows, with a stem below.
            const BOOL bHead = y < 20 && x <= (y * 2) / 3;
            const BOOL bStem = y >= 14 && x >= 5 && x <= 8 && x <= y - 9;
            if (bHead || bStem) {
                const BOOL bEdge = x == 0 || x == (y * 2) / 3 || y == 19 || (bStem && (x == 5 || x == 8));
                a[static_cast<size_t>(y) * W + x] = bEdge ? OUTLINE : LIGHT;
            }
        }
    }
    CBamWriter writer;
    writer.SetCompressedIndex(0);
    DWORD nFrame = 0;
    if (!writer.AddRleFrame(static_cast<WORD>(W), static_cast<WORD>(H), 0, 0, a.data(), &nFrame, sError)
        || !writer.AddSequence({ static_cast<WORD>(nFrame) }, sError)) {
        return FALSE;
    }
    return Finish(writer, ScenePalette(), aOut, sError);
}

// The digit fonts: frames 0-9 the digits, frame 10 the mark drawn after a number (a weight), all
// in palette index 2, whose colour tells the fonts apart.
BOOL MakeDigits(BYTE r, BYTE g, BYTE b, std::vector<BYTE>& aOut, std::string& sError)
{
    // 5 x 7 glyphs, one row per 5-bit mask, top row first.
    static const BYTE GLYPHS[11][7] = {
        { 0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E }, { 0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E },
        { 0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F }, { 0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E },
        { 0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02 }, { 0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E },
        { 0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E }, { 0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08 },
        { 0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E }, { 0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C },
        { 0x04, 0x0A, 0x04, 0x0E, 0x0E, 0x1F, 0x1F },
    };
    CBamWriter writer;
    writer.SetCompressedIndex(0);
    std::vector<WORD> aSequence;
    for (int d = 0; d < CSceneArtGenerator::DIGIT_FRAMES; d++) {
        std::vector<BYTE> a(35, 0);
        for (int y = 0; y < 7; y++) {
            for (int x = 0; x < 5; x++) {
                if ((GLYPHS[d][y] >> (4 - x)) & 1) {
                    a[static_cast<size_t>(y) * 5 + x] = 2;
                }
            }
        }
        DWORD nFrame = 0;
        if (!writer.AddRleFrame(5, 7, 2, 3, a.data(), &nFrame, sError)) {
            return FALSE;
        }
        aSequence.push_back(static_cast<WORD>(nFrame));
    }
    if (!writer.AddSequence(aSequence, sError)) {
        return FALSE;
    }
    Palette aPalette = ScenePalette();
    SetColour(aPalette, 2, r, g, b);
    return Finish(writer, aPalette, aOut, sError);
}

BOOL MakeVisCells(std::vector<BYTE>& aOut, std::string& sError)
{
    CBamWriter writer;
    writer.SetCompressedIndex(0);
    std::vector<WORD> aSequence;
    for (int n = 0; n < 8; n++) {
        std::vector<BYTE> a;
        CSceneArtGenerator::MakeVisCell(n, a);
        DWORD nFrame = 0;
        if (!writer.AddRleFrame(32, 32, 0, 0, a.data(), &nFrame, sError)) {
            return FALSE;
        }
        aSequence.push_back(static_cast<WORD>(nFrame));
    }
    if (!writer.AddSequence(aSequence, sError)) {
        return FALSE;
    }
    return Finish(writer, ScenePalette(), aOut, sError);
}

BOOL MakeLocator(std::vector<BYTE>& aOut, std::string& sError, BOOL bHeaderOnly)
{
    CBamWriter writer;
    writer.SetHeaderOnly(bHeaderOnly);
    writer.SetCompressedIndex(0);
    std::vector<WORD> aSequence;
    for (int n = 0; n < 4; n++) {
        // Ring between the ellipses of half-axes (rx, ry) and (rx - 2, ry - 2), in 1/4 steps.
        const int rx = 10 + n * 2;
        const int ry = 6 + n * 2;
        std::vector<BYTE> a(32 * 24, 0);
        for (int y = 0; y < 24; y++) {
            for (int x = 0; x < 32; x++) {
                const int dx = x - 16;
                const int dy = y - 12;
                const int nOuter = dx * dx * ry * ry + dy * dy * rx * rx;
                const int nInner = dx * dx * (ry - 2) * (ry - 2) + dy * dy * (rx - 2) * (rx - 2);
                if (nOuter <= rx * rx * ry * ry && nInner > (rx - 2) * (rx - 2) * (ry - 2) * (ry - 2)) {
                    a[static_cast<size_t>(y) * 32 + x] = OUTLINE;
                }
            }
        }
        DWORD nFrame = 0;
        if (!writer.AddRleFrame(32, 24, 16, 12, a.data(), &nFrame, sError)) {
            return FALSE;
        }
        aSequence.push_back(static_cast<WORD>(nFrame));
    }
    if (!writer.AddSequence(aSequence, sError)) {
        return FALSE;
    }
    return Finish(writer, ScenePalette(), aOut, sError);
}

BOOL MakeArrow(std::vector<BYTE>& aOut, std::string& sError)
{
    CBamWriter writer;
    writer.SetCompressedIndex(0);
    for (int d = 0; d < 9; d++) {
        std::vector<BYTE> a;
        CSceneArtGenerator::MakeArrowFrame(d, a);
        const WORD W = CSceneArtGenerator::ARROW_SIZE;
        DWORD nFrame = 0;
        if (!writer.AddRleFrame(W, W, W / 2, W / 2, a.data(), &nFrame, sError)
            || !writer.AddSequence({ static_cast<WORD>(nFrame) }, sError)) {
            return FALSE;
        }
    }
    return Finish(writer, ScenePalette(), aOut, sError);
}

// The spark: two sequences of six 32 x 32 frames round (16, 24): a burst of eight rays that grows
// (sequence 0), then a ring of points that fades outward (sequence 1), in the scene palette's pale
// ramp (64 + 0 to 11).
BOOL MakeSpark(std::vector<BYTE>& aOut, std::string& sError)
{
    constexpr int W = 32;
    CBamWriter writer;
    writer.SetCompressedIndex(0);
    for (int nSequence = 0; nSequence < 2; nSequence++) {
        std::vector<WORD> aSequence;
        for (int nFrame = 0; nFrame < 6; nFrame++) {
            std::vector<BYTE> a(static_cast<size_t>(W) * W, 0);
            for (int y = 0; y < W; y++) {
                for (int x = 0; x < W; x++) {
                    const int dx = x - 16;
                    const int dy = (y - 16) * 4 / 3;
                    const int r2 = dx * dx + dy * dy;
                    BYTE v = 0;
                    if (nSequence == 0) {
                        const int nReach = 4 + nFrame * 2;
                        const bool bRay = dx == 0 || dy == 0 || dx == dy || dx == -dy;
                        if ((bRay && r2 <= nReach * nReach) || r2 <= 4) {
                            v = static_cast<BYTE>(64 + 11 - (r2 * 8) / (nReach * nReach + 1));
                        }
                    } else {
                        const int nRing = 6 + nFrame * 2;
                        if (r2 >= (nRing - 1) * (nRing - 1) && r2 <= nRing * nRing && (x + y) % 2 == 0) {
                            v = static_cast<BYTE>(64 + 11 - nFrame * 2);
                        }
                    }
                    a[static_cast<size_t>(y) * W + x] = v;
                }
            }
            DWORD nIndex = 0;
            if (!writer.AddRleFrame(W, W, 16, 24, a.data(), &nIndex, sError)) {
                return FALSE;
            }
            aSequence.push_back(static_cast<WORD>(nIndex));
        }
        if (!writer.AddSequence(aSequence, sError)) {
            return FALSE;
        }
    }
    return Finish(writer, ScenePalette(), aOut, sError);
}

// 8 x 8 ordered-dither thresholds (0 to 63).
const BYTE BAYER[8][8] = {
    { 0, 32, 8, 40, 2, 34, 10, 42 },
    { 48, 16, 56, 24, 50, 18, 58, 26 },
    { 12, 44, 4, 36, 14, 46, 6, 38 },
    { 60, 28, 52, 20, 62, 30, 54, 22 },
    { 3, 35, 11, 43, 1, 33, 9, 41 },
    { 51, 19, 59, 27, 49, 17, 57, 25 },
    { 15, 47, 7, 39, 13, 45, 5, 37 },
    { 63, 31, 55, 23, 61, 29, 53, 21 },
};

// Twice the signed area of the triangle (a, b, c).
long long Cross(long long ax, long long ay, long long bx, long long by, long long cx, long long cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// The fog polygons' cover at point (u, v) of a 32 x 32 quarter in half pixels (0 to 64), as
// nNum / nDen in units of half the full layer: corners of nMask (bit 0 top-left, 1 bottom-left,
// 2 bottom-right, 3 top-right) take nStrength (2 full, 1 half), the others 0; three or one
// corners make a fan round the centre (which takes nStrength with three, 0 with one), others a
// quad split along the top-left to bottom-right diagonal.
void VisCellCoverage(int nMask, int nStrength, int u, int v, long long& nNum, long long& nDen)
{
    // Corners in half-pixel units: top-left, bottom-left, bottom-right, top-right (bits 0-3).
    const long long W = 64;
    const long long aX[4] = { 0, 0, W, W };
    const long long aY[4] = { 0, W, W, 0 };
    int nBits = 0;
    for (int k = 0; k < 4; k++) {
        nBits += (nMask >> k) & 1;
    }
    auto corner = [&](int k) -> long long { return ((nMask >> k) & 1) != 0 ? nStrength : 0; };
    // Interpolation over the triangle (i, j, k) of points (x, y) with values f: the weight of a
    // vertex is the area of the triangle the point makes with the other two.
    auto over = [&](long long x0, long long y0, long long f0, long long x1, long long y1, long long f1,
                    long long x2, long long y2, long long f2) {
        nDen = Cross(x0, y0, x1, y1, x2, y2);
        nNum = Cross(u, v, x1, y1, x2, y2) * f0 + Cross(x0, y0, u, v, x2, y2) * f1
            + Cross(x0, y0, x1, y1, u, v) * f2;
        if (nDen < 0) {
            nDen = -nDen;
            nNum = -nNum;
        }
    };
    if (nBits == 1 || nBits == 3) {
        // A fan round the centre: the centre takes the layer's value with three corners, none
        // with one; the point lies in the triangle of the square's side nearest to it.
        const long long fCentre = nBits == 3 ? nStrength : 0;
        int k0;
        if (u <= v && u <= W - v) {
            k0 = 0; // left: top-left, bottom-left
        } else if (v >= u && v >= W - u) {
            k0 = 1; // bottom: bottom-left, bottom-right
        } else if (u >= v && u >= W - v) {
            k0 = 2; // right: bottom-right, top-right
        } else {
            k0 = 3; // top: top-right, top-left
        }
        const int k1 = (k0 + 1) & 3;
        over(W / 2, W / 2, fCentre, aX[k0], aY[k0], corner(k0), aX[k1], aY[k1], corner(k1));
        return;
    }
    // A quad of two triangles split along the top-left to bottom-right diagonal.
    if (v >= u) {
        over(aX[0], aY[0], corner(0), aX[1], aY[1], corner(1), aX[2], aY[2], corner(2));
    } else {
        over(aX[0], aY[0], corner(0), aX[2], aY[2], corner(2), aX[3], aY[3], corner(3));
    }
}

} // namespace

void CSceneArtGenerator::MakeVisCell(int nFrame, std::vector<BYTE>& a)
{
    // The corners each frame covers (the fog pieces' table) and its layer: frames 0-2 the
    // unexplored layer (full), 3-7 the not-seen layer (half).
    static const int MASKS[8] = { 9, 3, 11, 15, 9, 3, 11, 13 };
    const int nMask = MASKS[nFrame & 7];
    const int nStrength = nFrame < 3 ? 2 : 1;
    a.assign(32 * 32, 0);
    for (int y = 0; y < 32; y++) {
        for (int x = 0; x < 32; x++) {
            long long nNum = 0;
            long long nDen = 1;
            VisCellCoverage(nMask, nStrength, 2 * x + 1, 2 * y + 1, nNum, nDen);
            // Covered (nNum / nDen) / 2 of full: the pixel is fog when that exceeds its
            // threshold (t + 0.5) / 64.
            if (nNum * 128 > (2 * BAYER[y & 7][x & 7] + 1) * nDen * 2) {
                a[static_cast<size_t>(y) * 32 + x] = VIS_CELL_INDEX;
            }
        }
    }
}

void CSceneArtGenerator::MakeArrowFrame(int nDirection, std::vector<BYTE>& a)
{
    // The unit vector of each direction in 1/1024, on the ground plane: (-sin, cos) of
    // nDirection sixteenths of a turn.
    static const int SIN[9] = { 0, 392, 724, 946, 1024, 946, 724, 392, 0 };
    static const int COS[9] = { 1024, 946, 724, 392, 0, -392, -724, -946, -1024 };
    const int W = ARROW_SIZE;
    const int C = W / 2;
    const int d = nDirection < 0 ? 0 : (nDirection > 8 ? 8 : nDirection);
    const long long ux = -SIN[d];
    const long long uy = COS[d];
    const long long U = 1024;
    a.assign(static_cast<size_t>(W) * W, 0);
    for (int y = 0; y < W; y++) {
        for (int x = 0; x < W; x++) {
            // The pixel on the ground plane, in thirds of a pixel: y grows by 4/3.
            const long long gx = 3LL * (x - C);
            const long long gy = 4LL * (y - C);
            // Along the arrow and across it, in thirds of a pixel times 1024.
            const long long nAlong = gx * ux + gy * uy;
            long long nAcross = gx * uy - gy * ux;
            if (nAcross < 0) {
                nAcross = -nAcross;
            }
            BYTE v = 0;
            if (nAlong > 18 * U && nAlong <= 33 * U && 2 * nAcross <= 33 * U - nAlong) {
                v = ARROW_HEAD; // a triangle 5 pixels wide at its base, 5 long
            } else if (nAlong >= -30 * U && nAlong <= 18 * U && nAcross <= 2 * U) {
                v = ARROW_SHAFT;
            } else if (nAlong >= -30 * U && nAlong <= -18 * U && nAcross <= 6 * U) {
                v = ARROW_FLETCHING;
            }
            a[static_cast<size_t>(y) * W + x] = v;
        }
    }
}

BOOL CSceneArtGenerator::Make(const std::string& sKind, std::vector<BYTE>& aOut, std::string& sError, BOOL bHeaderOnly)
{
    if (sKind == "locator") {
        return MakeLocator(aOut, sError, bHeaderOnly);
    }
    if (bHeaderOnly) {
        sError = "only the locator is written as header tables";
        return FALSE;
    }
    if (sKind == "walker") {
        return MakeWalker(aOut, sError);
    }
    if (sKind == "pointer") {
        return MakePointer(aOut, sError);
    }
    if (sKind == "digits") {
        return MakeDigits(255, 230, 90, aOut, sError);
    }
    if (sKind == "digitsAmber") {
        return MakeDigits(255, 150, 40, aOut, sError);
    }
    if (sKind == "digitsRed") {
        return MakeDigits(235, 50, 40, aOut, sError);
    }
    if (sKind == "visCells") {
        return MakeVisCells(aOut, sError);
    }
    if (sKind == "arrow") {
        return MakeArrow(aOut, sError);
    }
    if (sKind == "spark") {
        return MakeSpark(aOut, sError);
    }
    sError = "unknown scene sprite \"" + sKind + "\"";
    return FALSE;
}
