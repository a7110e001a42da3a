// The naive movie model (see the header).
#include "CMveModel.h"

#include <cstring>

namespace {

// Steps for sound codes 0 to 127. DeltaTableEntry negates these for the codes above 128, so
// changing an entry changes its mirror too. DecodeSound adds modulo 65536, so a negative value
// near the end acts as a large step: -29973 adds the same as 35563.
const SHORT s_aDeltaLow[128] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 47, 51, 56, 61, 66,
    72, 79, 86, 94, 102, 112, 122, 133, 145, 158, 173, 189, 206, 225, 245, 267, 292, 318, 348, 379, 414, 452, 493,
    538, 587, 640, 699, 763, 832, 908, 991, 1081, 1180, 1288, 1405, 1534, 1673, 1826, 1993, 2175, 2373, 2590,
    2826, 3084, 3365, 3672, 4008, 4373, 4772, 5208, 5683, 6202, 6767, 7385, 8059, 8794, 9597, 10472, 11428,
    12471, 13609, 14851, 16206, 17685, 19298, 21060, 22981, 25078, 27367, 29864, 32589, -29973, -26728, -23186,
    -19322, -15105, -10503, -5481, -1 };

// Exactly 20 bytes: 19 characters and the terminating zero, which Play compares as well.
const char s_szSignature[20] = "Velquarin MVE File\x1A";

// Both helpers assemble the value byte by byte, so neither alignment nor the host's byte order
// matters. They check no length; callers do that first.
WORD Get16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
// The top byte is widened before its shift because 0x80 << 24 would not fit a signed int.
DWORD Get32(const BYTE* p) { return static_cast<DWORD>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<DWORD>(p[3]) << 24); }

// Reads one flag after another from a skip map (16-bit words, flags from the highest bit down,
// the lowest set bit ending the word; a word of 0 gives 16 flags of 0).
class CSkipFlags {
public:
    // Holds a reference, so the map must outlive this object and stay unchanged while flags are
    // read.
    CSkipFlags(const std::vector<BYTE>& aMap) : m_aMap(aMap) {}
    BOOL Next(BOOL& bFlag)
    {
        // A loop, not a single test, because a word may hold no flags at all: in 0x8000 the lowest
        // set bit is bit 15, nothing stands above it, and the next word must be loaded.
        while (m_nLeft == 0) {
            if (m_nPos + 2 > m_aMap.size()) {
                return FALSE;
            }
            m_nWord = Get16(m_aMap.data() + m_nPos);
            m_nPos += 2;
            if (m_nWord == 0) {
                m_nLeft = 16;
            } else {
                int nLowest = 0;
                while (((m_nWord >> nLowest) & 1) == 0) {
                    nLowest++;
                }
                // The flags are the bits above the lowest set bit. 0xA800 has bit 11 lowest, so 15
                // - 11 = 4 flags follow, from bit 15 down: 1, 0, 1, 0.
                m_nLeft = 15 - nLowest;
            }
            m_nBit = 15;
        }
        bFlag = (m_nWord >> m_nBit) & 1;
        m_nBit--;
        m_nLeft--;
        return TRUE;
    }

private:
    const std::vector<BYTE>& m_aMap;
    size_t m_nPos = 0;
    WORD m_nWord = 0;
    int m_nLeft = 0;
    int m_nBit = 15;
};

} // namespace

SHORT CMveFrameModel::DeltaTableEntry(BYTE nIndex)
{
    if (nIndex < 128) {
        return s_aDeltaLow[nIndex];
    }
    // 128 needs a case of its own, since 256 - 128 would index one past the table. Other high
    // codes mirror the low ones: code 44 gives 47 and code 212 gives -47.
    if (nIndex == 128) {
        return 1;
    }
    return static_cast<SHORT>(-s_aDeltaLow[256 - nIndex]);
}

// Splits the byte into two ranges of displacement. 0 to 55 reach 8 to 14 pixels right and 0 to 7
// down; 56 to 255 reach -14 to 14 across and 8 to 14 down. The source therefore never overlaps the
// block itself: 70 gives (0, 8), the block directly below. Coding 3 negates both parts to reach
// left or up.
void CMveFrameModel::MotionA(BYTE nByte, int& x, int& y)
{
    if (nByte < 56) {
        x = 8 + nByte % 7;
        y = nByte / 7;
    } else {
        x = -14 + (nByte - 56) % 29;
        y = 8 + (nByte - 56) / 29;
    }
}

// The low nibble is x and the high nibble y, each from -8 to 7, so 0x88 means no motion.
void CMveFrameModel::MotionB(BYTE nByte, int& x, int& y)
{
    x = -8 + (nByte & 15);
    y = -8 + (nByte >> 4);
}

CMveFrameModel::CMveFrameModel()
    : m_bTrueColour(FALSE)
    , m_nBlocksWide(0)
    , m_nBlocksHigh(0)
    , m_nCount(1)
    , m_nPixelWidth(0)
    , m_nPixelHeight(0)
    , m_nCurrent(0)
    , m_bHalf(FALSE)
{
}

BOOL CMveFrameModel::Setup(WORD nWidth, WORD nHeight, WORD nCount, BOOL bTrueColour, BOOL bHalfHeight)
{
    // The 64-bit products keep large 16-bit sizes from wrapping past the limit of 4096 pixels.
    // Half height is accepted for 8-bit movies with a count of 1. A refusal comes before any
    // member changes, so the old buffers stay usable.
    if (nWidth == 0 || nHeight == 0 || nCount == 0 || 8ull * nWidth > 4096 || 8ull * nHeight * nCount > 4096
        || (bHalfHeight && (bTrueColour || nCount != 1))) {
        return FALSE;
    }
    m_bHalf = bHalfHeight;
    m_bTrueColour = bTrueColour;
    m_nBlocksWide = nWidth;
    m_nBlocksHigh = nHeight;
    m_nCount = nCount;
    m_nPixelWidth = 8u * nWidth;
    m_nPixelHeight = (bHalfHeight ? 4u : 8u) * nHeight * nCount;
    // The pixel buffers start at zero, which gives defined pixels to a first picture that copies
    // from the previous buffer or skips blocks. A second Setup discards the pictures held so far.
    for (std::vector<WORD>& a : m_aBuffers) {
        a.assign(static_cast<size_t>(m_nPixelWidth) * m_nPixelHeight, 0);
    }
    m_nCurrent = 0;
    return TRUE;
}

// Copies an 8-pixel-wide block into the current buffer from aFrom, displaced by nOffset pixels.
// nRows may be at most 8, the size of aTemp, and the caller must make sure that the destination
// lies inside the buffer.
BOOL CMveFrameModel::CopyBlock(std::vector<WORD>& aFrom, size_t nDest, long long nOffset, DWORD nRowStep, DWORD nRows)
{
    // aFrom can be the current buffer itself, with source and destination overlapping, so all rows
    // are read before the first is written. A failed check thus leaves the destination untouched.
    WORD aTemp[64];
    const long long nSize = static_cast<long long>(aFrom.size());
    for (DWORD r = 0; r < nRows; r++) {
        long long nSrc = static_cast<long long>(nDest) + static_cast<long long>(r) * nRowStep + nOffset;
        // The range is tested against the whole buffer, not against a row: a source that crosses
        // the right edge carries on in the next row. nSrc is signed so that a motion above the
        // first row shows up as negative.
        if (nSrc < 0 || nSrc + 8 > nSize) {
            return FALSE;
        }
        for (DWORD c = 0; c < 8; c++) {
            aTemp[r * 8 + c] = aFrom[static_cast<size_t>(nSrc) + c];
        }
    }
    std::vector<WORD>& aTo = Current();
    for (DWORD r = 0; r < nRows; r++) {
        for (DWORD c = 0; c < 8; c++) {
            aTo[nDest + static_cast<size_t>(r) * nRowStep + c] = aTemp[r * 8 + c];
        }
    }
    return TRUE;
}

// Decodes one 8 × 8 block. nPos and nMotionPos advance by exactly what the coding consumes, and
// the next block reads on from there, so each branch must take its bytes in stream order. On FALSE
// the block may already be partly drawn.
BOOL CMveFrameModel::DecodeBlock(BYTE nCoding, DWORD bx, DWORD by, const BYTE* pData, size_t nData, size_t& nPos,
    const BYTE* pMotion, size_t nMotion, size_t& nMotionPos)
{
    const DWORD W = m_nPixelWidth;
    // Half height: rows 0, 2, 4 and 6 of each block, every block row four buffer rows below the
    // one above it (an area that starts at block row y starts at buffer row 4y, the half of 8y).
    const size_t nTop = static_cast<size_t>(by) * (m_bHalf ? 4 : 8);
    const size_t nBase = nTop * W + static_cast<size_t>(bx) * 8;
    const DWORD nRows = m_bHalf ? 4 : 8;
    if (nTop + nRows > m_nPixelHeight) {
        return FALSE; // a half-height area that starts low runs out of the buffer
    }
    std::vector<WORD>& aCur = Current();
    const size_t nColour = m_bTrueColour ? 2 : 1;
    auto byteAt = [&](BYTE& v) -> BOOL {
        if (nPos + 1 > nData) {
            return FALSE;
        }
        v = pData[nPos++];
        return TRUE;
    };
    auto colourAt = [&](WORD& v) -> BOOL {
        if (nPos + nColour > nData) {
            return FALSE;
        }
        v = m_bTrueColour ? Get16(pData + nPos) : pData[nPos];
        nPos += nColour;
        return TRUE;
    };
    // True-colour records keep the motion bytes of codings 2 to 4 in a stream of their own; 8-bit
    // records mix them into the block data.
    auto motionAt = [&](BYTE& v) -> BOOL {
        if (!m_bTrueColour) {
            return byteAt(v);
        }
        if (nMotionPos + 1 > nMotion) {
            return FALSE;
        }
        v = pMotion[nMotionPos++];
        return TRUE;
    };
    // The "first colour above the second" test of the layouts: bit 15 in true colour.
    auto alt = [&](WORD p0, WORD p1) -> BOOL { return m_bTrueColour ? (p0 & 0x8000) != 0 : p0 > p1; };
    // Takes row and column of the full 8 × 8 block in either mode. At half height the odd rows are
    // dropped and row 6 lands on buffer row 3, so the layouts below read the same amount of data
    // whatever the height.
    auto put = [&](DWORD r, DWORD c, WORD v) {
        if (!m_bHalf) {
            aCur[nBase + static_cast<size_t>(r) * W + c] = Colour(v);
        } else if (r % 2 == 0) {
            aCur[nBase + static_cast<size_t>(r / 2) * W + c] = Colour(v);
        }
    };
    // The vertical part of a motion, halved towards zero at half height.
    auto rows = [&](int y) { return static_cast<long long>(m_bHalf ? y / 2 : y) * W; };

    switch (nCoding) {
    case 0:
        return CopyBlock(Previous(), nBase, 0, W, nRows);
    // The block keeps what the current buffer already holds.
    case 1:
        return TRUE;
    case 2:
    case 3:
    case 4: {
        BYTE b;
        if (!motionAt(b)) {
            return FALSE;
        }
        int x, y;
        // Coding 4 looks around the same place in the previous buffer. Codings 2 and 3 copy within
        // the current one: blocks are decoded row by row, so 2 reaches right or down to pixels
        // this record has not redrawn, while 3 reaches left or up to those it has.
        if (nCoding == 4) {
            MotionB(b, x, y);
        } else {
            MotionA(b, x, y);
            if (nCoding == 3) {
                x = -x;
                y = -y;
            }
        }
        return CopyBlock(nCoding == 4 ? Previous() : Current(), nBase, rows(y) + x, W, nRows);
    }
    case 5: {
        // Both displacement bytes come from the block data, even in true colour, and are signed:
        // 0xFF means -1.
        BYTE bx8, by8;
        if (!byteAt(bx8) || !byteAt(by8)) {
            return FALSE;
        }
        int x = static_cast<signed char>(bx8);
        int y = static_cast<signed char>(by8);
        return CopyBlock(Previous(), nBase, rows(y) + x, W, nRows);
    }
    case 7: {
        WORD p[2];
        if (!colourAt(p[0]) || !colourAt(p[1])) {
            return FALSE;
        }
        // The order of the two colours carries the layout choice, so an encoder swaps them and
        // inverts the bits to pick the other one. This layout has one bit per pixel, a byte per
        // row, lowest bit leftmost.
        if (!alt(p[0], p[1])) {
            for (DWORD r = 0; r < 8; r++) {
                BYTE b;
                if (!byteAt(b)) {
                    return FALSE;
                }
                for (DWORD c = 0; c < 8; c++) {
                    put(r, c, p[(b >> c) & 1]);
                }
            }
        } else {
            for (DWORD k = 0; k < 2; k++) {
                BYTE b;
                if (!byteAt(b)) {
                    return FALSE;
                }
                for (DWORD i = 0; i < 8; i++) {
                    // One bit covers a 2 × 2 cell, so two bytes do for the block. Bit 5 of the
                    // second byte is cell row 3, column 1, which is pixel rows 6 and 7, columns 2
                    // and 3.
                    DWORD gr = 2 * k + i / 4, gc = i % 4;
                    for (DWORD d = 0; d < 4; d++) {
                        put(2 * gr + d / 2, 2 * gc + d % 2, p[(b >> i) & 1]);
                    }
                }
            }
        }
        return TRUE;
    }
    case 8: {
        WORD p[2];
        if (!colourAt(p[0]) || !colourAt(p[1])) {
            return FALSE;
        }
        if (!alt(p[0], p[1])) {
            // Quadrants top-left, bottom-left, top-right, bottom-right, each byte two rows of four.
            for (DWORD q = 0; q < 4; q++) {
                // The first pair was read already to choose the layout; the other three quadrants
                // bring their own pair. Their colour order is not tested again.
                if (q > 0 && (!colourAt(p[0]) || !colourAt(p[1]))) {
                    return FALSE;
                }
                DWORD r0 = (q & 1) * 4, c0 = (q >> 1) * 4;
                for (DWORD k = 0; k < 2; k++) {
                    BYTE b;
                    if (!byteAt(b)) {
                        return FALSE;
                    }
                    for (DWORD i = 0; i < 8; i++) {
                        put(r0 + 2 * k + i / 4, c0 + i % 4, p[(b >> i) & 1]);
                    }
                }
            }
            return TRUE;
        }
        BYTE aPat[2][4];
        WORD q[2];
        // The block is split in two halves, stored as first pattern, second colour pair, second
        // pattern. The first pattern has to be held back, because the direction of the split is
        // known only after the second pair.
        for (DWORD k = 0; k < 4; k++) {
            if (!byteAt(aPat[0][k])) {
                return FALSE;
            }
        }
        if (!colourAt(q[0]) || !colourAt(q[1])) {
            return FALSE;
        }
        for (DWORD k = 0; k < 4; k++) {
            if (!byteAt(aPat[1][k])) {
                return FALSE;
            }
        }
        const BOOL bTopBottom = alt(q[0], q[1]);
        for (DWORD h = 0; h < 2; h++) {
            const WORD* pc = h == 0 ? p : q;
            for (DWORD k = 0; k < 4; k++) {
                for (DWORD i = 0; i < 8; i++) {
                    DWORD r, c;
                    // Stacked halves use a byte for each row of eight. Side-by-side halves use a
                    // byte for two rows of four: h = 1, k = 2, i = 5 gives row 5, column 5.
                    if (bTopBottom) {
                        r = 4 * h + k;
                        c = i;
                    } else {
                        r = 2 * k + i / 4;
                        c = 4 * h + i % 4;
                    }
                    put(r, c, pc[(aPat[h][k] >> i) & 1]);
                }
            }
        }
        return TRUE;
    }
    case 9: {
        WORD p[4];
        for (WORD& v : p) {
            if (!colourAt(v)) {
                return FALSE;
            }
        }
        // Two independent colour-order tests select one of four cell shapes, with two bits per
        // cell: single pixels take 64 cells or 16 bytes, 2 × 2 cells take 4 bytes, and cells two
        // wide or two high take 8.
        const BOOL bA = alt(p[0], p[1]);
        const BOOL bB = alt(p[2], p[3]);
        const DWORD nBytes = !bA ? (!bB ? 16 : 4) : 8;
        BYTE aPat[16];
        for (DWORD k = 0; k < nBytes; k++) {
            if (!byteAt(aPat[k])) {
                return FALSE;
            }
        }
        for (DWORD r = 0; r < 8; r++) {
            for (DWORD c = 0; c < 8; c++) {
                DWORD nUnit; // the two-bit unit's number in data order
                if (!bA && !bB) {
                    nUnit = r * 8 + c;
                } else if (!bA) {
                    nUnit = (r / 2) * 4 + c / 2;
                } else if (!bB) {
                    nUnit = r * 4 + c / 2;
                } else {
                    nUnit = (r / 2) * 8 + c;
                }
                // Four cells share a byte, lowest bits first. With single pixels, row 2 and column
                // 5 are unit 21: byte 5, shifted right by 2.
                put(r, c, p[(aPat[nUnit / 4] >> (2 * (nUnit % 4))) & 3]);
            }
        }
        return TRUE;
    }
    case 10: {
        WORD p[4];
        for (WORD& v : p) {
            if (!colourAt(v)) {
                return FALSE;
            }
        }
        if (!alt(p[0], p[1])) {
            for (DWORD q = 0; q < 4; q++) {
                // As in coding 8, the first colours are already in hand. Each quadrant then has
                // four pattern bytes, one for each row of four pixels.
                if (q > 0) {
                    for (WORD& v : p) {
                        if (!colourAt(v)) {
                            return FALSE;
                        }
                    }
                }
                DWORD r0 = (q & 1) * 4, c0 = (q >> 1) * 4;
                for (DWORD k = 0; k < 4; k++) {
                    BYTE b;
                    if (!byteAt(b)) {
                        return FALSE;
                    }
                    for (DWORD i = 0; i < 4; i++) {
                        put(r0 + k, c0 + i, p[(b >> (2 * i)) & 3]);
                    }
                }
            }
            return TRUE;
        }
        // The two-halves layout with four colours for each half: eight pattern bytes, four
        // colours, eight more bytes. The order of the second set's first two colours decides how
        // the block is split.
        WORD q[4];
        BYTE aPat[2][8];
        for (DWORD k = 0; k < 8; k++) {
            if (!byteAt(aPat[0][k])) {
                return FALSE;
            }
        }
        for (WORD& v : q) {
            if (!colourAt(v)) {
                return FALSE;
            }
        }
        for (DWORD k = 0; k < 8; k++) {
            if (!byteAt(aPat[1][k])) {
                return FALSE;
            }
        }
        const BOOL bTopBottom = alt(q[0], q[1]);
        for (DWORD h = 0; h < 2; h++) {
            const WORD* pc = h == 0 ? p : q;
            for (DWORD k = 0; k < 8; k++) {
                for (DWORD i = 0; i < 4; i++) {
                    DWORD r, c;
                    // Stacked halves need two bytes for a row of eight, so k = 3 is row 1, columns
                    // 4 to 7. Side by side, each byte is one row of its half.
                    if (bTopBottom) {
                        r = 4 * h + k / 2;
                        c = 4 * (k % 2) + i;
                    } else {
                        r = k;
                        c = 4 * h + i;
                    }
                    put(r, c, pc[(aPat[h][k] >> (2 * i)) & 3]);
                }
            }
        }
        return TRUE;
    }
    // The block is stored uncompressed: 64 colours in row order, 64 bytes in 8-bit movies and 128
    // in true colour.
    case 11:
        for (DWORD r = 0; r < 8; r++) {
            for (DWORD c = 0; c < 8; c++) {
                WORD v;
                if (!colourAt(v)) {
                    return FALSE;
                }
                put(r, c, v);
            }
        }
        return TRUE;
    // Sixteen colours, each filling a 2 × 2 cell, cells in row order. Cell 6 covers rows 2 and 3,
    // columns 4 and 5.
    case 12:
        for (DWORD g = 0; g < 16; g++) {
            WORD v;
            if (!colourAt(v)) {
                return FALSE;
            }
            for (DWORD d = 0; d < 4; d++) {
                put(2 * (g / 4) + d / 2, 2 * (g % 4) + d % 2, v);
            }
        }
        return TRUE;
    case 13:
        // Quadrants top-left, top-right, bottom-left, bottom-right.
        for (DWORD q = 0; q < 4; q++) {
            WORD v;
            if (!colourAt(v)) {
                return FALSE;
            }
            for (DWORD d = 0; d < 16; d++) {
                put(4 * (q / 2) + d / 4, 4 * (q % 2) + d % 4, v);
            }
        }
        return TRUE;
    case 14: {
        WORD v;
        if (!colourAt(v)) {
            return FALSE;
        }
        for (DWORD d = 0; d < 64; d++) {
            put(d / 8, d % 8, v);
        }
        return TRUE;
    }
    case 15: {
        // In true colour this coding reads nothing and leaves the block as it is, like coding 1.
        // In 8-bit movies it is a checkerboard of two colours, with the first at the top left.
        if (m_bTrueColour) {
            return TRUE;
        }
        BYTE a, b;
        if (!byteAt(a) || !byteAt(b)) {
            return FALSE;
        }
        for (DWORD d = 0; d < 64; d++) {
            put(d / 8, d % 8, ((d / 8 + d % 8) & 1) == 0 ? a : b);
        }
        return TRUE;
    }
    // A nibble reaches this branch only as coding 6, which has no block of its own; DecodeBlocks
    // handles it before calling here.
    default:
        return FALSE;
    }
}

BOOL CMveFrameModel::DecodeBlocks(const std::vector<BYTE>& aRecord, const std::vector<BYTE>& aMap, std::string& sError)
{
    // The buffers are empty until Setup has succeeded, so this catches video that precedes its
    // buffer record.
    if (m_aBuffers[0].empty()) {
        sError = "video data before the video buffers";
        return FALSE;
    }
    if (aRecord.size() < 14) {
        sError = "video record shorter than its header";
        return FALSE;
    }
    const BYTE* p = aRecord.data();
    const DWORD x = Get16(p + 4), y = Get16(p + 6), w = Get16(p + 8), h = Get16(p + 10);
    // The swap has to come before the first block, because each block asks for the current and
    // previous buffers anew.
    if (Get16(p + 12) & 1) {
        Swap();
    }
    // The area is in blocks, and its height may span all m_nCount parts of the buffer. DecodeBlock
    // leans on this check for its destination.
    if (static_cast<DWORD>(x) + w > m_nBlocksWide || static_cast<DWORD>(y) + h > static_cast<DWORD>(m_nBlocksHigh) * m_nCount) {
        sError = "video area outside the buffers";
        return FALSE;
    }
    const BYTE* pData = p + 14;
    size_t nData = aRecord.size() - 14;
    size_t nPos = 0;
    const BYTE* pMotion = nullptr;
    size_t nMotion = 0, nMotionPos = 0;
    if (m_bTrueColour) {
        if (nData < 2) {
            sError = "true-colour video data without its motion offset";
            return FALSE;
        }
        // The offset counts from its own first byte, so it cannot be below 2. An offset equal to
        // nData is accepted and means an empty motion stream, which fails only if a block asks for
        // a motion byte.
        size_t nOffset = Get16(pData);
        if (nOffset < 2 || nOffset > nData) {
            sError = "motion stream offset outside the record";
            return FALSE;
        }
        pMotion = pData + nOffset;
        nMotion = nData - nOffset;
        nPos = 2;
    }
    const DWORD nTotal = w * h;
    DWORD k = 0;
    size_t nMapPos = 0;
    auto decode = [&](BYTE nCoding) -> BOOL {
        // k numbers the blocks of the area row by row. A zero width makes nTotal 0, so the loop
        // never gets here to divide by it.
        if (!DecodeBlock(nCoding, x + k % w, y + k / w, pData, nData, nPos, pMotion, nMotion, nMotionPos)) {
            sError = "coding " + std::to_string(nCoding) + " of block " + std::to_string(k) + " reads past its data or leaves the buffer";
            return FALSE;
        }
        k++;
        return TRUE;
    };
    while (k < nTotal) {
        if (nMapPos >= aMap.size()) {
            sError = "decoding map shorter than the area";
            return FALSE;
        }
        const BYTE m = aMap[nMapPos++];
        const BYTE lo = m & 15, hi = m >> 4;
        // A low nibble of 6 uses the whole byte as a skip, with the high nibble as its length:
        // 0x06 passes 4 blocks and 0xF6 passes 34. Skipped blocks keep the current buffer's
        // pixels, and a skip beyond the area simply ends the loop.
        if (lo == 6) {
            k += 2 * (hi + 2);
            continue;
        }
        if (!decode(lo)) {
            return FALSE;
        }
        // With an odd number of blocks left, the high nibble of the last byte is ignored.
        if (k < nTotal) {
            if (hi == 6) {
                sError = "skip coding in a high nibble";
                return FALSE;
            }
            if (!decode(hi)) {
                return FALSE;
            }
        }
    }
    return TRUE;
}

// Draws the blocks listed in aBlocks; aWords runs parallel to it, with 0 for raw pixels and other
// values for a copy. pRaw holds 64 bytes for each raw block, in list order.
BOOL CMveFrameModel::DecodeWordBlocks(const std::vector<DWORD>& aBlocks, const std::vector<WORD>& aWords,
    const BYTE* pRaw, size_t nRaw, DWORD x, DWORD y, DWORD w, std::string& sError)
{
    (void)x;
    (void)y;
    (void)w;
    const DWORD nRowStep = m_nPixelWidth * m_nCount;
    size_t nPos = 0;
    std::vector<WORD>& aCur = Current();
    // aBlocks: field << 24 | block row << 12 | block column.
    for (size_t i = 0; i < aBlocks.size(); i++) {
        // Raw blocks are drawn in a pass of their own, so that a copy in the second pass can take
        // pixels from a raw block standing later in the list. Merging the two loops would change
        // the picture.
        if (aWords[i] != 0) {
            continue;
        }
        if (nPos + 64 > nRaw) {
            sError = "raw pixels run short";
            return FALSE;
        }
        const DWORD f = aBlocks[i] >> 24, by = (aBlocks[i] >> 12) & 0xFFF, bx = aBlocks[i] & 0xFFF;
        for (DWORD r = 0; r < 8; r++) {
            for (DWORD c = 0; c < 8; c++) {
                aCur[PixelIndex(f, bx, by, r, c)] = pRaw[nPos++];
            }
        }
    }
    for (size_t i = 0; i < aBlocks.size(); i++) {
        const WORD v = aWords[i];
        if (v == 0) {
            continue;
        }
        const DWORD f = aBlocks[i] >> 24, by = (aBlocks[i] >> 12) & 0xFFF, bx = aBlocks[i] & 0xFFF;
        const size_t nDest = PixelIndex(f, bx, by, 0, 0);
        // The word's upper half selects the previous buffer, and each range is centred on no
        // displacement. 16392 copies from 8 pixels further right in the current buffer; 49152
        // copies the same place from the previous one.
        BOOL bOk = v < 0x8000 ? CopyBlock(Current(), nDest, static_cast<long long>(v) - 16384, nRowStep, 8)
                              : CopyBlock(Previous(), nDest, static_cast<long long>(v) - 49152, nRowStep, 8);
        if (!bOk) {
            sError = "block word " + std::to_string(v) + " copies from outside the buffer";
            return FALSE;
        }
    }
    return TRUE;
}

// The older codings' common start: the full-height 8-bit buffers they need, the record's header
// and its area (in blocks, inside the buffers); the buffers are swapped first when the record asks.
BOOL CMveFrameModel::BeginOlderRecord(const std::vector<BYTE>& aRecord, DWORD& x, DWORD& y, DWORD& w, DWORD& h,
    std::string& sError)
{
    if (m_aBuffers[0].empty() || m_bTrueColour || m_bHalf) {
        sError = "the older codings need an 8-bit movie's full-height buffers";
        return FALSE;
    }
    if (aRecord.size() < 14) {
        sError = "video record shorter than its header";
        return FALSE;
    }
    const BYTE* p = aRecord.data();
    x = Get16(p + 4);
    y = Get16(p + 6);
    w = Get16(p + 8);
    h = Get16(p + 10);
    if (Get16(p + 12) & 1) {
        Swap();
    }
    if (x + w > m_nBlocksWide || y + h > m_nBlocksHigh) {
        sError = "video area outside the buffers";
        return FALSE;
    }
    return TRUE;
}

BOOL CMveFrameModel::DecodeWords(const std::vector<BYTE>& aRecord, std::string& sError)
{
    DWORD x = 0, y = 0, w = 0, h = 0;
    if (!BeginOlderRecord(aRecord, x, y, w, h, sError)) {
        return FALSE;
    }
    const BYTE* p = aRecord.data();
    std::vector<DWORD> aBlocks;
    std::vector<WORD> aWords;
    size_t nPos = 14;
    // The words for all blocks come first, and the raw pixels start where the words end. This walk
    // must keep the stored order: parts, then rows, then columns.
    for (DWORD f = 0; f < m_nCount; f++) {
        for (DWORD by = y; by < y + h; by++) {
            for (DWORD bx = x; bx < x + w; bx++) {
                if (nPos + 2 > aRecord.size()) {
                    sError = "block words run short";
                    return FALSE;
                }
                // Row and column fit their 12 bits because Setup allows at most 512 blocks each
                // way.
                aBlocks.push_back(f << 24 | by << 12 | bx);
                aWords.push_back(Get16(p + nPos));
                nPos += 2;
            }
        }
    }
    return DecodeWordBlocks(aBlocks, aWords, p + nPos, aRecord.size() - nPos, x, y, w, sError);
}

// Does the work of DecodeWords for records that leave blocks out: one flag per block from the skip
// map says whether a word follows in aMap. The record itself then holds just its header and the
// raw pixels.
BOOL CMveFrameModel::DecodeSkipped(const std::vector<BYTE>& aRecord, const std::vector<BYTE>& aSkipMap,
    const std::vector<BYTE>& aMap, std::string& sError)
{
    DWORD x = 0, y = 0, w = 0, h = 0;
    if (!BeginOlderRecord(aRecord, x, y, w, h, sError)) {
        return FALSE;
    }
    const BYTE* p = aRecord.data();
    // One reader serves the whole record; flags continue across rows and parts without realigning
    // to a new word.
    CSkipFlags flags(aSkipMap);
    std::vector<DWORD> aBlocks;
    std::vector<WORD> aWords;
    size_t nMapPos = 0;
    for (DWORD f = 0; f < m_nCount; f++) {
        for (DWORD by = y; by < y + h; by++) {
            for (DWORD bx = x; bx < x + w; bx++) {
                BOOL bFlag;
                if (!flags.Next(bFlag)) {
                    sError = "skip map runs short";
                    return FALSE;
                }
                if (!bFlag) {
                    // An unflagged block takes no word from the map and keeps its pixels, so
                    // nMapPos must not move here.
                    continue;
                }
                if (nMapPos + 2 > aMap.size()) {
                    sError = "decoding map runs short";
                    return FALSE;
                }
                aBlocks.push_back(f << 24 | by << 12 | bx);
                aWords.push_back(Get16(aMap.data() + nMapPos));
                nMapPos += 2;
            }
        }
    }
    return DecodeWordBlocks(aBlocks, aWords, p + 14, aRecord.size() - 14, x, y, w, sError);
}

// Appends nLength bytes of sound to aOut, or the whole samples in that length when compressed.
// nLength is the size after unpacking, not the size of the record's data.
BOOL CMveModelReader::DecodeSound(WORD nFlags, BYTE nVersion, const BYTE* pData, size_t nData, WORD nLength,
    std::vector<BYTE>& aOut)
{
    const BOOL bStereo = nFlags & 1;
    const BOOL bCompressed = nVersion >= 1 && (nFlags & 4) != 0;
    if (!bCompressed) {
        if (nData < nLength) {
            return FALSE;
        }
        aOut.insert(aOut.end(), pData, pData + nLength);
        return TRUE;
    }
    const DWORD nChannels = bStereo ? 2 : 1;
    // The first sample of each channel takes two bytes and the rest one each, so the data needs
    // samples + channels bytes. Eight bytes of stereo are 4 samples: 2 × 2 + 2 = 6 = 4 + 2.
    if (nData < nLength / 2u + nChannels) {
        return FALSE;
    }
    WORD aValue[2] = { 0, 0 };
    const DWORD nSamples = nLength / 2u;
    size_t nPos = 0;
    for (DWORD i = 0; i < nSamples; i++) {
        const DWORD ch = i % nChannels;
        // Starting values for all channels stand together at the front, and the one-byte steps
        // follow. Channels alternate, each with its own running value, so stereo sample 2 builds
        // on sample 0.
        if (i < nChannels) {
            aValue[ch] = Get16(pData + 2 * i);
            nPos = 2 * nChannels;
        } else {
            // The sum wraps at 16 bits: 65530 plus a step of 10 becomes 4. Clamping it instead
            // would alter the decoded sound.
            aValue[ch] = static_cast<WORD>(aValue[ch] + static_cast<WORD>(CMveFrameModel::DeltaTableEntry(pData[nPos++])));
        }
        aOut.push_back(static_cast<BYTE>(aValue[ch] & 0xFF));
        aOut.push_back(static_cast<BYTE>(aValue[ch] >> 8));
    }
    return TRUE;
}

BOOL CMveModelReader::Play(const std::vector<BYTE>& aFile, SMveModelMovie& movie, std::string& sError, BOOL bHalfHeight)
{
    // Results of an earlier call are dropped first. If playing fails midway, movie keeps what was
    // decoded up to that point.
    movie = SMveModelMovie();
    // 30 bytes are the 26-byte file header and one 4-byte chunk header, the least that the checks
    // and the first loop step read.
    if (aFile.size() < 30 || memcmp(aFile.data(), s_szSignature, 20) != 0 || Get16(aFile.data() + 20) != 26
        || Get16(aFile.data() + 22) != 0x0100 || Get16(aFile.data() + 24) != 0x1133) {
        sError = "not a movie file";
        return FALSE;
    }
    CMveFrameModel model;
    std::array<BYTE, 768> aPalette {};
    std::vector<BYTE> aMap, aSkipMap;
    BYTE nSoundVersion = 0;
    size_t nChunk = 26;
    for (;;) {
        if (nChunk + 4 > aFile.size()) {
            sError = "the file ends before its end record";
            return FALSE;
        }
        const size_t nLength = Get16(aFile.data() + nChunk);
        const size_t nBody = nChunk + 4;
        // Four bytes must remain behind the body, room for another chunk header, and this applies
        // to the last chunk too.
        if (nBody + nLength + 4 > aFile.size()) {
            sError = "chunk at " + std::to_string(nChunk) + " runs past the file";
            return FALSE;
        }
        movie.nChunks++;
        // Reset for each chunk, unlike aSkipMap and aMap, which carry over until replaced.
        BOOL bSkipMapHere = FALSE;
        size_t nPos = nBody;
        const size_t nEnd = nBody + nLength;
        BOOL bNextChunk = FALSE;
        while (!bNextChunk) {
            if (nPos + 4 > nEnd) {
                sError = "chunk at " + std::to_string(nChunk) + " ends without an end record";
                return FALSE;
            }
            const size_t nRecLength = Get16(aFile.data() + nPos);
            const BYTE nOpcode = aFile[nPos + 2];
            const BYTE nVersion = aFile[nPos + 3];
            const size_t nData = nPos + 4;
            if (nData + nRecLength > nEnd) {
                sError = "record at " + std::to_string(nPos) + " runs past its chunk";
                return FALSE;
            }
            const BYTE* d = aFile.data() + nData;
            std::vector<BYTE> aRecord(d, d + nRecLength);
            // The position moves on before the record is handled, so cases can simply break and
            // unknown opcodes are stepped over by their length.
            nPos = nData + nRecLength;
            auto need = [&](size_t n) -> BOOL {
                if (nRecLength < n) {
                    sError = "opcode " + std::to_string(nOpcode) + " record too short";
                    return FALSE;
                }
                return TRUE;
            };
            switch (nOpcode) {
            // The one successful way out: the movie ends here, whatever follows in the chunk or
            // the file.
            case 0:
                return TRUE;
            case 1:
                bNextChunk = TRUE;
                break;
            case 2:
                if (!need(6)) {
                    return FALSE;
                }
                movie.nTimerRate = Get32(d);
                movie.nSubdivision = Get16(d + 4);
                break;
            case 3:
                // Later versions of a record append or widen fields, so the needed length depends
                // on the version and absent fields get defaults.
                if (!need(nVersion >= 1 ? 10 : 8)) {
                    return FALSE;
                }
                movie.nSoundFlags = Get16(d + 2);
                movie.nSoundRate = Get16(d + 4);
                movie.nSoundMinimum = nVersion >= 1 ? Get32(d + 6) : Get16(d + 6);
                nSoundVersion = nVersion;
                break;
            case 4:
                movie.nStartAudio++;
                break;
            case 5: {
                if (!need(nVersion >= 2 ? 8 : nVersion >= 1 ? 6 : 4)) {
                    return FALSE;
                }
                WORD nCount = nVersion >= 1 ? Get16(d + 4) : 1;
                WORD nTrue = nVersion >= 2 ? Get16(d + 6) : 0;
                if (!model.Setup(Get16(d), Get16(d + 2), nCount, nTrue != 0, bHalfHeight)) {
                    sError = "video buffers refused";
                    return FALSE;
                }
                movie.nBlocksWide = Get16(d);
                movie.nBlocksHigh = Get16(d + 2);
                movie.nCount = nCount;
                movie.bTrueColour = nTrue != 0;
                break;
            }
            case 6:
                if (!model.DecodeWords(aRecord, sError)) {
                    return FALSE;
                }
                break;
            case 16:
                if (!model.DecodeSkipped(aRecord, aSkipMap, aMap, sError)) {
                    return FALSE;
                }
                break;
            case 17:
                if (nVersion < 3) {
                    sError = "opcode 17 below version 3";
                    return FALSE;
                }
                // Uses the last map stored by opcode 15, so that record has to come before the
                // video data.
                if (!model.DecodeBlocks(aRecord, aMap, sError)) {
                    return FALSE;
                }
                break;
            case 7:
                if (!need(nVersion >= 1 ? 6 : 4)) {
                    return FALSE;
                }
                if (nVersion >= 1 && Get16(d + 4) != 0) {
                    sError = "show-frame output variant";
                    return FALSE;
                }
                // A show-frame record adds no frame when a skip map came earlier in the same
                // chunk.
                if (!bSkipMapHere) {
                    SMveModelFrame frame;
                    // Pixels and palette are copied as they stand now, since later records go on
                    // changing both.
                    frame.aPixels = model.Current();
                    frame.aPalette = aPalette;
                    movie.aFrames.push_back(std::move(frame));
                }
                break;
            case 8:
            case 9: {
                if (!need(6)) {
                    return FALSE;
                }
                const WORD nMask = Get16(d + 2), nLen = Get16(d + 4);
                std::vector<BYTE> aOut;
                if (nOpcode == 8) {
                    if (!DecodeSound(movie.nSoundFlags, nSoundVersion, d + 6, nRecLength - 6, nLen, aOut)) {
                        sError = "audio record shorter than its sound";
                        return FALSE;
                    }
                } else {
                    // Silence is 0 for 16-bit samples and the midpoint 0x80 for unsigned 8-bit
                    // ones.
                    aOut.assign(nLen, (movie.nSoundFlags & 2) ? 0x00 : 0x80);
                }
                for (int t = 0; t < 16; t++) {
                    // Each mask bit is a track, so one record can feed several: mask 0x0005
                    // appends the same bytes to tracks 0 and 2.
                    if (nMask & (1 << t)) {
                        movie.aTracks[t].insert(movie.aTracks[t].end(), aOut.begin(), aOut.end());
                    }
                }
                break;
            }
            case 11: {
                if (!need(6)) {
                    return FALSE;
                }
                for (int g = 0; g < 2; g++) {
                    // Each group fills a grid of palette entries: the first ramps red by row and
                    // the second green, both with blue by column. Values are 6-bit: with 4 rows,
                    // row 1 gets 63 / 3 = 21, and blue peaks at 63 × 5 / 8 = 39. A single row or
                    // column gets 0, which avoids dividing by zero.
                    const DWORD nBase = d[3 * g], nRows = d[3 * g + 1], n = d[3 * g + 2];
                    for (DWORD i = 0; i < nRows; i++) {
                        for (DWORD j = 0; j < n; j++) {
                            const DWORD e = nBase + i * n + j;
                            if (e > 255) {
                                continue;
                            }
                            const BYTE nRow = static_cast<BYTE>(nRows > 1 ? i * 63 / (nRows - 1) : 0);
                            const BYTE nBlue = static_cast<BYTE>(n > 1 ? (j * 63 / (n - 1)) * 5 / 8 : 0);
                            aPalette[3 * e] = g == 0 ? nRow : 0;
                            aPalette[3 * e + 1] = g == 0 ? 0 : nRow;
                            aPalette[3 * e + 2] = nBlue;
                        }
                    }
                }
                break;
            }
            case 12: {
                if (!need(4)) {
                    return FALSE;
                }
                const DWORD nFirst = Get16(d), nCount = Get16(d + 2);
                // Checked in two steps, as the count must be readable before the full length is
                // known. Entries beyond 255 must be present in the record but are not stored.
                if (!need(4 + 3 * static_cast<size_t>(nCount))) {
                    return FALSE;
                }
                for (DWORD i = 0; i < nCount && nFirst + i < 256; i++) {
                    memcpy(&aPalette[3 * (nFirst + i)], d + 4 + 3 * i, 3);
                }
                break;
            }
            case 13: {
                if (!need(32)) {
                    return FALSE;
                }
                size_t nAt = 32;
                for (DWORD e = 0; e < 256; e++) {
                    // A 256-bit map, lowest bit first, marks the entries that change; entry 10 is
                    // bit 2 of byte 1. Colours are stored just for marked entries, so nAt advances
                    // only here.
                    if (d[e / 8] & (1 << (e % 8))) {
                        if (!need(nAt + 3)) {
                            return FALSE;
                        }
                        memcpy(&aPalette[3 * e], d + nAt, 3);
                        nAt += 3;
                    }
                }
                break;
            }
            case 14:
                aSkipMap = aRecord;
                bSkipMapHere = TRUE;
                break;
            case 15:
                aMap = aRecord;
                break;
            default:
                break;
            }
        }
        // Any bytes between the end-of-chunk record and the chunk's stated end are passed over.
        nChunk = nEnd;
    }
}
