// FontBamBuilder: the font BAMs of the text tests (see the header).
#include "FontBamBuilder.h"

namespace FontBamBuilder {

namespace {

BamFrameSpec Blank(WORD nHeight)
{
    BamFrameSpec f;
    // No width means no pixels; the frame exists only to carry its height.
    f.nWidth = 0;
    f.nHeight = nHeight;
    return f;
}

// 256 sequences: the two height frames, then one frame per code from MakeGlyph(code).
template <class F>
BamBuilder Font(WORD nBase, WORD nLine, F makeGlyph)
{
    BamBuilder bam;
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 7));
    bam.AddSequence({ bam.AddFrame(Blank(nBase)) });
    bam.AddSequence({ bam.AddFrame(Blank(nLine)) });
    // Sequences 0 and 1 are taken by the heights, so codes 1 and 2 have no glyph here. The mask
    // wraps the last sequence: s = 255 holds code 0.
    for (int s = 2; s < 256; s++) {
        bam.AddSequence({ bam.AddFrame(makeGlyph(static_cast<uint8_t>((s + 1) & 0xFF))) });
    }
    return bam;
}

} // namespace

BamFrameSpec GlyphOfWidth(uint8_t nValue, WORD nWidth, WORD nHeight, SHORT nBase, BamFrameSpec::EStore eStore)
{
    BamFrameSpec f;
    f.nWidth = nWidth;
    f.nHeight = nHeight;
    f.nCentreX = 0;
    f.nCentreY = nBase;
    f.eStore = eStore;
    f.aPixels.assign(static_cast<size_t>(f.nWidth) * f.nHeight, 0);
    for (int y = 0; y < f.nHeight; y++) {
        for (int x = 0; x < f.nWidth; x++) {
            BYTE& p = f.aPixels[static_cast<size_t>(y) * f.nWidth + static_cast<size_t>(x)];
            // The border is tested first and wins over the columns inside it, so at width 3 column
            // 2 is all border and the ramp is lost. All eight bits need a height of at least 10.
            if (y == 0 || y == f.nHeight - 1 || x == 0 || x == f.nWidth - 1) {
                p = 255;
            } else if (x == 1 && y <= 8) {
                // For 65 (bits 0 and 6), rows 1 and 7 hold 128 and the other bit rows 1. A clear
                // bit is not 0, so it stays distinct from the transparent background.
                p = ((nValue >> (y - 1)) & 1) ? 128 : 1;
            } else if (x == 2) {
                // The cast wraps in tall glyphs: row 8 holds 200, row 11 holds 272 - 256 = 16, and
                // row 21 holds 512, which becomes the transparent 0.
                p = static_cast<BYTE>(32 + 24 * (y - 1));
            }
        }
    }
    return f;
}

BamFrameSpec Glyph(uint8_t nValue, WORD nHeight, SHORT nBase, BamFrameSpec::EStore eStore)
{
    // Widths run from 4 to 6, so both inner columns always fit; 65 mod 3 is 2, giving a width of
    // 6.
    return GlyphOfWidth(nValue, static_cast<WORD>(4 + nValue % 3), nHeight, nBase, eStore);
}

BamBuilder Box()
{
    return Font(8, 10, [](uint8_t c) { return Glyph(c, 10, 8, BamFrameSpec::RLE); });
}

BamBuilder Box13()
{
    // The base goes both to the height frame and to the glyph's centre, and the two must agree.
    return Font(13, 16, [](uint8_t c) { return Glyph(c, 16, 13, BamFrameSpec::RLE); });
}

BamBuilder Fixed()
{
    return Font(8, 10, [](uint8_t c) {
        BamFrameSpec f = Glyph(c, 10, 8, BamFrameSpec::RLE);
        // Widened to 10 with transparent columns.
        BamFrameSpec w = f;
        // Height, centre and storage stay as copied; the pixels are laid out anew because the row
        // length changes. A 6-wide glyph leaves columns 6 to 9 at index 0.
        w.nWidth = 10;
        w.aPixels.assign(100, 0);
        for (int y = 0; y < 10; y++) {
            for (int x = 0; x < f.nWidth; x++) {
                w.aPixels[static_cast<size_t>(y) * 10 + static_cast<size_t>(x)]
                    = f.aPixels[static_cast<size_t>(y) * f.nWidth + static_cast<size_t>(x)];
            }
        }
        return w;
    });
}

BamBuilder Dbcs()
{
    BamBuilder box = Box();
    // Rebuilt with sequence 0x81 replaced by 0xA0 frames.
    BamBuilder bam;
    bam.SetPalette(box.GetPalette());
    for (size_t s = 0; s < box.Sequences().size(); s++) {
        // The single glyph of code 0x82 gives way to the frames 0 to 0x9F.
        if (s == 0x81) {
            std::vector<WORD> aFrames;
            for (int f = 0; f < 0xA0; f++) {
                aFrames.push_back(bam.AddFrame(Glyph(static_cast<uint8_t>(f), 10, 8, BamFrameSpec::RLE)));
            }
            bam.AddSequence(aFrames);
        } else {
            // Frames are added again rather than reusing their old numbers, since the extra frames
            // shift all that follow.
            bam.AddSequence({ bam.AddFrame(box.Frames()[box.Sequences()[s][0]]) });
        }
    }
    return bam;
}

BamBuilder BoxPlain()
{
    BamBuilder box = Box();
    BamBuilder bam;
    bam.SetPalette(box.GetPalette());
    for (size_t s = 0; s < box.Sequences().size(); s++) {
        // Box has one frame in each sequence, so element 0 is the whole sequence.
        BamFrameSpec f = box.Frames()[box.Sequences()[s][0]];
        f.eStore = BamFrameSpec::PLAIN;
        bam.AddSequence({ bam.AddFrame(f) });
    }
    return bam;
}

BamBuilder Grid(WORD nWidth, WORD nBase, WORD nLine, int nSequences)
{
    BamBuilder bam;
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 7));
    for (int s = 0; s < nSequences; s++) {
        const uint8_t nCode = static_cast<uint8_t>((s + 1) & 0xFF);
        // Unlike in Font, sequences 0 and 1 are drawn glyphs too, spelling codes 1 and 2, and only
        // sequence 0 has the base height.
        const WORD nHeight = (s == 0) ? nBase : nLine;
        bam.AddSequence(
            { bam.AddFrame(GlyphOfWidth(nCode, nWidth, nHeight, static_cast<SHORT>(nBase), BamFrameSpec::RLE)) });
    }
    return bam;
}

BamBuilder Grid8()
{
    return Grid(8, 8, 10, 256);
}

BamBuilder Big30()
{
    return Grid(30, 24, 30, 256);
}

BamBuilder Wide128()
{
    // At base 3, sequence 0 has a single inner row and so shows only bit 0 of its code.
    return Grid(128, 3, 10, 256);
}

} // namespace FontBamBuilder
