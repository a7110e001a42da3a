/*
 * Builds ACM streams that look random but depend only on the seed and the shape. AcmSynth settles
 * the sizes, collects the bits of all blocks in a CAcmBitWriter, chooses the sample count and then
 * puts the header in front. All choices come from one CDraw in a fixed order, so adding, dropping
 * or moving a draw changes what follows it for the same seed. Fixing the levels, rows or blocks in
 * the shape skips a draw and has that effect too.
 */
#include "AcmSynth.h"

#include "CAcmWriter.h"
#include "stream/CWriteStream.h"

#include <random>

namespace {

// Every code with a coder, and the reserved ones.
constexpr int BAND_CODES[]
    = { 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 29 };
// AcmSynth picks an entry with Between(0, 5), so a change in length must be made there as well.
constexpr int RESERVED_CODES[] = { 1, 2, 25, 28, 30, 31 };

// The C++ standard fixes the output of mt19937 but not that of the library's distributions, so the
// plain remainder keeps a seed's stream the same on every standard library.
class CDraw {
public:
    explicit CDraw(DWORD nSeed)
        : m_rng(nSeed)
    {
    }
    // Uniform in [nLow, nHigh].
    int Between(int nLow, int nHigh)
    {
        return nLow + static_cast<int>(m_rng() % static_cast<DWORD>(nHigh - nLow + 1));
    }
    bool OneIn(int n) { return m_rng() % static_cast<DWORD>(n) == 0; }

private:
    std::mt19937 m_rng;
};

DWORD DrawScale(CDraw& draw)
{
    // One draw in four is tiny (0 included), one in four has the top bit of the 16 set, and the
    // other half covers the full range.
    switch (draw.Between(0, 3)) {
    case 0:
        return static_cast<DWORD>(draw.Between(0, 8));
    case 1:
        return static_cast<DWORD>(draw.Between(32768, 65535));
    default:
        return static_cast<DWORD>(draw.Between(0, 65535));
    }
}

// One column's bits with coder nCode: values of its alphabet (zero one time in two for the
// coders with short zero codes), or whole random codes for the triple and pair coders.
void DrawColumn(CDraw& draw, int nCode, DWORD nRows, CAcmBitWriter& bits)
{
    if (nCode == 19 || nCode == 22 || nCode == 29) {
        const DWORD nWidth = nCode == 19 ? 5 : 7;
        const DWORD nPerCode = nCode == 29 ? 2 : 3;
        // The last code is written whole even if it has more digits than rows left: 7 rows at 3
        // per code take 3 codes.
        for (DWORD r = 0; r < nRows; r += nPerCode) {
            bits.Put(static_cast<DWORD>(draw.Between(0, (1 << nWidth) - 1)), nWidth);
        }
        return;
    }
    int nLow = 0;
    int nHigh = 0;
    CAcmWriter::CodeRange(nCode, nLow, nHigh);
    std::vector<int> aValues(nRows);
    for (int& k : aValues) {
        // For codes below 17 the short circuit skips the OneIn draw.
        k = nCode >= 17 && draw.OneIn(2) ? 0 : draw.Between(nLow, nHigh);
    }
    CAcmWriter::CodeColumn(nCode, aValues.data(), nRows, &bits);
}

} // namespace

SAcmSynthStream AcmSynth(DWORD nSeed, const SAcmSynthShape& shape)
{
    CDraw draw(nSeed * 2654435761u + 12345u);
    SAcmSynthStream s;
    s.nLevels = static_cast<DWORD>(shape.nLevels >= 0 ? shape.nLevels : draw.Between(0, 10));
    s.nRows = static_cast<DWORD>(shape.nRows >= 1 ? shape.nRows : draw.Between(1, 70));
    const DWORD nColumns = 1u << s.nLevels;
    const DWORD nBlockSize = nColumns * s.nRows;
    int nBlocks = shape.nBlocks;
    if (nBlocks < 1) {
        nBlocks = nBlockSize > 20000 ? draw.Between(1, 2) : draw.Between(1, 3);
    }
    s.nBlocksWritten = static_cast<DWORD>(nBlocks);
    s.bReserved = shape.bReservedCodes && draw.OneIn(12);

    CAcmBitWriter bits;
    for (int b = 0; b < nBlocks; b++) {
        bits.Put(static_cast<DWORD>(draw.Between(0, 15)), 4);
        const DWORD v = DrawScale(draw);
        s.aScales.push_back(v);
        bits.Put(v, 16);
        // nColumns stands for "none", since c never reaches it. Only the last block can hold a
        // reserved code, so the blocks before it stay decodable.
        const DWORD nReservedColumn = s.bReserved && b == nBlocks - 1
            ? static_cast<DWORD>(draw.Between(0, static_cast<int>(nColumns) - 1))
            : nColumns;
        for (DWORD c = 0; c < nColumns; c++) {
            if (c == nReservedColumn) {
                const int nCode = RESERVED_CODES[draw.Between(0, 5)];
                s.aCodes.push_back(nCode);
                bits.Put(static_cast<DWORD>(nCode), 5);
                bits.Put(static_cast<DWORD>(draw.Between(0, 0xFFFFFF)), 24); // bits nobody reads
                // The block ends here, but nBlocksWritten still counts it.
                break;
            }
            const int nCode = BAND_CODES[draw.Between(
                0, static_cast<int>(sizeof(BAND_CODES) / sizeof(BAND_CODES[0])) - 1)];
            s.aCodes.push_back(nCode);
            bits.Put(static_cast<DWORD>(nCode), 5);
            DrawColumn(draw, nCode, s.nRows, bits);
        }
    }

    // The count: into the last block written, or (sometimes) past the blocks written.
    const DWORD nWritten = static_cast<DWORD>(nBlocks) * nBlockSize;
    // With 3 blocks of 100 this gives 201 to 300, so a decoder has to enter the last block.
    s.nSamples = nWritten - static_cast<DWORD>(draw.Between(0, static_cast<int>(nBlockSize) - 1));
    if (shape.bShortStreams && draw.OneIn(8)) {
        s.nSamples = nWritten + static_cast<DWORD>(draw.Between(1, static_cast<int>(2 * nBlockSize)));
    }
    // Applied after the draws above, so a fixed count leaves the channel draw below unchanged.
    if (shape.nSamples >= 0) {
        s.nSamples = static_cast<DWORD>(shape.nSamples);
    }

    CWriteStream out;
    CAcmWriter::WriteHeader(
        s.nSamples, static_cast<WORD>(draw.Between(1, 2)), 22050, s.nLevels, s.nRows, out);
    const std::vector<BYTE> aBits = bits.Bytes();
    out.WriteBytes(aBits.data(), static_cast<DWORD>(aBits.size()));
    s.aBytes = out.Buffer();
    return s;
}
