// The movie player's video decoders on hand-made maps and data.
//
// Unless a case says otherwise both buffers start with distinct pseudo-random patterns, so that
// a copy from the wrong place or the wrong buffer, or a pixel written where it should not be,
// shows as a difference from the expected frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TsLog.h"
#include "TsMveVideo.h"

namespace {

using TsMveVideoBytes = std::vector<BYTE>;

// Pattern byte i of a buffer; the previous buffer's seed differs from the current one's.
BYTE PatternByte(size_t i, uint32_t seed)
{
    // The index and the seed are multiplied into 32-bit unsigned values, so overflow wraps in a
    // defined way and the pattern is the same on each run. The result takes bits 7 to 14 of the
    // mixed value.
    uint32_t v = static_cast<uint32_t>(i) * 2654435761u + seed * 40503u;
    v ^= v >> 15;
    v *= 2246822519u;
    v ^= v >> 13;
    return static_cast<BYTE>(v >> 7);
}

constexpr uint32_t SEED_CURRENT = 1;
constexpr uint32_t SEED_PREVIOUS = 2;

// Two frame buffers and the decoder's view of them.
struct CTestFrame {
    // The decoder writes here through frame.pCurrent, which points into this vector's storage.
    // Resizing the vector, or copying the whole struct, would leave the frame pointing at the old
    // storage, so the tests build each CTestFrame in place.
    TsMveVideoBytes current;
    TsMveVideoBytes previous;
    // Snapshots taken once in the constructor. Expected results come from these, since the live
    // buffers may already have been overwritten by the decode under test.
    TsMveVideoBytes startCurrent;
    TsMveVideoBytes startPrevious;
    MVE_VIDEO_FRAME frame;

    // bZero fills both buffers with zeros instead of the patterns, for cases where a copied pixel
    // that was never painted should read as 0.
    CTestFrame(int nBlocksWide, int nBlocksHigh, BOOL bTrueColor = FALSE, BOOL bHalfHeight = FALSE,
        int nFields = 1, bool bZero = false)
    {
        frame.nBlocksWide = nBlocksWide;
        frame.nBlocksHigh = nBlocksHigh;
        frame.nFields = nFields;
        frame.bTrueColor = bTrueColor;
        frame.bHalfHeight = bHalfHeight;
        // The pitch is in bytes, not pixels: four blocks give 32 at 8 bits and 64 in true colour.
        frame.nPitch = 8 * nBlocksWide * (bTrueColor ? 2 : 1);
        // Fields multiply the stored rows and half height divides them: one block with two fields
        // has 16 rows, two half-height blocks have 8.
        frame.nRows = 8 * nBlocksHigh * nFields / (bHalfHeight ? 2 : 1);
        frame.nBufferBytes = static_cast<size_t>(frame.nPitch) * frame.nRows;
        current.resize(frame.nBufferBytes);
        previous.resize(frame.nBufferBytes);
        for (size_t i = 0; i < frame.nBufferBytes; i++) {
            current[i] = bZero ? 0 : PatternByte(i, SEED_CURRENT);
            previous[i] = bZero ? 0 : PatternByte(i, SEED_PREVIOUS);
        }
        // The snapshots have to be taken after the fill and before any decode.
        startCurrent = current;
        startPrevious = previous;
        // The pointers are set only after resize, which may move the storage.
        frame.pCurrent = current.data();
        frame.pPrevious = previous.data();
        // 5-6-5 is the default screen format. A test that wants another one calls MveSetColorMasks
        // again on the frame before decoding.
        MveSetColorMasks(&frame, 0xF800, 0x07E0, 0x001F);
        // This fills aRowOffset from nPitch, so the pitch must be set first.
        MvePrepareVideo(&frame);
    }

    // Runs opcode 17 with the map and the data as separate streams. The last argument is the
    // record's offset; EachRefusalLogsOneLine looks for the same 1234 in the log text.
    int Blocks(MVE_VIDEO_AREA area, const TsMveVideoBytes& map, const TsMveVideoBytes& data)
    {
        return MveDecodeBlocks(frame, area, map.data(), map.size(), data.data(), data.size(), 1234);
    }

    // Runs opcode 6, where the block words and the raw blocks share one stream: all the words come
    // first, then the pixels.
    int Words(MVE_VIDEO_AREA area, const TsMveVideoBytes& data)
    {
        return MveDecodeWords(frame, area, data.data(), data.size(), 1234);
    }

    // Runs opcode 16, which takes three streams: the skip map, the block words and the raw pixels.
    int Skipped(MVE_VIDEO_AREA area, const TsMveVideoBytes& skip, const TsMveVideoBytes& map,
        const TsMveVideoBytes& data)
    {
        return MveDecodeSkipped(
            frame, area, skip.data(), skip.size(), map.data(), map.size(), data.data(), data.size(), 1234);
    }

    // An 8-bit pixel, or a true-colour word, of the current buffer at (x, y) in pixels.
    int At(int x, int y) const
    {
        // x counts pixels, so it is doubled in true colour to reach the word's low byte; the high
        // byte follows it.
        const size_t i = static_cast<size_t>(y) * frame.nPitch + x * (frame.bTrueColor ? 2 : 1);
        return frame.bTrueColor ? current[i] | (current[i + 1] << 8) : current[i];
    }

    // The pixels of the 8×8 block at pixel (x, y), row by row.
    std::vector<int> Block(int x, int y) const
    {
        // The result is indexed 8 * r + c, the same order Expect produces, so the two vectors can
        // be compared directly.
        std::vector<int> a;
        for (int r = 0; r < 8; r++) {
            for (int c = 0; c < 8; c++) {
                a.push_back(At(x + c, y + r));
            }
        }
        return a;
    }

    // The bytes of nRowsRead rows of nBytes from byte nStart of a buffer, rows a pitch apart.
    static TsMveVideoBytes Rows(
        const TsMveVideoBytes& buffer, long nStart, int nRowsRead, int nBytes, int nPitch)
    {
        // nStart and nBytes count bytes, so true-colour callers pass 16 for a block's row and
        // double their x. A start may lie anywhere in the buffer, and a row that crosses the right
        // edge simply runs on into the next one, as the decoder's linear copies do. The caller
        // keeps the range inside the buffer.
        TsMveVideoBytes a;
        for (int r = 0; r < nRowsRead; r++) {
            for (int c = 0; c < nBytes; c++) {
                a.push_back(buffer[nStart + static_cast<long>(r) * nPitch + c]);
            }
        }
        return a;
    }
};

// The expected block from a rule of (row, column).
std::vector<int> Expect(const std::function<int(int, int)>& rule)
{
    // The rule is called once per pixel, row by row, to match the order of CTestFrame::Block.
    std::vector<int> a;
    for (int r = 0; r < 8; r++) {
        for (int c = 0; c < 8; c++) {
            a.push_back(rule(r, c));
        }
    }
    return a;
}

TsMveVideoBytes Cat(TsMveVideoBytes a, const TsMveVideoBytes& b)
{
    // The first operand is taken by value, so appending to it leaves the caller's vector alone and
    // lets nested calls build longer streams.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TsMveVideoBytes Repeat(BYTE b, size_t n)
{
    // Parentheses matter here: they select the count-and-value constructor, where braces would ask
    // for a two-element list.
    return TsMveVideoBytes(n, b);
}

} // namespace

TEST(TsMveVideoTest, RowOffsetsRunBothWays)
{
    // Only the pitch is set, because the offset table depends on nothing else checked here.
    MVE_VIDEO_FRAME frame;
    frame.nPitch = 32;
    MvePrepareVideo(&frame);
    EXPECT_EQ(frame.aRowOffset[1], 32);
    EXPECT_EQ(frame.aRowOffset[127], 127 * 32);
    // The table is indexed by a motion byte as stored, so 128 to 255 stand for -128 to -1: entry
    // 255 is one row up.
    EXPECT_EQ(frame.aRowOffset[128], -128 * 32);
    EXPECT_EQ(frame.aRowOffset[255], -32);
}

// Each painting coding at 8 bits, decoded at block (0,0) of a 32×24 frame and followed by a
// coding-14 block at (1,0) whose colour is the next data byte: the block shows that the coding
// read exactly its own bytes. Every other block stays as it was.
TEST(TsMveVideoTest, EightBitCodingsPaintTheirLayouts)
{
    // One coding's operand bytes and the picture they should give, as a function of row and
    // column.
    struct CCase {
        const char* szName;
        int nCoding;
        TsMveVideoBytes data;
        std::function<int(int, int)> rule;
    };
    // The argument order is the order in which codings 8 and 10 store their quadrants: down the
    // left half first, then down the right half.
    auto quadrant = [](int a, int b, int c, int d) {
        // top-left a, bottom-left b, top-right c, bottom-right d
        return [=](int r, int col) { return col < 4 ? (r < 4 ? a : b) : (r < 4 ? c : d); };
    };
    // For codings 7 to 10 the order of two colours selects the layout: a first colour not greater
    // than the second gives the plain one. In "7 groups" 0x14 comes before 0x0A, so just two
    // pattern bytes follow; they form 0x8421, whose set bits 0, 5, 10 and 15 are the diagonal of
    // the 4×4 groups and take the second colour.
    const CCase aCases[] = {
        { "7 rows", 7, { 0x0A, 0x14, 0x01, 0x80, 0xFF, 0x00, 0xAA, 0x55, 0x0F, 0xF0 },
            [](int r, int c) {
                // One pattern byte per row, lowest bit leftmost: 0x01 sets column 0, 0x80 column
                // 7, 0xAA the odd columns, 0x0F the left half. A set bit takes the second colour.
                const bool b = (r == 0 && c == 0) || (r == 1 && c == 7) || r == 2 || (r == 4 && c % 2 == 1)
                    || (r == 5 && c % 2 == 0) || (r == 6 && c < 4) || (r == 7 && c >= 4);
                return b ? 0x14 : 0x0A;
            } },
        { "7 equal colours", 7, Cat({ 0x09, 0x09 }, Repeat(0x5A, 8)), [](int, int) { return 9; } },
        { "7 groups", 7, { 0x14, 0x0A, 0x21, 0x84 },
            [](int r, int c) { return r / 2 == c / 2 ? 0x0A : 0x14; } },
        { "8 quadrants", 8,
            { 0x01, 0x02, 0x0F, 0x00, 0x03, 0x04, 0x00, 0x00, 0x05, 0x06, 0xFF, 0xFF, 0x07, 0x08, 0x00,
                0x00 },
            [&](int r, int c) { return c < 4 && r < 4 ? (r == 0 ? 2 : 1) : quadrant(0, 3, 6, 7)(r, c); } },
        { "8 left and right", 8, { 0x02, 0x01, 0x01, 0x00, 0x00, 0x80, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0xFF },
            [](int r, int c) {
                // The second pair, 3 and 4, ascends, so the split is left and right; its pattern
                // is all ones and gives colour 4 throughout.
                if (c >= 4) {
                    return 4;
                }
                // The left half is four pixels wide, so its 32 pattern bits run four to a row: bit
                // 0 is the top-left pixel and bit 31 is row 7, column 3.
                return (r == 0 && c == 0) || (r == 7 && c == 3) ? 1 : 2;
            } },
        { "8 top and bottom", 8, { 0x02, 0x01, 0x01, 0x00, 0x00, 0x80, 0x04, 0x03, 0x00, 0x00, 0x00, 0xFF },
            [](int r, int c) {
                // The second pair, 4 and 3, descends, which makes the split top and bottom. Only
                // its last pattern byte is set, and that byte is row 7.
                if (r >= 4) {
                    return r == 7 ? 3 : 4;
                }
                // Here a pattern byte covers a full row of eight, so bit 31 lands on row 3, column
                // 7.
                return (r == 0 && c == 0) || (r == 3 && c == 7) ? 1 : 2;
            } },
        { "9 pixels", 9, Cat({ 0x01, 0x02, 0x03, 0x04, 0xE4, 0x1B }, Repeat(0, 14)),
            [](int r, int c) {
                // Two bits per pixel, lowest first: 0xE4 reads as 0, 1, 2, 3 and 0x1B as 3, 2, 1,
                // 0, so the two bytes of row 0 run up through the colours and back down.
                static const int s_a[8] = { 1, 2, 3, 4, 4, 3, 2, 1 };
                return r == 0 ? s_a[c] : 1;
            } },
        { "9 groups", 9, { 0x01, 0x02, 0x04, 0x03, 0xE4, 0x00, 0x00, 0x00 },
            [](int r, int c) {
                // The first pair ascends and the second (4, 3) descends, giving 2×2 groups with
                // one byte per two rows. 0xE4 picks the colours in stored order: 1, 2, 4, 3.
                static const int s_a[8] = { 1, 1, 2, 2, 4, 4, 3, 3 };
                return r < 2 ? s_a[c] : 1;
            } },
        { "9 horizontal pairs", 9, Cat({ 0x02, 0x01, 0x03, 0x04, 0xE4 }, Repeat(0, 7)),
            [](int r, int c) {
                // A descending first pair with an ascending second one gives units two pixels wide
                // and one high, so each pattern byte is one row.
                static const int s_a[8] = { 2, 2, 1, 1, 3, 3, 4, 4 };
                return r == 0 ? s_a[c] : 2;
            } },
        { "9 vertical pairs", 9, Cat({ 0x02, 0x01, 0x04, 0x03, 0xE4, 0x1B }, Repeat(0, 6)),
            [](int r, int c) {
                // Both pairs descend, so units are one pixel wide and two high. 0xE4 gives 2, 1,
                // 4, 3 and 0x1B the reverse, repeated on rows 0 and 1.
                static const int s_a[8] = { 2, 1, 4, 3, 3, 4, 1, 2 };
                return r < 2 ? s_a[c] : 2;
            } },
        { "10 quadrants", 10,
            Cat(Cat(Cat({ 0x00, 0x01, 0x02, 0x03, 0xE4, 0xE4, 0xE4, 0xE4 },
                        Cat({ 10, 11, 12, 13 }, Repeat(0, 4))),
                    Cat({ 20, 21, 22, 23 }, Repeat(0, 4))),
                Cat({ 30, 31, 32, 33 }, Repeat(0, 4))),
            [&](int r, int c) { return c < 4 && r < 4 ? c : quadrant(0, 10, 20, 30)(r, c); } },
        { "10 left and right", 10,
            Cat(Cat({ 0x01, 0x00, 0x02, 0x03 }, Repeat(0xE4, 8)), Cat({ 5, 6, 7, 8 }, Repeat(0, 8))),
            [](int, int c) {
                // 1, 0 descends, so the block is in halves; 5, 6 ascends, so they are left and
                // right. The left half uses one byte per row, and 0xE4 gives its four columns
                // colours 0 to 3 of the set.
                static const int s_a[4] = { 1, 0, 2, 3 };
                return c < 4 ? s_a[c] : 5;
            } },
        { "10 top and bottom", 10,
            Cat(Cat({ 0x01, 0x00, 0x02, 0x03 }, Repeat(0xE4, 8)), Cat({ 6, 5, 7, 8 }, Repeat(0, 8))),
            [](int r, int c) {
                // 6, 5 descends, so the halves are top and bottom. A row now takes two pattern
                // bytes, so the four colours repeat after column 3.
                static const int s_a[4] = { 1, 0, 2, 3 };
                return r < 4 ? s_a[c % 4] : 6;
            } },
        { "11", 11,
            [] {
                TsMveVideoBytes a;
                // Sixty-four different values, so a swapped row or column shows.
                for (int i = 0; i < 64; i++) {
                    a.push_back(static_cast<BYTE>(i));
                }
                return a;
            }(),
            [](int r, int c) { return 8 * r + c; } },
        { "12", 12, { 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55 },
            [](int r, int c) { return 40 + 4 * (r / 2) + c / 2; } },
        { "13", 13, { 1, 2, 3, 4 }, [](int r, int c) { return 1 + (r >= 4 ? 2 : 0) + (c >= 4 ? 1 : 0); } },
        { "14", 14, { 7 }, [](int, int) { return 7; } },
        { "15", 15, { 5, 6 }, [](int r, int c) { return (r + c) % 2 == 0 ? 5 : 6; } },
    };
    for (const CCase& test : aCases) {
        SCOPED_TRACE(test.szName);
        // A fresh frame for each case keeps one coding's output from hiding another's mistake.
        CTestFrame f(4, 3);
        const BYTE NEXT = 0xC3;
        // The low nibble of a map byte belongs to the first block and the high nibble to the
        // second: for coding 7 the byte is 0xE7, which puts coding 14 in block 1.
        ASSERT_EQ(
            f.Blocks({ 0, 0, 2, 1 }, { static_cast<BYTE>(0xE0 | test.nCoding) }, Cat(test.data, { NEXT })),
            MVE_VIDEO_OK);
        EXPECT_EQ(f.Block(0, 0), Expect(test.rule));
        EXPECT_EQ(f.Block(8, 0), Expect([](int, int) { return NEXT; }));
        // The rest of the frame, and the previous frame, are untouched.
        for (int y = 0; y < 24; y++) {
            // The first eight rows start at pixel 16, because blocks 0 and 1 have been painted.
            for (int x = (y < 8 ? 16 : 0); x < 32; x++) {
                ASSERT_EQ(f.At(x, y), f.startCurrent[y * 32 + x]) << x << ", " << y;
            }
        }
        EXPECT_EQ(f.previous, f.startPrevious);
        // One byte less is refused.
        CTestFrame g(4, 3);
        // The area is a single block here, so the map byte's high nibble is not used and the
        // missing last data byte is the only reason to refuse.
        EXPECT_EQ(g.Blocks({ 0, 0, 1, 1 }, { static_cast<BYTE>(test.nCoding) },
                      TsMveVideoBytes(test.data.begin(), test.data.end() - 1)),
            MVE_VIDEO_INVALID);
    }
}

// Copies on a 32×24 frame (4×3 blocks): the source buffer and the source's top-left pixel, or a
// refusal.
TEST(TsMveVideoTest, CopiesTakeTheirMotionFromTheRightBuffer)
{
    // sx and sy only have meaning together, as sy * 32 + sx. sx may be 32 or more when a motion
    // carries the source past the right edge.
    struct CCase {
        int nCoding;
        TsMveVideoBytes data;
        int bx, by;
        bool bPrevious;
        int sx, sy;
        bool bValid;
    };
    // For codings 2 and 3 a byte below 56 means 8 + b % 7 across and b / 7 down; from 56 on it is
    // (b - 56) % 29 - 14 across and 8 + (b - 56) / 29 down. So 85 gives (-14, 9), which takes
    // block (2,0) at pixel 16 to (2, 9). Coding 3 negates both: 7 is (8, 1), so pixel (16, 16)
    // reads from (8, 15).
    const CCase aCases[] = {
        { 2, { 0 }, 0, 0, false, 8, 0, true },
        { 2, { 85 }, 2, 0, false, 2, 9, true },
        { 3, { 7 }, 2, 2, false, 8, 15, true },
        // Past the right edge: the next row's columns 0-7, rows 1-8.
        { 2, { 0 }, 3, 0, false, 32, 0, true },
        { 4, { 0x88 }, 1, 1, true, 8, 8, true },
        { 4, { 0x00 }, 1, 1, true, 0, 0, true },
        { 5, { 0xF8, 0x00 }, 1, 0, true, 0, 0, true },
        { 5, { 0x00, 0x7F }, 1, 0, true, 0, 0, false },
        { 5, { 0xF8, 0x00 }, 0, 0, true, 0, 0, false },
        { 0, {}, 2, 1, true, 16, 8, true },
        // Motion table A beyond 56 with a negative x; a motion below the frame.
        { 3, { 56 }, 2, 2, false, 16 + 14, 16 - 8, true },
        { 2, { 55 }, 3, 2, false, 0, 0, false },
        { 4, { 0xFF }, 3, 2, true, 0, 0, false },
    };
    for (const CCase& test : aCases) {
        SCOPED_TRACE(testing::Message() << "coding " << test.nCoding << " at " << test.bx << ", " << test.by);
        CTestFrame f(4, 3);
        const int nResult
            = f.Blocks({ test.bx, test.by, 1, 1 }, { static_cast<BYTE>(test.nCoding) }, test.data);
        if (!test.bValid) {
            // Three kinds of source are refused: rows beyond the last one, a start before byte 0,
            // and a block that begins inside the frame but does not end there.
            EXPECT_EQ(nResult, MVE_VIDEO_INVALID);
            continue;
        }
        ASSERT_EQ(nResult, MVE_VIDEO_OK);
        // The expected pixels come from the snapshots, because the copy may have overwritten part
        // of its own source.
        const TsMveVideoBytes& source = test.bPrevious ? f.startPrevious : f.startCurrent;
        EXPECT_EQ(CTestFrame::Rows(f.current, test.by * 8 * 32 + test.bx * 8, 8, 8, 32),
            CTestFrame::Rows(source, test.sy * 32 + test.sx, 8, 8, 32));
        EXPECT_EQ(f.previous, f.startPrevious);
    }

    // A frame of coding 1 leaves the buffer as it was; one of coding 0 (after the player swapped
    // the buffers) reproduces the previous frame.
    CTestFrame f(4, 3);
    // Six map bytes cover the twelve blocks, and neither coding 0 nor coding 1 reads any data.
    ASSERT_EQ(f.Blocks({ 0, 0, 4, 3 }, TsMveVideoBytes(6, 0x11), {}), MVE_VIDEO_OK);
    EXPECT_EQ(f.current, f.startCurrent);
    ASSERT_EQ(f.Blocks({ 0, 0, 4, 3 }, TsMveVideoBytes(6, 0x00), {}), MVE_VIDEO_OK);
    EXPECT_EQ(f.current, f.startPrevious);
}

// A current-frame copy whose source overlaps its destination reads the whole source as it was:
// on a frame one block wide, coding 3 with B 0 copies from 8 pixels back, which is the row above.
TEST(TsMveVideoTest, OverlappingCopyReadsTheSourceFirst)
{
    CTestFrame f(1, 3);
    ASSERT_EQ(f.Blocks({ 0, 1, 1, 1 }, { 0x03 }, { 0 }), MVE_VIDEO_OK);
    // With a pitch of 8 the target starts at byte 64 and the source at byte 56, so seven of the
    // eight rows overlap. Copying row by row from the top, straight from the buffer, would spread
    // row 7 over the whole block.
    EXPECT_EQ(CTestFrame::Rows(f.current, 8 * 8, 8, 8, 8), CTestFrame::Rows(f.startCurrent, 7 * 8, 8, 8, 8));
    EXPECT_EQ(CTestFrame::Rows(f.current, 0, 8, 8, 8), CTestFrame::Rows(f.startCurrent, 0, 8, 8, 8));
}

// The walk of the decoding map: raster order over the area, two blocks per byte, skips that
// wrap rows, and an ignored last high nibble.
TEST(TsMveVideoTest, MapWalkCoversTheAreaInRasterOrder)
{
    // The map decides which blocks are painted. Each painted block uses coding 14 and so takes one
    // byte from the colours below.
    struct CCase {
        int w, h;
        TsMveVideoBytes map;
        // Per block of the area in raster order: the painted colour's index (0 = a, 1 = b ...)
        // or -1 for unchanged.
        std::vector<int> painted;
        bool bValid;
    };
    // A low nibble of 6 skips 2 * (high nibble + 2) blocks: 0x16 skips six, so in the first case
    // blocks 2 to 7 stay. Even 0x06 skips four, more than a 2×1 area has. A 6 in the high nibble
    // is refused when it belongs to a block (0x6E on two blocks) and ignored when the area has an
    // odd count and ends before it (0x6E on the third of three).
    const CCase aCases[] = {
        { 6, 2, { 0xEE, 0x16, 0xEE, 0xEE }, { 0, 1, -1, -1, -1, -1, -1, -1, 2, 3, 4, 5 }, true },
        { 3, 2, { 0xE1, 0x1E, 0xEE }, { -1, 0, 1, -1, 2, 3 }, true },
        { 3, 1, { 0xEE, 0x6E }, { 0, 1, 2 }, true },
        { 2, 1, { 0x06 }, { -1, -1 }, true },
        { 2, 1, { 0x6E }, {}, false },
        // A skip that runs past the area ends the walk; a map one byte short is refused.
        { 3, 2, { 0xEE, 0xF6 }, { 0, 1, -1, -1, -1, -1 }, true },
        { 3, 2, { 0xEE, 0xEE }, {}, false },
    };
    for (const CCase& test : aCases) {
        SCOPED_TRACE(testing::Message() << test.w << "x" << test.h << " map of " << test.map.size());
        // The area starts at block (1,1) of a wider frame, so that walking by the frame's width
        // instead of the area's shows up.
        CTestFrame f(8, 3);
        // The colours are used up in reading order and skipped blocks take none. Bytes left over
        // at the end are not an error.
        const TsMveVideoBytes colours = { 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7 };
        const int nResult = f.Blocks({ 1, 1, test.w, test.h }, test.map, colours);
        if (!test.bValid) {
            EXPECT_EQ(nResult, MVE_VIDEO_INVALID);
            continue;
        }
        ASSERT_EQ(nResult, MVE_VIDEO_OK);
        for (int i = 0; i < test.w * test.h; i++) {
            // Block i of the area is column i % w and row i / w, both moved by the area's origin
            // of one block.
            const int x = 8 * (1 + i % test.w);
            const int y = 8 * (1 + i / test.w);
            if (test.painted[i] < 0) {
                EXPECT_EQ(CTestFrame::Rows(f.current, y * 64 + x, 8, 8, 64),
                    CTestFrame::Rows(f.startCurrent, y * 64 + x, 8, 8, 64))
                    << "block " << i;
            } else {
                EXPECT_EQ(f.Block(x, y), Expect([&](int, int) { return colours[test.painted[i]]; }))
                    << "block " << i;
            }
        }
        // Nothing outside the area changed.
        for (int y = 0; y < 24; y++) {
            for (int x = 0; x < 64; x++) {
                // Half-open ranges in pixels: for a width of 6 the inside is x from 8 up to 55.
                const bool bInside = x >= 8 && x < 8 * (1 + test.w) && y >= 8 && y < 8 * (1 + test.h);
                if (!bInside) {
                    ASSERT_EQ(f.At(x, y), f.startCurrent[y * 64 + x]) << x << ", " << y;
                }
            }
        }
    }
}

// Areas outside the buffers and frames that do not hold their geometry are refused before
// anything is written.
TEST(TsMveVideoTest, AreasOutsideTheBuffersAreRefused)
{
    // On a 4×3 frame these are: one block past the right edge, one past the bottom, a width that
    // crosses the right edge from inside, a negative origin and a negative height.
    const MVE_VIDEO_AREA aAreas[]
        = { { 4, 0, 1, 1 }, { 0, 3, 1, 1 }, { 3, 2, 2, 1 }, { -1, 0, 1, 1 }, { 0, 0, 1, -1 } };
    for (const MVE_VIDEO_AREA& area : aAreas) {
        SCOPED_TRACE(testing::Message() << area.x << ", " << area.y << ", " << area.w << ", " << area.h);
        CTestFrame f(4, 3);
        // Map and data are generous, so neither can run out first and the area is what gets
        // refused.
        EXPECT_EQ(f.Blocks(area, TsMveVideoBytes(4, 0xEE), TsMveVideoBytes(8, 1)), MVE_VIDEO_INVALID);
        EXPECT_EQ(f.Words(area, TsMveVideoBytes(200, 0)), MVE_VIDEO_INVALID);
        EXPECT_EQ(f.current, f.startCurrent);
    }
    CTestFrame f(4, 3);
    // The geometry needs 32 * 24 = 768 bytes and the frame now claims 767. The record uses coding
    // 1, which touches no pixel, so the refusal must come from checking the frame itself.
    f.frame.nBufferBytes--;
    EXPECT_EQ(f.Blocks({ 0, 0, 1, 1 }, { 0x01 }, {}), MVE_VIDEO_INVALID);
    CTestFrame g(4, 3);
    // An empty area needs no map and no data, and succeeds. The data pointers of empty vectors may
    // be null here.
    EXPECT_EQ(g.Blocks({ 0, 0, 0, 0 }, {}, {}), MVE_VIDEO_OK);
}

// True colour: the conversion of painted words to the screen's format, the bit-15 layouts and
// the motion bytes' second stream.
TEST(TsMveVideoTest, TrueColourConvertsPaintedWords)
{
    // The screen format a case converts to, as the masks handed to MveSetColorMasks.
    struct CMasks {
        DWORD r, g, b;
    };
    const CMasks M565 = { 0xF800, 0x07E0, 0x001F };
    const CMasks M555 = { 0x7C00, 0x03E0, 0x001F };
    const CMasks M444 = { 0x0F00, 0x00F0, 0x000F };
    struct CCase {
        WORD wColour;
        CMasks masks;
        int nExpected;
    };
    // Coded words hold five bits each of red, green and blue. At 5-6-5 green gains a bit, filled
    // with 0, so 0x7FFF becomes 0xFFDF. At 4-4-4 each part loses its lowest bit: 16 becomes 8, so
    // 0x4210 gives 0x0888. Bit 15 is not part of the colour: 0xFC00 converts like 0x7C00.
    const CCase aColours[] = {
        { 0x7FFF, M565, 0xFFDF },
        { 0x7FFF, M555, 0x7FFF },
        { 0x7FFF, M444, 0x0FFF },
        { 0x4210, M444, 0x0888 },
        { 0xFC00, M565, 0xF800 },
        { 0x0421, M565, 0x0841 },
    };
    for (const CCase& test : aColours) {
        SCOPED_TRACE(testing::Message() << std::hex << test.wColour << " to " << test.masks.r);
        CTestFrame f(4, 3, TRUE);
        // This replaces the 5-6-5 masks from the constructor and must come before the decode that
        // uses them.
        MveSetColorMasks(&f.frame, test.masks.r, test.masks.g, test.masks.b);
        // True-colour data starts with the offset of the motion stream. The 2 here is a valid
        // offset that no coding uses, and the colour word follows it in the main stream.
        ASSERT_EQ(f.Blocks({ 0, 0, 1, 1 }, { 0x0E },
                      { 0x02, 0x00, static_cast<BYTE>(test.wColour), static_cast<BYTE>(test.wColour >> 8) }),
            MVE_VIDEO_OK);
        EXPECT_EQ(f.Block(0, 0), Expect([&](int, int) { return test.nExpected; }));
    }

    // Layouts chosen by bit 15, each followed by a coding-14 block that shows where the main
    // stream stood.
    struct CLayout {
        const char* szName;
        int nCoding;
        TsMveVideoBytes data; // after the offset word
        std::function<int(int, int)> rule;
    };
    // Bit 15 of the first word of a pair does the work that the order of the two colours does at 8
    // bits. It is removed before the colour is converted: 0x801F selects the group layout and
    // still paints 0x001F.
    const CLayout aLayouts[] = {
        { "7 groups", 7, { 0x1F, 0x80, 0x00, 0x7C, 0x01, 0x00 },
            [](int r, int c) { return r < 2 && c < 2 ? 0xF800 : 0x001F; } },
        { "7 rows", 7, Cat({ 0x1F, 0x00, 0x00, 0x7C }, { 0x01, 0, 0, 0, 0, 0, 0, 0x80 }),
            [](int r, int c) { return (r == 0 && c == 0) || (r == 7 && c == 7) ? 0xF800 : 0x001F; } },
        { "9 horizontal pairs", 9,
            Cat({ 0x01, 0x80, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0xE4 }, Repeat(0, 7)),
            [](int r, int c) { return r == 0 ? 1 + c / 2 : 1; } },
        { "9 vertical pairs", 9, Cat({ 0x01, 0x80, 0x02, 0x00, 0x03, 0x80, 0x04, 0x00, 0xE4 }, Repeat(0, 7)),
            [](int r, int c) { return r < 2 && c < 4 ? 1 + c : 1; } },
        { "9 groups", 9, { 0x01, 0x00, 0x02, 0x00, 0x03, 0x80, 0x04, 0x00, 0xE4, 0, 0, 0 },
            [](int r, int c) { return r < 2 ? 1 + c / 2 : 1; } },
        { "8 top and bottom", 8,
            { 0x01, 0x80, 0x02, 0x00, 0xFF, 0, 0, 0, 0x03, 0x80, 0x04, 0x00, 0, 0, 0, 0xFF },
            [](int r, int c) {
                (void)c;
                // Both pairs begin with a word that has bit 15 set: the first asks for halves, the
                // second for top and bottom. The 0xFF bytes fall on rows 0 and 7.
                return r == 0 ? 2 : r < 4 ? 1 : r == 7 ? 4 : 3;
            } },
        { "10 left and right", 10,
            Cat(Cat({ 0x01, 0x80, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00 }, Repeat(0xE4, 8)),
                Cat({ 0x05, 0x00, 0x06, 0, 0x07, 0, 0x08, 0 }, Repeat(0, 8))),
            [](int, int c) { return c < 4 ? 1 + c : 5; } },
        { "11", 11,
            [] {
                TsMveVideoBytes a;
                for (int i = 0; i < 64; i++) {
                    // The index is the word's low byte and the high byte is 0, so bit 15 stays
                    // clear.
                    a.push_back(static_cast<BYTE>(i));
                    a.push_back(0);
                }
                return a;
            }(),
            // Words 32 and above carry green, which moves up by one bit at 5-6-5.
            [](int r, int c) { return ((8 * r + c) & 31) | ((8 * r + c) >> 5 << 6); } },
        { "12", 12,
            [] {
                TsMveVideoBytes a;
                for (int i = 0; i < 16; i++) {
                    a.push_back(static_cast<BYTE>(i));
                    a.push_back(0);
                }
                return a;
            }(),
            [](int r, int c) { return 4 * (r / 2) + c / 2; } },
        { "13", 13, { 1, 0, 2, 0, 3, 0, 4, 0 },
            [](int r, int c) { return 1 + (r >= 4 ? 2 : 0) + (c >= 4 ? 1 : 0); } },
    };
    for (const CLayout& test : aLayouts) {
        SCOPED_TRACE(test.szName);
        CTestFrame f(4, 3, TRUE);
        // The offset word points at the end of the data: no motion bytes.
        TsMveVideoBytes data = Cat(test.data, { 0x0A, 0x00 });
        // The offset counts from the start of the data, including the offset word itself, hence
        // the extra 2. For "7 groups" that is 6 + 2 + 2 = 10, exactly the size, which is accepted
        // as an empty motion stream.
        const WORD wSecond = static_cast<WORD>(data.size() + 2);
        data = Cat({ static_cast<BYTE>(wSecond), static_cast<BYTE>(wSecond >> 8) }, data);
        ASSERT_EQ(f.Blocks({ 0, 0, 2, 1 }, { static_cast<BYTE>(0xE0 | test.nCoding) }, data), MVE_VIDEO_OK);
        // Block 1 must come out as 0x000A, the word added after the layout's own bytes; a coding
        // that read too much or too little would move it.
        EXPECT_EQ(f.Block(0, 0), Expect(test.rule));
        EXPECT_EQ(f.Block(8, 0), Expect([](int, int) { return 0x000A; }));
    }

    // Coding 15 reads nothing and changes nothing; the 14 after it reads the very next word.
    {
        CTestFrame f(4, 3, TRUE);
        // In 0xEF the low nibble 15 is block 0 and the high nibble 14 is block 1. At 8 bits coding
        // 15 would have taken two colours here.
        ASSERT_EQ(f.Blocks({ 0, 0, 2, 1 }, { 0xEF }, { 0x04, 0x00, 0xFF, 0x7F }), MVE_VIDEO_OK);
        EXPECT_EQ(CTestFrame::Rows(f.current, 0, 8, 16, 64), CTestFrame::Rows(f.startCurrent, 0, 8, 16, 64));
        EXPECT_EQ(f.Block(8, 0), Expect([](int, int) { return 0xFFDF; }));
    }
    // Map E2: block 0 takes its motion byte from the second stream (at offset 4), block 1 its
    // colour from the main stream.
    {
        CTestFrame f(4, 3, TRUE);
        // The motion byte 0 means eight pixels to the right, so block 0 copies block 1. Blocks are
        // decoded in order, so it gets block 1's old pixels and not the colour painted there next.
        ASSERT_EQ(f.Blocks({ 0, 0, 2, 1 }, { 0xE2 }, { 0x04, 0x00, 0xFF, 0x7F, 0x00 }), MVE_VIDEO_OK);
        EXPECT_EQ(CTestFrame::Rows(f.current, 0, 8, 16, 64), CTestFrame::Rows(f.startCurrent, 16, 8, 16, 64));
        EXPECT_EQ(f.Block(8, 0), Expect([](int, int) { return 0xFFDF; }));
    }
    // Coding 4 from the second stream, coding 5 from the main stream; pixels move unchanged.
    {
        CTestFrame f(4, 3, TRUE);
        // The main stream holds F8 FF, the motion (-8, -1) of coding 5; the byte at offset 4 is
        // coding 4's motion (-8, -8). Reading either from the wrong stream would change both
        // sources.
        ASSERT_EQ(f.Blocks({ 1, 1, 2, 1 }, { 0x54 }, { 0x04, 0x00, 0xF8, 0xFF, 0x00 }), MVE_VIDEO_OK);
        EXPECT_EQ(CTestFrame::Rows(f.current, 8 * 64 + 16, 8, 16, 64),
            CTestFrame::Rows(f.startPrevious, 0, 8, 16, 64));
        // Block (2,1) starts at pixel (16, 8), and the motion takes it to (8, 7), which is byte 16
        // of row 7.
        EXPECT_EQ(CTestFrame::Rows(f.current, 8 * 64 + 32, 8, 16, 64),
            CTestFrame::Rows(f.startPrevious, 7 * 64 + 16, 8, 16, 64));
    }
    // Offsets outside the data, a missing offset word, a motion stream that runs short, and the
    // half-height option are refused.
    {
        CTestFrame f(4, 3, TRUE);
        // In turn: an offset that points into the offset word, one past the end, and data too
        // short to hold the word. Coding 1 needs no operands, so the offset alone decides.
        EXPECT_EQ(f.Blocks({ 0, 0, 1, 1 }, { 0x01 }, { 0x01, 0x00 }), MVE_VIDEO_INVALID);
        EXPECT_EQ(f.Blocks({ 0, 0, 1, 1 }, { 0x01 }, { 0x03, 0x00 }), MVE_VIDEO_INVALID);
        EXPECT_EQ(f.Blocks({ 0, 0, 1, 1 }, { 0x01 }, { 0x00 }), MVE_VIDEO_INVALID);
        // An offset equal to the data's size is the limit that still passes.
        EXPECT_EQ(f.Blocks({ 0, 0, 1, 1 }, { 0x01 }, { 0x02, 0x00 }), MVE_VIDEO_OK);
        // A byte is left in the main stream, but the motion stream starts at the end; the decoder
        // must not borrow from the other one.
        EXPECT_EQ(f.Blocks({ 0, 0, 1, 1 }, { 0x02 }, { 0x03, 0x00, 0x05 }), MVE_VIDEO_INVALID);
        // The same record has just been accepted on a full-height frame.
        CTestFrame h(2, 2, TRUE, TRUE);
        EXPECT_EQ(h.Blocks({ 0, 0, 1, 1 }, { 0x01 }, { 0x02, 0x00 }), MVE_VIDEO_INVALID);
    }
}

// Half height: rows 0, 2, 4 and 6 of each block, block rows four buffer rows apart, vertical
// motion halved towards zero.
TEST(TsMveVideoTest, HalfHeightStoresEveryOtherRow)
{
    // Tens give the row and units the column, so the expected 20 * r below picks out source rows
    // 0, 2, 4 and 6.
    TsMveVideoBytes raw;
    for (int r = 0; r < 8; r++) {
        for (int c = 0; c < 8; c++) {
            raw.push_back(static_cast<BYTE>(10 * r + c));
        }
    }
    // Both block rows are tried, since the second one shows the distance of four buffer rows.
    for (int by = 0; by < 2; by++) {
        SCOPED_TRACE(by);
        CTestFrame f(2, 2, FALSE, TRUE);
        ASSERT_EQ(f.frame.nRows, 8);
        // Coding 11 still carries all 64 pixels at half height; the odd rows are read and dropped.
        ASSERT_EQ(f.Blocks({ 0, by, 1, 1 }, { 0x0B }, raw), MVE_VIDEO_OK);
        TsMveVideoBytes expected;
        for (int r = 0; r < 4; r++) {
            for (int c = 0; c < 8; c++) {
                expected.push_back(static_cast<BYTE>(20 * r + c));
            }
        }
        EXPECT_EQ(CTestFrame::Rows(f.current, 4 * by * 16, 4, 8, 16), expected);
        // The other block row is untouched.
        const int nOther = 4 * (1 - by) * 16;
        EXPECT_EQ(CTestFrame::Rows(f.current, nOther, 4, 16, 16),
            CTestFrame::Rows(f.startCurrent, nOther, 4, 16, 16));
    }
    // x and y are the motion as coded, in full-height rows; nSourceRow is the row of the
    // half-height buffer where the source should start.
    struct CCase {
        int bx, by;
        signed char x, y;
        int nSourceRow;
    };
    // Block row 1 starts at buffer row 4. A y of -3 halves to -1 and gives row 3, where rounding
    // down would give row 2; a y of 1 halves to 0 and leaves the row as it was.
    const CCase aCases[] = { { 1, 1, -8, -3, 3 }, { 1, 0, -8, 3, 1 }, { 0, 0, 0, 1, 0 }, { 0, 1, 0, -8, 0 } };
    for (const CCase& test : aCases) {
        SCOPED_TRACE(testing::Message() << int(test.x) << ", " << int(test.y));
        CTestFrame f(2, 2, FALSE, TRUE);
        ASSERT_EQ(f.Blocks({ test.bx, test.by, 1, 1 }, { 0x05 },
                      { static_cast<BYTE>(test.x), static_cast<BYTE>(test.y) }),
            MVE_VIDEO_OK);
        EXPECT_EQ(CTestFrame::Rows(f.current, 4 * test.by * 16 + 8 * test.bx, 4, 8, 16),
            CTestFrame::Rows(f.startPrevious, test.nSourceRow * 16 + 8 * test.bx + test.x, 4, 8, 16));
    }
    // A source below the half-height buffer is refused.
    CTestFrame f(2, 2, FALSE, TRUE);
    // A y of 2 is one buffer row, so the source would cover rows 5 to 8 of a buffer that ends at
    // row 7.
    EXPECT_EQ(f.Blocks({ 0, 1, 1, 1 }, { 0x05 }, { 0x00, 0x02 }), MVE_VIDEO_INVALID);
}

// Opcodes 6 and 16: raw blocks first, then copies by linear offset; interleaved fields; skip maps.
TEST(TsMveVideoTest, OlderCodingsDecodeWordsAndSkipMaps)
{
    // The two raw blocks have no value in common, so a mix-up between them shows at once.
    TsMveVideoBytes a, b;
    for (int i = 0; i < 64; i++) {
        a.push_back(static_cast<BYTE>(i));
        b.push_back(static_cast<BYTE>(100 + i));
    }
    // Builds a stream of 16-bit words, low byte first.
    auto words = [](std::initializer_list<WORD> list) {
        TsMveVideoBytes out;
        for (WORD w : list) {
            out.push_back(static_cast<BYTE>(w));
            out.push_back(static_cast<BYTE>(w >> 8));
        }
        return out;
    };
    // The pitch of 16 is fixed, so this serves only the frames two blocks wide.
    auto block = [](const CTestFrame& f, int bx, int by) {
        return CTestFrame::Rows(f.current, by * 8 * 16 + bx * 8, 8, 8, 16);
    };
    {
        // Zeroed buffers make the pixels that the second block copies from itself predictable.
        CTestFrame f(2, 2, FALSE, FALSE, 1, true);
        ASSERT_EQ(
            f.Words({ 0, 0, 2, 2 }, Cat(Cat(words({ 0x0000, 0x3FFF, 0x3F80, 0x0000 }), a), b)), MVE_VIDEO_OK);
        EXPECT_EQ(block(f, 0, 0), a);
        TsMveVideoBytes expected;
        for (int r = 0; r < 8; r++) {
            // The source starts one byte to the left, in the last column of block a, so each row
            // is 8 * r + 7 followed by seven pixels of the target block itself, still 0.
            expected.push_back(static_cast<BYTE>(8 * r + 7));
            expected.insert(expected.end(), 7, 0);
        }
        EXPECT_EQ(block(f, 1, 0), expected);
        EXPECT_EQ(block(f, 0, 1), a);
        EXPECT_EQ(block(f, 1, 1), b);
    }
    {
        CTestFrame f(2, 2);
        // From 0x8000 up the source is the previous buffer, at the word minus 0xC000: 0xC000 is
        // the same place and 0xBF80 is one block row higher. Block 0 copies from block 1 of the
        // current buffer before that block is replaced.
        ASSERT_EQ(f.Words({ 0, 0, 2, 2 }, words({ 0x4008, 0xC000, 0xBF80, 0xC000 })), MVE_VIDEO_OK);
        EXPECT_EQ(block(f, 0, 0), CTestFrame::Rows(f.startCurrent, 8, 8, 8, 16));
        EXPECT_EQ(block(f, 1, 0), CTestFrame::Rows(f.startPrevious, 8, 8, 8, 16));
        EXPECT_EQ(block(f, 0, 1), CTestFrame::Rows(f.startPrevious, 0, 8, 8, 16));
        EXPECT_EQ(block(f, 1, 1), CTestFrame::Rows(f.startPrevious, 8 * 16 + 8, 8, 8, 16));
        CTestFrame g(2, 2);
        // 0x8000 means 16384 bytes back, far before the start of the previous buffer. The next two
        // cases lack the second block's word and the last byte of a raw block.
        EXPECT_EQ(g.Words({ 0, 0, 1, 1 }, words({ 0x8000 })), MVE_VIDEO_INVALID);
        EXPECT_EQ(g.Words({ 0, 0, 2, 1 }, words({ 0x0000 })), MVE_VIDEO_INVALID);
        EXPECT_EQ(g.Words({ 0, 0, 1, 1 }, Cat(words({ 0x0000 }), TsMveVideoBytes(63, 1))), MVE_VIDEO_INVALID);
    }
    // Two interleaved fields of one block: rows 0, 2 … of A, rows 1, 3 … of B.
    {
        // With two fields each block has one word per field, so a single-block area takes two
        // words.
        CTestFrame f(1, 1, FALSE, FALSE, 2, true);
        ASSERT_EQ(f.frame.nRows, 16);
        ASSERT_EQ(f.Words({ 0, 0, 1, 1 }, Cat(Cat(words({ 0, 0 }), a), b)), MVE_VIDEO_OK);
        // Passing 16, twice the frame's pitch of 8, steps over the other field's rows.
        EXPECT_EQ(CTestFrame::Rows(f.current, 0, 8, 8, 16), a);
        EXPECT_EQ(CTestFrame::Rows(f.current, 8, 8, 8, 16), b);
        // A copy in field 1 moves rows two apart: word 0x4000 - 8 reads field 0's rows.
        CTestFrame g(1, 1, FALSE, FALSE, 2, true);
        // Field 1 starts at byte 8, so eight bytes back is byte 0, the first row of field 0, and
        // the copy then advances by the same two-row step.
        ASSERT_EQ(g.Words({ 0, 0, 1, 1 }, Cat(words({ 0, 0x4000 - 8 }), a)), MVE_VIDEO_OK);
        EXPECT_EQ(CTestFrame::Rows(g.current, 8, 8, 8, 16), a);
    }
    // Opcode 16: the skip map flags blocks 0 and 2 of a 2×2 area.
    {
        // 0xA000 yields the flags 1 and 0, so the two words give 1, 0, 1, 0. Only flagged blocks
        // take a word from the block map, which is why two words are enough for four blocks.
        CTestFrame f(2, 2);
        ASSERT_EQ(
            f.Skipped({ 0, 0, 2, 2 }, words({ 0xA000, 0xA000 }), words({ 0, 0 }), Cat(a, b)), MVE_VIDEO_OK);
        EXPECT_EQ(block(f, 0, 0), a);
        EXPECT_EQ(block(f, 0, 1), b);
        EXPECT_EQ(CTestFrame::Rows(f.current, 8, 8, 8, 16), CTestFrame::Rows(f.startCurrent, 8, 8, 8, 16));
        // Byte 136 is row 8, column 8: the block at (1,1).
        EXPECT_EQ(
            CTestFrame::Rows(f.current, 136, 8, 8, 16), CTestFrame::Rows(f.startCurrent, 136, 8, 8, 16));
    }
    // Skip-map words: 8000 gives no flags, 0001 fifteen zero flags, 0000 sixteen, so that the
    // flag of the next word falls on block 31 of an 8×4 area.
    {
        CTestFrame f(8, 4);
        // One word serves all 32 blocks, because the unflagged ones use none.
        const TsMveVideoBytes map = words({ 0xC000 });
        // 0x8000 (no flags), 0x0001 (15 zeros), 0x0000 (16 zeros): blocks 0-30 unchanged; then
        // 0xC000 flags block 31, a copy from the previous frame at offset 0.
        ASSERT_EQ(
            f.Skipped({ 0, 0, 8, 4 }, words({ 0x8000, 0x0001, 0x0000, 0xC000 }), map, {}), MVE_VIDEO_OK);
        for (int i = 0; i < 31; i++) {
            // Eight blocks make a block row of 8 * 64 bytes, and each block is 8 bytes across.
            const int nStart = (i / 8) * 8 * 64 + (i % 8) * 8;
            EXPECT_EQ(CTestFrame::Rows(f.current, nStart, 8, 8, 64),
                CTestFrame::Rows(f.startCurrent, nStart, 8, 8, 64));
        }
        const int nLast = 3 * 8 * 64 + 7 * 8;
        EXPECT_EQ(
            CTestFrame::Rows(f.current, nLast, 8, 8, 64), CTestFrame::Rows(f.startPrevious, nLast, 8, 8, 64));
        // One block more than the skip map gives flags for, or a flag without its map word.
        CTestFrame g(8, 4);
        // Without the last word the skip map yields 15 + 16 = 31 flags for 32 blocks. In the
        // second call the flag for block 31 is there but has no word to go with it.
        EXPECT_EQ(g.Skipped({ 0, 0, 8, 4 }, words({ 0x8000, 0x0001, 0x0000 }), map, {}), MVE_VIDEO_INVALID);
        EXPECT_EQ(
            g.Skipped({ 0, 0, 8, 4 }, words({ 0x8000, 0x0001, 0x0000, 0xC000 }), {}, {}), MVE_VIDEO_INVALID);
    }
    // Neither opcode decodes a true-colour or half-height frame.
    {
        CTestFrame t(2, 2, TRUE);
        CTestFrame h(2, 2, FALSE, TRUE);
        // 0xC000 copies a block from the same place in the previous frame, which is in range, so
        // the frame's format is the reason for the refusals.
        const TsMveVideoBytes data = Cat(words({ 0xC000 }), a);
        EXPECT_EQ(t.Words({ 0, 0, 1, 1 }, data), MVE_VIDEO_INVALID);
        EXPECT_EQ(h.Words({ 0, 0, 1, 1 }, data), MVE_VIDEO_INVALID);
        EXPECT_EQ(t.Skipped({ 0, 0, 1, 1 }, words({ 0xC000 }), words({ 0xC000 }), {}), MVE_VIDEO_INVALID);
        EXPECT_EQ(h.Skipped({ 0, 0, 1, 1 }, words({ 0xC000 }), words({ 0xC000 }), {}), MVE_VIDEO_INVALID);
    }
}

// Each refusal writes one line to the log naming the opcode, the record's offset and the reason;
// a record that decodes writes nothing.
TEST(TsMveVideoTest, EachRefusalLogsOneLine)
{
    TempDir dir;
    g_bLoggingOn = 1;
    LogOpenFiles((dir / "log.txt").c_str(), (dir / "err.txt").c_str());
    // Anything the log holds right after opening is measured here and cut off below, so that only
    // the decoders' lines are counted.
    const size_t nStart = dir.ReadFile("log.txt").size();
    {
        CTestFrame f(4, 3);
        // This record decodes and must stay silent, which is why six calls leave five lines.
        EXPECT_EQ(f.Blocks({ 0, 0, 1, 1 }, { 0x0E }, { 0x01 }), MVE_VIDEO_OK);
        // Each call fails for a different reason: an area that crosses the right edge, one map
        // byte for four blocks, a motion left of byte 0, a word far before the previous buffer and
        // an empty skip map.
        EXPECT_EQ(f.Blocks({ 3, 0, 2, 1 }, { 0x11 }, {}), MVE_VIDEO_INVALID);
        EXPECT_EQ(f.Blocks({ 0, 0, 4, 1 }, { 0x11 }, {}), MVE_VIDEO_INVALID);
        EXPECT_EQ(f.Blocks({ 0, 0, 1, 1 }, { 0x05 }, { 0xF8, 0x00 }), MVE_VIDEO_INVALID);
        EXPECT_EQ(f.Words({ 0, 0, 1, 1 }, { 0x00, 0x80 }), MVE_VIDEO_INVALID);
        EXPECT_EQ(f.Skipped({ 0, 0, 1, 1 }, {}, {}, {}), MVE_VIDEO_INVALID);
    }
    LogClose();
    g_bLoggingOn = 0;
    const std::string sText = dir.ReadFile("log.txt").substr(nStart);
    std::vector<std::string> aLines;
    size_t nFrom = 0;
    // Splits at line ends; text after the last newline would not be counted as a line.
    for (size_t nEnd; (nEnd = sText.find('\n', nFrom)) != std::string::npos; nFrom = nEnd + 1) {
        aLines.push_back(sText.substr(nFrom, nEnd - nFrom));
    }
    // This must be an ASSERT, since the loop below uses the line number to index two arrays of
    // five entries.
    ASSERT_EQ(aLines.size(), 5u) << sText;
    const char* aOpcodes[] = { "opcode 17", "opcode 17", "opcode 17", "opcode 6", "opcode 16" };
    const char* aReasons[] = { "outside the frame buffers", "decoding map ends", "outside the previous frame",
        "outside the previous frame", "skip map ends" };
    for (size_t i = 0; i < aLines.size(); i++) {
        EXPECT_NE(aLines[i].find(aOpcodes[i]), std::string::npos) << aLines[i];
        EXPECT_NE(aLines[i].find("byte 1234"), std::string::npos) << aLines[i];
        EXPECT_NE(aLines[i].find(aReasons[i]), std::string::npos) << aLines[i];
    }
}

namespace {

// A deliberately naive opcode-17 decoder, one pixel at a time straight from the rules, over
// copies of the two buffers. Answers false where the decoder must refuse.
struct CNaiveBlocks {
    // Own copies, so both decoders start from the same pixels and their results can be compared
    // afterwards.
    TsMveVideoBytes current, previous;
    int nPitch, nRows, nBytes;
    bool bHalf;
    // Shift per colour part, taken from the frame: positive moves left, negative moves right.
    int nShift[3];
    WORD wMask[3];

    // Build this after the colour masks are set and before the real decoder runs, as it copies the
    // shifts, the masks and the pixels at this moment.
    explicit CNaiveBlocks(const CTestFrame& f)
        : current(f.current)
        , previous(f.previous)
        , nPitch(f.frame.nPitch)
        , nRows(f.frame.nRows)
        , nBytes(f.frame.bTrueColor ? 2 : 1)
        , bHalf(f.frame.bHalfHeight != FALSE)
        , nShift { f.frame.nRedShift, f.frame.nGreenShift, f.frame.nBlueShift }
        , wMask { f.frame.wRedMask, f.frame.wGreenMask, f.frame.wBlueMask }
    {
    }

    // i is a byte offset. In true colour the word is stored low byte first.
    int Get(const TsMveVideoBytes& b, long i) const { return nBytes == 1 ? b[i] : b[i] | (b[i + 1] << 8); }
    void Put(long i, int v)
    {
        current[i] = static_cast<BYTE>(v);
        if (nBytes == 2) {
            current[i + 1] = static_cast<BYTE>(v >> 8);
        }
    }
    int Paint(int w) const
    {
        // At 8 bits a colour is a palette index and passes unchanged.
        if (nBytes == 1) {
            return w;
        }
        int v = 0;
        for (int k = 0; k < 3; k++) {
            const int c = (w >> (10 - 5 * k)) & 31;
            // The parts lie at bits 10, 5 and 0. Blue at 4-4-4 is shifted right by one, so 16
            // becomes 8; the mask then drops bits that fall outside the part's field.
            v |= (nShift[k] >= 0 ? c << nShift[k] : c >> -nShift[k]) & wMask[k];
        }
        return v;
    }

    // Writes an 8×8 block of colours (already painted) at block (bx, by).
    void Store(int bx, int by, const int* a)
    {
        for (int r = 0; r < 8; r++) {
            // Half height drops the odd rows and closes up the even ones: row 2 of block row 1
            // lands in buffer row 4 + 1 = 5.
            if (bHalf && r % 2 == 1) {
                continue;
            }
            const long nRow = by * (bHalf ? 4 : 8) + (bHalf ? r / 2 : r);
            for (int c = 0; c < 8; c++) {
                Put(nRow * nPitch + (bx * 8 + c) * nBytes, a[8 * r + c]);
            }
        }
    }

    bool Copy(int bx, int by, const TsMveVideoBytes& source, int x, int y)
    {
        const int nBlockRows = bHalf ? 4 : 8;
        const long nTarget = static_cast<long>(by) * nBlockRows * nPitch + bx * 8 * nBytes;
        // C++ division cuts towards zero, so a y of -3 moves one row up at half height.
        const long nSource = nTarget + x * nBytes + (bHalf ? y / 2 : y) * static_cast<long>(nPitch);
        const long nEnd = static_cast<long>(nPitch) * nRows;
        // Only the first and the last byte of the source are checked against the buffer, so a
        // source that crosses the left or right edge is allowed and continues in the neighbouring
        // row.
        if (nSource < 0 || nSource + (nBlockRows - 1) * nPitch + 8 * nBytes > nEnd) {
            return false;
        }
        // The whole source is read before anything is written, because source may be the current
        // buffer and overlap the target.
        std::vector<int> a;
        for (int r = 0; r < nBlockRows; r++) {
            for (int c = 0; c < 8; c++) {
                a.push_back(Get(source, nSource + r * nPitch + c * nBytes));
            }
        }
        for (int r = 0; r < nBlockRows; r++) {
            for (int c = 0; c < 8; c++) {
                Put(nTarget + r * nPitch + c * nBytes, a[8 * r + c]);
            }
        }
        return true;
    }

    bool Decode(MVE_VIDEO_AREA area, const TsMveVideoBytes& map, const TsMveVideoBytes& data)
    {
        // In true colour the first two bytes are the offset of the motion stream, and the main
        // stream starts after them. The data must hold at least those two bytes.
        size_t nMain = nBytes == 2 ? 2 : 0;
        size_t nMotion = nBytes == 2 ? static_cast<size_t>(data[0] | (data[1] << 8)) : 0;
        // At 8 bits this refers to the main position itself, so motion bytes and colours advance
        // one shared counter.
        size_t& nMotionAt = nBytes == 2 ? nMotion : nMain;
        bool bShort = false;
        // Running out does not stop the block at once: it returns 0 and sets bShort, which is
        // tested before any copy with operands and before any painted block is stored.
        auto byte = [&](size_t& n) -> int {
            if (n >= data.size()) {
                bShort = true;
                return 0;
            }
            return data[n++];
        };
        auto colour = [&]() -> int {
            const int lo = byte(nMain);
            return nBytes == 1 ? lo : lo | (byte(nMain) << 8);
        };
        // The alternative layout of a colour pair.
        auto alternative = [&](int a, int b) { return nBytes == 1 ? a > b : (a & 0x8000) != 0; };
        const int nBlocks = area.w * area.h;
        // i counts blocks and m map bytes, two blocks to a byte.
        for (int i = 0, m = 0; i < nBlocks; i += 2, m++) {
            if (m >= static_cast<int>(map.size())) {
                return false;
            }
            const int lo = map[m] & 15, hi = map[m] >> 4;
            if (lo == 6) {
                // The loop adds 2 by itself, hence the - 2. A high nibble of 1 moves on by 6
                // blocks in all.
                i += 2 * (hi + 2) - 2;
                continue;
            }
            // With an odd number of blocks the last high nibble belongs to none and may hold any
            // value.
            if (i + 1 < nBlocks && hi == 6) {
                return false;
            }
            for (int k = 0; k < 2 && i + k < nBlocks; k++) {
                // The block's place comes from its index, so a skip can end in the middle of a
                // row.
                const int bx = area.x + (i + k) % area.w, by = area.y + (i + k) / area.w;
                const int coding = k == 0 ? lo : hi;
                int a[64];
                bool bPaint = true;
                auto pixel = [&](int r, int c) -> int& { return a[8 * r + c]; };
                switch (coding) {
                case 0:
                    if (!Copy(bx, by, previous, 0, 0)) {
                        return false;
                    }
                    bPaint = false;
                    break;
                case 1:
                    bPaint = false;
                    break;
                case 2:
                case 3: {
                    const int b = byte(nMotionAt);
                    // For example 255 gives (255 - 56) % 29 - 14 = 11 across and 8 + 199 / 29 = 14
                    // down.
                    const int x = b < 56 ? 8 + b % 7 : -14 + (b - 56) % 29;
                    const int y = b < 56 ? b / 7 : 8 + (b - 56) / 29;
                    // bShort is tested first, so the 0 that stands for a missing byte is never
                    // used as a motion.
                    if (bShort || !Copy(bx, by, current, coding == 2 ? x : -x, coding == 2 ? y : -y)) {
                        return false;
                    }
                    bPaint = false;
                    break;
                }
                case 4: {
                    const int b = byte(nMotionAt);
                    // The low nibble is x and the high nibble y, both from -8 to 7, so 0x88 is no
                    // motion.
                    if (bShort || !Copy(bx, by, previous, -8 + (b & 15), -8 + (b >> 4))) {
                        return false;
                    }
                    bPaint = false;
                    break;
                }
                case 5: {
                    // Separate statements keep the order x, then y. The cast makes 0xF8 mean -8.
                    const int x = static_cast<signed char>(byte(nMain));
                    const int y = static_cast<signed char>(byte(nMain));
                    if (bShort || !Copy(bx, by, previous, x, y)) {
                        return false;
                    }
                    bPaint = false;
                    break;
                }
                case 7: {
                    const int p0 = colour(), p1 = colour();
                    // Bit 15 only chooses the layout in true colour and is cleared before
                    // painting; an 8-bit colour never reaches it.
                    const int c[2] = { Paint(p0 & 0x7FFF), Paint(p1 & 0x7FFF) };
                    if (!alternative(p0, p1)) {
                        for (int r = 0; r < 8; r++) {
                            const int b = byte(nMain);
                            for (int x = 0; x < 8; x++) {
                                pixel(r, x) = c[(b >> x) & 1];
                            }
                        }
                    } else {
                        const int b = byte(nMain) | (byte(nMain) << 8);
                        for (int r = 0; r < 8; r++) {
                            for (int x = 0; x < 8; x++) {
                                // Each bit covers a 2×2 group, four groups to a row: the pixel at
                                // row 5, column 3 uses bit 2 * 4 + 1 = 9.
                                pixel(r, x) = c[(b >> ((r / 2) * 4 + x / 2)) & 1];
                            }
                        }
                    }
                    break;
                }
                case 8:
                case 10: {
                    // Two colours and one bit per pixel (8), or four and two bits (10).
                    const int nColours = coding == 8 ? 2 : 4;
                    const int nBits = coding == 8 ? 1 : 2;
                    int g[4][4];
                    // A half block of coding 10 has eight pattern bytes and fills all 64 bits. The
                    // mask applied after the shift removes any copies of the sign bit.
                    long long bits[4];
                    auto group = [&](int n, int nPatternBytes) {
                        for (int j = 0; j < nColours; j++) {
                            g[n][j] = colour();
                        }
                        bits[n] = 0;
                        for (int j = 0; j < nPatternBytes; j++) {
                            bits[n] |= static_cast<long long>(byte(nMain)) << (8 * j);
                        }
                    };
                    // Picks the colour number of the given pixel of group n and paints it: one bit
                    // of the pattern for coding 8, two for coding 10.
                    auto at = [&](int n, int index) {
                        return Paint(g[n][(bits[n] >> (nBits * index)) & (nColours - 1)] & 0x7FFF);
                    };
                    // Only the colours are read at first, since their order decides how many
                    // pattern bytes come next.
                    group(0, 0);
                    const int nQuadrantBytes = 2 * nBits;
                    if (!alternative(g[0][0], g[0][1])) {
                        bits[0] = 0;
                        for (int j = 0; j < nQuadrantBytes; j++) {
                            bits[0] |= static_cast<long long>(byte(nMain)) << (8 * j);
                        }
                        // The other three quadrants each bring their colours and then their
                        // pattern. Their own colour order has no effect here.
                        for (int n = 1; n < 4; n++) {
                            group(n, nQuadrantBytes);
                        }
                        for (int r = 0; r < 8; r++) {
                            for (int x = 0; x < 8; x++) {
                                const int n
                                    = (x / 4) * 2 + r / 4; // top-left, bottom-left, top-right, bottom-right
                                pixel(r, x) = at(n, (r % 4) * 4 + x % 4);
                            }
                        }
                    } else {
                        // Halves have twice as many pixels as quadrants, so the pattern doubles: 4
                        // bytes for coding 8 and 8 for coding 10.
                        for (int j = 0; j < 2 * nQuadrantBytes; j++) {
                            bits[0] |= static_cast<long long>(byte(nMain)) << (8 * j);
                        }
                        group(1, 2 * nQuadrantBytes);
                        // The second half's colours choose the direction of the split, so they
                        // have to be read before any pixel can be placed.
                        const bool bTopBottom = alternative(g[1][0], g[1][1]);
                        for (int r = 0; r < 8; r++) {
                            for (int x = 0; x < 8; x++) {
                                pixel(r, x)
                                    = bTopBottom ? at(r / 4, (r % 4) * 8 + x) : at(x / 4, r * 4 + x % 4);
                            }
                        }
                    }
                    break;
                }
                case 9: {
                    int p[4];
                    for (int& v : p) {
                        v = colour();
                    }
                    const bool b1 = alternative(p[0], p[1]), b2 = alternative(p[2], p[3]);
                    // Sixteen bytes for single pixels, 4 for 2×2 groups and 8 for either kind of
                    // pair.
                    const int n = !b1 && !b2 ? 16 : !b1 ? 4 : 8;
                    TsMveVideoBytes bytes;
                    for (int j = 0; j < n; j++) {
                        bytes.push_back(static_cast<BYTE>(byte(nMain)));
                    }
                    // Four units to a byte, lowest bits first: unit 5 is bits 2 and 3 of byte 1.
                    auto unit = [&](int u) { return Paint(p[(bytes[u / 4] >> (2 * (u % 4))) & 3] & 0x7FFF); };
                    for (int r = 0; r < 8; r++) {
                        for (int x = 0; x < 8; x++) {
                            // Turns the pixel into its unit: wide units halve the column and tall
                            // ones halve the row, with eight or four units to a row.
                            pixel(r, x) = !b1 && !b2 ? unit(8 * r + x)
                                : !b1                ? unit(4 * (r / 2) + x / 2)
                                : !b2                ? unit(4 * r + x / 2)
                                                     : unit(8 * (r / 2) + x);
                        }
                    }
                    break;
                }
                case 11:
                case 12:
                case 13: {
                    // The side of one square of colour: 64 single pixels, 16 squares of 2×2 or 4
                    // squares of 4×4.
                    const int nSize = coding == 11 ? 1 : coding == 12 ? 2 : 4;
                    const int nAcross = 8 / nSize;
                    std::vector<int> v;
                    for (int j = 0; j < nAcross * nAcross; j++) {
                        v.push_back(colour());
                    }
                    for (int r = 0; r < 8; r++) {
                        for (int x = 0; x < 8; x++) {
                            pixel(r, x) = Paint(v[(r / nSize) * nAcross + x / nSize] & 0x7FFF);
                        }
                    }
                    break;
                }
                case 14: {
                    const int v = Paint(colour() & 0x7FFF);
                    for (int& px : a) {
                        px = v;
                    }
                    break;
                }
                case 15:
                    // In true colour this coding reads nothing and leaves the block alone.
                    if (nBytes == 2) {
                        bPaint = false;
                        break;
                    }
                    {
                        // Values in a braced list are evaluated from left to right, so the first
                        // byte read is the colour of the top-left pixel.
                        const int v[2] = { byte(nMain), byte(nMain) };
                        for (int r = 0; r < 8; r++) {
                            for (int x = 0; x < 8; x++) {
                                pixel(r, x) = v[(r + x) % 2];
                            }
                        }
                    }
                    break;
                default:
                    return false;
                }
                // A painted block that ran out of data is given up before it is stored, but blocks
                // decoded earlier stay written.
                if (bShort) {
                    return false;
                }
                if (bPaint) {
                    Store(bx, by, a);
                }
            }
        }
        return true;
    }
};

// Random operands for one block in coding c; motions are drawn until the naive rules keep the
// source inside the buffer, so most records decode.
void RandomOperands(
    std::mt19937& random, int c, bool bTrueColour, TsMveVideoBytes& coded, TsMveVideoBytes& motion)
{
    auto colour = [&] {
        // A quarter of the values are 0, 1 or 2, so that equal colours and close pairs come up
        // often and both layouts get tested.
        const int v = static_cast<int>(random() % 4 == 0 ? random() % 3 : random());
        coded.push_back(static_cast<BYTE>(v));
        if (bTrueColour) {
            coded.push_back(static_cast<BYTE>(random()));
        }
    };
    auto bytes = [&](int n) {
        for (int i = 0; i < n; i++) {
            coded.push_back(static_cast<BYTE>(random()));
        }
    };
    // Enough for any layout; the decoder reads what the colours choose, and the rest is read
    // by the next blocks, exactly as the naive decoder does.
    switch (c) {
    case 2:
    case 3:
    // In true colour motion bytes gather in a stream of their own, which the test later puts after
    // the main one.
    case 4:
        (bTrueColour ? motion : coded).push_back(static_cast<BYTE>(random()));
        break;
    case 5:
        // From -20 to 19 in each direction, small enough that many sources stay inside even small
        // frames.
        coded.push_back(static_cast<BYTE>(static_cast<int>(random() % 40) - 20));
        coded.push_back(static_cast<BYTE>(static_cast<int>(random() % 40) - 20));
        break;
    case 7:
    case 8:
    case 9:
    case 10:
        for (int i = 0; i < 4; i++) {
            colour();
        }
        bytes(16);
        break;
    case 11:
    case 12:
    case 13:
        for (int i = 0; i < (c == 11 ? 64 : c == 12 ? 16 : 4); i++) {
            colour();
        }
        break;
    case 14:
    // Coding 15 takes two colours at 8 bits. Coding 14 uses one and leaves the other to the next
    // block, which shifts the stream for both decoders alike.
    case 15:
        colour();
        colour();
        break;
    default:
        break;
    }
}

} // namespace

// Seeded random records on frames of 1-6 blocks each way decode exactly as the naive rules say,
// at 8 bits, in true colour (with three sets of masks) and at half height; refusals agree too.
TEST(TsMveVideoTest, RandomRecordsMatchTheNaiveRules)
{
    // The standard fixes this generator's output for a given seed, so a failing trial number can
    // be run again with the same record.
    std::mt19937 random(3114);
    int nDecoded = 0;
    for (int nTrial = 0; nTrial < 600; nTrial++) {
        const int nKind = nTrial % 3; // 8 bits, true colour, half height
        const int nWide = 1 + static_cast<int>(random() % 6);
        const int nHigh = 1 + static_cast<int>(random() % 6);
        CTestFrame f(nWide, nHigh, nKind == 1, nKind == 2);
        static const DWORD s_aMasks[3][3]
            = { { 0xF800, 0x07E0, 0x001F }, { 0x7C00, 0x03E0, 0x001F }, { 0x0F00, 0x00F0, 0x000F } };
        const DWORD* pMasks = s_aMasks[random() % 3];
        MveSetColorMasks(&f.frame, pMasks[0], pMasks[1], pMasks[2]);
        MVE_VIDEO_AREA area;
        // The origin is always inside the frame, so the number of blocks left is at least 1 and
        // the remainders below never divide by zero.
        area.x = static_cast<int>(random() % nWide);
        area.y = static_cast<int>(random() % nHigh);
        area.w = 1 + static_cast<int>(random() % (nWide - area.x));
        area.h = 1 + static_cast<int>(random() % (nHigh - area.y));
        TsMveVideoBytes map, coded, motion;
        const int nBlocks = area.w * area.h;
        for (int i = 0; i < nBlocks; i += 2) {
            int lo = static_cast<int>(random() % 16);
            int hi = static_cast<int>(random() % 16);
            // A 6 in the high nibble would refuse the whole record whenever a second block exists,
            // so it becomes 14.
            if (hi == 6) {
                hi = 14;
            }
            // Two out of three skips turn into coding 1. Each skip covers at least four blocks,
            // and too many would leave little to compare.
            if (lo == 6 && random() % 3 != 0) {
                lo = 1;
            }
            map.push_back(static_cast<BYTE>(lo | (hi << 4)));
            if (lo == 6) {
                // The same step as in CNaiveBlocks::Decode, so one map byte is written for each
                // one that will be read.
                i += 2 * (hi + 2) - 2;
                continue;
            }
            RandomOperands(random, lo, nKind == 1, coded, motion);
            // With an odd number of blocks the last set of operands belongs to no block and is
            // simply left unread.
            RandomOperands(random, hi, nKind == 1, coded, motion);
        }
        TsMveVideoBytes data = coded;
        if (nKind == 1) {
            // The offset counts its own two bytes. At most 36 blocks of 128 bytes come before the
            // motion stream, so it fits in 16 bits.
            const size_t nSecond = coded.size() + 2;
            data = Cat({ static_cast<BYTE>(nSecond), static_cast<BYTE>(nSecond >> 8) }, Cat(coded, motion));
        }
        // The copies must be taken before f.Blocks changes the buffer.
        CNaiveBlocks naive(f);
        const bool bNaive = naive.Decode(area, map, data);
        const int nResult = f.Blocks(area, map, data);
        ASSERT_EQ(nResult, bNaive ? MVE_VIDEO_OK : MVE_VIDEO_INVALID) << "trial " << nTrial;
        // After a refusal the buffers are not compared, because blocks before the failing one may
        // already be written.
        if (bNaive) {
            ASSERT_EQ(f.current, naive.current) << "trial " << nTrial;
            nDecoded++;
        }
        // The previous frame must stay as it was whether the record decoded or not.
        ASSERT_EQ(f.previous, f.startPrevious);
    }
    // Most records decode, so that the comparison covers the codings and not just refusals.
    EXPECT_GT(nDecoded, 200);
}
