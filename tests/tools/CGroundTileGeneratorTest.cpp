// CGroundTileGenerator: the demo area's ground, night ground and water tiles, and the demo
// generator's noise bitmaps: the promised counts, all tiles distinct, green entry 0 unused,
// stencils that open only the water's side.
#include "CDemoGenerator.h"
#include "CGroundTileGenerator.h"
#include "stream/ByteOrder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

const size_t TILE = CDemoGenerator::TILE_SIZE;

// Copies out tile n, which spans bytes n * TILE up to (n + 1) * TILE. Nothing is checked here, so
// n must be below the number of tiles in the buffer.
std::vector<BYTE> Tile(const std::vector<BYTE>& a, DWORD n)
{
    return std::vector<BYTE>(a.begin() + static_cast<long>(n * TILE), a.begin() + static_cast<long>((n + 1) * TILE));
}

} // namespace

// Each tile is a palette of 256 four-byte entries, 1024 bytes, followed by one index byte per
// pixel in rows of 64. The size is asserted first because the later steps index into the buffer
// directly.
TEST(CGroundTileGeneratorTest, GroundTilesAllDifferAndLeaveTheGreenEntryUnused)
{
    std::vector<BYTE> a;
    std::string sError;
    DWORD nTiles = 0;
    ASSERT_TRUE(CGroundTileGenerator::Make("ground", a, nTiles, sError)) << sError;
    ASSERT_EQ(nTiles, CGroundTileGenerator::GROUND_TILES);
    ASSERT_EQ(a.size(), TILE * nTiles);
    std::set<std::vector<BYTE>> seen;
    for (DWORD n = 0; n < nTiles; n++) {
        const std::vector<BYTE> t = Tile(a, n);
        // Compares palette and pixels together, and comes before the skip below so that the
        // stencils must be distinct too.
        EXPECT_TRUE(seen.insert(t).second) << "tile " << n << " repeats another";
        // Stencils use entry 0 for their open side, so the checks on the green entry don't apply
        // to them.
        if (n >= CGroundTileGenerator::STENCIL_FIRST && n < CGroundTileGenerator::DOOR_FIRST) {
            continue;
        }
        EXPECT_EQ(t[0], 0) << n;
        EXPECT_EQ(t[1], 255) << n;
        EXPECT_EQ(t[2], 0) << n;
        // Starts behind the palette; the assertion ends the test at the first bad pixel instead of
        // reporting thousands.
        for (size_t i = 1024; i < TILE; i++) {
            ASSERT_NE(t[i], 0) << "tile " << n << " uses the transparent entry";
        }
    }
    // The stencils: 0 exactly on the water's side (bottom half, top half, right, left, then the
    // four quarters), 1 elsewhere.
    const int aSides[8][4] = { // water in columns x0..x1, rows y0..y1 (halves of 32)
        { 0, 2, 1, 2 }, { 0, 2, 0, 1 }, { 1, 2, 0, 2 }, { 0, 1, 0, 2 },
        { 1, 2, 1, 2 }, { 0, 1, 1, 2 }, { 1, 2, 0, 1 }, { 0, 1, 0, 1 } };
    for (DWORD s = 0; s < CGroundTileGenerator::STENCIL_COUNT; s++) {
        const std::vector<BYTE> t = Tile(a, CGroundTileGenerator::STENCIL_FIRST + s);
        // Samples 0, 31 and 62: two in the first half, including its last row or column, and one
        // in the second.
        for (int y = 0; y < 64; y += 31) {
            for (int x = 0; x < 64; x += 31) {
                // Dividing by 32 turns a pixel position into half 0 or 1. For stencil 0 the
                // columns run over both halves and the rows only over half 1, so y = 62 is water
                // while y = 0 and y = 31 are not.
                const bool bWater = x / 32 >= aSides[s][0] && x / 32 < aSides[s][1] && y / 32 >= aSides[s][2]
                    && y / 32 < aSides[s][3];
                EXPECT_EQ(t[1024 + static_cast<size_t>(y) * 64 + x], bWater ? 0 : 1) << s << ": " << x << ", " << y;
            }
        }
    }
    // At night the same pixels under darker palettes; the stencils are the same.
    std::vector<BYTE> aNight;
    ASSERT_TRUE(CGroundTileGenerator::Make("groundNight", aNight, nTiles, sError)) << sError;
    // The comparison below reads as many night bytes as day bytes, so both buffers must have the
    // same length.
    ASSERT_EQ(aNight.size(), a.size());
    for (DWORD n = 0; n < CGroundTileGenerator::GROUND_TILES; n++) {
        const std::vector<BYTE> d = Tile(a, n), t = Tile(aNight, n);
        EXPECT_TRUE(std::equal(d.begin() + 1024, d.end(), t.begin() + 1024)) << n;
        // With the pixels already shown equal, a difference can only come from the palette:
        // stencils must match whole, and every other tile must not.
        EXPECT_EQ(d == t, n >= CGroundTileGenerator::STENCIL_FIRST && n < CGroundTileGenerator::DOOR_FIRST) << n;
    }
}

// Every water frame must differ from all the others, not just from its neighbour.
TEST(CGroundTileGeneratorTest, WaterFramesDifferAndUnknownKindsAreRefused)
{
    std::vector<BYTE> a;
    std::string sError;
    DWORD nTiles = 0;
    ASSERT_TRUE(CGroundTileGenerator::Make("water", a, nTiles, sError)) << sError;
    ASSERT_EQ(nTiles, CGroundTileGenerator::WATER_FRAMES);
    std::set<std::vector<BYTE>> seen;
    for (DWORD n = 0; n < nTiles; n++) {
        EXPECT_TRUE(seen.insert(Tile(a, n)).second) << n;
    }
    EXPECT_FALSE(CGroundTileGenerator::Make("lava", a, nTiles, sError));
    // The message has to mention a kind that is accepted, not merely report a failure.
    EXPECT_NE(sError.find("ground"), std::string::npos) << sError;
}

// The third argument is the seed: the same seed gives identical bytes, another seed a different
// picture.
TEST(CGroundTileGeneratorTest, NoiseBitmapsAreSeededEightBitPictures)
{
    std::vector<BYTE> a, b, c;
    std::string sError;
    ASSERT_TRUE(CDemoGenerator::MakeNoise(101, 11, 1001, a, sError)) << sError;
    ASSERT_TRUE(CDemoGenerator::MakeNoise(101, 11, 1001, b, sError)) << sError;
    ASSERT_TRUE(CDemoGenerator::MakeNoise(101, 11, 1002, c, sError)) << sError;
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a[0], 'B');
    // In a BMP file the width is at offset 18, the height at 22 and the bits per pixel at 28.
    EXPECT_EQ(ReadUint32LE(&a[18]), 101u);
    EXPECT_EQ(ReadUint32LE(&a[22]), 11u);
    EXPECT_EQ(ReadUint16LE(&a[28]), 8);
    // A width of zero is refused.
    EXPECT_FALSE(CDemoGenerator::MakeNoise(0, 11, 1, a, sError));
}
