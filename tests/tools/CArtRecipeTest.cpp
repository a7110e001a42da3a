/*
 * Feeds small JSON recipes to CArtRecipe and compares the files it makes with bytes worked out by
 * hand. A recipe's rows are strings in which each character stands for the colour or pixel value
 * at the same position in the list beside "chars". Sprites come out as BAM files with frames and
 * sequences, pictures as bitmaps at 4 or 24 bits, and dolls as two-byte pixels. Bad recipes must
 * fail with a message, whichever of the three makers gets them.
 */
#include "CArtRecipe.h"
#include "stream/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> Bytes(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

// '.' is index 0, which is also the compressed index, so the three dots of the second frame form a
// run. That frame has no "centre", which shows that the key may be left out.
const char* const SPRITE = R"({ "chars": ".#", "colours": [[0, 255, 0], [10, 20, 30]], "compressedIndex": 0,
  "frames": [ { "rows": [".#", "#."], "centre": [1, -1] }, { "rle": true, "rows": ["...#"] } ],
  "sequences": [[0, 1], [1]] })";

} // namespace

TEST(CArtRecipeTest, SpriteRecipeGivesFramesSequencesAndPalette)
{
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CArtRecipe::MakeSprite(Bytes(SPRITE), a, sError)) << sError;
    ASSERT_GE(a.size(), 24u);
    EXPECT_EQ(memcmp(a.data(), "BAM V1  ", 8), 0);
    EXPECT_EQ(ReadUint16LE(a.data() + 8), 2);
    EXPECT_EQ(a[10], 2);
    const DWORD nPalette = ReadUint32LE(a.data() + 16);
    EXPECT_EQ(a[nPalette + 4], 30) << "colour 1 stored blue first";
    EXPECT_EQ(a[nPalette + 6], 10);
    // Frame entries start at 24 and take 12 bytes, so this is the second one.
    const BYTE* f1 = a.data() + 24 + 12;
    EXPECT_EQ(ReadUint16LE(f1), 4);
    const DWORD nCoded = ReadUint32LE(f1 + 8);
    // Bit 31 marks a plain frame. It has to be clear here, both because the recipe asks for "rle"
    // and because the value is used as an offset right below.
    ASSERT_EQ(nCoded & 0x80000000u, 0u);
    // A run is the index followed by its length less one: three pixels of 0 become 0, 2, and the
    // single '#' follows as 1.
    const BYTE aCoded[] = { 0, 2, 1 };
    EXPECT_EQ(memcmp(a.data() + nCoded, aCoded, 3), 0) << "three transparent pixels as one run";
}

TEST(CArtRecipeTest, BadRecipesAreRefusedWithAReason)
{
    struct Case {
        const char* pszName;
        int nKind; // 0 sprite, 1 picture, 2 doll
        const char* pszRecipe;
    };
    // nKind picks the maker, since the same mistake can only be made where its key is read:
    // "sequences" belong to sprites, "pixels" pairs to dolls. In the last case 'g' is the
    // seventeenth character, index 16, which four bits cannot hold.
    const Case aCases[] = {
        { "not JSON", 1, "{" },
        { "rows of different lengths", 1,
            R"({ "chars": ".#", "colours": [[0,0,0],[1,1,1]], "rows": ["..", "."] })" },
        { "character not listed", 1, R"({ "chars": ".#", "colours": [[0,0,0],[1,1,1]], "rows": [".x"] })" },
        { "character listed twice", 1, R"({ "chars": "..", "colours": [[0,0,0],[1,1,1]], "rows": [".."] })" },
        { "colour above 255", 1, R"({ "chars": ".", "colours": [[0,0,256]], "rows": ["."] })" },
        { "fewer colours than chars", 1, R"({ "chars": ".#", "colours": [[0,0,0]], "rows": ["."] })" },
        { "no rows", 1, R"({ "chars": ".", "colours": [[0,0,0]], "rows": [] })" },
        { "sequence names a missing frame", 0,
            R"({ "chars": ".", "colours": [[0,0,0]], "frames": [ { "rows": ["."] } ], "sequences": [[1]] })" },
        { "rle not a truth value", 0,
            R"({ "chars": ".", "colours": [[0,0,0]], "frames": [ { "rle": 3, "rows": ["."] } ], "sequences": [] })" },
        { "no frames", 0, R"({ "chars": ".", "colours": [[0,0,0]], "frames": [], "sequences": [] })" },
        { "doll value of three numbers", 2, R"({ "chars": ".", "pixels": [[0,0,0]], "rows": ["."] })" },
        { "16 bits", 1, R"({ "bits": 16, "chars": ".", "colours": [[0,0,0]], "rows": ["."] })" },
        { "17 colours at 4 bits", 1,
            R"({ "bits": 4, "chars": "0123456789abcdefg", "colours": [[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],
                [0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],
                [0,0,0]], "rows": ["g"] })" },
    };
    for (const Case& c : aCases) {
        std::vector<BYTE> a;
        std::string sError;
        BOOL bOk = c.nKind == 0 ? CArtRecipe::MakeSprite(Bytes(c.pszRecipe), a, sError)
            : c.nKind == 1      ? CArtRecipe::MakePicture(Bytes(c.pszRecipe), a, sError)
                                : CArtRecipe::MakeDoll(Bytes(c.pszRecipe), a, sError);
        EXPECT_FALSE(bOk) << c.pszName;
        EXPECT_FALSE(sError.empty()) << c.pszName;
    }
}

TEST(CArtRecipeTest, DollRowsAreStoredBottomUp)
{
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CArtRecipe::MakeDoll(
        Bytes(R"({ "chars": "ab", "pixels": [[10, 1], [20, 2]], "rows": ["aa", "bb"] })"), a, sError))
        << sError;
    // 24 bytes come before the pixels, then 2 × 2 pixels of two bytes each.
    ASSERT_EQ(a.size(), 24u + 8);
    const BYTE aStored[] = { 20, 2, 20, 2, 10, 1, 10, 1 };
    EXPECT_EQ(memcmp(a.data() + 24, aStored, 8), 0);
}

TEST(CArtRecipeTest, TwentyFourBitPicturesStoreEachPixelsColour)
{
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CArtRecipe::MakePicture(
        Bytes(R"({ "bits": 24, "chars": "gk", "colours": [[0, 255, 0], [10, 20, 30]], "rows": ["gk", "kg"] })"), a,
        sError))
        << sError;
    // The 54 bytes are the two bitmap headers, with no palette behind them at 24 bits; a row of 2
    // × 3 = 6 bytes is padded to a multiple of 4.
    ASSERT_EQ(a.size(), 54u + 2 * 8);
    EXPECT_EQ(ReadUint16LE(a.data() + 28), 24);
    // Bottom row ("kg") first, blue, green, red, padded to 8 bytes.
    const BYTE aRows[] = { 30, 20, 10, 0, 255, 0, 0, 0, 0, 255, 0, 30, 20, 10, 0, 0 };
    EXPECT_EQ(memcmp(a.data() + 54, aRows, sizeof(aRows)), 0);
}

TEST(CArtRecipeTest, FourBitPicturesStoreTwoIndexesPerByte)
{
    std::vector<BYTE> a;
    std::string sError;
    ASSERT_TRUE(CArtRecipe::MakePicture(
        Bytes(R"({ "bits": 4, "chars": "01", "colours": [[0, 0, 0], [9, 8, 7]], "rows": ["011", "100"] })"), a,
        sError))
        << sError;
    // The palette has all 16 entries although the recipe lists two colours, so the pixels start at
    // 54 + 64. Three pixels fill one and a half bytes, and the spare low nibble stays 0.
    ASSERT_EQ(a.size(), 54u + 16 * 4 + 2 * 4);
    EXPECT_EQ(ReadUint16LE(a.data() + 28), 4);
    // Palette entry 1 as blue, green, red, 0.
    const BYTE aEntry1[] = { 7, 8, 9, 0 };
    EXPECT_EQ(memcmp(a.data() + 54 + 4, aEntry1, 4), 0);
    // Bottom row ("100") first, high nibble first, padded to 4 bytes.
    const BYTE aRows[] = { 0x10, 0x00, 0, 0, 0x01, 0x10, 0, 0 };
    EXPECT_EQ(memcmp(a.data() + 54 + 64, aRows, sizeof(aRows)), 0);
}
