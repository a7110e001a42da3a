// Tests of the sprite reader: frames drawn plain and run-length coded, the icon's stretch, frame
// lookups, the compressed form, and images whose tables or frames do not fit.
#include "TBAMData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CBamWriter.h"
#include "CResRetrieve.h"
#include "FigviewBoxes.h"
#include "FigviewReaderFolder.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

// No palette entry gives this colour: a red of 0xC0 needs i = 0x95, whose blue is 0x95. A pixel
// left in the background therefore cannot pass for a drawn one.
constexpr DWORD BACKGROUND = 0x00C0C0C0;

// Palette entry i: blue i, green 255 - i, red i xor 0x55.
DWORD Colour(BYTE i)
{
    // Red lies in the low byte and blue in the third, as in a COLORREF. For i = 7 the parts are
    // 0x52, 0xF8 and 0x07, which give 0x0007F852.
    return static_cast<DWORD>(i ^ 0x55) | (static_cast<DWORD>(255 - i) << 8) | (static_cast<DWORD>(i) << 16);
}

// Stores the entries that Colour() predicts, but in the palette's byte order of blue, green, red
// and a zero. Entry 7 is 07 F8 52 00 here and 0x0007F852 in a picture, so a reader that did not
// swap red and blue would fail the comparisons. The two functions must be changed together.
void SetTestPalette(CBamWriter& bam)
{
    BYTE aPalette[CBamWriter::PALETTE_SIZE];
    for (int i = 0; i < 256; i++) {
        aPalette[4 * i + 0] = static_cast<BYTE>(i);
        aPalette[4 * i + 1] = static_cast<BYTE>(255 - i);
        aPalette[4 * i + 2] = static_cast<BYTE>(i ^ 0x55);
        aPalette[4 * i + 3] = 0;
    }
    bam.SetPalette(aPalette);
}

// Returns the buffer even when writing failed: the failure is recorded with EXPECT because gtest's
// ASSERT macros cannot be used in a function that returns a value.
std::vector<BYTE> Written(const CBamWriter& bam, bool bCompressed = false)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(bCompressed ? bam.WriteCompressed(out, sError) : bam.Write(out, sError)) << sError;
    return out.Buffer();
}

// A sprite of one frame in one cycle.
std::vector<BYTE> OneFrame(WORD nWidth, WORD nHeight, const std::vector<BYTE>& aPixels, bool bPlain,
    BYTE nTransparent = 0, bool bCompressed = false)
{
    CBamWriter bam;
    SetTestPalette(bam);
    bam.SetCompressedIndex(nTransparent);
    std::string sError;
    if (bPlain) {
        EXPECT_TRUE(bam.AddPlainFrame(nWidth, nHeight, 0, 0, aPixels.data(), nullptr, sError)) << sError;
    } else {
        EXPECT_TRUE(bam.AddRleFrame(nWidth, nHeight, 0, 0, aPixels.data(), nullptr, sError)) << sError;
    }
    // The one lookup entry names frame 0, so cycle 0, position 0, the defaults of Draw(), reach
    // the frame.
    EXPECT_TRUE(bam.AddSequence({ 0 }, sError)) << sError;
    return Written(bam, bCompressed);
}

// Loads the bytes and draws one position of one cycle with both offsets 0. The picture is returned
// by value, so it outlives the local reader. A refused image is recorded as a failure, and drawing
// is still tried.
TBAMPicture Draw(const std::vector<BYTE>& aImage, int nCycle = 0, int nPosition = 0)
{
    TBAMData bam;
    EXPECT_TRUE(bam.LoadFromBytes(aImage.data(), static_cast<DWORD>(aImage.size())));
    TBAMPicture picture;
    bam.DrawFrame(nCycle, BACKGROUND, 0, 0, nPosition, picture);
    return picture;
}

TEST(TBAMDataTest, FramesAreDrawnPlainOrRunLengthCodedWithTransparentPixelsInTheBackground)
{
    // 4 × 3 pixels whose run of three transparent pixels crosses the end of the first row.
    const std::vector<BYTE> aPixels = { 1, 2, 0, 0, 0, 3, 4, 5, 6, 7, 8, 9 };
    for (bool bPlain : { false, true }) {
        SCOPED_TRACE(bPlain ? "plain" : "run-length coded");
        const TBAMPicture picture = Draw(OneFrame(4, 3, aPixels, bPlain));
        ASSERT_EQ(picture.Width, 4);
        ASSERT_EQ(picture.Height, 3);
        for (int y = 0; y < 3; y++) {
            for (int x = 0; x < 4; x++) {
                // Pixels are stored row by row, so (1, 1) is index 5, the value 3. The transparent
                // run covers indexes 2 to 4, that is (2, 0), (3, 0) and (0, 1), and shows whether
                // a run carries on into the next row.
                const BYTE n = aPixels[y * 4 + x];
                EXPECT_EQ(picture.GetPixel(x, y), n == 0 ? BACKGROUND : Colour(n)) << x << "," << y;
            }
        }
    }
    // A transparent index of 5: plain bytes of value 5 are background too.
    const TBAMPicture picture = Draw(OneFrame(4, 3, aPixels, true, 5));
    // Pixel (3, 1) is index 7 and holds 5, the transparent value of this image.
    EXPECT_EQ(picture.GetPixel(3, 1), BACKGROUND);
    // Value 0 at index 2 is now an ordinary entry, 0x0000FF55, so transparency follows the
    // header's index and is not tied to 0.
    EXPECT_EQ(picture.GetPixel(2, 0), Colour(0));
}

TEST(TBAMDataTest, TheIconStretchesTheFrameOverAll32By32Pixels)
{
    // Values 1 to 40 are all different and none is the transparent 0, so a wrong source pixel
    // shows up as a wrong colour.
    std::vector<BYTE> aPixels(40);
    for (int i = 0; i < 40; i++) {
        aPixels[i] = static_cast<BYTE>(i + 1);
    }
    const TBAMPicture frame = Draw(OneFrame(10, 4, aPixels, true));
    TBAMPicture icon;
    TBAMData::ScaleToIcon(frame, 32, BACKGROUND, icon);
    ASSERT_EQ(icon.Width, 32);
    ASSERT_EQ(icon.Height, 32);
    for (int j = 0; j < 32; j++) {
        for (int i = 0; i < 32; i++) {
            // Integer division picks the nearest source pixel at or before the scaled position.
            // Column 31 gives 310 / 32 = 9 and row 31 gives 124 / 32 = 3, the last source pixel.
            // Source columns become 3 or 4 pixels wide and rows 8 high; the 10:4 proportion is not
            // kept.
            const int x = i * 10 / 32;
            const int y = j * 4 / 32;
            ASSERT_EQ(icon.GetPixel(i, j), Colour(aPixels[y * 10 + x])) << i << "," << j;
        }
    }
    // An empty source still gives a full icon, and the pixels left from the first call must be
    // overwritten.
    TBAMData::ScaleToIcon(TBAMPicture(), 32, BACKGROUND, icon);
    EXPECT_EQ(icon.Pixels, std::vector<DWORD>(32 * 32, BACKGROUND));
}

TEST(TBAMDataTest, FrameLookups)
{
    CBamWriter bam;
    SetTestPalette(bam);
    std::string sError;
    const BYTE aPixel[] = { 7 };
    ASSERT_TRUE(bam.AddPlainFrame(1, 1, 0, 0, aPixel, nullptr, sError));
    ASSERT_TRUE(bam.AddPlainFrame(1, 1, 0, 0, aPixel, nullptr, sError));
    // Cycle 0 names the frames in reverse, so a reader that returned the position instead of the
    // looked-up number would give 0 where 1 is expected.
    ASSERT_TRUE(bam.AddSequence({ 1, 0, CBamWriter::NO_FRAME }, sError));
    ASSERT_TRUE(bam.AddRawSequence(2, 0xFFFF, sError)); // a lookup far past the table
    ASSERT_TRUE(bam.AddSequence({ 5 }, sError)); // a frame number past the frames
    const std::vector<BYTE> aImage = Written(bam);
    std::vector<std::string> aBoxes;
    // Message boxes are collected in the vector, so the test can check which lookups show one.
    SetFigviewBoxHook([&](const AnsiString& sText, bool) { aBoxes.push_back(static_cast<LPCSTR>(sText)); });
    TBAMData data;
    ASSERT_TRUE(data.LoadFromBytes(aImage.data(), static_cast<DWORD>(aImage.size())));
    EXPECT_EQ(data.FrameCount(), 2);
    EXPECT_EQ(data.CycleCount(), 3);
    EXPECT_EQ(data.GetFrameIndex(0, 0), 1);
    EXPECT_EQ(data.GetFrameIndex(0, 1), 0);
    EXPECT_TRUE(aBoxes.empty());
    EXPECT_EQ(data.GetFrameIndex(0, 2), -1); // the lookup's -1
    EXPECT_EQ(aBoxes, std::vector<std::string> { "Frame is -1" });
    aBoxes.clear();
    EXPECT_EQ(data.GetFrameIndex(0, 3), -1); // position = count
    EXPECT_EQ(data.GetFrameIndex(0, -1), -1);
    // Cycle 1 has two entries, so position 1 is within its count. Its place in the table is 0xFFFF
    // + 1 = 65536, and that is what fails.
    EXPECT_EQ(data.GetFrameIndex(1, 1), -1); // outside the image
    EXPECT_EQ(data.GetFrameIndex(3, 0), -1); // no such cycle
    EXPECT_TRUE(aBoxes.empty()) << "only a lookup entry of -1 shows a box";
    // Two frames make 2 the first invalid index; the getters answer null for it.
    EXPECT_EQ(data.GetFrame(2), nullptr);
    EXPECT_EQ(data.GetCycle(-1), nullptr);
    TBAMPicture picture;
    // Position 2 holds the lookup's -1: the picture stays empty and a box appears.
    data.DrawFrame(0, BACKGROUND, 0, 0, 2, picture);
    EXPECT_TRUE(picture.IsEmpty());
    // The lookup succeeds and gives 5, but there is no frame 5. The picture is empty and no box is
    // added.
    data.DrawFrame(2, BACKGROUND, 0, 0, 0, picture);
    EXPECT_TRUE(picture.IsEmpty());
    data.DrawFrame(0, BACKGROUND, 0, 0, 0, picture);
    ASSERT_EQ(picture.Width, 1);
    EXPECT_EQ(picture.GetPixel(0, 0), Colour(7));
    // Three draws, one box: it comes from the -1 entry.
    EXPECT_EQ(aBoxes, std::vector<std::string> { "Frame is -1" });
    // The hook refers to the local vector, so it is removed before the vector goes out of scope.
    SetFigviewBoxHook(nullptr);
}

TEST(TBAMDataTest, ImagesWhoseTablesOrFramesDoNotFitGiveNoImageOrAnEmptyPicture)
{
    const std::vector<BYTE> aGood = OneFrame(4, 3, std::vector<BYTE>(12, 9), false);
    struct SCase {
        const char* szWhat;
        DWORD nOffset; // where a 32-bit (or 16-bit when bWord) value is written
        DWORD nValue;
        bool bWord;
        bool bLoads;
    };
    // File offset of the frame entries, taken from the header. In an entry, width and height share
    // the DWORD at 0 and the data offset is at 8, which the last two cases overwrite.
    const DWORD nFrameEntry = ReadUint32LE(aGood.data() + 12);
    // A table that does not fit refuses the image at loading, while a bad frame loads and fails
    // only when drawn. Some values are one step too far: a palette at size - 1023 lacks one of its
    // 1024 bytes, and entries at size - 12 fit exactly but leave no room for the cycles. Others
    // would wrap in 32-bit sums: 0xFFFFFFF8 + 12 is 4.
    const SCase cases[] = {
        { "as written", 0, 0, false, true },
        { "frame entries near 2^32", 12, 0xFFFFFFF8, false, false },
        { "65,535 frames", 8, 0xFFFF, true, false },
        { "cycles past the end", 12, static_cast<DWORD>(aGood.size()) - 12, false, false },
        { "palette past the end", 16, static_cast<DWORD>(aGood.size()) - 1023, false, false },
        { "palette near 2^32", 16, 0xFFFFFF00, false, false },
        { "65,535 × 65,535 frame", nFrameEntry, 0xFFFFFFFF, false, true },
        { "frame data near 2^32", nFrameEntry + 8, 0x7FFFFFFF, false, true },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        std::vector<BYTE> aImage = aGood;
        // Offset 0 marks the unpatched image, and the last check uses the same mark to tell which
        // case must give a picture.
        if (c.nOffset != 0) {
            if (c.bWord) {
                WriteUint16LE(aImage.data() + c.nOffset, static_cast<WORD>(c.nValue));
            } else {
                WriteUint32LE(aImage.data() + c.nOffset, c.nValue);
            }
        }
        TBAMData bam;
        ASSERT_EQ(bam.LoadFromBytes(aImage.data(), static_cast<DWORD>(aImage.size())), c.bLoads);
        TBAMPicture picture;
        // Drawing is also tried after a refused load and must leave the picture empty.
        bam.DrawFrame(0, BACKGROUND, 0, 0, 0, picture);
        EXPECT_EQ(picture.IsEmpty(), c.nOffset != 0);
    }
    // Plain bytes fewer than width × height, run-length bytes fewer than width × height ÷ 128.
    CBamWriter bam;
    SetTestPalette(bam);
    std::string sError;
    const std::vector<BYTE> aBytes(15, 3);
    // 255 × 255 is 65,025 pixels; divided by 128 that is over 508, far more than 15 bytes can
    // describe.
    ASSERT_TRUE(bam.AddRawFrame(255, 255, 0, 0, FALSE, aBytes.data(), 15, nullptr, sError));
    ASSERT_TRUE(bam.AddRawFrame(4, 4, 0, 0, TRUE, aBytes.data(), 15, nullptr, sError)); // the last bytes
    // Position 0 draws the plain frame, which needs 16 bytes and has 15, and position 1 the
    // run-length one.
    ASSERT_TRUE(bam.AddSequence({ 1, 0 }, sError));
    const std::vector<BYTE> aShort = Written(bam);
    EXPECT_TRUE(Draw(aShort, 0, 0).IsEmpty());
    EXPECT_TRUE(Draw(aShort, 0, 1).IsEmpty());
}

TEST(TBAMDataTest, CompressedSpritesInflateIntoAtMostTheSizeTheirHeaderGives)
{
    const std::vector<BYTE> aPixels = { 1, 2, 3, 4 };
    const std::vector<BYTE> aPlain = OneFrame(2, 2, aPixels, true);
    const std::vector<BYTE> aCompressed = OneFrame(2, 2, aPixels, true, 0, true);
    ASSERT_EQ(std::string(aCompressed.begin(), aCompressed.begin() + 8), "BAMCV1  ");
    ASSERT_EQ(ReadUint32LE(aCompressed.data() + 8), aPlain.size());
    std::vector<BYTE> aOut;
    ASSERT_TRUE(TBAMData::Uncompress(aCompressed.data(), static_cast<DWORD>(aCompressed.size()), aOut));
    EXPECT_EQ(aOut, aPlain);
    // The header's size is an upper limit. A larger one is accepted and the result has the real
    // length, even when the header claims 2^32 - 1 bytes.
    for (DWORD nSize : { static_cast<DWORD>(aPlain.size()) + 100, 0xFFFFFFFFu }) {
        std::vector<BYTE> aLarger = aCompressed;
        WriteUint32LE(aLarger.data() + 8, nSize);
        ASSERT_TRUE(TBAMData::Uncompress(aLarger.data(), static_cast<DWORD>(aLarger.size()), aOut)) << nSize;
        EXPECT_EQ(aOut, aPlain);
    }
    // With a limit even one byte too small the call fails; it does not return a cut image.
    for (DWORD nSize : { static_cast<DWORD>(aPlain.size()) - 1, 0u }) {
        std::vector<BYTE> aSmaller = aCompressed;
        WriteUint32LE(aSmaller.data() + 8, nSize);
        EXPECT_FALSE(TBAMData::Uncompress(aSmaller.data(), static_cast<DWORD>(aSmaller.size()), aOut))
            << nSize;
    }
    // The signature and the size take 12 bytes, so 11 do not hold the header.
    EXPECT_FALSE(TBAMData::Uncompress(aCompressed.data(), 11, aOut));
    std::vector<BYTE> aDamaged = aCompressed;
    // The packed data starts at byte 12, so byte 14 lies inside it. The stream also loses its last
    // three bytes.
    aDamaged[14] ^= 0xFF;
    aDamaged.resize(aDamaged.size() - 3);
    EXPECT_FALSE(TBAMData::Uncompress(aDamaged.data(), static_cast<DWORD>(aDamaged.size()), aOut));
}

TEST(TBAMDataTest, LoadBamIconPictureReadsPlainAndCompressedSpritesByTheirUpperCaseName)
{
    const std::vector<BYTE> aPixels = { 1, 2, 3, 4 };
    FigviewReaderFolder folder;
    folder.AddResource("IPLAIN", CResRetrieve::TYPE_BAM, OneFrame(2, 2, aPixels, true));
    folder.AddResource("IPACKED", CResRetrieve::TYPE_BAM, OneFrame(2, 2, aPixels, false, 0, true));
    std::vector<BYTE> aSmall = OneFrame(2, 2, aPixels, true, 0, true);
    // The palette alone takes 1,024 bytes, so a limit of 10 makes inflating fail.
    WriteUint32LE(aSmall.data() + 8, 10);
    folder.AddResource("ISMALL", CResRetrieve::TYPE_BAM, aSmall);
    folder.AddResource("IBROKEN", CResRetrieve::TYPE_BAM, "BAM V1  ");
    folder.SetNumberedTexts(1);
    folder.Write();
    CResRetrieve retrieve;
    // The lower-case name must find the resource stored as IPLAIN.
    for (const char* szName : { "iplain", "IPACKED" }) {
        SCOPED_TRACE(szName);
        TBAMPicture icon;
        ASSERT_TRUE(retrieve.LoadBamIconPicture(szName, BACKGROUND, icon));
        ASSERT_EQ(icon.Width, 32);
        EXPECT_EQ(icon.GetPixel(0, 0), Colour(1));
        // Stretching 2 × 2 to 32 × 32 maps column 31 to 31 * 2 / 32 = 1, so the icon's four
        // corners show the four source pixels.
        EXPECT_EQ(icon.GetPixel(31, 0), Colour(2));
        EXPECT_EQ(icon.GetPixel(0, 31), Colour(3));
        EXPECT_EQ(icon.GetPixel(31, 31), Colour(4));
    }
    // Three ways to fail: the packed size is too small, the image ends after its signature, and no
    // such resource was added.
    for (const char* szName : { "ISMALL", "IBROKEN", "INONE" }) {
        SCOPED_TRACE(szName);
        TBAMPicture icon;
        EXPECT_FALSE(retrieve.LoadBamIconPicture(szName, BACKGROUND, icon));
    }
}

} // namespace
