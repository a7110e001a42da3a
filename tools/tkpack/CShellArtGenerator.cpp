// The art of the game's first screens (see the header).
#include "CShellArtGenerator.h"

#include "CBamWriter.h"
#include "CBitmapWriter.h"
#include "CMosWriter.h"
#include "stream/CWriteStream.h"

#include <array>
#include <cstdlib>

namespace {

using Palette = std::array<BYTE, 1024>;

// Stores one palette entry as the BAM writer takes it here: four bytes in the order blue, green,
// red, zero. The arguments come in the order red, green, blue, so the swap happens in this one
// place. There is no range check, so nIndex must be 0 to 255.
void SetColour(Palette& aPalette, int nIndex, BYTE r, BYTE g, BYTE b)
{
    aPalette[static_cast<size_t>(nIndex) * 4 + 0] = b;
    aPalette[static_cast<size_t>(nIndex) * 4 + 1] = g;
    aPalette[static_cast<size_t>(nIndex) * 4 + 2] = r;
    aPalette[static_cast<size_t>(nIndex) * 4 + 3] = 0;
}

// Entry 0 transparent green, 1 the cursor's colour, 2 a dark outline, 3 the bar's and the
// counter's colour, 4 a highlight; 5 to 8 the start buttons' frames (normal, pressed, selected,
// disabled), 9 to 11 the scroll bar's arrows, pressed arrows and trough, 12 its knob and the
// tooltip scroll's rolls, 13 and 14 the tooltip's paper and its fibres.
Palette SpritePalette()
{
    // Zeroing the array leaves entries 15 and up black. MakeLabelButton relies on 15 and 16 being
    // free and puts its two ink colours there.
    Palette aPalette {};
    SetColour(aPalette, 0, 0, 255, 0);
    SetColour(aPalette, 1, CShellArtGenerator::CURSOR_COLOUR[0], CShellArtGenerator::CURSOR_COLOUR[1],
        CShellArtGenerator::CURSOR_COLOUR[2]);
    SetColour(aPalette, 2, 30, 24, 20);
    SetColour(aPalette, 3, 200, 150, 60);
    SetColour(aPalette, 4, 255, 240, 200);
    SetColour(aPalette, 5, 92, 70, 48);
    SetColour(aPalette, 6, 150, 112, 60);
    SetColour(aPalette, 7, 124, 92, 40);
    SetColour(aPalette, 8, 72, 72, 72);
    SetColour(aPalette, 9, 100, 100, 124);
    SetColour(aPalette, 10, 150, 150, 172);
    SetColour(aPalette, 11, 60, 60, 72);
    SetColour(aPalette, 12, 180, 160, 120);
    SetColour(aPalette, 13, 220, 170, 110);
    SetColour(aPalette, 14, 196, 150, 96);
    return aPalette;
}

// Last step of the sprite makers that draw in the shared palette. The palette is handed over
// before Write, and aOut is assigned only after Write succeeds, so on failure the caller's bytes
// stay as they were and sError holds the writer's reason.
BOOL Finish(CBamWriter& writer, std::vector<BYTE>& aOut, std::string& sError)
{
    const Palette aPalette = SpritePalette();
    writer.SetPalette(aPalette.data());
    CWriteStream out;
    if (!writer.Write(out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

// A triangle of nEdge x nEdge pointing in direction nDirection (0 up, 2 right, 4 down, 6 left;
// odd: the diagonals), in index nIndex.
std::vector<BYTE> Triangle(int nEdge, int nDirection, BYTE nIndex)
{
    // Index 0 is the transparent entry, so pixels outside the triangle need no drawing.
    std::vector<BYTE> a(static_cast<size_t>(nEdge) * nEdge, 0);
    // The centre column and row. With an edge of 16 it is 8, so dx and dy run from -8 to 7, and
    // MakeCursorArrows passes the same (8, 8) as the frame's centre.
    const int c = nEdge / 2;
    for (int y = 0; y < nEdge; y++) {
        for (int x = 0; x < nEdge; x++) {
            // Coordinates turned so that the triangle points up: depth along the direction, side
            // across it.
            int dx = x - c;
            int dy = y - c;
            int nDepth, nSide;
            // The mask wraps the direction into 0 to 7. In each case nDepth is smallest at the tip
            // and grows towards the base. The diagonals take half the sum or difference of dx and
            // dy, which turns the axes by 45 degrees without leaving integers.
            switch (nDirection & 7) {
            case 0: nDepth = dy; nSide = dx; break;
            case 2: nDepth = -dx; nSide = dy; break;
            case 4: nDepth = -dy; nSide = dx; break;
            case 6: nDepth = dx; nSide = dy; break;
            case 1: nDepth = (dy - dx) / 2; nSide = (dx + dy) / 2; break;
            case 3: nDepth = (-dx - dy) / 2; nSide = (dy - dx) / 2; break;
            case 5: nDepth = (dx - dy) / 2; nSide = (dx + dy) / 2; break;
            default: nDepth = (dx + dy) / 2; nSide = (dy - dx) / 2; break;
            }
            // Tip at depth −c + 1, base at depth c − 1.
            if (nDepth >= -c + 1 && nDepth <= c - 1 && std::abs(nSide) * 2 <= nDepth + c - 1) {
                // The triangle widens by one pixel on each side for every two... rows of
                // half-width: at edge 16 pointing up, depth -7 allows only side 0, depth -5 allows
                // sides -1 to 1, and depth 7 allows sides -7 to 7, a base of 15 pixels.
                a[static_cast<size_t>(y) * nEdge + x] = nIndex;
            }
        }
    }
    return a;
}

// Draws the arrow once and lets all the cursor sequences show it, so the number of sequences does
// not add to the number of frames.
BOOL MakeCursors(std::vector<BYTE>& aOut, std::string& sError)
{
    const DWORD E = CShellArtGenerator::CURSOR_EDGE;
    std::vector<BYTE> a(E * E, 0);
    for (DWORD y = 0; y < E; y++) {
        for (DWORD x = 0; x < E; x++) {
            // The shape comes from IsCursorPixel, the public test, so the drawn frame and that
            // answer cannot drift apart.
            a[y * E + x] = CShellArtGenerator::IsCursorPixel(x, y) ? 1 : 0;
        }
    }
    CBamWriter writer;
    // No frame number is asked for, because this is the first and only frame and the lookup entry
    // below can name it as 0.
    if (!writer.AddPlainFrame(static_cast<WORD>(E), static_cast<WORD>(E), 0, 0, a.data(), nullptr, sError)) {
        return FALSE;
    }
    // One lookup entry, shared by every sequence.
    writer.AddLookupEntries({ 0 });
    for (DWORD n = 0; n < CShellArtGenerator::CURSOR_SEQUENCES; n++) {
        // Length 1 starting at lookup entry 0. The entry has to be added once before the loop,
        // since every sequence refers to that same position.
        if (!writer.AddRawSequence(1, 0, sError)) {
            return FALSE;
        }
    }
    return Finish(writer, aOut, sError);
}

BOOL MakeCursorArrows(std::vector<BYTE>& aOut, std::string& sError)
{
    CBamWriter writer;
    // The loop order is the contract: sequence n is the one added in pass n, so it shows direction
    // n. For example, sequence 2 points right.
    for (int n = 0; n < 8; n++) {
        const std::vector<BYTE> a = Triangle(16, n, 1);
        DWORD nFrame = 0;
        if (!writer.AddPlainFrame(16, 16, 8, 8, a.data(), &nFrame, sError)
            || !writer.AddSequence({ static_cast<WORD>(nFrame) }, sError)) {
            return FALSE;
        }
    }
    return Finish(writer, aOut, sError);
}

// Each animation step adds one middle, one left roll and one right roll, so frames of the three
// sequences are interleaved in the writer. Their numbers are therefore collected in aSequences,
// and the sequences are added only when all frames exist.
BOOL MakeScrollCursors(std::vector<BYTE>& aOut, std::string& sError)
{
    // The tooltip scroll: sequence 0 the unrolled middle, 1 the left roll, 2 the right roll, four
    // frames each (the rolls turn as the scroll opens: a dark band moves round them).
    const int W = CShellArtGenerator::TOOLTIP_MIDDLE_WIDTH;
    const int H = CShellArtGenerator::TOOLTIP_HEIGHT;
    const int E = CShellArtGenerator::TOOLTIP_END_WIDTH;
    CBamWriter writer;
    std::vector<WORD> aSequences[3];
    for (int nFrame = 0; nFrame < CShellArtGenerator::TOOLTIP_FRAMES; nFrame++) {
        std::vector<BYTE> aMiddle(static_cast<size_t>(W) * H, 13);
        for (int y = 0; y < H; y++) {
            // In a row, every 23rd pixel is a fibre, and the term in nFrame moves it. In row 2,
            // frame 0 has fibres at x = 9, 32 and so on (7 * 9 + 3 * 2 = 69 = 3 * 23), while frame
            // 1 has them at x = 5, 28 and so on.
            for (int x = 0; x < W; x++) {
                // Paper with faint fibres that shift from frame to frame; dark edges top and bottom.
                BYTE v = ((x * 7 + y * 3 + nFrame * 5) % 23 == 0) ? 14 : 13;
                // Tested after the fibre, so the two edge rows stay solid dark even where a fibre
                // would fall.
                if (y < 2 || y >= H - 2) {
                    v = 2;
                }
                aMiddle[static_cast<size_t>(y) * W + x] = v;
            }
        }
        DWORD nMiddle = 0;
        if (!writer.AddPlainFrame(static_cast<WORD>(W), static_cast<WORD>(H), 0, 0, aMiddle.data(), &nMiddle, sError)) {
            return FALSE;
        }
        aSequences[0].push_back(static_cast<WORD>(nMiddle));
        for (int nSide = 0; nSide < 2; nSide++) {
            // A roll is six rows taller than the paper. With its centre at y = 3 it stands out
            // three rows above and three rows below the paper when both are drawn at the same
            // point.
            std::vector<BYTE> aEnd(static_cast<size_t>(E) * (H + 6), 0);
            for (int y = 0; y < H + 6; y++) {
                for (int x = 0; x < E; x++) {
                    BYTE v = 12;
                    if (x == 0 || x == E - 1 || y == 0 || y == H + 5) {
                        v = 2;
                    } else if ((y + 4 * nFrame) % 16 < 3) {
                        // The band is three rows high, repeats every 16 rows and climbs four rows
                        // a frame: rows 16 to 18 in frame 0, 12 to 14 in frame 1. Four frames make
                        // 16 rows, so the turn loops without a jump; another frame count would
                        // need another step.
                        v = 5;
                    }
                    aEnd[static_cast<size_t>(y) * E + (nSide == 0 ? x : E - 1 - x)] = v;
                }
            }
            DWORD nEnd = 0;
            if (!writer.AddPlainFrame(static_cast<WORD>(E), static_cast<WORD>(H + 6), 0, 3, aEnd.data(), &nEnd, sError)) {
                return FALSE;
            }
            // Slot 1 gets the left roll and slot 2 the right one, which become the sequences of
            // those numbers in the loop below.
            aSequences[1 + nSide].push_back(static_cast<WORD>(nEnd));
        }
    }
    for (const std::vector<WORD>& aLookup : aSequences) {
        if (!writer.AddSequence(aLookup, sError)) {
            return FALSE;
        }
    }
    return Finish(writer, aOut, sError);
}

// The item icon of last resort: a 32 x 32 box with a cross.
BOOL MakeNoIcon(std::vector<BYTE>& aOut, std::string& sError)
{
    const int E = 32;
    std::vector<BYTE> a(static_cast<size_t>(E) * E, 0);
    // Starting at 2 and stopping 2 short leaves a transparent margin of two pixels round the box.
    for (int y = 2; y < E - 2; y++) {
        for (int x = 2; x < E - 2; x++) {
            BYTE v = 11;
            // The first four tests draw the box's border and the last two its diagonals: x == y
            // falls from the top left, and x + y == 31 rises from the bottom left.
            if (x == 2 || y == 2 || x == E - 3 || y == E - 3 || x == y || x == E - 1 - y) {
                v = 4;
            }
            a[static_cast<size_t>(y) * E + x] = v;
        }
    }
    CBamWriter writer;
    DWORD nFrame = 0;
    if (!writer.AddPlainFrame(E, E, E / 2, E / 2, a.data(), &nFrame, sError)
        || !writer.AddSequence({ static_cast<WORD>(nFrame) }, sError)) {
        return FALSE;
    }
    return Finish(writer, aOut, sError);
}

BOOL MakeLoadBar(std::vector<BYTE>& aOut, std::string& sError)
{
    CBamWriter writer;
    std::vector<WORD> aLookup;
    for (DWORD n = 0; n < CShellArtGenerator::LOADBAR_SEGMENTS; n++) {
        std::vector<BYTE> a(20 * 12, 3);
        for (int x = 0; x < 20; x++) {
            a[static_cast<size_t>(x)] = 4; // a highlight along the top
            a[static_cast<size_t>(11) * 20 + x] = 2; // a dark edge along the bottom
        }
        DWORD nFrame = 0;
        // The negative centre moves segment n to the right by 24 pixels a step. Segments are 20
        // wide, so four transparent columns separate them: segment 3 covers x = 72 to 91 and
        // segment 4 starts at 96. The counter is made signed first so that the product is a true
        // negative number.
        if (!writer.AddPlainFrame(20, 12, static_cast<SHORT>(-24 * static_cast<int>(n)), 0, a.data(), &nFrame, sError)) {
            return FALSE;
        }
        aLookup.push_back(static_cast<WORD>(nFrame));
    }
    if (!writer.AddSequence(aLookup, sError)) {
        return FALSE;
    }
    return Finish(writer, aOut, sError);
}

// A ring of radius 9 about (12, 12), its pixels in nRing; the dot of position nDot (of 8, clockwise
// from the top; −1 for none) in nDotIndex.
std::vector<BYTE> Ring(int nDot, BYTE nRing, BYTE nDotIndex)
{
    // Dot centres on or near the ring: the straight positions lie 9 from (12, 12), the diagonal
    // ones 6 across and 6 down, a squared distance of 72. Both tables are indexed by nDot
    // unchecked, so it must stay below 8.
    static const int aDotX[8] = { 12, 18, 21, 18, 12, 6, 3, 6 };
    static const int aDotY[8] = { 3, 6, 12, 18, 21, 18, 12, 6 };
    std::vector<BYTE> a(24 * 24, 0);
    for (int y = 0; y < 24; y++) {
        for (int x = 0; x < 24; x++) {
            const int d2 = (x - 12) * (x - 12) + (y - 12) * (y - 12);
            // Squared distances avoid a square root. The limits 64 and 100 give a ring from radius
            // 8 to radius 10.
            if (d2 >= 64 && d2 <= 100) {
                a[static_cast<size_t>(y) * 24 + x] = nRing;
            }
            // The guard keeps -1 from indexing the tables. The dot is tested after the ring, so it
            // covers the ring's pixels within two pixels of its centre.
            if (nDot >= 0) {
                const int e2 = (x - aDotX[nDot]) * (x - aDotX[nDot]) + (y - aDotY[nDot]) * (y - aDotY[nDot]);
                if (e2 <= 4) {
                    a[static_cast<size_t>(y) * 24 + x] = nDotIndex;
                }
            }
        }
    }
    return a;
}

BOOL MakeLoadCounter(std::vector<BYTE>& aOut, std::string& sError)
{
    CBamWriter writer;
    std::vector<WORD> aLookup;
    for (DWORD n = 0; n < CShellArtGenerator::LOADCOUNTER_FRAMES; n++) {
        // The loop counter is the dot's position, so LOADCOUNTER_FRAMES may not exceed the eight
        // positions Ring knows. The ring is dark here and the dot is in the highlight colour.
        const std::vector<BYTE> a = Ring(static_cast<int>(n), 2, 4);
        DWORD nFrame = 0;
        if (!writer.AddPlainFrame(24, 24, 12, 12, a.data(), &nFrame, sError)) {
            return FALSE;
        }
        aLookup.push_back(static_cast<WORD>(nFrame));
    }
    const std::vector<BYTE> aFull = Ring(-1, 3, 3);
    DWORD nFull = 0;
    // The conditions run left to right, which fixes the order: the turning dot becomes sequence 0
    // and the full ring sequence 1.
    if (!writer.AddPlainFrame(24, 24, 12, 12, aFull.data(), &nFull, sError) || !writer.AddSequence(aLookup, sError)
        || !writer.AddSequence({ static_cast<WORD>(nFull) }, sError)) {
        return FALSE;
    }
    return Finish(writer, aOut, sError);
}

// A w x h frame of one colour (nIndex) with a one-pixel dark outline (index 2).
std::vector<BYTE> FlatFrame(int nWidth, int nHeight, BYTE nIndex)
{
    // The fill colour goes in first and the edge pixels are overwritten after it. A frame one or
    // two pixels wide or high is therefore all outline.
    std::vector<BYTE> a(static_cast<size_t>(nWidth) * nHeight, nIndex);
    for (int y = 0; y < nHeight; y++) {
        for (int x = 0; x < nWidth; x++) {
            if (x == 0 || y == 0 || x == nWidth - 1 || y == nHeight - 1) {
                a[static_cast<size_t>(y) * nWidth + x] = 2;
            }
        }
    }
    return a;
}

// One sequence of flat frames (width, height, colour index), centre (0, 0).
BOOL MakeFlatFrames(const std::vector<std::array<int, 3>>& aFrames, std::vector<BYTE>& aOut, std::string& sError)
{
    CBamWriter writer;
    std::vector<WORD> aLookup;
    // Lookup entries follow the order of aFrames, so an entry's position in the caller's list is
    // the frame position the sequence shows.
    for (const std::array<int, 3>& f : aFrames) {
        const std::vector<BYTE> a = FlatFrame(f[0], f[1], static_cast<BYTE>(f[2]));
        DWORD nFrame = 0;
        if (!writer.AddPlainFrame(static_cast<WORD>(f[0]), static_cast<WORD>(f[1]), 0, 0, a.data(), &nFrame, sError)) {
            return FALSE;
        }
        aLookup.push_back(static_cast<WORD>(nFrame));
    }
    if (!writer.AddSequence(aLookup, sError)) {
        return FALSE;
    }
    return Finish(writer, aOut, sError);
}

// Moves a channel halfway to 255, rounding down: 100 becomes 177 and 0 becomes 127. The result
// cannot exceed 255, so the cast loses nothing, and 255 stays 255.
BYTE Lighter(BYTE v)
{
    return static_cast<BYTE>(v + (255 - v) / 2);
}

} // namespace

BOOL CShellArtGenerator::IsCursorPixel(DWORD x, DWORD y)
{
    // An arrow pointing up and to the left from its tip at (0, 0), with a short tail.
    static const char* const ARROW[CURSOR_EDGE] = {
        "#...........",
        "##..........",
        "###.........",
        "####........",
        "#####.......",
        "######......",
        "#######.....",
        "########....",
        "####........",
        "##.##.......",
        "#...##......",
        "....##......",
    };
    // Coordinates outside the picture count as transparent, and the test keeps them from indexing
    // past the rows or strings below. As DWORDs they cannot be negative.
    if (x >= CURSOR_EDGE || y >= CURSOR_EDGE) {
        return FALSE;
    }
    return ARROW[y][x] == '#' ? TRUE : FALSE;
}

// Matches the kind exactly, including case, and passes the work to that kind's maker. A new kind
// needs its own branch here and its name in the error text at the end.
BOOL CShellArtGenerator::MakeSprite(const std::string& sKind, std::vector<BYTE>& aOut, std::string& sError)
{
    if (sKind == "cursors") {
        return MakeCursors(aOut, sError);
    }
    if (sKind == "cursorArrows") {
        return MakeCursorArrows(aOut, sError);
    }
    if (sKind == "scrollCursors") {
        return MakeScrollCursors(aOut, sError);
    }
    if (sKind == "noIcon") {
        return MakeNoIcon(aOut, sError);
    }
    if (sKind == "loadBar") {
        return MakeLoadBar(aOut, sError);
    }
    if (sKind == "loadCounter") {
        return MakeLoadCounter(aOut, sError);
    }
    if (sKind == "startButton") {
        return MakeFlatFrames({ { { START_BUTTON_WIDTH, START_BUTTON_HEIGHT, 5 } },
                                  { { START_BUTTON_WIDTH, START_BUTTON_HEIGHT, 6 } },
                                  { { START_BUTTON_WIDTH, START_BUTTON_HEIGHT, 7 } },
                                  { { START_BUTTON_WIDTH, START_BUTTON_HEIGHT, 8 } } },
            aOut, sError);
    }
    if (sKind == "startScrollBar") {
        // The order of the list is the frame order of the scroll bar. Only the fifth frame, the
        // trough tile, differs in size.
        return MakeFlatFrames({ { { 12, 10, 9 } }, { { 12, 10, 10 } }, { { 12, 10, 9 } }, { { 12, 10, 10 } },
                                  { { 8, 5, 11 } }, { { 12, 10, 12 } } },
            aOut, sError);
    }
    if (sKind == "optionToggle") {
        return MakeFlatFrames({ { { 16, 16, 5 } }, { { 16, 16, 6 } }, { { 16, 16, 7 } }, { { 16, 16, 8 } },
                                  { { 16, 16, 12 } } },
            aOut, sError);
    }
    if (sKind == "sliderKnob") {
        return MakeFlatFrames({ { { 12, 20, 11 } }, { { 12, 20, 12 } } }, aOut, sError);
    }
    sError = "unknown shell sprite \"" + sKind
        + "\" (cursors, cursorArrows, scrollCursors, noIcon, loadBar, loadCounter, startButton, startScrollBar, "
          "optionToggle, sliderKnob)";
    return FALSE;
}

// Checks the size, the word and the font, measures the word, and only then draws four frames and
// their lookup table. Each failure returns before aOut is touched.
BOOL CShellArtGenerator::MakeLabelButton(DWORD nWidth, DWORD nHeight, const std::string& sText,
    const std::vector<CFontGenerator::SFrame>& aGlyphs, std::vector<BYTE>& aOut, std::string& sError)
{
    if (nWidth < 8 || nHeight < 8 || nWidth > 256 || nHeight > 256) {
        sError = "a labelled button is 8 to 256 pixels a side";
        return FALSE;
    }
    if (sText.empty()) {
        sError = "a labelled button needs a word";
        return FALSE;
    }
    if (aGlyphs.size() != 256) {
        sError = "a labelled button's font has 256 frames";
        return FALSE;
    }
    // The glyph of each character (sequence code - 1), the word's width and the font's line.
    std::vector<const CFontGenerator::SFrame*> aWord;
    DWORD nWordWidth = 0;
    for (const char c : sText) {
        // The cast matters where char is signed: a byte such as 0xE9 would otherwise be negative
        // and index before the first glyph.
        const BYTE nCode = static_cast<BYTE>(c);
        // Code n sits at frame n - 1, so 'A' (65) uses frame 64. Code 0 has no frame before it; it
        // borrows index 255 just to stay in range, and the test below then rejects it as it does
        // every code under 0x20.
        const CFontGenerator::SFrame& glyph = aGlyphs[nCode == 0 ? 255 : nCode - 1];
        if (nCode < 0x20 || glyph.aPixels.size() != static_cast<size_t>(glyph.nWidth) * glyph.nHeight) {
            sError = std::string("the word \"") + sText + "\" holds a character the font does not draw";
            return FALSE;
        }
        // The stored pointers refer to aGlyphs itself, which must not change while the frames are
        // drawn.
        aWord.push_back(&glyph);
        nWordWidth += glyph.nWidth;
    }
    // The line height is read from frame 1 alone, so the fit check and the centring assume that
    // the word's glyphs are no taller than that frame.
    const DWORD nLine = aGlyphs[1].nHeight;
    // Inside the outline, with room for the pressed frame's shift.
    if (nWordWidth + 3 > nWidth || nLine + 3 > nHeight) {
        sError = "the word \"" + sText + "\" (" + std::to_string(nWordWidth) + " x " + std::to_string(nLine)
            + ") does not fit a button of " + std::to_string(nWidth) + " x " + std::to_string(nHeight);
        return FALSE;
    }
    // The fit check above also keeps these unsigned differences from wrapping. At its limit, a
    // word of 37 on a button of 40 gives nLeft = 1: the word covers columns 1 to 37, or 2 to 38
    // when pressed, and the outline keeps columns 0 and 39.
    const int nLeft = static_cast<int>(nWidth - nWordWidth) / 2;
    const int nTop = static_cast<int>(nHeight - nLine) / 2;

    // Frames normal, pressed, selected, disabled: the flat button, then the word over it.
    static const BYTE aFill[4] = { 5, 6, 7, 8 };
    CBamWriter writer;
    std::vector<WORD> aFrames;
    for (int f = 0; f < 4; f++) {
        std::vector<BYTE> a = FlatFrame(static_cast<int>(nWidth), static_cast<int>(nHeight), aFill[f]);
        const int nShift = f == 1 ? 1 : 0;
        const BYTE nInk = f == 3 ? LABEL_INK_DISABLED : LABEL_INK;
        // The pen starts again at the left for each frame and moves on by each glyph's width, the
        // same widths that were summed for the check.
        int x0 = nLeft + nShift;
        for (const CFontGenerator::SFrame* pGlyph : aWord) {
            for (int y = 0; y < pGlyph->nHeight; y++) {
                for (int x = 0; x < pGlyph->nWidth; x++) {
                    const int px = x0 + x;
                    const int py = nTop + nShift + y;
                    // The fit check keeps the word inside the outline.
                    if (pGlyph->aPixels[static_cast<size_t>(y) * pGlyph->nWidth + x] >= 128) {
                        a[static_cast<size_t>(py) * nWidth + static_cast<size_t>(px)] = nInk;
                    }
                }
            }
            x0 += pGlyph->nWidth;
        }
        DWORD nFrame = 0;
        if (!writer.AddPlainFrame(static_cast<WORD>(nWidth), static_cast<WORD>(nHeight), 0, 0, a.data(), &nFrame,
                sError)) {
            return FALSE;
        }
        aFrames.push_back(static_cast<WORD>(nFrame));
    }
    std::vector<WORD> aLookup(aFrames.begin(), aFrames.end());
    // Fills with the normal frame up to entry 19, one short of the full count, so that the
    // selected frame pushed next lands on entry 20.
    while (aLookup.size() + 1 < LABEL_BUTTON_ENTRIES) {
        aLookup.push_back(aFrames[0]);
    }
    aLookup.push_back(aFrames[2]);
    if (!writer.AddSequence(aLookup, sError)) {
        return FALSE;
    }
    // Finish is not used here because it would set the shared palette without the two ink colours.
    Palette aPalette = SpritePalette();
    SetColour(aPalette, LABEL_INK, 250, 236, 196);
    SetColour(aPalette, LABEL_INK_DISABLED, 140, 140, 140);
    writer.SetPalette(aPalette.data());
    CWriteStream out;
    if (!writer.Write(out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

BOOL CShellArtGenerator::MakeFlatSprite(DWORD nWidth, DWORD nHeight, DWORD nFrames, DWORD nSequences,
    const BYTE aColour[3], std::vector<BYTE>& aOut, std::string& sError)
{
    // Wraps the single colour in a list of one, which the other overload shares among all
    // sequences.
    return MakeFlatSprite(
        nWidth, nHeight, nFrames, nSequences, { { aColour[0], aColour[1], aColour[2] } }, aOut, sError);
}

BOOL CShellArtGenerator::MakeFlatSprite(DWORD nWidth, DWORD nHeight, DWORD nFrames, DWORD nSequences,
    const std::vector<std::array<BYTE, 3>>& aColours, std::vector<BYTE>& aOut, std::string& sError)
{
    // The limit of 8 sequences also bounds the palette: the last colour's stripe is entry 10 + 9 *
    // 7 = 73, well inside the 256 entries.
    if (nWidth < 1 || nHeight < 1 || nWidth > 256 || nHeight > 256 || nFrames < 1 || nFrames > 256 || nSequences < 1
        || nSequences > 8) {
        sError = "a flat sprite is 1 to 256 pixels a side, with 1 to 256 frames in 1 to 8 sequences";
        return FALSE;
    }
    if (aColours.size() != 1 && aColours.size() != nSequences) {
        sError = "a flat sprite has one colour, or one for each sequence";
        return FALSE;
    }
    // Entry 0 transparent green, 1 the outline; for each colour c, entries 2 + 9c to 9 + 9c eight
    // shades of it from dark to light and 10 + 9c its stripe.
    Palette aPalette {};
    SetColour(aPalette, 0, 0, 255, 0);
    SetColour(aPalette, 1, 24, 20, 16);
    for (size_t c = 0; c < aColours.size(); c++) {
        const std::array<BYTE, 3>& rgb = aColours[c];
        // Each colour takes nine entries in a row: colour 0 has 2 to 10, colour 1 has 11 to 19.
        // The drawing loop below repeats this formula, and the two must agree.
        const int nBase = 2 + 9 * static_cast<int>(c);
        for (int n = 0; n < 8; n++) {
            // Shades run from 4/11 to 11/11 of the colour, so the last is the colour itself. A
            // channel of 220 gives 80, 100, 120 and so on up to 220.
            SetColour(aPalette, nBase + n, static_cast<BYTE>(rgb[0] * (4 + n) / 11),
                static_cast<BYTE>(rgb[1] * (4 + n) / 11), static_cast<BYTE>(rgb[2] * (4 + n) / 11));
        }
        SetColour(aPalette, nBase + 8, Lighter(rgb[0]), Lighter(rgb[1]), Lighter(rgb[2]));
    }
    CBamWriter writer;
    std::vector<std::vector<WORD>> aLookups(aColours.size());
    for (size_t c = 0; c < aColours.size(); c++) {
        const BYTE nBase = static_cast<BYTE>(2 + 9 * c);
        // Each colour gets its own full set of frames, so several colours multiply the frame
        // count: 8 colours with 256 frames add 2048 frames.
        for (DWORD f = 0; f < nFrames; f++) {
            std::vector<BYTE> a(static_cast<size_t>(nWidth) * nHeight, static_cast<BYTE>(nBase + f % 8));
            // The stripe steps five rows a frame within the inner rows: at height 40, frame 0 has
            // row 1, frame 1 row 6 and frame 8 row 3. It visits every inner row only if height - 2
            // is not a multiple of 5; at height 7 it stays on row 1. Heights 1 and 2 have no inner
            // row, and the test avoids a remainder by zero.
            const DWORD nStripe = nHeight > 2 ? 1 + (f * 5) % (nHeight - 2) : 0;
            for (DWORD y = 0; y < nHeight; y++) {
                for (DWORD x = 0; x < nWidth; x++) {
                    BYTE& v = a[static_cast<size_t>(y) * nWidth + x];
                    if (x == 0 || y == 0 || x == nWidth - 1 || y == nHeight - 1) {
                        v = 1;
                    } else if (y == nStripe) {
                        v = static_cast<BYTE>(nBase + 8);
                    }
                }
            }
            DWORD nFrame = 0;
            if (!writer.AddPlainFrame(static_cast<WORD>(nWidth), static_cast<WORD>(nHeight), 0, 0, a.data(), &nFrame,
                    sError)) {
                return FALSE;
            }
            aLookups[c].push_back(static_cast<WORD>(nFrame));
        }
    }
    for (DWORD s = 0; s < nSequences; s++) {
        // With one colour there is one lookup list, and every sequence repeats it; otherwise
        // sequence s takes the list of colour s.
        if (!writer.AddSequence(aLookups[aLookups.size() == 1 ? 0 : s], sError)) {
            return FALSE;
        }
    }
    writer.SetPalette(aPalette.data());
    CWriteStream out;
    if (!writer.Write(out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

BOOL CShellArtGenerator::MakeFlatMosaic(
    DWORD nWidth, DWORD nHeight, const BYTE aColour[3], std::vector<BYTE>& aOut, std::string& sError, DWORD nBorder)
{
    if (nWidth < 1 || nHeight < 1 || nWidth > 2048 || nHeight > 2048) {
        sError = "a flat mosaic is 1 to 2048 pixels wide and high";
        return FALSE;
    }
    Palette aPalette {};
    SetColour(aPalette, 0, 0, 255, 0);
    SetColour(aPalette, 1, aColour[0], aColour[1], aColour[2]);
    SetColour(aPalette, 2, Lighter(aColour[0]), Lighter(aColour[1]), Lighter(aColour[2]));
    std::vector<BYTE> aPixels(static_cast<size_t>(nWidth) * nHeight, 1);
    for (DWORD y = 0; y < nHeight; y++) {
        for (DWORD x = 0; x < nWidth; x++) {
            // The border width is added to x and y instead of being subtracted from the size,
            // which would wrap for a border wider than the picture. Such a border simply colours
            // everything, and a border of 0 draws none.
            if (x < nBorder || y < nBorder || x + nBorder >= nWidth || y + nBorder >= nHeight) {
                aPixels[static_cast<size_t>(y) * nWidth + x] = 2;
            }
        }
    }
    CMosWriter writer(static_cast<WORD>(nWidth), static_cast<WORD>(nHeight), 64);
    CWriteStream out;
    // The picture must be set before it is written, and the short circuit skips the writing when
    // setting it fails.
    if (!writer.SetPicture(aPalette.data(), aPixels.data(), sError) || !writer.WriteCompressed(out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}

BOOL CShellArtGenerator::MakeSlide(
    DWORD nWidth, DWORD nHeight, const BYTE aColour[3], std::vector<BYTE>& aOut, std::string& sError)
{
    // The minimum of 40 is the 32-pixel square plus the four-pixel frame on both sides.
    if (nWidth < 40 || nHeight < 40 || nWidth > 2048 || nHeight > 2048) {
        sError = "a slide is 40 to 2048 pixels wide and high";
        return FALSE;
    }
    // The bitmap writer's palette: red, green, blue triples.
    std::vector<BYTE> aPalette(256 * 3, 0);
    // Entry 0 is the slide's colour, 1 the white frame and 2 the lighter square. Unlike SetColour,
    // this layout starts with red and has no fourth byte.
    aPalette[0] = aColour[0];
    aPalette[1] = aColour[1];
    aPalette[2] = aColour[2];
    aPalette[3] = 255;
    aPalette[4] = 255;
    aPalette[5] = 255;
    aPalette[6] = Lighter(aColour[0]);
    aPalette[7] = Lighter(aColour[1]);
    aPalette[8] = Lighter(aColour[2]);
    std::vector<BYTE> aPixels(static_cast<size_t>(nWidth) * nHeight, 0);
    for (DWORD y = 0; y < nHeight; y++) {
        for (DWORD x = 0; x < nWidth; x++) {
            BYTE v = 0;
            if (x < 4 || y < 4 || x >= nWidth - 4 || y >= nHeight - 4) {
                v = 1;
            } else if (x + 16 >= nWidth / 2 && x < nWidth / 2 + 16 && y + 16 >= nHeight / 2 && y < nHeight / 2 + 16) {
                // The square reaches from 16 before the middle to 15 after it. At a width of 40
                // that is columns 4 to 35, which exactly touches the frame at 0 to 3 and 36 to 39.
                v = 2;
            }
            aPixels[static_cast<size_t>(y) * nWidth + x] = v;
        }
    }
    CWriteStream out;
    if (!CBitmapWriter::Write8(nWidth, nHeight, aPalette.data(), aPixels.data(), out, sError)) {
        return FALSE;
    }
    aOut = out.Buffer();
    return TRUE;
}
