#include "CShellArtGenerator.h"
#include "stream/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// A BAM's sequences as (frame count, first lookup entry) and its lookup table.
struct SBamTables {
    DWORD nFrames;
    std::vector<std::pair<WORD, WORD>> aSequences;
    std::vector<WORD> aLookup;
};

SBamTables ReadTables(const std::vector<BYTE>& a)
{
    SBamTables t;
    t.nFrames = ReadUint16LE(&a[8]);
    const DWORD nSequences = a[10];
    const DWORD nFrameTable = ReadUint32LE(&a[12]);
    const DWORD nLookup = ReadUint32LE(&a[20]);
    const DWORD nSequenceTable = nFrameTable + 12 * t.nFrames;
    DWORD nLookupEntries = 0;
    for (DWORD n = 0; n < nSequences; n++) {
        const BYTE* p = &a[nSequenceTable + 4 * n];
        t.aSequences.emplace_back(ReadUint16LE(p), ReadUint16LE(p + 2));
        nLookupEntries = std::max<DWORD>(nLookupEntries, ReadUint16LE(p) + ReadUint16LE(p + 2));
    }
    for (DWORD n = 0; n < nLookupEntries; n++) {
        t.aLookup.push_back(ReadUint16LE(&a[nLookup + 2 * n]));
    }
    return t;
}

// Frame n's entry: width, height, centre x, centre y.
std::vector<LONG> FrameEntry(const std::vector<BYTE>& a, DWORD n)
{
    const BYTE* p = &a[ReadUint32LE(&a[12]) + 12 * n];
    return { ReadUint16LE(p), ReadUint16LE(p + 2), ReadInt16LE(p + 4), ReadInt16LE(p + 6) };
}

} // namespace

TEST(CShellArtGeneratorTest, SpritesHaveTheirFramesSequencesAndPlaces)
{
    std::string sError;
    std::vector<BYTE> a;

    // The cursors: one 12 x 12 frame with its tip at (0, 0), 48 sequences on one lookup entry.
    ASSERT_TRUE(CShellArtGenerator::MakeSprite("cursors", a, sError)) << sError;
    SBamTables t = ReadTables(a);
    EXPECT_EQ(t.nFrames, 1u);
    ASSERT_EQ(t.aSequences.size(), CShellArtGenerator::CURSOR_SEQUENCES);
    for (const auto& seq : t.aSequences) {
        EXPECT_EQ(seq, std::make_pair(WORD(1), WORD(0)));
    }
    EXPECT_EQ(t.aLookup, std::vector<WORD>({ 0 }));
    EXPECT_EQ(FrameEntry(a, 0), std::vector<LONG>({ 12, 12, 0, 0 }));
    // Plain pixels: index 1 exactly where the arrow is, the tip itself included.
    const DWORD nData = ReadUint32LE(&a[ReadUint32LE(&a[12]) + 8]);
    ASSERT_NE(nData & 0x80000000u, 0u);
    DWORD nInk = 0;
    for (DWORD y = 0; y < 12; y++) {
        for (DWORD x = 0; x < 12; x++) {
            const BYTE v = a[(nData & 0x7FFFFFFFu) + y * 12 + x];
            EXPECT_EQ(v, CShellArtGenerator::IsCursorPixel(x, y) ? 1 : 0) << x << "," << y;
            nInk += v;
        }
    }
    EXPECT_TRUE(CShellArtGenerator::IsCursorPixel(0, 0));
    EXPECT_GT(nInk, 20u);
    // Palette entry 1 (blue, green, red, 0) is the cursor's colour, entry 0 transparent green.
    const BYTE* pPalette = &a[ReadUint32LE(&a[16])];
    EXPECT_EQ(pPalette[1], 255);
    EXPECT_EQ(pPalette[4 + 2], CShellArtGenerator::CURSOR_COLOUR[0]);
    EXPECT_EQ(pPalette[4 + 0], CShellArtGenerator::CURSOR_COLOUR[2]);

    struct Case {
        const char* pszKind;
        DWORD nFrames;
        std::vector<WORD> aSequenceLengths;
    };
    const Case aCases[] = {
        { "cursorArrows", 8, { 1, 1, 1, 1, 1, 1, 1, 1 } },
        { "scrollCursors", 3 * CShellArtGenerator::TOOLTIP_FRAMES, { 4, 4, 4 } },
        { "noIcon", 1, { 1 } },
        { "loadBar", CShellArtGenerator::LOADBAR_SEGMENTS, { 10 } },
        { "loadCounter", CShellArtGenerator::LOADCOUNTER_FRAMES + 1, { 8, 1 } },
        { "optionToggle", 5, { 5 } },
        { "sliderKnob", 2, { 2 } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszKind);
        ASSERT_TRUE(CShellArtGenerator::MakeSprite(c.pszKind, a, sError)) << sError;
        t = ReadTables(a);
        EXPECT_EQ(t.nFrames, c.nFrames);
        ASSERT_EQ(t.aSequences.size(), c.aSequenceLengths.size());
        for (size_t n = 0; n < t.aSequences.size(); n++) {
            EXPECT_EQ(t.aSequences[n].first, c.aSequenceLengths[n]) << n;
        }
    }
    // The bar's segments lie side by side, 24 pixels apart, through their centres.
    ASSERT_TRUE(CShellArtGenerator::MakeSprite("loadBar", a, sError));
    for (DWORD n = 0; n < CShellArtGenerator::LOADBAR_SEGMENTS; n++) {
        EXPECT_EQ(FrameEntry(a, n), std::vector<LONG>({ 20, 12, -24 * static_cast<LONG>(n), 0 })) << n;
    }
    // The counter's completion picture is sequence 1's only frame, after sequence 0's eight.
    ASSERT_TRUE(CShellArtGenerator::MakeSprite("loadCounter", a, sError));
    t = ReadTables(a);
    EXPECT_EQ(t.aLookup.at(t.aSequences[1].second), 8u);

    EXPECT_FALSE(CShellArtGenerator::MakeSprite("pointer", a, sError));
    EXPECT_NE(sError.find("pointer"), std::string::npos);
}

TEST(CShellArtGeneratorTest, FlatMosaicIsACompressedMosaicOfOneColourInALighterBorder)
{
    std::string sError;
    std::vector<BYTE> a;
    const BYTE aColour[3] = { 84, 80, 76 };
    ASSERT_TRUE(CShellArtGenerator::MakeFlatMosaic(80, 100, aColour, a, sError)) << sError;
    ASSERT_EQ(std::string(a.begin(), a.begin() + 8), "MOSCV1  ");
    uLongf nPlain = ReadUint32LE(&a[8]);
    std::vector<BYTE> aPlain(nPlain);
    ASSERT_EQ(uncompress(aPlain.data(), &nPlain, &a[12], static_cast<uLong>(a.size() - 12)), Z_OK);
    ASSERT_EQ(std::string(aPlain.begin(), aPlain.begin() + 8), "MOS V1  ");
    EXPECT_EQ(ReadUint16LE(&aPlain[8]), 80);
    EXPECT_EQ(ReadUint16LE(&aPlain[10]), 100);
    const DWORD nBlocks = ReadUint16LE(&aPlain[12]) * ReadUint16LE(&aPlain[14]);
    ASSERT_EQ(nBlocks, 4u);
    const BYTE* pPalette = &aPlain[24];
    EXPECT_EQ(pPalette[4 + 2], 84);
    EXPECT_EQ(pPalette[4 + 1], 80);
    EXPECT_EQ(pPalette[4 + 0], 76);
    EXPECT_EQ(pPalette[8 + 2], 84 + (255 - 84) / 2);
    // Block 0 (64 x 64): border on its top row and left column, fill inside; block 3 (16 x 36):
    // border on its right column and bottom row.
    const DWORD nData = 24 + nBlocks * 1024 + nBlocks * 4;
    const BYTE* pBlock0 = &aPlain[nData + ReadUint32LE(&aPlain[24 + nBlocks * 1024])];
    EXPECT_EQ(pBlock0[0], 2);
    EXPECT_EQ(pBlock0[5 * 64], 2);
    EXPECT_EQ(pBlock0[5 * 64 + 5], 1);
    EXPECT_EQ(pBlock0[63 * 64 + 63], 1);
    const BYTE* pBlock3 = &aPlain[nData + ReadUint32LE(&aPlain[24 + nBlocks * 1024 + 12])];
    EXPECT_EQ(pBlock3[5 * 16 + 15], 2);
    EXPECT_EQ(pBlock3[35 * 16 + 3], 2);
    EXPECT_EQ(pBlock3[5 * 16 + 14], 1);

    EXPECT_FALSE(CShellArtGenerator::MakeFlatMosaic(0, 10, aColour, a, sError));
}

TEST(CShellArtGeneratorTest, SlideIsAnEightBitPictureWithAWhiteFrameAndALighterCentre)
{
    std::string sError;
    std::vector<BYTE> a;
    const BYTE aColour[3] = { 40, 60, 120 };
    ASSERT_TRUE(CShellArtGenerator::MakeSlide(320, 240, aColour, a, sError)) << sError;
    ASSERT_EQ(a[0], 'B');
    EXPECT_EQ(ReadUint32LE(&a[18]), 320u);
    EXPECT_EQ(ReadUint32LE(&a[22]), 240u);
    EXPECT_EQ(ReadUint16LE(&a[28]), 8);
    // Rows are stored bottom first; 320 bytes need no padding.
    const BYTE* pPixels = &a[ReadUint32LE(&a[10])];
    auto at = [&](DWORD x, DWORD y) { return pPixels[(239 - y) * 320 + x]; };
    EXPECT_EQ(at(0, 0), 1);
    EXPECT_EQ(at(3, 100), 1);
    EXPECT_EQ(at(4, 100), 0);
    EXPECT_EQ(at(160, 120), 2);
    EXPECT_EQ(at(144, 104), 2);
    EXPECT_EQ(at(143, 104), 0);
    EXPECT_EQ(at(319, 239), 1);
    // Palette (blue, green, red, 0) entry 0 the slide's colour, 1 white.
    const BYTE* pPalette = &a[54];
    EXPECT_EQ(pPalette[0], 120);
    EXPECT_EQ(pPalette[2], 40);
    EXPECT_EQ(pPalette[4], 255);

    EXPECT_FALSE(CShellArtGenerator::MakeSlide(39, 240, aColour, a, sError));
}

// Flat sprites: every frame in each sequence, each frame of the asked size, no two frames alike
// within the stripe's and the shade's common period (the action bar's art is addressed by frame
// number); sizes and counts outside their bounds are refused.
TEST(CShellArtGeneratorTest, FlatSpritesListEveryFrameInEachSequenceAndNoTwoFramesAlike)
{
    const BYTE aColour[3] = { 150, 120, 70 };
    struct Case {
        DWORD nWidth, nHeight, nFrames, nSequences;
    };
    const Case aCases[] = { { 40, 40, 72, 1 }, { 32, 32, 1, 2 }, { 1, 1, 1, 8 }, { 16, 40, 152, 1 } };
    for (const Case& c : aCases) {
        SCOPED_TRACE(std::to_string(c.nWidth) + "x" + std::to_string(c.nHeight) + " " + std::to_string(c.nFrames));
        std::string sError;
        std::vector<BYTE> a;
        ASSERT_TRUE(
            CShellArtGenerator::MakeFlatSprite(c.nWidth, c.nHeight, c.nFrames, c.nSequences, aColour, a, sError))
            << sError;
        const SBamTables t = ReadTables(a);
        EXPECT_EQ(t.nFrames, c.nFrames);
        ASSERT_EQ(t.aSequences.size(), c.nSequences);
        for (const auto& seq : t.aSequences) {
            ASSERT_EQ(seq.first, c.nFrames);
            for (DWORD n = 0; n < c.nFrames; n++) {
                EXPECT_EQ(t.aLookup.at(seq.second + n), n);
            }
        }
        std::vector<std::vector<BYTE>> aPixels;
        for (DWORD n = 0; n < c.nFrames; n++) {
            EXPECT_EQ(FrameEntry(a, n), std::vector<LONG>({ static_cast<LONG>(c.nWidth), static_cast<LONG>(c.nHeight), 0, 0 }));
            const DWORD nData = ReadUint32LE(&a[ReadUint32LE(&a[12]) + 12 * n + 8]) & 0x7FFFFFFFu;
            aPixels.emplace_back(a.begin() + nData, a.begin() + nData + c.nWidth * c.nHeight);
        }
        if (c.nHeight > 2) {
            for (DWORD n = 1; n < c.nFrames; n++) {
                for (DWORD m = 0; m < n; m++) {
                    ASSERT_NE(aPixels[n], aPixels[m]) << "frames " << m << " and " << n;
                }
            }
        }
    }
    const Case aRefused[] = { { 0, 8, 1, 1 }, { 257, 8, 1, 1 }, { 8, 8, 0, 1 }, { 8, 8, 257, 1 }, { 8, 8, 1, 0 },
        { 8, 8, 1, 9 } };
    for (const Case& c : aRefused) {
        std::string sError;
        std::vector<BYTE> a;
        EXPECT_FALSE(
            CShellArtGenerator::MakeFlatSprite(c.nWidth, c.nHeight, c.nFrames, c.nSequences, aColour, a, sError));
        EXPECT_FALSE(sError.empty());
    }
}

// A colour for each sequence: each sequence has frames of its own, drawn in its own shades (the
// map notes' flags are told apart by their sequence); a colour count that is neither one nor the
// sequence count is refused.
TEST(CShellArtGeneratorTest, FlatSpritesGiveEachSequenceItsOwnColour)
{
    const std::vector<std::array<BYTE, 3>> aColours = { { 220, 190, 60 }, { 210, 60, 50 }, { 70, 110, 220 } };
    std::string sError;
    std::vector<BYTE> a;
    ASSERT_TRUE(CShellArtGenerator::MakeFlatSprite(8, 8, 2, 3, aColours, a, sError)) << sError;
    const SBamTables t = ReadTables(a);
    EXPECT_EQ(t.nFrames, 6u);
    ASSERT_EQ(t.aSequences.size(), 3u);
    const DWORD nPalette = ReadUint32LE(&a[16]);
    for (size_t s = 0; s < t.aSequences.size(); s++) {
        SCOPED_TRACE("sequence " + std::to_string(s));
        ASSERT_EQ(t.aSequences[s].first, 2u);
        const WORD nFrame = t.aLookup.at(t.aSequences[s].second);
        const DWORD nData = ReadUint32LE(&a[ReadUint32LE(&a[12]) + 12 * nFrame + 8]) & 0x7FFFFFFFu;
        // The middle of frame 0 is the sequence's darkest shade: its colour times 4 / 11.
        const BYTE nEntry = a.at(nData + 8 * 5 + 4);
        EXPECT_EQ(nEntry, 2 + 9 * s);
        const BYTE* pEntry = &a.at(nPalette + 4 * nEntry);
        EXPECT_EQ(pEntry[2], aColours[s][0] * 4 / 11);
        EXPECT_EQ(pEntry[1], aColours[s][1] * 4 / 11);
        EXPECT_EQ(pEntry[0], aColours[s][2] * 4 / 11);
    }
    EXPECT_FALSE(CShellArtGenerator::MakeFlatSprite(8, 8, 2, 3, { { 1, 2, 3 }, { 4, 5, 6 } }, a, sError));
    EXPECT_FALSE(sError.empty());
}

namespace {

// A font of 256 frames in the generator's layout (sequence 0: the ascent, 1: the line height):
// every printable code is a 4-wide glyph, a full-ink bar in its column 1, faint coverage (100) in
// its column 2; the control codes are 0 wide.
std::vector<CFontGenerator::SFrame> BarFont(WORD nLine)
{
    std::vector<CFontGenerator::SFrame> aGlyphs(256);
    aGlyphs[0].nHeight = static_cast<WORD>(nLine - 2);
    aGlyphs[1].nHeight = nLine;
    for (int nCode = 0x20; nCode <= 0xFF; nCode++) {
        CFontGenerator::SFrame& g = aGlyphs[static_cast<size_t>(nCode - 1)];
        g.nWidth = 4;
        g.nHeight = nLine;
        g.aPixels.assign(static_cast<size_t>(4) * nLine, 0);
        for (WORD y = 0; y < nLine; y++) {
            g.aPixels[static_cast<size_t>(y) * 4 + 1] = 255;
            g.aPixels[static_cast<size_t>(y) * 4 + 2] = 100;
        }
    }
    return aGlyphs;
}

// The plain pixels of frame n of a BAM whose frames are stored unpacked.
std::vector<BYTE> PlainFrame(const std::vector<BYTE>& a, DWORD n)
{
    const BYTE* p = &a[ReadUint32LE(&a[12]) + 12 * n];
    const DWORD nData = ReadUint32LE(p + 8);
    EXPECT_NE(nData & 0x80000000u, 0u);
    const size_t nSize = static_cast<size_t>(ReadUint16LE(p)) * ReadUint16LE(p + 2);
    const size_t nOffset = nData & 0x7FFFFFFFu;
    return std::vector<BYTE>(a.begin() + static_cast<std::ptrdiff_t>(nOffset),
        a.begin() + static_cast<std::ptrdiff_t>(nOffset + nSize));
}

} // namespace

TEST(CShellArtGeneratorTest, LabelButtonsDrawTheirWordInEveryFrame)
{
    std::string sError;
    std::vector<BYTE> a;
    const std::vector<CFontGenerator::SFrame> aFont = BarFont(10);
    // "Map" in bars: 12 pixels wide, 10 high, centred in 56 x 30 at (22, 10).
    ASSERT_TRUE(CShellArtGenerator::MakeLabelButton(56, 30, "Map", aFont, a, sError)) << sError;
    const SBamTables t = ReadTables(a);
    ASSERT_EQ(t.nFrames, 4u);
    ASSERT_EQ(t.aSequences.size(), 1u);
    // Entries 0 to 3 the four frames, 4 to 19 the normal frame, 20 the selected one.
    std::vector<WORD> aLookup = { 0, 1, 2, 3 };
    aLookup.resize(20, 0);
    aLookup.push_back(2);
    EXPECT_EQ(t.aLookup, aLookup);
    EXPECT_EQ(t.aSequences[0].first, CShellArtGenerator::LABEL_BUTTON_ENTRIES);
    struct SCase {
        DWORD nFrame;
        BYTE nFill;
        BYTE nInk;
        int nShift;
    };
    const SCase aCases[] = {
        { 0, 5, CShellArtGenerator::LABEL_INK, 0 },
        { 1, 6, CShellArtGenerator::LABEL_INK, 1 },
        { 2, 7, CShellArtGenerator::LABEL_INK, 0 },
        { 3, 8, CShellArtGenerator::LABEL_INK_DISABLED, 0 },
    };
    for (const SCase& c : aCases) {
        EXPECT_EQ(FrameEntry(a, c.nFrame), std::vector<LONG>({ 56, 30, 0, 0 }));
        const std::vector<BYTE> aPixels = PlainFrame(a, c.nFrame);
        ASSERT_EQ(aPixels.size(), 56u * 30u);
        for (int y = 0; y < 30; y++) {
            for (int x = 0; x < 56; x++) {
                BYTE nWant = c.nFill;
                const int gx = x - 22 - c.nShift;
                const int gy = y - 10 - c.nShift;
                if (x == 0 || y == 0 || x == 55 || y == 29) {
                    nWant = 2;
                } else if (gx >= 0 && gx < 12 && gy >= 0 && gy < 10 && gx % 4 == 1) {
                    // Full ink only: the faint column stays the button's colour.
                    nWant = c.nInk;
                }
                ASSERT_EQ(aPixels[static_cast<size_t>(y) * 56 + x], nWant)
                    << "frame " << c.nFrame << " at " << x << "," << y;
            }
        }
    }
    // The inks' colours (blue, green, red, 0): light on the button, grey when disabled.
    const BYTE* pPalette = &a[ReadUint32LE(&a[16])];
    EXPECT_EQ(pPalette[4 * CShellArtGenerator::LABEL_INK + 2], 250);
    EXPECT_EQ(pPalette[4 * CShellArtGenerator::LABEL_INK_DISABLED + 2], 140);

    // Refused: a word wider than the inside, a line higher than it, no word, a control code, a
    // font of the wrong size.
    struct SRefusal {
        DWORD nWidth;
        DWORD nHeight;
        std::string sText;
        size_t nGlyphs;
    };
    const SRefusal aRefusals[] = {
        { 14, 30, "Map", 256 },
        { 56, 12, "Map", 256 },
        { 56, 30, "", 256 },
        { 56, 30, "M\tp", 256 },
        { 56, 30, "Map", 255 },
        { 4, 30, "M", 256 },
    };
    for (const SRefusal& r : aRefusals) {
        std::vector<CFontGenerator::SFrame> aGlyphs = aFont;
        aGlyphs.resize(r.nGlyphs);
        sError.clear();
        EXPECT_FALSE(CShellArtGenerator::MakeLabelButton(r.nWidth, r.nHeight, r.sText, aGlyphs, a, sError))
            << r.nWidth << " x " << r.nHeight << " \"" << r.sText << "\"";
        EXPECT_FALSE(sError.empty());
    }
    // The narrowest fit: the word and three pixels.
    EXPECT_TRUE(CShellArtGenerator::MakeLabelButton(15, 13, "Map", aFont, a, sError)) << sError;
}
