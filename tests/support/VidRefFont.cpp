// VidRef: bitmap-font text, the glyph walk over the memory form of the cell reference.
#include "VidRef.h"

#include <algorithm>

namespace VidRef {

// Each sequence gets its own decoded frames, so a frame listed twice is stored twice and the font
// no longer needs the builder.
Font MakeFont(const BamBuilder& bam)
{
    Font font;
    for (const std::vector<WORD>& seq : bam.Sequences()) {
        std::vector<Frame> frames;
        for (WORD n : seq)
            frames.push_back(MakeFrame(bam.Frames()[n], bam.GetRleIndex()));
        font.sequences.push_back(frames);
    }
    for (const RGBQUAD& q : bam.GetPalette())
        font.palette.push_back(Entry { q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved });
    return font;
}

std::vector<Entry> FontGradient(uint32_t fg, uint32_t bg)
{
    std::vector<Entry> p(256);
    // Index 0 stays outside the ramp as pure green.
    p[0] = Entry { 0, 255, 0, 0 };
    auto channel = [](int b, int f, int i) {
        // The step is in hundredths and cut to a whole number, so the ramp stops short of fg: from
        // 0 to 255 t is 99, and i = 255 gives 252.
        int t = (f - b) * 100 / 256;
        return static_cast<uint8_t>((b * 100 + i * t) / 100);
    };
    for (int i = 1; i < 256; i++) {
        p[i].r = channel(int(bg & 0xFF), int(fg & 0xFF), i);
        p[i].g = channel(int((bg >> 8) & 0xFF), int((fg >> 8) & 0xFF), i);
        p[i].b = channel(int((bg >> 16) & 0xFF), int((fg >> 16) & 0xFF), i);
    }
    return p;
}

Glyph SelectGlyph(const Font& font, const std::vector<uint8_t>& text, size_t i, bool (*bLead)(uint8_t))
{
    Glyph g;
    uint8_t c = text[i];
    // Sequences are numbered from code 1, so 65 gives 64 and code 0 wraps to 255.
    g.nSequence = (c + 255) % 256;
    // A lead byte at the very end has no partner and is handled as a single byte.
    if (bLead != nullptr && bLead(c) && i + 1 < text.size()) {
        g.nFrame = text[i + 1] - 1;
        g.nBytes = 2;
    }
    // A looping cell: a sequence past the count is 0, a frame past the count wraps.
    if (g.nSequence >= int(font.sequences.size()))
        g.nSequence = 0;
    int nFrames = int(font.sequences[size_t(g.nSequence)].size());
    if (nFrames <= 0)
        g.nFrame = 0;
    else if (g.nFrame >= nFrames)
        g.nFrame %= nFrames;
    else if (g.nFrame < 0) {
        // A trail byte of 0 gives frame -1, which wraps to the last one: 4 of 5 frames. With one
        // frame the sum equals the count, hence the reset below.
        g.nFrame = nFrames + g.nFrame % nFrames;
        if (g.nFrame == nFrames)
            g.nFrame = 0;
    }
    return g;
}

int TextWidth(const Font& font, const std::vector<uint8_t>& text, bool (*bLead)(uint8_t))
{
    int w = 0;
    for (size_t i = 0; i < text.size();) {
        // The same glyph choice as in FontText, so measured and drawn widths agree.
        Glyph g = SelectGlyph(font, text, i, bLead);
        i += size_t(g.nBytes);
        w += font.sequences[size_t(g.nSequence)][size_t(g.nFrame)].nWidth;
    }
    return w;
}

void FontText(Image& image, int x, int y, const Rect& rClip, const Font& font, const std::vector<uint8_t>& text,
    bool (*bLead)(uint8_t), const Display& display, uint32_t dwFlags)
{
    for (size_t i = 0; i < text.size();) {
        Glyph g = SelectGlyph(font, text, i, bLead);
        i += size_t(g.nBytes);
        const Frame& f = font.sequences[size_t(g.nSequence)][size_t(g.nFrame)];
        Rect box { x, y - f.nCentreY, x + f.nWidth, y - f.nCentreY + f.nHeight };
        // A glyph outside the clip is not drawn, but the pen still moves on.
        if (!Intersect(box, rClip).IsEmpty()) {
            Cell cell;
            cell.frame = f;
            cell.palette = font.palette;
            cell.colors = font.colors;
            // nCentreX is added because RenderMemory subtracts it again. With y = 2 and nCentreY =
            // 5 it gets y = 5 and source row 3, so that row lands on image row 0.
            RenderMemory(image, x + f.nCentreX, std::max(y, f.nCentreY), rClip,
                Point { 0, std::max(0, f.nCentreY - y) }, cell, display, dwFlags);
        }
        x += f.nWidth;
    }
}

} // namespace VidRef
