// Bitmaps: BMP images read through Qt's reader, pixels, and stretching by nearest neighbour.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TempDir.h"
#include "vcl/Graphics.h"

namespace {

// The low byte goes first, as BMP fields are little-endian, and bits above the sixteenth are
// dropped. 0x1234 becomes the bytes 34 12.
void Put16(std::string& s, uint32_t n)
{
    s += static_cast<char>(n & 0xFF);
    s += static_cast<char>((n >> 8) & 0xFF);
}

// The low word goes first, so the value is little-endian as a whole: 2835 (0x0B13) becomes 13 0B
// 00 00.
void Put32(std::string& s, uint32_t n)
{
    Put16(s, n & 0xFFFF);
    Put16(s, n >> 16);
}

// A bottom-up BMP: 24 bits of the colours given (TColor, top row first), or 8 bits when a
// palette is given (then colours are indices).
std::string Bmp(
    int nWidth, int nHeight, const std::vector<uint32_t>& lPixels, const std::vector<TColor>& lPalette = {})
{
    int nBits = lPalette.empty() ? 24 : 8;
    // BMP rows are padded to a multiple of four bytes. Three pixels take 9 bytes at 24 bits and
    // get a stride of 12; at 8 bits they take 3 and get 4.
    int nStride = ((nWidth * nBits / 8) + 3) & ~3;
    uint32_t nPaletteBytes = static_cast<uint32_t>(lPalette.size() * 4);
    // The pixels start after the 14-byte file header, the 40-byte info header and the palette: at
    // 54 without a palette, at 78 with six colours.
    uint32_t nOffset = 14 + 40 + nPaletteBytes;
    std::string s = "BM";
    Put32(s, nOffset + static_cast<uint32_t>(nStride * nHeight));
    Put32(s, 0);
    Put32(s, nOffset);
    Put32(s, 40);
    Put32(s, static_cast<uint32_t>(nWidth));
    // A positive height marks the rows as stored bottom-up, so it must agree with the order in
    // which the row loop below writes them.
    Put32(s, static_cast<uint32_t>(nHeight));
    Put16(s, 1);
    Put16(s, static_cast<uint32_t>(nBits));
    Put32(s, 0);
    Put32(s, static_cast<uint32_t>(nStride * nHeight));
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, static_cast<uint32_t>(lPalette.size()));
    Put32(s, 0);
    // A TColor holds red in its low byte, while a palette entry is stored as blue, green, red and
    // a zero byte. RGB(1, 2, 3) is 0x030201 and is written as 3, 2, 1, 0.
    for (TColor nColor : lPalette) {
        s += static_cast<char>((nColor >> 16) & 0xFF);
        s += static_cast<char>((nColor >> 8) & 0xFF);
        s += static_cast<char>(nColor & 0xFF);
        s += '\0';
    }
    // lPixels has the top row first, so the rows are walked backwards. With 3 by 2 pixels, indices
    // 3 to 5 are written before 0 to 2.
    for (int y = nHeight - 1; y >= 0; --y) {
        std::string sRow;
        for (int x = 0; x < nWidth; ++x) {
            uint32_t n = lPixels[static_cast<size_t>(y * nWidth + x)];
            if (nBits == 8) {
                sRow += static_cast<char>(n);
            } else {
                sRow += static_cast<char>((n >> 16) & 0xFF);
                sRow += static_cast<char>((n >> 8) & 0xFF);
                sRow += static_cast<char>(n & 0xFF);
            }
        }
        // The row must fill the whole stride, or every row after it would start at the wrong byte.
        sRow.resize(static_cast<size_t>(nStride), '\0');
        s += sRow;
    }
    return s;
}

// The bitmap with the 16-bit word at nOffset set to n.
std::string WithWord(std::string s, size_t nOffset, uint32_t n)
{
    // The string was taken by value, so the caller's bytes stay intact and many cases can be made
    // from one good image. Both bytes must already exist in it.
    s[nOffset] = static_cast<char>(n & 0xFF);
    s[nOffset + 1] = static_cast<char>(n >> 8);
    return s;
}

// The bitmap marked as run-length compressed (its bytes would not decode to every pixel).
std::string RunLength(const std::string& s)
{
    // The compression field is at offset 30, and 1 there means 8-bit run-length coding. Its high
    // word is already 0, so setting the low word is enough.
    return WithWord(s, 30, 1);
}

TEST(TBitmapTest, ReadsBmpImagesAndRefusesOtherBytes)
{
    // Six different colours, so that swapped channels, rows or columns show up as a wrong pixel.
    const std::vector<uint32_t> lColours
        = { RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(1, 2, 3), RGB(250, 251, 252), RGB(0, 0, 0) };
    struct Case {
        const char* pszName;
        std::string sBytes;
        bool bLoads;
    };
    std::string sGood = Bmp(3, 2, lColours);
    // The damaged cases patch the width at offset 18, the height at 22 or the bits per pixel at
    // 28. "last row short" loses only a padding byte, as each row is 9 bytes of colour and 3 of
    // padding, and is still expected to be refused.
    const Case cases[] = {
        { "24 bits", sGood, true },
        { "8 bits", Bmp(3, 2, { 0, 1, 2, 3, 4, 5 }, { lColours.begin(), lColours.end() }), true },
        { "empty", "", false },
        { "not a bitmap", "GIF89a not at all", false },
        { "header only", sGood.substr(0, 30), false },
        { "last row short", sGood.substr(0, sGood.size() - 1), false },
        { "run-length", RunLength(sGood), false },
        { "no width", WithWord(sGood, 18, 0), false },
        { "1 bit", WithWord(sGood, 28, 1), true },
        { "7 bits", WithWord(sGood, 28, 7), false },
        { "2^31 - 1 square",
            WithWord(
                WithWord(WithWord(WithWord(WithWord(sGood, 18, 0xFFFF), 20, 0x7FFF), 22, 0xFFFF), 24, 0x7FFF),
                28, 32),
            false },
        { "PNG signature", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0'), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TBitmap bitmap;
        // The known size of 1 by 1 lets a refused load be told from one that changed the bitmap.
        bitmap.SetSize(1, 1);
        TMemoryStream stream;
        stream.Write(c.sBytes.data(), static_cast<int64_t>(c.sBytes.size()));
        // Writing leaves the position at the end, and loading starts from the current position.
        stream.Position = 0;
        EXPECT_EQ(bitmap.LoadFromStream(&stream), c.bLoads);
        if (!c.bLoads) {
            EXPECT_EQ(bitmap.Width(), 1); // unchanged
            continue;
        }
        ASSERT_EQ(bitmap.Width(), 3);
        ASSERT_EQ(bitmap.Height(), 2);
        if (std::string(c.pszName) == "1 bit")
            continue; // the same bytes read as one bit per pixel
        // The index runs along the rows from the top: 4 is column 1 of row 1.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(bitmap.GetPixel(i % 3, i / 3), lColours[static_cast<size_t>(i)]) << i;
    }
}

TEST(TBitmapTest, LoadsFromAStreamPositionAndFromFiles)
{
    std::string sBytes = "junk" + Bmp(1, 1, { RGB(9, 8, 7) });
    TMemoryStream stream;
    stream.Write(sBytes.data(), static_cast<int64_t>(sBytes.size()));
    // Skips the four bytes of "junk", so the image must be read relative to the position and not
    // to the start of the stream.
    stream.Position = 4;
    TBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromStream(&stream));
    EXPECT_EQ(bitmap.GetPixel(0, 0), RGB(9, 8, 7));

    TempDir dir;
    dir.WriteFile("Portraits/SELKAL.BMP", Bmp(2, 1, { RGB(1, 1, 1), RGB(2, 2, 2) }));
    TPicture picture;
    // The file was written with other letter case in both folder and name, and must still be
    // found.
    EXPECT_TRUE(picture.LoadFromFile((dir.Path() + "/portraits/selkal.bmp").c_str()));
    EXPECT_EQ(picture.Width(), 2);
    // A file that can't be opened throws, while one that opens but holds no bitmap gives false and
    // leaves the earlier picture, 2 wide, in place.
    EXPECT_THROW(picture.LoadFromFile((dir.Path() + "/portraits/none.bmp").c_str()), EFOpenError);
    dir.WriteFile("bad.bmp", "BM");
    EXPECT_FALSE(picture.LoadFromFile((dir.Path() + "/bad.bmp").c_str()));
    EXPECT_EQ(picture.Width(), 2);
}

TEST(TBitmapTest, PixelsOutsideAreIgnoredAndStretchingIsNearestNeighbour)
{
    TBitmap frame;
    frame.SetSize(10, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x)
            frame.SetPixel(x, y, RGB(x * 20, y * 60, 7));
    frame.SetPixel(-1, 0, clRed);
    frame.SetPixel(10, 0, clRed);
    EXPECT_EQ(frame.GetPixel(10, 0), clBlack);
    EXPECT_EQ(frame.GetPixel(0, -1), clBlack);

    TBitmap icon;
    icon.SetSize(32, 32);
    icon.Canvas()->StretchDraw(Rect(0, 0, 32, 32), &frame);
    // The source pixel is the scaled position rounded down. Column 3 takes source column 0 (30 /
    // 32), column 4 takes 1 (40 / 32) and column 31 takes 9.
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(icon.GetPixel(i, j), frame.GetPixel(i * 10 / 32, j * 4 / 32)) << i << "," << j;

    // Fills and rectangles stay inside the bitmap.
    icon.Canvas()->SetBrushColor(clBtnFace);
    // The right and bottom edges are exclusive: the fill covers rows 0 and 1 and leaves row 2
    // alone.
    icon.Canvas()->FillRect(Rect(-5, -5, 40, 2));
    EXPECT_EQ(icon.GetPixel(31, 1), clBtnFace);
    EXPECT_NE(icon.GetPixel(31, 2), clBtnFace);
    icon.Canvas()->SetBrushColor(clWhite);
    // Covers pixels 2 to 5 each way, with a black outline and the brush colour inside. Pixel (6,
    // 6) keeps its stretched colour, RGB(20, 0, 7).
    icon.Canvas()->Rectangle(2, 2, 6, 6);
    EXPECT_EQ(icon.GetPixel(2, 2), clBlack);
    EXPECT_EQ(icon.GetPixel(5, 5), clBlack);
    EXPECT_EQ(icon.GetPixel(3, 3), clWhite);
    EXPECT_NE(icon.GetPixel(6, 6), clBlack);
    icon.Canvas()->SetPixel(1, 1, clRed);
    EXPECT_EQ(icon.Canvas()->GetPixel(1, 1), clRed);

    TBitmap empty;
    // With one side zero the whole bitmap counts as empty, so the height of 5 reads back as 0.
    empty.SetSize(0, 5);
    EXPECT_TRUE(empty.Empty());
    EXPECT_EQ(empty.Height(), 0);
    icon.Canvas()->StretchDraw(Rect(0, 0, 32, 32), &empty); // nothing to draw
}

} // namespace
