// The movie player's video decoders: the block coder of opcode 17 at 8 and 16 bits per pixel
// (with its half-height variant) and the older word codings of opcodes 6 and 16.
//
// Every block is first built in a small 8×8 block of pixels on the stack and then stored into
// the current buffer row by row: a copy within the current frame reads its whole source before it
// writes (so a source that overlaps its destination gives the same result at any store width), and
// the half-height variant simply stores rows 0, 2, 4 and 6 of what it built. Every read of the
// data, the maps and the buffers is checked against their sizes before it happens.
#include "TsMveVideo.h"

#include <cstdint>
#include <cstring>

#include "TsLog.h"

namespace {

constexpr int OPCODE_WORDS = 6;
constexpr int OPCODE_SKIPPED = 16;
constexpr int OPCODE_BLOCKS = 17;

// Coding 6 of the decoding map: a run of unchanged blocks, counted by the high nibble.
constexpr int CODING_SKIP = 6;

// One line per refused record: the opcode, the record's byte offset and why.
int Refuse(int nOpcode, DWORD dwRecordOffset, const char* szReason, int nBlockX = -1, int nBlockY = -1)
{
    if (g_bLoggingOn) {
        if (nBlockX >= 0) {
            g_logLine.Format(
                "Tessel: movie: video record (opcode %d) at byte %lu refused: %s (block %d, %d)\n", nOpcode,
                static_cast<unsigned long>(dwRecordOffset), szReason, nBlockX, nBlockY);
        } else {
            g_logLine.Format("Tessel: movie: video record (opcode %d) at byte %lu refused: %s\n", nOpcode,
                static_cast<unsigned long>(dwRecordOffset), szReason);
        }
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
    return MVE_VIDEO_INVALID;
}

// The buffers the player handed over must hold the geometry it describes.
const char* CheckFrame(const MVE_VIDEO_FRAME& frame)
{
    if (frame.pCurrent == nullptr || frame.pPrevious == nullptr) {
        return "the frame buffers do not exist";
    }
    if (frame.nPitch <= 0 || frame.nRows <= 0
        || static_cast<unsigned long long>(frame.nPitch) * static_cast<unsigned long long>(frame.nRows)
            > frame.nBufferBytes) {
        return "the frame buffers are smaller than their geometry";
    }
    return nullptr;
}

// The area, in blocks of nBlockRows buffer rows (and nFields fields), lies inside the buffers.
const char* CheckArea(
    const MVE_VIDEO_FRAME& frame, const MVE_VIDEO_AREA& area, int nBytesPerPixel, long long nBlockRows)
{
    if (area.x < 0 || area.y < 0 || area.w < 0 || area.h < 0) {
        return "the area has a negative position or size";
    }
    const long long nRight = (static_cast<long long>(area.x) + area.w) * 8 * nBytesPerPixel;
    const long long nBottom = (static_cast<long long>(area.y) + area.h) * nBlockRows;
    if (nRight > frame.nPitch || nBottom > frame.nRows) {
        return "the area lies outside the frame buffers";
    }
    return nullptr;
}

// A forward reader over one stream of coded data.
struct CMveStream {
    const BYTE* p;
    const BYTE* pEnd;

    BOOL Take(size_t n, const BYTE*& pOut)
    {
        if (static_cast<size_t>(pEnd - p) < n) {
            return FALSE;
        }
        pOut = p;
        p += n;
        return TRUE;
    }
};

inline WORD Word(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// Copies nRowsCopied rows of nRowBytes bytes, nStride bytes apart, from nSource to nTarget
// (byte offsets in their buffers). Within one buffer the whole source is read first, so that a
// source that overlaps its target gives the same block at any store width. The caller has
// checked both.
inline void CopyRows(BYTE* pTarget, ptrdiff_t nTarget, const BYTE* pSource, ptrdiff_t nSource,
    int nRowsCopied, int nRowBytes, ptrdiff_t nStride)
{
    if (pSource != pTarget) {
        for (int r = 0; r < nRowsCopied; r++) {
            std::memcpy(pTarget + nTarget + r * nStride, pSource + nSource + r * nStride, nRowBytes);
        }
        return;
    }
    BYTE aBlock[8 * 16];
    for (int r = 0; r < nRowsCopied; r++) {
        std::memcpy(aBlock + r * nRowBytes, pSource + nSource + r * nStride, nRowBytes);
    }
    for (int r = 0; r < nRowsCopied; r++) {
        std::memcpy(pTarget + nTarget + r * nStride, aBlock + r * nRowBytes, nRowBytes);
    }
}

// Whether nRowsCopied rows of nRowBytes bytes, nStride apart, starting at byte nSource, all lie
// inside a buffer of nExtent bytes.
inline bool RowsInside(
    long long nSource, int nRowsCopied, int nRowBytes, long long nStride, long long nExtent)
{
    return nSource >= 0 && nSource + (nRowsCopied - 1) * nStride + nRowBytes <= nExtent;
}

// Motion table A (codings 2 and 3) and B (coding 4).
inline void MotionA(BYTE b, int& x, int& y)
{
    if (b < 56) {
        x = 8 + b % 7;
        y = b / 7;
    } else {
        x = -14 + (b - 56) % 29;
        y = 8 + (b - 56) / 29;
    }
}

inline void MotionB(BYTE b, int& x, int& y)
{
    x = -8 + (b & 15);
    y = -8 + (b >> 4);
}

// Pixel selection tables: entry b of s_aPattern8 holds 0xFF in byte i of its 64 bits where bit i
// of b is set (coding 7's rows at 8 bits).
struct CPatternTable {
    uint64_t a[256];
    CPatternTable()
    {
        for (int b = 0; b < 256; b++) {
            uint64_t v = 0;
            for (int i = 0; i < 8; i++) {
                if ((b >> i) & 1) {
                    v |= uint64_t(0xFF) << (8 * i);
                }
            }
            a[b] = v;
        }
    }
};
const CPatternTable s_pattern8;

// The pixel types of the two depths. Raw colours are the data's values (a byte, or a word whose
// bit 15 chooses layouts); Paint turns one into what the buffer stores.
struct CPixels8 {
    using PIXEL = BYTE;
    static constexpr int BYTES = 1;
    static constexpr size_t COLOUR_BYTES = 1;
    static WORD Raw(const BYTE* p) { return *p; }
    // The alternative layout of codings 7 to 10: a first colour above the second.
    static bool Alternative(WORD wFirst, WORD wSecond) { return wFirst > wSecond; }
};

struct CPixels16 {
    using PIXEL = WORD;
    static constexpr int BYTES = 2;
    static constexpr size_t COLOUR_BYTES = 2;
    static WORD Raw(const BYTE* p) { return Word(p); }
    // The alternative layout: bit 15 of the first colour word.
    static bool Alternative(WORD wFirst, WORD) { return (wFirst & 0x8000) != 0; }
};

inline WORD ConvertComponent(unsigned c, int nShift, WORD wMask)
{
    const unsigned v = nShift >= 0 ? (c << nShift) : (c >> -nShift);
    return static_cast<WORD>(v & wMask);
}

// One decoding of an opcode-17 record.
template <typename DEPTH> class CBlockDecoder {
public:
    using PIXEL = typename DEPTH::PIXEL;

    CBlockDecoder(const MVE_VIDEO_FRAME& frame, CMveStream main, CMveStream second)
        : m_frame(frame)
        , m_main(main)
        , m_second(second)
        , m_nPitch(frame.nPitch)
        , m_nExtent(static_cast<long long>(frame.nPitch) * frame.nRows)
        , m_bHalf(frame.bHalfHeight != FALSE)
        , m_nBlockRows(frame.bHalfHeight ? 4 : 8)
    {
    }

    // Decodes the block whose top-left pixel is byte nTarget of the current buffer; answers the
    // reason of a refusal, or nullptr.
    const char* Block(int nCoding, ptrdiff_t nTarget)
    {
        switch (nCoding) {
        case 0:
            return Copy(m_frame.pPrevious, nTarget, 0, 0);
        case 1:
            return nullptr;
        case 2:
        case 3: {
            const BYTE* p;
            if (!MotionStream().Take(1, p)) {
                return "the motion data ends before the codings that read it";
            }
            int x, y;
            MotionA(*p, x, y);
            return nCoding == 2 ? Copy(m_frame.pCurrent, nTarget, x, y)
                                : Copy(m_frame.pCurrent, nTarget, -x, -y);
        }
        case 4: {
            const BYTE* p;
            if (!MotionStream().Take(1, p)) {
                return "the motion data ends before the codings that read it";
            }
            int x, y;
            MotionB(*p, x, y);
            return Copy(m_frame.pPrevious, nTarget, x, y);
        }
        case 5: {
            const BYTE* p;
            if (!m_main.Take(2, p)) {
                return SHORT_DATA;
            }
            return Copy(
                m_frame.pPrevious, nTarget, static_cast<signed char>(p[0]), static_cast<signed char>(p[1]));
        }
        case 7:
            return Coding7(nTarget);
        case 8:
            return Coding8(nTarget);
        case 9:
            return Coding9(nTarget);
        case 10:
            return Coding10(nTarget);
        case 11:
            return Raw(nTarget, 64, 8, 1);
        case 12:
            return Raw(nTarget, 16, 4, 2);
        case 13:
            return Raw(nTarget, 4, 2, 4);
        case 14: {
            const BYTE* p;
            if (!m_main.Take(DEPTH::COLOUR_BYTES, p)) {
                return SHORT_DATA;
            }
            const PIXEL c = Paint(DEPTH::Raw(p));
            for (PIXEL& v : m_block) {
                v = c;
            }
            Store(nTarget);
            return nullptr;
        }
        case 15:
            return Coding15(nTarget);
        default:
            return "coding 6 has no block of its own";
        }
    }

private:
    static constexpr const char* SHORT_DATA = "the data ends before the codings that read it";

    CMveStream& MotionStream() { return DEPTH::BYTES == 1 ? m_main : m_second; }

    PIXEL Paint(WORD wRaw) const
    {
        if constexpr (DEPTH::BYTES == 1) {
            return static_cast<PIXEL>(wRaw);
        } else {
            return static_cast<PIXEL>(ConvertComponent((wRaw >> 10) & 31, m_frame.nRedShift, m_frame.wRedMask)
                | ConvertComponent((wRaw >> 5) & 31, m_frame.nGreenShift, m_frame.wGreenMask)
                | ConvertComponent(wRaw & 31, m_frame.nBlueShift, m_frame.wBlueMask));
        }
    }

    // Reads n colours: their raw values and their painted pixels.
    bool Colours(int n, WORD* pRaw, PIXEL* pPixel)
    {
        const BYTE* p;
        if (!m_main.Take(DEPTH::COLOUR_BYTES * n, p)) {
            return false;
        }
        for (int i = 0; i < n; i++) {
            pRaw[i] = DEPTH::Raw(p + i * DEPTH::COLOUR_BYTES);
            pPixel[i] = Paint(pRaw[i]);
        }
        return true;
    }

    // Pattern bytes as one little-endian number (up to 8 bytes).
    bool Pattern(int n, uint64_t& bits)
    {
        const BYTE* p;
        if (!m_main.Take(n, p)) {
            return false;
        }
        bits = 0;
        for (int i = 0; i < n; i++) {
            bits |= uint64_t(p[i]) << (8 * i);
        }
        return true;
    }

    void Set(int r, int c, PIXEL v) { m_block[r * 8 + c] = v; }

    void Fill(int r0, int c0, int nRowsFilled, int nColsFilled, PIXEL v)
    {
        for (int r = r0; r < r0 + nRowsFilled; r++) {
            for (int c = c0; c < c0 + nColsFilled; c++) {
                m_block[r * 8 + c] = v;
            }
        }
    }

    // Four pixels of row r from column c, each the second colour where its bit of n is set.
    void Two4(int r, int c, const PIXEL* px, uint64_t n)
    {
        if constexpr (DEPTH::BYTES == 1) {
            const uint32_t v = (px[0] * 0x01010101u)
                ^ ((px[0] ^ px[1]) * 0x01010101u & static_cast<uint32_t>(s_pattern8.a[n & 15]));
            std::memcpy(&m_block[r * 8 + c], &v, 4);
        } else {
            for (int i = 0; i < 4; i++) {
                m_block[r * 8 + c + i] = px[(n >> i) & 1];
            }
        }
    }

    // Eight pixels of row r, each the second colour where its bit of n is set.
    void Two8(int r, const PIXEL* px, uint64_t n)
    {
        Two4(r, 0, px, n);
        Two4(r, 4, px, n >> 4);
    }

    // Four pixels of row r from column c, each the colour of its two bits of n.
    void Four4(int r, int c, const PIXEL* px, uint64_t n)
    {
        PIXEL* p = &m_block[r * 8 + c];
        p[0] = px[n & 3];
        p[1] = px[(n >> 2) & 3];
        p[2] = px[(n >> 4) & 3];
        p[3] = px[(n >> 6) & 3];
    }

    // Stores the built block: all eight rows, or rows 0, 2, 4 and 6 as four rows in half height.
    void Store(ptrdiff_t nTarget)
    {
        BYTE* pRow = m_frame.pCurrent + nTarget;
        const int nStep = m_bHalf ? 2 : 1;
        for (int r = 0; r < 8; r += nStep, pRow += m_nPitch) {
            std::memcpy(pRow, &m_block[r * 8], 8 * sizeof(PIXEL));
        }
    }

    // Copies the block from pSource at (x, y) pixels from the target block; in half height the
    // vertical part is halved towards zero.
    const char* Copy(const BYTE* pSource, ptrdiff_t nTarget, int x, int y)
    {
        const int nRowsMoved = m_bHalf ? y / 2 : y;
        const long long nSource = static_cast<long long>(nTarget) + static_cast<long long>(x) * DEPTH::BYTES
            + static_cast<long long>(nRowsMoved) * m_nPitch;
        if (!RowsInside(nSource, m_nBlockRows, 8 * DEPTH::BYTES, m_nPitch, m_nExtent)) {
            return pSource == m_frame.pPrevious ? "a copy reads outside the previous frame"
                                                : "a copy reads outside the current frame";
        }
        CopyRows(m_frame.pCurrent, nTarget, pSource, static_cast<ptrdiff_t>(nSource), m_nBlockRows,
            8 * DEPTH::BYTES, m_nPitch);
        return nullptr;
    }

    // Two colours and a pattern: one byte per row, or one bit per 2×2 group.
    const char* Coding7(ptrdiff_t nTarget)
    {
        WORD raw[2];
        PIXEL px[2];
        if (!Colours(2, raw, px)) {
            return SHORT_DATA;
        }
        uint64_t bits;
        if (!DEPTH::Alternative(raw[0], raw[1])) {
            if (!Pattern(8, bits)) {
                return SHORT_DATA;
            }
            if constexpr (DEPTH::BYTES == 1) {
                const uint64_t c0 = uint64_t(px[0]) * 0x0101010101010101ull;
                const uint64_t cx = (uint64_t(px[0]) ^ uint64_t(px[1])) * 0x0101010101010101ull;
                for (int r = 0; r < 8; r++) {
                    const uint64_t row = c0 ^ (cx & s_pattern8.a[(bits >> (8 * r)) & 0xFF]);
                    std::memcpy(&m_block[r * 8], &row, 8);
                }
            } else {
                for (int i = 0; i < 64; i++) {
                    m_block[i] = px[(bits >> i) & 1];
                }
            }
        } else {
            if (!Pattern(2, bits)) {
                return SHORT_DATA;
            }
            for (int g = 0; g < 16; g++) {
                Fill(2 * (g >> 2), 2 * (g & 3), 2, 2, px[(bits >> g) & 1]);
            }
        }
        Store(nTarget);
        return nullptr;
    }

    // Two colours per quadrant, or per half.
    const char* Coding8(ptrdiff_t nTarget)
    {
        WORD raw[2];
        PIXEL px[2];
        if (!Colours(2, raw, px)) {
            return SHORT_DATA;
        }
        uint64_t bits;
        if (!DEPTH::Alternative(raw[0], raw[1])) {
            // Quadrants top-left, bottom-left, top-right, bottom-right; 16 bits each, four per row.
            static const int s_aRow[4] = { 0, 4, 0, 4 };
            static const int s_aCol[4] = { 0, 0, 4, 4 };
            for (int q = 0; q < 4; q++) {
                if (q > 0 && !Colours(2, raw, px)) {
                    return SHORT_DATA;
                }
                if (!Pattern(2, bits)) {
                    return SHORT_DATA;
                }
                for (int k = 0; k < 4; k++) {
                    Two4(s_aRow[q] + k, s_aCol[q], px, bits >> (4 * k));
                }
            }
        } else {
            PIXEL pxHalf[2][2];
            uint64_t aBits[2];
            pxHalf[0][0] = px[0];
            pxHalf[0][1] = px[1];
            if (!Pattern(4, aBits[0])) {
                return SHORT_DATA;
            }
            WORD rawSecond[2];
            if (!Colours(2, rawSecond, pxHalf[1]) || !Pattern(4, aBits[1])) {
                return SHORT_DATA;
            }
            const bool bTopBottom = DEPTH::Alternative(rawSecond[0], rawSecond[1]);
            for (int h = 0; h < 2; h++) {
                if (bTopBottom) {
                    for (int k = 0; k < 4; k++) {
                        Two8(4 * h + k, pxHalf[h], aBits[h] >> (8 * k));
                    }
                } else {
                    for (int k = 0; k < 8; k++) {
                        Two4(k, 4 * h, pxHalf[h], aBits[h] >> (4 * k));
                    }
                }
            }
        }
        Store(nTarget);
        return nullptr;
    }

    // Four colours, two bits per pixel, 2×2 group, horizontal or vertical pair.
    const char* Coding9(ptrdiff_t nTarget)
    {
        WORD raw[4];
        PIXEL px[4];
        if (!Colours(4, raw, px)) {
            return SHORT_DATA;
        }
        const bool bFirst = DEPTH::Alternative(raw[0], raw[1]);
        const bool bSecond = DEPTH::Alternative(raw[2], raw[3]);
        uint64_t bits;
        if (!bFirst && !bSecond) {
            for (int half = 0; half < 2; half++) {
                if (!Pattern(8, bits)) {
                    return SHORT_DATA;
                }
                for (int k = 0; k < 8; k++) {
                    Four4(4 * half + k / 2, 4 * (k & 1), px, bits >> (8 * k));
                }
            }
        } else if (!bFirst) {
            if (!Pattern(4, bits)) {
                return SHORT_DATA;
            }
            for (int g = 0; g < 16; g++) {
                Fill(2 * (g >> 2), 2 * (g & 3), 2, 2, px[(bits >> (2 * g)) & 3]);
            }
        } else if (!bSecond) {
            if (!Pattern(8, bits)) {
                return SHORT_DATA;
            }
            for (int k = 0; k < 32; k++) {
                Fill(k >> 2, 2 * (k & 3), 1, 2, px[(bits >> (2 * k)) & 3]);
            }
        } else {
            if (!Pattern(8, bits)) {
                return SHORT_DATA;
            }
            for (int k = 0; k < 32; k++) {
                Fill(2 * (k >> 3), k & 7, 2, 1, px[(bits >> (2 * k)) & 3]);
            }
        }
        Store(nTarget);
        return nullptr;
    }

    // Four colours per quadrant, or per half.
    const char* Coding10(ptrdiff_t nTarget)
    {
        WORD raw[4];
        PIXEL px[4];
        if (!Colours(4, raw, px)) {
            return SHORT_DATA;
        }
        uint64_t bits;
        if (!DEPTH::Alternative(raw[0], raw[1])) {
            static const int s_aRow[4] = { 0, 4, 0, 4 };
            static const int s_aCol[4] = { 0, 0, 4, 4 };
            for (int q = 0; q < 4; q++) {
                if (q > 0 && !Colours(4, raw, px)) {
                    return SHORT_DATA;
                }
                if (!Pattern(4, bits)) {
                    return SHORT_DATA;
                }
                for (int k = 0; k < 4; k++) {
                    Four4(s_aRow[q] + k, s_aCol[q], px, bits >> (8 * k));
                }
            }
        } else {
            PIXEL pxHalf[2][4];
            uint64_t aBits[2];
            for (int i = 0; i < 4; i++) {
                pxHalf[0][i] = px[i];
            }
            if (!Pattern(8, aBits[0])) {
                return SHORT_DATA;
            }
            WORD rawSecond[4];
            if (!Colours(4, rawSecond, pxHalf[1]) || !Pattern(8, aBits[1])) {
                return SHORT_DATA;
            }
            const bool bTopBottom = DEPTH::Alternative(rawSecond[0], rawSecond[1]);
            for (int h = 0; h < 2; h++) {
                for (int k = 0; k < 8; k++) {
                    if (bTopBottom) {
                        Four4(4 * h + k / 2, 4 * (k & 1), pxHalf[h], aBits[h] >> (8 * k));
                    } else {
                        Four4(k, 4 * h, pxHalf[h], aBits[h] >> (8 * k));
                    }
                }
            }
        }
        Store(nTarget);
        return nullptr;
    }

    // Codings 11, 12 and 13: nColours colours, each painting a square of nSize pixels, nAcross
    // squares to a row of the block (quadrants run top-left, top-right, bottom-left, bottom-right).
    const char* Raw(ptrdiff_t nTarget, int nColours, int nAcross, int nSize)
    {
        const BYTE* p;
        if (!m_main.Take(DEPTH::COLOUR_BYTES * nColours, p)) {
            return SHORT_DATA;
        }
        if (nSize == 1 && DEPTH::BYTES == 1) {
            std::memcpy(m_block, p, 64);
        } else {
            for (int i = 0; i < nColours; i++) {
                Fill(nSize * (i / nAcross), nSize * (i % nAcross), nSize, nSize,
                    Paint(DEPTH::Raw(p + i * DEPTH::COLOUR_BYTES)));
            }
        }
        Store(nTarget);
        return nullptr;
    }

    // A checkerboard of two colours at 8 bits; nothing at all in true colour.
    const char* Coding15(ptrdiff_t nTarget)
    {
        if constexpr (DEPTH::BYTES == 2) {
            (void)nTarget;
            return nullptr;
        } else {
            const BYTE* p;
            if (!m_main.Take(2, p)) {
                return SHORT_DATA;
            }
            // Even rows start with the first colour, odd rows with the second.
            constexpr uint64_t EVEN = 0x0001000100010001ull; // bytes 0, 2, 4 and 6
            const uint64_t aRows[2] = { p[0] * EVEN | (p[1] * EVEN) << 8, p[1] * EVEN | (p[0] * EVEN) << 8 };
            for (int r = 0; r < 8; r++) {
                std::memcpy(&m_block[r * 8], &aRows[r & 1], 8);
            }
            Store(nTarget);
            return nullptr;
        }
    }

    const MVE_VIDEO_FRAME& m_frame;
    CMveStream m_main;
    CMveStream m_second;
    const ptrdiff_t m_nPitch;
    const long long m_nExtent;
    const bool m_bHalf;
    const int m_nBlockRows;
    PIXEL m_block[64];
};

// The walk of the decoding map over the area: blocks in raster order, two per map byte, low
// nibble first; a skip in a low nibble covers 2 × (high nibble + 2) blocks with that one byte.
template <typename DEPTH>
int WalkMap(CBlockDecoder<DEPTH>& decoder, const MVE_VIDEO_FRAME& frame, const MVE_VIDEO_AREA& area,
    const BYTE* pMap, size_t nMap, DWORD dwRecordOffset)
{
    const long long nBlocks = static_cast<long long>(area.w) * area.h;
    const long long nBlockRows = frame.bHalfHeight ? 4 : 8;
    size_t nMapUsed = 0;
    long long i = 0;
    while (i < nBlocks) {
        if (nMapUsed >= nMap) {
            return Refuse(OPCODE_BLOCKS, dwRecordOffset, "the decoding map ends before the area's blocks",
                area.x + static_cast<int>(i % area.w), area.y + static_cast<int>(i / area.w));
        }
        const BYTE b = pMap[nMapUsed++];
        const int nLow = b & 15;
        const int nHigh = b >> 4;
        if (nLow == CODING_SKIP) {
            i += 2 * (nHigh + 2);
            continue;
        }
        const bool bPair = i + 1 < nBlocks;
        if (bPair && nHigh == CODING_SKIP) {
            return Refuse(OPCODE_BLOCKS, dwRecordOffset, "a skip in a high nibble",
                area.x + static_cast<int>((i + 1) % area.w), area.y + static_cast<int>((i + 1) / area.w));
        }
        for (int k = 0; k < (bPair ? 2 : 1); k++) {
            const long long j = i + k;
            const int bx = area.x + static_cast<int>(j % area.w);
            const int by = area.y + static_cast<int>(j / area.w);
            const ptrdiff_t nTarget
                = static_cast<ptrdiff_t>(by * nBlockRows * frame.nPitch + bx * 8LL * DEPTH::BYTES);
            const char* szReason = decoder.Block(k == 0 ? nLow : nHigh, nTarget);
            if (szReason != nullptr) {
                return Refuse(OPCODE_BLOCKS, dwRecordOffset, szReason, bx, by);
            }
        }
        i += 2;
    }
    return MVE_VIDEO_OK;
}

// The older codings' block order: for each field in turn, the area's blocks in raster order.
// Field f's block (bx, by) starts on row f + 8 × fields × by, its rows fields rows apart.
struct COldBlocks {
    const MVE_VIDEO_FRAME& frame;
    const MVE_VIDEO_AREA& area;

    long long Count() const { return static_cast<long long>(area.w) * area.h * frame.nFields; }

    void Position(long long i, int& bx, int& by, ptrdiff_t& nTarget) const
    {
        const long long nPerField = static_cast<long long>(area.w) * area.h;
        const long long f = i / nPerField;
        const long long j = i % nPerField;
        bx = area.x + static_cast<int>(j % area.w);
        by = area.y + static_cast<int>(j / area.w);
        const long long nRow = f + 8LL * frame.nFields * by;
        nTarget = static_cast<ptrdiff_t>(nRow * frame.nPitch + 8LL * bx);
    }
};

// The flags of a skip map: each word gives one flag per block from its highest bit down, and its
// lowest set bit only ends the word; a word of 0 gives sixteen flags of 0.
class CSkipFlags {
public:
    CSkipFlags(const BYTE* pSkip, size_t nSkip)
        : m_pSkip(pSkip)
        , m_nSkip(nSkip)
    {
    }

    bool Next(bool& bFlag)
    {
        while (m_nLeft == 0) {
            if (m_nUsed + 2 > m_nSkip) {
                return false;
            }
            m_wWord = Word(m_pSkip + m_nUsed);
            m_nUsed += 2;
            if (m_wWord == 0) {
                m_nLeft = 16;
            } else {
                int nLowest = 0;
                while (((m_wWord >> nLowest) & 1) == 0) {
                    nLowest++;
                }
                m_nLeft = 15 - nLowest;
            }
            m_nBit = 15;
        }
        bFlag = ((m_wWord >> m_nBit) & 1) != 0;
        m_nBit--;
        m_nLeft--;
        return true;
    }

private:
    const BYTE* m_pSkip;
    size_t m_nSkip;
    size_t m_nUsed = 0;
    WORD m_wWord = 0;
    int m_nBit = 0;
    int m_nLeft = 0;
};

// A word of the older codings other than 0: a copy from the current frame (1–32767, offset
// w − 16384) or from the previous one (32768–65535, offset w − 49152), rows fields rows apart.
const char* CopyByWord(const MVE_VIDEO_FRAME& frame, WORD w, ptrdiff_t nTarget)
{
    const bool bPrevious = w >= 0x8000;
    const long long nSource = static_cast<long long>(nTarget) + w - (bPrevious ? 49152 : 16384);
    const long long nStride = static_cast<long long>(frame.nPitch) * frame.nFields;
    const long long nExtent = static_cast<long long>(frame.nPitch) * frame.nRows;
    if (!RowsInside(nSource, 8, 8, nStride, nExtent)) {
        return bPrevious ? "a copy reads outside the previous frame"
                         : "a copy reads outside the current frame";
    }
    CopyRows(frame.pCurrent, nTarget, bPrevious ? frame.pPrevious : frame.pCurrent,
        static_cast<ptrdiff_t>(nSource), 8, 8, static_cast<ptrdiff_t>(nStride));
    return nullptr;
}

// Takes the next 64 raw pixels into the block at nTarget.
bool RawBlock(const MVE_VIDEO_FRAME& frame, CMveStream& raw, ptrdiff_t nTarget)
{
    const BYTE* p;
    if (!raw.Take(64, p)) {
        return false;
    }
    const ptrdiff_t nStride = static_cast<ptrdiff_t>(frame.nPitch) * frame.nFields;
    for (int r = 0; r < 8; r++) {
        std::memcpy(frame.pCurrent + nTarget + r * nStride, p + 8 * r, 8);
    }
    return true;
}

// The checks both older codings make before they decode.
int CheckOld(int nOpcode, const MVE_VIDEO_FRAME& frame, const MVE_VIDEO_AREA& area, DWORD dwRecordOffset)
{
    if (frame.bTrueColor || frame.bHalfHeight) {
        return Refuse(nOpcode, dwRecordOffset, "the older codings decode only full-height 8-bit frames");
    }
    if (const char* szReason = CheckFrame(frame)) {
        return Refuse(nOpcode, dwRecordOffset, szReason);
    }
    if (frame.nFields < 1) {
        return Refuse(nOpcode, dwRecordOffset, "the frame has no fields");
    }
    if (const char* szReason = CheckArea(frame, area, 1, 8LL * frame.nFields)) {
        return Refuse(nOpcode, dwRecordOffset, szReason);
    }
    return MVE_VIDEO_OK;
}

} // namespace

void MveSetColorMasks(MVE_VIDEO_FRAME* pFrame, DWORD dwRed, DWORD dwGreen, DWORD dwBlue)
{
    // Each 5-bit component moves so that its bit 4 lands on the mask's highest set bit.
    auto shift = [](DWORD dwMask) {
        int nHighest = -1;
        for (int i = 0; i < 16; i++) {
            if ((dwMask >> i) & 1) {
                nHighest = i;
            }
        }
        return nHighest < 0 ? 0 : nHighest - 4;
    };
    pFrame->wRedMask = static_cast<WORD>(dwRed);
    pFrame->wGreenMask = static_cast<WORD>(dwGreen);
    pFrame->wBlueMask = static_cast<WORD>(dwBlue);
    pFrame->nRedShift = shift(pFrame->wRedMask);
    pFrame->nGreenShift = shift(pFrame->wGreenMask);
    pFrame->nBlueShift = shift(pFrame->wBlueMask);
}

void MvePrepareVideo(MVE_VIDEO_FRAME* pFrame)
{
    for (int i = 0; i < 256; i++) {
        pFrame->aRowOffset[i] = static_cast<long>(i < 128 ? i : i - 256) * pFrame->nPitch;
    }
}

int MveDecodeBlocks(const MVE_VIDEO_FRAME& frame, const MVE_VIDEO_AREA& area, const BYTE* pMap, size_t nMap,
    const BYTE* pData, size_t nData, DWORD dwRecordOffset)
{
    if (const char* szReason = CheckFrame(frame)) {
        return Refuse(OPCODE_BLOCKS, dwRecordOffset, szReason);
    }
    if (frame.bTrueColor && frame.bHalfHeight) {
        return Refuse(OPCODE_BLOCKS, dwRecordOffset, "a true-colour movie has no half-height decoding");
    }
    const int nBytesPerPixel = frame.bTrueColor ? 2 : 1;
    if (const char* szReason = CheckArea(frame, area, nBytesPerPixel, frame.bHalfHeight ? 4 : 8)) {
        return Refuse(OPCODE_BLOCKS, dwRecordOffset, szReason);
    }
    if (pMap == nullptr) {
        nMap = 0;
    }
    if (pData == nullptr) {
        nData = 0;
    }
    if (!frame.bTrueColor) {
        const CMveStream main { pData, pData + nData };
        CBlockDecoder<CPixels8> decoder(frame, main, main);
        return WalkMap(decoder, frame, area, pMap, nMap, dwRecordOffset);
    }
    // True colour: the first word is the offset of the motion bytes' stream, counted from that
    // word; the colours and everything else follow the word. Both streams end with the record.
    if (nData < 2) {
        return Refuse(OPCODE_BLOCKS, dwRecordOffset, "the data has no offset of its motion stream");
    }
    const size_t nSecond = Word(pData);
    if (nSecond < 2 || nSecond > nData) {
        return Refuse(OPCODE_BLOCKS, dwRecordOffset, "the motion stream's offset lies outside the data");
    }
    const CMveStream main { pData + 2, pData + nData };
    const CMveStream second { pData + nSecond, pData + nData };
    CBlockDecoder<CPixels16> decoder(frame, main, second);
    return WalkMap(decoder, frame, area, pMap, nMap, dwRecordOffset);
}

int MveDecodeWords(const MVE_VIDEO_FRAME& frame, const MVE_VIDEO_AREA& area, const BYTE* pData, size_t nData,
    DWORD dwRecordOffset)
{
    const int nCheck = CheckOld(OPCODE_WORDS, frame, area, dwRecordOffset);
    if (nCheck != MVE_VIDEO_OK) {
        return nCheck;
    }
    if (pData == nullptr) {
        nData = 0;
    }
    const COldBlocks blocks { frame, area };
    const long long nBlocks = blocks.Count();
    if (static_cast<unsigned long long>(nBlocks) * 2 > nData) {
        return Refuse(OPCODE_WORDS, dwRecordOffset, "the data is shorter than the area's words");
    }
    CMveStream raw { pData + nBlocks * 2, pData + nData };
    int bx, by;
    ptrdiff_t nTarget;
    // Raw blocks first, then the copies in block order.
    for (long long i = 0; i < nBlocks; i++) {
        if (Word(pData + 2 * i) == 0) {
            blocks.Position(i, bx, by, nTarget);
            if (!RawBlock(frame, raw, nTarget)) {
                return Refuse(OPCODE_WORDS, dwRecordOffset,
                    "the raw pixels end before the blocks that take them", bx, by);
            }
        }
    }
    for (long long i = 0; i < nBlocks; i++) {
        const WORD w = Word(pData + 2 * i);
        if (w != 0) {
            blocks.Position(i, bx, by, nTarget);
            if (const char* szReason = CopyByWord(frame, w, nTarget)) {
                return Refuse(OPCODE_WORDS, dwRecordOffset, szReason, bx, by);
            }
        }
    }
    return MVE_VIDEO_OK;
}

int MveDecodeSkipped(const MVE_VIDEO_FRAME& frame, const MVE_VIDEO_AREA& area, const BYTE* pSkip,
    size_t nSkip, const BYTE* pMap, size_t nMap, const BYTE* pData, size_t nData, DWORD dwRecordOffset)
{
    const int nCheck = CheckOld(OPCODE_SKIPPED, frame, area, dwRecordOffset);
    if (nCheck != MVE_VIDEO_OK) {
        return nCheck;
    }
    if (pSkip == nullptr) {
        nSkip = 0;
    }
    if (pMap == nullptr) {
        nMap = 0;
    }
    if (pData == nullptr) {
        nData = 0;
    }
    const COldBlocks blocks { frame, area };
    const long long nBlocks = blocks.Count();
    int bx, by;
    ptrdiff_t nTarget;
    // Raw blocks first, then the copies, both in block order over the flagged blocks.
    for (int nPass = 0; nPass < 2; nPass++) {
        CSkipFlags flags(pSkip, nSkip);
        CMveStream words { pMap, pMap + nMap };
        CMveStream raw { pData, pData + nData };
        for (long long i = 0; i < nBlocks; i++) {
            bool bFlag;
            if (!flags.Next(bFlag)) {
                blocks.Position(i, bx, by, nTarget);
                return Refuse(
                    OPCODE_SKIPPED, dwRecordOffset, "the skip map ends before the area's blocks", bx, by);
            }
            if (!bFlag) {
                continue;
            }
            blocks.Position(i, bx, by, nTarget);
            const BYTE* p;
            if (!words.Take(2, p)) {
                return Refuse(OPCODE_SKIPPED, dwRecordOffset,
                    "the decoding map ends before the flagged blocks", bx, by);
            }
            const WORD w = Word(p);
            if (nPass == 0 && w == 0) {
                if (!RawBlock(frame, raw, nTarget)) {
                    return Refuse(OPCODE_SKIPPED, dwRecordOffset,
                        "the raw pixels end before the blocks that take them", bx, by);
                }
            } else if (nPass == 1 && w != 0) {
                if (const char* szReason = CopyByWord(frame, w, nTarget)) {
                    return Refuse(OPCODE_SKIPPED, dwRecordOffset, szReason, bx, by);
                }
            }
        }
    }
    return MVE_VIDEO_OK;
}
