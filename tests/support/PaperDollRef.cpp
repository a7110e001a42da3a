// PaperDollRef (see the header).
#include "PaperDollRef.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace PaperDollRef {

namespace {

// Reads little-endian without a bounds check; callers must first make sure that the bytes from n
// on exist.
uint32_t U16(const std::vector<uint8_t>& a, size_t n) { return uint32_t(a[n]) | (uint32_t(a[n + 1]) << 8); }

uint32_t U32(const std::vector<uint8_t>& a, size_t n) { return U16(a, n) | (U16(a, n + 2) << 16); }

int32_t S32(const std::vector<uint8_t>& a, size_t n) { return static_cast<int32_t>(U32(a, n)); }

} // namespace

bool ReadBam(const std::vector<uint8_t>& a, Bam& bam, std::string& sError)
{
    if (a.size() < 24 || std::memcmp(a.data(), "BAM V1  ", 8) != 0) {
        sError = "not a plain BAM";
        return false;
    }
    const uint32_t nFrames = U16(a, 8);
    const uint32_t nSequences = a[10];
    bam.nRleIndex = a[11];
    const uint32_t nFrameTable = U32(a, 12);
    const uint32_t nPalette = U32(a, 16);
    const uint32_t nLookup = U32(a, 20);
    // The sums are made in 64 bits so that a huge offset cannot wrap round and pass. Each frame
    // entry takes 12 bytes, each sequence entry 4, directly after the frames, and the palette 256
    // * 4 = 1024.
    if (uint64_t(nFrameTable) + 12ull * nFrames + 4ull * nSequences > a.size() || uint64_t(nPalette) + 1024 > a.size()) {
        sError = "tables outside the file";
        return false;
    }
    bam.aPalette.clear();
    for (uint32_t i = 0; i < 256; i++) {
        const size_t n = nPalette + 4 * i;
        // Entries keep the file's byte order: blue, green, red and a fourth byte. RangePalette
        // fills its entries in the same order.
        bam.aPalette.push_back(VidRef::Entry { a[n], a[n + 1], a[n + 2], a[n + 3] });
    }
    bam.aFrames.clear();
    for (uint32_t f = 0; f < nFrames; f++) {
        const size_t e = nFrameTable + 12 * f;
        BamFrameSpec frame;
        frame.nWidth = static_cast<WORD>(U16(a, e));
        frame.nHeight = static_cast<WORD>(U16(a, e + 2));
        frame.nCentreX = static_cast<SHORT>(U16(a, e + 4));
        frame.nCentreY = static_cast<SHORT>(U16(a, e + 6));
        const uint32_t nData = U32(a, e + 8);
        // The top bit of the data offset marks a frame stored without runs; the other 31 bits are
        // the offset itself.
        const bool bPlain = (nData & 0x80000000u) != 0;
        size_t p = nData & 0x7FFFFFFFu;
        const size_t nPixels = size_t(frame.nWidth) * frame.nHeight;
        frame.eStore = bPlain ? BamFrameSpec::PLAIN : BamFrameSpec::RLE;
        frame.aPixels.reserve(nPixels);
        // Decoding stops at the pixel count, since the entry holds no data length. A frame with
        // zero width or height reads no data at all.
        while (frame.aPixels.size() < nPixels) {
            if (p >= a.size()) {
                sError = "frame " + std::to_string(f) + " runs past the file";
                return false;
            }
            const uint8_t v = a[p++];
            // In a run-length frame the marker index is followed by a count byte holding the
            // length less one: marker, 4 stands for five pixels of the marker index. Other bytes
            // stand for themselves.
            if (!bPlain && v == bam.nRleIndex) {
                if (p >= a.size()) {
                    sError = "frame " + std::to_string(f) + " ends inside a run";
                    return false;
                }
                // The run, cut at the frame's end.
                const size_t nRun = std::min(size_t(a[p++]) + 1, nPixels - frame.aPixels.size());
                frame.aPixels.insert(frame.aPixels.end(), nRun, v);
            } else {
                frame.aPixels.push_back(v);
            }
        }
        bam.aFrames.push_back(std::move(frame));
    }
    bam.aSequences.clear();
    const size_t nSequenceTable = nFrameTable + 12 * size_t(nFrames);
    for (uint32_t s = 0; s < nSequences; s++) {
        const uint32_t nCount = U16(a, nSequenceTable + 4 * s);
        const uint32_t nStart = U16(a, nSequenceTable + 4 * s + 2);
        std::vector<uint16_t> aLookup;
        // A count of 0 gives an empty sequence, which is accepted here and refused by LayerCell.
        // The frame numbers are also stored unchecked; LayerCell tests the one it uses.
        for (uint32_t k = 0; k < nCount; k++) {
            const size_t n = nLookup + 2 * (size_t(nStart) + k);
            if (n + 2 > a.size()) {
                sError = "lookup of sequence " + std::to_string(s) + " past the file";
                return false;
            }
            aLookup.push_back(static_cast<uint16_t>(U16(a, n)));
        }
        bam.aSequences.push_back(std::move(aLookup));
    }
    return true;
}

bool ReadGradients(const std::vector<uint8_t>& a, Gradients& g, std::string& sError)
{
    // 54 bytes cover the 14-byte file header and a 40-byte info header, so the fixed fields below
    // can be read without further checks.
    if (a.size() < 54 || a[0] != 'B' || a[1] != 'M') {
        sError = "not a bitmap";
        return false;
    }
    const uint32_t nBits = U16(a, 28);
    const uint32_t nData = U32(a, 10);
    const uint32_t nInfo = U32(a, 14);
    const int32_t nWidth = S32(a, 18);
    const int32_t nHeightField = S32(a, 22);
    // A negative height means that the rows are stored top first; otherwise the bottom row comes
    // first.
    const bool bTopDown = nHeightField < 0;
    const int32_t nHeight = bTopDown ? -nHeightField : nHeightField;
    if (nWidth <= 0 || nHeight <= 0 || (nBits != 24 && nBits != 8)) {
        sError = "unexpected bitmap layout";
        return false;
    }
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes at 24 bits,
    // stored as 16, and 5 bytes at 8 bits, stored as 8.
    const size_t nStride = (size_t(nWidth) * nBits / 8 + 3) & ~size_t(3);
    if (uint64_t(nData) + uint64_t(nStride) * uint64_t(nHeight) > a.size()) {
        sError = "pixels past the file";
        return false;
    }
    g.nWidth = nWidth;
    g.nHeight = nHeight;
    g.aColours.assign(size_t(nWidth) * size_t(nHeight), 0);
    for (int32_t y = 0; y < nHeight; y++) {
        const size_t nRow = nData + nStride * size_t(bTopDown ? y : nHeight - 1 - y);
        for (int32_t x = 0; x < nWidth; x++) {
            uint8_t r, gr, b;
            if (nBits == 24) {
                b = a[nRow + 3 * size_t(x)];
                gr = a[nRow + 3 * size_t(x) + 1];
                r = a[nRow + 3 * size_t(x) + 2];
            } else {
                // The colour table starts right after the info header, whose size is nInfo, with
                // four bytes per entry. It is checked per pixel, so a short table matters just
                // when a pixel refers to an entry beyond its end.
                const size_t e = 14 + nInfo + 4 * size_t(a[nRow + size_t(x)]);
                if (e + 3 > a.size()) {
                    sError = "colour table past the file";
                    return false;
                }
                b = a[e];
                gr = a[e + 1];
                r = a[e + 2];
            }
            g.aColours[size_t(y) * size_t(nWidth) + size_t(x)] = uint32_t(r) | (uint32_t(gr) << 8) | (uint32_t(b) << 16);
        }
    }
    return true;
}

std::vector<VidRef::Entry> RangePalette(const Gradients& gradients, const uint8_t aColours[7])
{
    std::vector<VidRef::Entry> a(256);
    // The colour key is pure green, in blue, green, red order.
    a[0] = VidRef::Entry { 0, 255, 0, 0 };
    for (int r = 0; r < 7; r++) {
        const int nRow = aColours[r];
        // An image with fewer than 12 columns leaves all seven ranges unfilled, not just the one
        // at hand.
        if (nRow >= gradients.nHeight || gradients.nWidth < 12) {
            continue;
        }
        for (int c = 0; c < 12; c++) {
            const uint32_t rgb = gradients.At(c, nRow);
            // Range 2, column 5 lands at index 4 + 24 + 5 = 33. The shifts turn the red-low colour
            // into the entry's blue-first order.
            a[size_t(4 + 12 * r + c)] = VidRef::Entry { uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 0 };
        }
    }
    return a;
}

VidRef::Frame Mirror(const VidRef::Frame& frame)
{
    VidRef::Frame m = frame;
    // Pixel x moves to width - 1 - x while the centre moves to width - centre, which gives the
    // one-pixel shift of the FX landing. With width 20 and centre 8, the pixel at 11 (3 to the
    // right) goes to 8, which is 12 - 1 - 3.
    m.nCentreX = frame.nWidth - frame.nCentreX;
    for (int y = 0; y < frame.nHeight; y++) {
        for (int x = 0; x < frame.nWidth; x++) {
            m.aPixels[size_t(y) * size_t(frame.nWidth) + size_t(frame.nWidth - 1 - x)] = frame.At(x, y);
        }
    }
    return m;
}

bool LayerCell(const Bam& bam, int nSequence, int nFrame, const std::vector<VidRef::Entry>& aPalette, uint32_t rgbTint,
    bool bMirror, VidRef::Cell& cell, std::string& sError)
{
    // The test for an empty sequence also guards the modulo below against division by zero. Both
    // failure returns come before the cell is written, so it keeps its old contents.
    if (nSequence < 0 || size_t(nSequence) >= bam.aSequences.size() || bam.aSequences[size_t(nSequence)].empty()) {
        sError = "no sequence " + std::to_string(nSequence);
        return false;
    }
    const std::vector<uint16_t>& aLookup = bam.aSequences[size_t(nSequence)];
    const int nLength = int(aLookup.size());
    int nIndex = nFrame % nLength;
    // The remainder of a negative number is negative in C++, so frame -1 of a four-frame sequence
    // becomes 3.
    if (nIndex < 0) {
        nIndex += nLength;
    }
    const uint16_t nBamFrame = aLookup[size_t(nIndex)];
    if (nBamFrame >= bam.aFrames.size()) {
        sError = "lookup names frame " + std::to_string(nBamFrame);
        return false;
    }
    cell.frame = VidRef::MakeFrame(bam.aFrames[nBamFrame], bam.nRleIndex);
    if (bMirror) {
        cell.frame = Mirror(cell.frame);
    }
    cell.palette = aPalette;
    cell.ePaletteType = VidRef::PALETTE_RANGE;
    cell.colors = VidRef::ColorRecord();
    cell.colors.rgbTint = rgbTint;
    cell.nPhase = 0;
    cell.bShadowOn = true;
    // This is the wrapped position in the sequence, not the BAM frame number found through the
    // lookup.
    cell.nCurrentFrame = nIndex;
    return true;
}

void DrawFigure(VidRef::Image& screen, const VidRef::Display& display, const Figure& figure, const VidRef::Rect& rClip)
{
    // The copy starts with the background so that translucent shadow pixels have something to
    // blend with, and each layer blends over those before it.
    VidRef::Image fx = screen;
    for (const VidRef::Cell& cell : figure.aLayers) {
        VidRef::FxRender(fx, figure.ptScreen.x, figure.ptScreen.y, cell, display, figure.dwFlags, figure.nTransVal);
    }
    const uint32_t nKey = display.Key();
    // The clip is applied while copying back, not while drawing, and its right and bottom edges
    // are exclusive. Parts of it outside the screen are skipped.
    for (int y = rClip.top; y < rClip.bottom; y++) {
        for (int x = rClip.left; x < rClip.right; x++) {
            if (!screen.Inside(x, y)) {
                continue;
            }
            const uint32_t v = fx.Get(x, y);
            // A pixel that ends up as the colour key leaves the screen as it was, even where a
            // layer drew it.
            if (v != nKey) {
                screen.Set(x, y, v);
            }
        }
    }
}

} // namespace PaperDollRef
