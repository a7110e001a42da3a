// PaperDollRef: the naive reference of a character figure drawn over the area.
//
// It reads the BAM files and the colour gradient image ("MPALETTE") byte by byte on its own, makes
// each layer's range palette from the figure's seven colour values (entry 0 the colour key, 1 to 3
// black, range r the twelve columns of the gradient row its colour names), mirrors a frame as the
// FX path lands it (a pixel dx to the right of the centre at x - 1 - dx), and draws the layers in
// their order with VidRef's FX writer (shadow pixels translucent) onto a copy of the screen; every
// pixel that is not the colour key goes back inside the clip.
//
//     PaperDollRef::Bam bam;
//     PaperDollRef::ReadBam(bytes, bam, sError);
//     PaperDollRef::Figure figure;
//     figure.aLayers.push_back(PaperDollRef::LayerCell(bam, nSequence, nFrame, palette, rgbTint, bMirror));
//     PaperDollRef::DrawFigure(screen, display, figure, rViewPort);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "VidRef.h"

namespace PaperDollRef {

// A BAM file (signature "BAM V1  ") as its bytes hold it: the frames (run-length frames decoded to
// indexes, the compressed index marking their runs), the sequences' lookup entries, the palette.
struct Bam {
    uint8_t nRleIndex = 0;
    std::vector<BamFrameSpec> aFrames;
    std::vector<std::vector<uint16_t>> aSequences;
    std::vector<VidRef::Entry> aPalette;
};
bool ReadBam(const std::vector<uint8_t>& aBytes, Bam& bam, std::string& sError);

// A 24-bit or 8-bit bitmap file as colours (RGB(), red in the low byte), top row first.
struct Gradients {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint32_t> aColours;
    uint32_t At(int x, int y) const { return aColours[size_t(y) * size_t(nWidth) + size_t(x)]; }
};
bool ReadGradients(const std::vector<uint8_t>& aBytes, Gradients& gradients, std::string& sError);

// The 256 entries of a range palette for the seven colour values (a value whose row the image lacks
// leaves its range black).
std::vector<VidRef::Entry> RangePalette(const Gradients& gradients, const uint8_t aColours[7]);

// The frame turned right for left about the mirrored FX landing.
VidRef::Frame Mirror(const VidRef::Frame& frame);

// One layer: frame nFrame (brought into range as a looping cell does) of sequence nSequence, the
// range palette, the tint; mirrored when asked. False (and sError) when the BAM lacks the sequence.
bool LayerCell(const Bam& bam, int nSequence, int nFrame, const std::vector<VidRef::Entry>& aPalette,
    uint32_t rgbTint, bool bMirror, VidRef::Cell& cell, std::string& sError);

struct Figure {
    std::vector<VidRef::Cell> aLayers; // in drawing order
    VidRef::Point ptScreen; // the figure's point on the screen (its feet)
    uint32_t dwFlags = 0; // the writer's flags (without the mirror bits)
    int nTransVal = 0;
};
// Draws the figure onto the screen image (see the header comment).
void DrawFigure(VidRef::Image& screen, const VidRef::Display& display, const Figure& figure, const VidRef::Rect& rClip);

} // namespace PaperDollRef
