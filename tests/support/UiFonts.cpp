// UiFonts (see the header).
#include "UiFonts.h"

namespace UiFonts {

namespace {

// A frame with no width has no pixels; it is there to carry a height.
BamFrameSpec Blank(WORD nHeight)
{
    BamFrameSpec f;
    f.nWidth = 0;
    f.nHeight = nHeight;
    return f;
}

// The border is tested first, so the code bits need a glyph at least 3 wide and 10 high to show in
// full. Codes 5 and 205 share fill 25, and the bits in column 1 tell them apart.
BamFrameSpec MonoGlyph(uint8_t nCode, WORD nWidth, WORD nHeight, SHORT nBase)
{
    BamFrameSpec f;
    f.nWidth = nWidth;
    f.nHeight = nHeight;
    f.nCentreX = 0;
    f.nCentreY = nBase;
    f.aPixels.assign(static_cast<size_t>(nWidth) * nHeight, static_cast<BYTE>(20 + nCode % 200));
    for (int y = 0; y < nHeight; y++) {
        for (int x = 0; x < nWidth; x++) {
            BYTE& p = f.aPixels[static_cast<size_t>(y) * nWidth + static_cast<size_t>(x)];
            if (y == 0 || y == nHeight - 1 || x == 0 || x == nWidth - 1) {
                p = 255;
            } else if (x == 1 && y <= 8) {
                // Row y shows bit y - 1: code 65 (0x41) has index 128 in rows 1 and 7 and index 1
                // in the other six.
                p = ((nCode >> (y - 1)) & 1) ? 128 : 1;
            }
        }
    }
    return f;
}

// At 3 x 5 the fill is left in column 1, rows 1 to 3; at 4 x 5 it has columns 1 and 2.
BamFrameSpec Flat(WORD nWidth, WORD nHeight, BYTE nFill)
{
    BamFrameSpec f;
    f.nWidth = nWidth;
    f.nHeight = nHeight;
    f.aPixels.assign(static_cast<size_t>(nWidth) * nHeight, nFill);
    for (int y = 0; y < nHeight; y++) {
        for (int x = 0; x < nWidth; x++) {
            if (y == 0 || y == nHeight - 1 || x == 0 || x == nWidth - 1) {
                f.aPixels[static_cast<size_t>(y) * nWidth + static_cast<size_t>(x)] = 255;
            }
        }
    }
    return f;
}

} // namespace

BamBuilder Mono(WORD nLineHeight, WORD nBase, WORD nAdvance)
{
    BamBuilder bam;
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 7));
    // The first two sequences hold the base and the line height as blank frames. They must be
    // added before the glyphs, whose sequence numbers follow from the order of adding.
    bam.AddSequence({ bam.AddFrame(Blank(nBase)) });
    bam.AddSequence({ bam.AddFrame(Blank(nLineHeight)) });
    for (int s = 2; s < 256; s++) {
        // Sequence s draws code s + 1: 64 draws 65, and 255 wraps round to code 0. Codes 1 and 2
        // fall on the two blank sequences and get no glyph.
        const uint8_t nCode = static_cast<uint8_t>((s + 1) & 0xFF);
        bam.AddSequence({ bam.AddFrame(MonoGlyph(nCode, nAdvance, nLineHeight, static_cast<SHORT>(nBase))) });
    }
    return bam;
}

BamBuilder Mono12()
{
    return Mono(12, 9);
}

BamBuilder Mono13()
{
    return Mono(13, 10);
}

BamBuilder Number(int nFont)
{
    BamBuilder bam;
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 11));
    std::vector<WORD> aFrames;
    for (int n = 0; n < 11; n++) {
        // The fills are 40 to 50, 100 to 110 and 160 to 170 for fonts 0, 1 and 2, so no two number
        // frames share an index.
        aFrames.push_back(bam.AddFrame(Flat(n == 10 ? 4 : 3, 5, static_cast<BYTE>(40 + 60 * nFont + n))));
    }
    bam.AddSequence(aFrames);
    return bam;
}

std::string NumberName(int nFont)
{
    // The numbering skips 1: font 0 has no digit and font 1 is NUMBER2.
    return nFont == 0 ? "NUMBER" : "NUMBER" + std::to_string(nFont + 1);
}

std::vector<std::pair<std::string, std::vector<BYTE>>> All()
{
    std::vector<std::pair<std::string, std::vector<BYTE>>> a;
    a.emplace_back(MONO12, Mono12().Bam());
    a.emplace_back(MONO13, Mono13().Bam());
    for (int n = 0; n < 3; n++) {
        a.emplace_back(NumberName(n), Number(n).Bam());
    }
    return a;
}

} // namespace UiFonts
