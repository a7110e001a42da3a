// Sprite files for the video tests (see the header).
#include "BamBuilder.h"

#include <random>

#include "CBamWriter.h"
#include "CBitmapWriter.h"
#include "stream/CWriteStream.h"

namespace {

// Header byte holding the number of sequences.
const DWORD SEQUENCE_BYTE_OFFSET = 10;

// Index of the pointer's body and of the digits (d + 2).
const BYTE POINTER_BODY = 12;

// Leaves eStore at its default, RLE. A caller that wants another form sets it on the result, as
// RleEdge does.
BamFrameSpec Frame(WORD nWidth, WORD nHeight, SHORT nCentreX, SHORT nCentreY, std::vector<BYTE> aPixels)
{
    BamFrameSpec frame;
    frame.nWidth = nWidth;
    frame.nHeight = nHeight;
    frame.nCentreX = nCentreX;
    frame.nCentreY = nCentreY;
    frame.aPixels = std::move(aPixels);
    return frame;
}

// A w x h frame of one index with a transparent (index 0) 4 x 4 top-left corner.
std::vector<BYTE> CorneredPixels(WORD nWidth, WORD nHeight, BYTE nIndex)
{
    std::vector<BYTE> aPixels(static_cast<size_t>(nWidth) * nHeight, nIndex);
    // The second test in each loop keeps the corner inside a frame that is smaller than 4 pixels
    // either way.
    for (WORD y = 0; y < 4 && y < nHeight; y++) {
        for (WORD x = 0; x < 4 && x < nWidth; x++) {
            aPixels[static_cast<size_t>(y) * nWidth + x] = 0;
        }
    }
    return aPixels;
}

} // namespace

BamBuilder::BamBuilder()
    : m_nRleIndex(0)
    , m_aPalette(TestPalette(ENTRY1_BLACK, 1))
    , m_nForcedSequenceByte(-1)
{
}

BamBuilder& BamBuilder::SetRleIndex(BYTE nIndex)
{
    m_nRleIndex = nIndex;
    return *this;
}

BamBuilder& BamBuilder::SetPalette(const std::vector<RGBQUAD>& aPalette)
{
    m_aPalette = aPalette;
    // WriteBam reads 256 entries without looking at the size, so a shorter palette is filled up
    // with zero entries and a longer one is cut.
    m_aPalette.resize(256, RGBQUAD {});
    return *this;
}

WORD BamBuilder::AddFrame(const BamFrameSpec& frame)
{
    m_aFrames.push_back(frame);
    // This number is what AddSequence expects in its lists. It holds because frames are only ever
    // appended.
    return static_cast<WORD>(m_aFrames.size() - 1);
}

BamBuilder& BamBuilder::AddSequence(const std::vector<WORD>& aFrames)
{
    m_aSequences.push_back(aFrames);
    return *this;
}

BamBuilder& BamBuilder::ForceSequenceByte(BYTE nValue)
{
    m_nForcedSequenceByte = nValue;
    return *this;
}

namespace {

// Replays the builder's contents into a CBamWriter: settings and palette first, then the frames,
// then the sequences that refer to them. A refusal at any step gives an empty vector and drops the
// error text, so callers must check for an empty result.
std::vector<BYTE> WriteBam(const BamBuilder& bam, BOOL bHeaderOnly, int nForcedSequenceByte)
{
    CBamWriter writer;
    std::string sError;
    writer.SetHeaderOnly(bHeaderOnly);
    writer.SetCompressedIndex(bam.GetRleIndex());
    BYTE aPalette[1024];
    for (int i = 0; i < 256; i++) {
        const RGBQUAD& q = bam.GetPalette()[static_cast<size_t>(i)];
        aPalette[i * 4 + 0] = q.rgbBlue;
        aPalette[i * 4 + 1] = q.rgbGreen;
        aPalette[i * 4 + 2] = q.rgbRed;
        aPalette[i * 4 + 3] = q.rgbReserved;
    }
    writer.SetPalette(aPalette);
    // The number the writer returns in nFrame is not used. Sequences carry the numbers AddFrame
    // gave out, so the frames must be passed on in the same order.
    for (const BamFrameSpec& f : bam.Frames()) {
        DWORD nFrame = 0;
        BOOL bDone = FALSE;
        switch (f.eStore) {
        case BamFrameSpec::RLE:
            bDone = writer.AddRleFrame(f.nWidth, f.nHeight, f.nCentreX, f.nCentreY, f.aPixels.data(), &nFrame, sError);
            break;
        case BamFrameSpec::PLAIN:
            bDone = writer.AddPlainFrame(f.nWidth, f.nHeight, f.nCentreX, f.nCentreY, f.aPixels.data(), &nFrame, sError);
            break;
        // The stream goes to the writer with its own length, and aPixels is ignored. This is how a
        // test stores data that does not match the frame's size.
        case BamFrameSpec::RAW:
            bDone = writer.AddRawFrame(f.nWidth, f.nHeight, f.nCentreX, f.nCentreY, f.bRawPlain, f.aRaw.data(),
                static_cast<DWORD>(f.aRaw.size()), &nFrame, sError);
            break;
        }
        if (!bDone) {
            return {};
        }
    }
    for (const std::vector<WORD>& aSequence : bam.Sequences()) {
        if (!writer.AddSequence(aSequence, sError)) {
            return {};
        }
    }
    CWriteStream out;
    if (!writer.Write(out, sError)) {
        return {};
    }
    std::vector<BYTE> aBytes = out.Buffer();
    // The byte is patched after writing, so the sequences themselves stay complete and only the
    // header's count changes. The test is for 0 or more because 0 is a value worth forcing and -1
    // means no patch.
    if (nForcedSequenceByte >= 0 && aBytes.size() > SEQUENCE_BYTE_OFFSET) {
        aBytes[SEQUENCE_BYTE_OFFSET] = static_cast<BYTE>(nForcedSequenceByte);
    }
    return aBytes;
}

} // namespace

std::vector<BYTE> BamBuilder::Bam() const
{
    return WriteBam(*this, FALSE, m_nForcedSequenceByte);
}

std::vector<BYTE> BamBuilder::Bah() const
{
    // The forced sequence byte applies here too, so the twin's header agrees with that of the full
    // file.
    return WriteBam(*this, TRUE, m_nForcedSequenceByte);
}

std::vector<BYTE> BamBuilder::RandomPixels(WORD nWidth, WORD nHeight, BYTE nRle, uint32_t nSeed)
{
    // The standard fixes the output of mt19937, and plain remainders are used in place of the
    // library's distributions, whose results may differ between implementations. A seed therefore
    // gives the same frame everywhere.
    std::mt19937 rng(nSeed);
    const size_t nPixels = static_cast<size_t>(nWidth) * nHeight;
    std::vector<BYTE> aPixels(nPixels, nRle);
    size_t n = 0;
    BOOL bTransparent = (rng() & 1) != 0;
    while (n < nPixels) {
        // Segments alternate: transparent runs up to two rows long, opaque stretches of
        // seeded indexes with some shadow pixels.
        const size_t nLimit = bTransparent ? 2u * nWidth + 1u : static_cast<size_t>(nWidth) + 1u;
        // At a width of 60 a transparent run is 1 to 121 pixels long and an opaque stretch 1 to
        // 61. The inner loop cuts the last segment off at the end of the frame.
        const size_t nLength = 1 + rng() % nLimit;
        for (size_t i = 0; i < nLength && n < nPixels; i++, n++) {
            if (bTransparent) {
                aPixels[n] = nRle;
            } else {
                // Any index but the run-length one (index 0 is a pixel when nRle is not 0).
                BYTE nIndex = (rng() % 8 == 0) ? 1 : static_cast<BYTE>(rng() % 256);
                // Adding 2 can't give nRle back, even when the byte wraps: 255 becomes 1. With
                // nRle 1 the shadow pixels are moved to index 3 as well.
                if (nIndex == nRle) {
                    nIndex = static_cast<BYTE>(nRle + 2);
                }
                aPixels[n] = nIndex;
            }
        }
        bTransparent = !bTransparent;
    }
    return aPixels;
}

std::vector<RGBQUAD> BamBuilder::TestPalette(EEntry1 eEntry1, uint32_t nSeed)
{
    std::mt19937 rng(nSeed);
    std::vector<RGBQUAD> aPalette(256);
    // All 256 entries are drawn before the fixed ones are laid over them, so a seed gives the same
    // remaining colours whichever kind of entry 1 is chosen.
    for (RGBQUAD& q : aPalette) {
        q.rgbBlue = static_cast<BYTE>(rng());
        q.rgbGreen = static_cast<BYTE>(rng());
        q.rgbRed = static_cast<BYTE>(rng());
        q.rgbReserved = 0;
    }
    aPalette[0] = RGBQUAD { 0, 255, 0, 0 };
    switch (eEntry1) {
    case ENTRY1_BLACK:
        aPalette[1] = RGBQUAD { 0, 0, 0, 0 };
        break;
    case ENTRY1_BLACK_RESERVED1:
        aPalette[1] = RGBQUAD { 0, 0, 0, 1 };
        break;
    case ENTRY1_GREY:
        aPalette[1] = RGBQUAD { 128, 128, 128, 0 };
        break;
    }
    aPalette[5] = RGBQUAD { 0, 255, 0, 0 };
    // The order is blue, green, red, reserved, so this is red 10, green 20, blue 30.
    aPalette[6] = RGBQUAD { 30, 20, 10, 0 };
    aPalette[7] = RGBQUAD { 32, 32, 32, 0 };
    aPalette[8] = RGBQUAD { 5, 0, 0, 0 };
    return aPalette;
}

std::vector<BYTE> BamBuilder::GradientBmp()
{
    const DWORD nWidth = 12;
    const DWORD nHeight = 16;
    std::vector<BYTE> aPixels(nWidth * nHeight * 3);
    // The level runs from 20 to 240 across the row and is scaled by a factor of at most 255 per
    // channel, so the results fit a byte. Row 0 has the factors 0, 64 and 128, and its last cell
    // comes to (0, 60, 120).
    for (DWORD y = 0; y < nHeight; y++) {
        for (DWORD x = 0; x < nWidth; x++) {
            // Row y: a ramp from dark to light of one hue.
            const DWORD nLevel = 20 + x * 20;
            BYTE* p = &aPixels[(y * nWidth + x) * 3];
            p[0] = static_cast<BYTE>((nLevel * ((y * 37) % 256)) / 255); // red
            p[1] = static_cast<BYTE>((nLevel * ((y * 91 + 64) % 256)) / 255); // green
            p[2] = static_cast<BYTE>((nLevel * ((y * 53 + 128) % 256)) / 255); // blue
        }
    }
    BYTE* pGreen = &aPixels[(2 * nWidth + 3) * 3];
    pGreen[0] = 0;
    pGreen[1] = 255;
    pGreen[2] = 0;
    CWriteStream out;
    std::string sError;
    if (!CBitmapWriter::Write24(nWidth, nHeight, aPixels.data(), out, sError)) {
        return {};
    }
    return out.Buffer();
}

// ---- named BAMs ------------------------------------------------------------------------------------

BamBuilder BamBuilder::Sprite()
{
    BamBuilder bam;
    std::vector<WORD> aLoop;
    // The frames grow from 60 x 76 to 64 x 80, and each has its own seed, so no two in the loop
    // share a size.
    for (uint32_t n = 0; n < 5; n++) {
        const WORD nWidth = static_cast<WORD>(60 + n);
        const WORD nHeight = static_cast<WORD>(76 + n);
        aLoop.push_back(bam.AddFrame(Frame(nWidth, nHeight, 21, 70, RandomPixels(nWidth, nHeight, 0, 100 + n))));
    }
    bam.AddSequence(aLoop);
    std::vector<WORD> aSecond;
    // The centre (-3, 90) lies outside the 64 x 80 frame on both axes.
    for (uint32_t n = 0; n < 2; n++) {
        aSecond.push_back(bam.AddFrame(Frame(64, 80, -3, 90, RandomPixels(64, 80, 0, 200 + n))));
    }
    bam.AddSequence(aSecond);
    return bam;
}

BamBuilder BamBuilder::RleEdge()
{
    BamBuilder bam;
    BamFrameSpec frame = Frame(4, 3, 0, 0, {});
    frame.eStore = BamFrameSpec::RAW;
    // A 0 is followed by a count of further transparent pixels: 0 1 stands for 2 and 0 4 for 5.
    // The stream thus holds 1 + 2 + 1 + 5 + 3 = 12 pixels, exactly 4 x 3, and the run of 5 starts
    // at pixel 4 and crosses into the last row.
    frame.aRaw = { 5, 0, 1, 6, 0, 4, 7, 8, 9 };
    bam.AddSequence({ bam.AddFrame(frame) });
    return bam;
}

BamBuilder BamBuilder::Wide()
{
    BamBuilder bam;
    // At this width a transparent run can exceed the 256 pixels that one count byte covers.
    bam.AddSequence({ bam.AddFrame(Frame(300, 2, 0, 0, RandomPixels(300, 2, 0, 300))) });
    return bam;
}

BamBuilder BamBuilder::Empty()
{
    BamBuilder bam;
    bam.AddSequence({ bam.AddFrame(Frame(0, 8, 0, 0, {})) });
    return bam;
}

BamBuilder BamBuilder::Seq0()
{
    BamBuilder bam;
    for (BYTE n = 0; n < 3; n++) {
        bam.AddFrame(Frame(2, 2, 0, 0, std::vector<BYTE>(4, static_cast<BYTE>(n + 2))));
    }
    // The counter is a WORD because a BYTE would wrap before reaching 256. Sequence 4 shows frame
    // 1, whose pixels are all index 3.
    for (WORD s = 0; s < 256; s++) {
        bam.AddSequence({ static_cast<WORD>(s % 3) });
    }
    bam.ForceSequenceByte(0);
    return bam;
}

BamBuilder BamBuilder::Long()
{
    BamBuilder bam;
    for (BYTE n = 0; n < 3; n++) {
        bam.AddFrame(Frame(1, 1, 0, 0, { static_cast<BYTE>(n + 2) }));
    }
    std::vector<WORD> aLookup;
    // The 300 entries share three stored frames, so the sequence is long while the pixel data
    // stays tiny; entry 299 shows frame 2.
    for (WORD f = 0; f < 300; f++) {
        aLookup.push_back(static_cast<WORD>(f % 3));
    }
    bam.AddSequence(aLookup);
    return bam;
}

BamBuilder BamBuilder::Number()
{
    BamBuilder bam;
    std::vector<WORD> aDigits;
    for (int d = 0; d < 10; d++) {
        // The 35 indexes are 5 x 7. Starting at index 2 keeps the digits clear of the transparent
        // index 0 and the shadow index 1.
        aDigits.push_back(bam.AddFrame(Frame(5, 7, 2, 3, std::vector<BYTE>(35, static_cast<BYTE>(d + 2)))));
    }
    bam.AddSequence(aDigits);
    return bam;
}

BamBuilder BamBuilder::Pointer()
{
    BamBuilder bam;
    bam.AddSequence({ bam.AddFrame(Frame(32, 32, 0, 0, CorneredPixels(32, 32, POINTER_BODY))) });
    return bam;
}

BamBuilder BamBuilder::SmallPointer()
{
    BamBuilder bam;
    bam.AddSequence({ bam.AddFrame(Frame(10, 10, 5, 5, std::vector<BYTE>(100, POINTER_BODY))) });
    return bam;
}

BamBuilder BamBuilder::VisCells()
{
    BamBuilder bam;
    std::vector<WORD> aCells;
    for (int n = 0; n < 8; n++) {
        // The solid index identifies the cell: a pixel of index 5 outside the corner can only come
        // from frame 3.
        aCells.push_back(bam.AddFrame(Frame(32, 32, 0, 0, CorneredPixels(32, 32, static_cast<BYTE>(n + 2)))));
    }
    bam.AddSequence(aCells);
    return bam;
}
