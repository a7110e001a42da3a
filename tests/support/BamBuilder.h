// BamBuilder: sprite (BAM) files for the video tests, built on the tkdata BAM writer.
//
// Frames are given as index arrays (top row first) and stored run-length coded with the chosen
// run-length index, or plain (bit 31), or as a raw stream taken as given (runs across rows, a
// count of 0, truncated data). Sequences list frame numbers. The palette is 256 entries of
// blue, green, red, reserved. The header's sequence byte can be forced (0 = 256 sequences), and
// the header-only twin (BAH) written beside the BAM.
//
// Named BAMs (the static makers):
//   Sprite    2 sequences (a 5-frame loop and a 2-frame one) of about 64 x 80 frames with shadow
//             pixels (index 1), runs crossing rows and an off-centre centre point
//   RleEdge   one 4 x 3 frame, RLE index 0, stored as the stream 5 0 1 6 0 4 7 8 9
//   Wide      one 300 x 2 frame
//   Empty     one 0 x 8 frame
//   Seq0      the header's sequence byte 0 (256 sequences: sequence n holds frame n % frames)
//   Long      one sequence of 300 frames (1 x 1)
//   Number    10 frames of 5 x 7, centre (2, 3), digit d all in index d + 2
//   Pointer   32 x 32, centre (0, 0), a transparent 4 x 4 top-left corner, body in index 12
//   SmallPointer 10 x 10, centre (5, 5)
//   VisCells  8 frames of 32 x 32, frame n in index n + 2 with a transparent 4 x 4 corner
// All of them use TestPalette(ENTRY1_BLACK, 1) unless a palette is set afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PlTypes.h"

struct BamFrameSpec {
    enum EStore { RLE, PLAIN, RAW };
    WORD nWidth = 0;
    WORD nHeight = 0;
    SHORT nCentreX = 0;
    SHORT nCentreY = 0;
    std::vector<BYTE> aPixels; // RLE and PLAIN: nWidth x nHeight indexes
    EStore eStore = RLE;
    std::vector<BYTE> aRaw; // RAW: the stored bytes as they are
    BOOL bRawPlain = FALSE; // RAW: the data word's plain bit
};

class BamBuilder {
public:
    // Kinds of palette entry 1 of TestPalette.
    enum EEntry1 { ENTRY1_BLACK, ENTRY1_BLACK_RESERVED1, ENTRY1_GREY };

    BamBuilder();

    BamBuilder& SetRleIndex(BYTE nIndex);
    BYTE GetRleIndex() const { return m_nRleIndex; }
    BamBuilder& SetPalette(const std::vector<RGBQUAD>& aPalette); // 256 entries
    const std::vector<RGBQUAD>& GetPalette() const { return m_aPalette; }
    // Adds a frame; its number.
    WORD AddFrame(const BamFrameSpec& frame);
    BamBuilder& AddSequence(const std::vector<WORD>& aFrames);
    // Writes this value into the header's sequence-count byte instead of the real count.
    BamBuilder& ForceSequenceByte(BYTE nValue);

    const std::vector<BamFrameSpec>& Frames() const { return m_aFrames; }
    const std::vector<std::vector<WORD>>& Sequences() const { return m_aSequences; }

    // The BAM file, and its header-only twin (BAH).
    std::vector<BYTE> Bam() const;
    std::vector<BYTE> Bah() const;

    // ---- named BAMs --------------------------------------------------------------------------------
    static BamBuilder Sprite();
    static BamBuilder RleEdge();
    static BamBuilder Wide();
    static BamBuilder Empty();
    static BamBuilder Seq0();
    static BamBuilder Long();
    static BamBuilder Number();
    static BamBuilder Pointer();
    static BamBuilder SmallPointer();
    static BamBuilder VisCells();

    // A seeded frame of nWidth x nHeight indexes: about half of the pixels the RLE index nRle
    // (in runs, some crossing rows), some shadow pixels (1), the rest seeded among the other
    // indexes (index 0 among them when nRle is not 0).
    static std::vector<BYTE> RandomPixels(WORD nWidth, WORD nHeight, BYTE nRle, uint32_t nSeed);

    // The test palette: entry 0 pure green (0, 255, 0, 0); entry 1 as eEntry1 (00 00 00 00,
    // 00 00 00 01 or grey 128); entry 5 pure green; entries 6-8 near black (<= 32); the rest
    // seeded by nSeed.
    static std::vector<RGBQUAD> TestPalette(EEntry1 eEntry1, uint32_t nSeed);

    // The gradient bitmap: 12 x 16, 24 bits, one hue ramp per row, cell (3, 2) pure green.
    static std::vector<BYTE> GradientBmp();

private:
    BYTE m_nRleIndex;
    std::vector<RGBQUAD> m_aPalette;
    std::vector<BamFrameSpec> m_aFrames;
    std::vector<std::vector<WORD>> m_aSequences;
    int m_nForcedSequenceByte; // -1: the real count
};
