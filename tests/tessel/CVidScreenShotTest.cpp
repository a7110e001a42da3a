// Tests of the surface bitmaps and screenshots of the 2D display mode: the image's size and
// headers, the block averaging with its left-over columns and rows, the colour scaling at 565,
// 555, 24 and 32 bits, the refused factors and rectangles, and the numbered files in "ScrnShot"
// (existing numbers skipped, more than three digits, a plain file of the folder's name, links).
#include "CVidOmn.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "CTessel.h"
#include "CVideoFixture.h"
#include "dx/DDrawTestHooks.h"

namespace {

// Checks captured bitmaps byte by byte and screenshots by the files they leave. The two readers
// assemble little-endian header fields from the image, whatever the alignment of the offset. The
// fixture moves the process into a temporary folder with a fixed name prefix, and puts both back
// afterwards. Image tests paint the back surface with known values and go through Capture; file
// tests prepare the ScrnShot folder, call PrintScreen and look at the names, contents and counter
// that result.
DWORD Dword(const std::vector<BYTE>& a, size_t nOffset)
{
    return static_cast<DWORD>(a[nOffset]) | (static_cast<DWORD>(a[nOffset + 1]) << 8)
        | (static_cast<DWORD>(a[nOffset + 2]) << 16) | (static_cast<DWORD>(a[nOffset + 3]) << 24);
}

WORD Word(const std::vector<BYTE>& a, size_t nOffset)
{
    return static_cast<WORD>(a[nOffset] | (a[nOffset + 1] << 8));
}

class CVidScreenShotTest : public CVideoFixture {
protected:
    void SetUp() override
    {
        CVideoFixture::SetUp();
        m_bCapVideoMemory = TRUE; // no test here looks at the optional VRAM tiles
        // The working directory and the prefix are process-wide, so both are saved before they are
        // changed. PrintScreen's folder is looked for under the test directory, which works only
        // while that is the current one.
        m_sSavedCurrent = std::filesystem::current_path().string();
        std::filesystem::current_path(m_dir.Path());
        m_sSavedPrefix = g_sScreenShotPrefix;
        g_sScreenShotPrefix = "Tavrl";
    }

    void TearDown() override
    {
        g_sScreenShotPrefix = m_sSavedPrefix;
        // The process leaves the test directory before the base teardown runs.
        std::filesystem::current_path(m_sSavedCurrent);
        CVideoFixture::TearDown();
    }

    // The image of rect r of surface nSurface at nFactor (empty when the capture fails).
    std::vector<BYTE> Capture(INT nSurface, RECT r, SHORT nFactor)
    {
        // The rectangle came by value, so the capture gets the address of a copy. On success the
        // array is copied and released with delete[]; on failure the pointer must still be null,
        // and the empty vector fails the callers' size checks.
        BYTE* pData = NULL;
        DWORD nSize = 0;
        if (!Mode().GetScreenBitmap(&pData, nSurface, &r, &nSize, nFactor)) {
            EXPECT_EQ(pData, nullptr);
            return {};
        }
        std::vector<BYTE> a(pData, pData + nSize);
        delete[] pData;
        return a;
    }

    // Fills the back surface with one surface value.
    void FillBack(DWORD dwValue)
    {
        // DirectDraw wants dwSize filled in, and the rest is zeroed so that no stray field counts.
        // The colour is a raw value in the surface's own format: 0xF800 is full red at 565 only.
        DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = dwValue;
        ASSERT_EQ(Mode().pSurfaces[CVIDOMN_SURFACE_BACK]->Blt(NULL, NULL, NULL, DDBLT_COLORFILL, &fx), DD_OK);
    }

    std::string ShotPath(const char* szName) const { return m_dir / (std::string("ScrnShot/") + szName); }

    std::string m_sSavedCurrent;
    CString m_sSavedPrefix;
};

TEST_F(CVidScreenShotTest, ImageSizeAndHeaders)
{
    MakeActive(TRUE);
    std::vector<BYTE> a = Capture(CVIDOMN_SURFACE_BACK, { 0, 0, 640, 480 }, 4);
    // 640 / 4 = 160 pixels make rows of 480 bytes, which need no padding; 120 rows give 57600,
    // plus 54 bytes of headers.
    ASSERT_EQ(a.size(), 57654u);
    EXPECT_EQ(a[0], 'B');
    EXPECT_EQ(a[1], 'M');
    EXPECT_EQ(Dword(a, 2), 57654u);
    EXPECT_EQ(Word(a, 6), 0);
    EXPECT_EQ(Word(a, 8), 0);
    EXPECT_EQ(Dword(a, 10), 54u);
    EXPECT_EQ(Dword(a, 14), 40u);
    EXPECT_EQ(Dword(a, 18), 160u);
    EXPECT_EQ(Dword(a, 22), 120u);
    EXPECT_EQ(Word(a, 26), 1);
    EXPECT_EQ(Word(a, 28), 24);
    for (size_t n : { 30, 34, 38, 42, 50 }) {
        EXPECT_EQ(Dword(a, n), 0u) << n;
    }
    // The colours-used field is expected to hold 2 to the power 24, unlike the zero fields around
    // it.
    EXPECT_EQ(Dword(a, 46), 0x1000000u);

    // Rows are padded to a multiple of 4 bytes. At factor 3, a width of 10 gives 3 pixels, 9 bytes
    // padded to 12, and 3 x 12 + 54 = 90; a width of 635 gives 1905 bytes padded to 1908. A
    // rectangle smaller than the factor succeeds with headers alone.
    const struct {
        RECT r;
        SHORT nFactor;
        DWORD nWidth, nHeight, nSize;
    } sizes[] = {
        { { 0, 0, 10, 10 }, 3, 3, 3, 90 },
        { { 0, 0, 100, 100 }, 3, 33, 33, 3354 },
        { { 5, 7, 645 - 5, 480 }, 1, 635, 473, 54 + 1908 * 473 },
        { { 0, 0, 2, 2 }, 3, 0, 0, 54 },
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.nSize);
        a = Capture(CVIDOMN_SURFACE_BACK, c.r, c.nFactor);
        ASSERT_EQ(a.size(), c.nSize);
        EXPECT_EQ(Dword(a, 2), c.nSize);
        EXPECT_EQ(Dword(a, 18), c.nWidth);
        EXPECT_EQ(Dword(a, 22), c.nHeight);
    }
}

TEST_F(CVidScreenShotTest, BlocksAverageWithLeftOverColumnsAndWithoutLeftOverRows)
{
    MakeActive(TRUE);
    FillBack(0);
    // 565 fields: red 3y, green 63 on row 9 only, blue 3x.
    for (LONG y = 0; y < 10; y++) {
        for (LONG x = 0; x < 10; x++) {
            const DWORD dwRed = static_cast<DWORD>(3 * y);
            // Green marks the left-over row: if row 9 entered an average, green would no longer be
            // 0 in the result.
            const DWORD dwGreen = (y == 9) ? 63 : 0;
            const DWORD dwBlue = static_cast<DWORD>(3 * x);
            WritePixel(CVIDOMN_SURFACE_BACK, x, y, (dwRed << 11) | (dwGreen << 5) | dwBlue);
        }
    }
    std::vector<BYTE> a = Capture(CVIDOMN_SURFACE_BACK, { 0, 0, 10, 10 }, 3);
    ASSERT_EQ(a.size(), 90u);
    // Column averages of blue: (0+3+6)/3 = 3, (9+12+15)/3 = 12, (18+21+24+27)/4 = 22; row
    // averages of red bottom-up: rows 6-8 = 21, rows 3-5 = 12, rows 0-2 = 3 (row 9 unused).
    const BYTE blues[3] = { 3 * 8, 12 * 8, 22 * 8 };
    const BYTE reds[3] = { 21 * 8, 12 * 8, 3 * 8 };
    for (int nRow = 0; nRow < 3; nRow++) {
        SCOPED_TRACE(nRow);
        const size_t nStart = 54 + static_cast<size_t>(nRow) * 12;
        for (int nCol = 0; nCol < 3; nCol++) {
            EXPECT_EQ(a[nStart + nCol * 3 + 0], blues[nCol]) << nCol;
            EXPECT_EQ(a[nStart + nCol * 3 + 1], 0) << nCol;
            EXPECT_EQ(a[nStart + nCol * 3 + 2], reds[nRow]) << nCol;
        }
        for (int n = 9; n < 12; n++) {
            EXPECT_EQ(a[nStart + n], 0) << "padding " << n;
        }
    }
}

TEST_F(CVidScreenShotTest, ChannelsAreScaledFromEveryDepth)
{
    // The 16-bit fields are shifted up, not replicated: 31 x 8 = 248 and 63 x 4 = 252, so white
    // stays below 255. At 24 and 32 bits the channels come through unchanged, stored blue first.
    const struct {
        const char* szName;
        BOOL b555;
        int nBits;
        DWORD dwPixel;
        BYTE b, g, r;
    } cases[] = {
        { "565 white", FALSE, 16, 0xFFFF, 248, 252, 248 },
        { "555 white", TRUE, 16, 0x7FFF, 248, 248, 248 },
        { "565 (16,32,16)", FALSE, 16, (16u << 11) | (32u << 5) | 16u, 128, 128, 128 },
        { "24 bits", FALSE, 24, 0x112233, 0x33, 0x22, 0x11 },
        { "32 bits", FALSE, 32, 0x00ABCDEF, 0xEF, 0xCD, 0xAB },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // The hooks are set before MakeActive, so that the display mode starts with the wanted
        // 16-bit layout.
        PlResetDDrawTestHooks();
        PlDDrawSetRgb555(c.b555);
        MakeActive(TRUE, CTestIni().Set("Program Options", "BitsPerPixel", c.nBits));
        ASSERT_EQ(Video().GetBitsPerPixels(), c.nBits);
        FillBack(c.dwPixel);
        std::vector<BYTE> a = Capture(CVIDOMN_SURFACE_BACK, { 0, 0, 8, 8 }, 2);
        ASSERT_EQ(a.size(), 54u + 4 * 12);
        EXPECT_EQ(a[54], c.b);
        EXPECT_EQ(a[55], c.g);
        EXPECT_EQ(a[56], c.r);
        // Each case starts its own engine at another depth, so this one is dropped first, the
        // application before the engine.
        m_pApp.reset();
        m_pEngine.reset();
    }
    // The hooks outlive the fixture's objects; without this a 555 setting could reach later tests.
    PlResetDDrawTestHooks();
}

TEST_F(CVidScreenShotTest, TwoByTwoBlockAveragesItsReds)
{
    MakeActive(TRUE);
    FillBack(0);
    WritePixel(CVIDOMN_SURFACE_BACK, 0, 0, 31u << 11);
    std::vector<BYTE> a = Capture(CVIDOMN_SURFACE_BACK, { 0, 0, 2, 2 }, 2);
    ASSERT_EQ(a.size(), 58u);
    // The division drops its remainder before scaling: 31 / 4 is 7, and 7 x 8 = 56, where scaling
    // first would give 62.
    EXPECT_EQ(a[56], 56); // (31 / 4) x 256 >> 5
    EXPECT_EQ(a[54], 0);
    EXPECT_EQ(a[57], 0); // padding
}

TEST_F(CVidScreenShotTest, BadFactorsAndRectanglesGiveNothing)
{
    MakeActive(TRUE);
    // Besides plain bad input, this covers arithmetic limits: SHRT_MIN has no positive counterpart
    // in a SHORT, the huge rectangle's byte count exceeds 32 bits, and the last width, 0xFFFFFFFE,
    // would wrap to -2 as a signed value.
    const struct {
        RECT r;
        SHORT nFactor;
    } cases[] = {
        { { 0, 0, 640, 480 }, 0 },
        { { 0, 0, 640, 480 }, -1 },
        { { 0, 0, 640, 480 }, SHRT_MIN },
        { { 600, 400, 700, 500 }, 1 },
        { { -1, 0, 10, 10 }, 1 },
        { { 10, 10, 0, 0 }, 1 },
        { { 0, 0, 0x7FFFFFF0, 0x7FFFFFF0 }, 1 },
        { { -0x7FFFFFFF, 0, 0x7FFFFFFF, 10 }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nFactor);
        // Starting from a non-null pointer shows that a refused capture clears it itself.
        BYTE bSentinel = 0;
        BYTE* pData = &bSentinel;
        DWORD nSize = 0;
        RECT r = c.r;
        EXPECT_FALSE(Mode().GetScreenBitmap(&pData, CVIDOMN_SURFACE_BACK, &r, &nSize, c.nFactor));
        EXPECT_EQ(pData, nullptr);
    }
    BYTE* pData = NULL;
    DWORD nSize = 0;
    RECT r = { 0, 0, 8, 8 };
    EXPECT_FALSE(Mode().GetScreenBitmap(&pData, 99, &r, &nSize, 1)); // no such surface
    EXPECT_EQ(pData, nullptr);
}

TEST_F(CVidScreenShotTest, ScreenshotsTakeTheNextFreeNumbers)
{
    MakeActive(TRUE);
    FillBack(0xF800);
    std::filesystem::create_directory(m_dir / "ScrnShot");
    // The second name differs in case, yet must count as number 1 taken, even on a case-sensitive
    // file system.
    for (const char* szName : { "Tavrl000.bmp", "tavrl001.BMP", "Tavrl002.bmp" }) {
        m_dir.WriteFile(std::string("ScrnShot/") + szName, "old");
    }
    EXPECT_TRUE(Mode().PrintScreen());
    EXPECT_TRUE(Mode().PrintScreen());
    const std::vector<BYTE> expected = Capture(CVIDOMN_SURFACE_BACK, { 0, 0, 640, 480 }, 1);
    for (const char* szName : { "Tavrl003.bmp", "Tavrl004.bmp" }) {
        SCOPED_TRACE(szName);
        const std::string s = m_dir.ReadFile(std::string("ScrnShot/") + szName);
        ASSERT_EQ(s.size(), expected.size());
        EXPECT_EQ(std::memcmp(s.data(), expected.data(), s.size()), 0);
    }
    EXPECT_EQ(m_dir.ReadFile("ScrnShot/tavrl001.BMP"), "old");
    // The counter holds the number last written, not the next one.
    EXPECT_EQ(Mode().m_nScreenShotNumber, 4);
}

TEST_F(CVidScreenShotTest, FolderIsMadeAndNumbersGrowPast999)
{
    MakeActive(TRUE);
    EXPECT_TRUE(Mode().PrintScreen());
    EXPECT_TRUE(m_dir.Exists("ScrnShot/Tavrl000.bmp"));
    m_dir.WriteFile("ScrnShot/Tavrl999.bmp", "old");
    // Number 999 is taken, so the search must go on to 1000 and use four digits.
    Mode().m_nScreenShotNumber = 999;
    EXPECT_TRUE(Mode().PrintScreen());
    EXPECT_TRUE(m_dir.Exists("ScrnShot/Tavrl1000.bmp"));
    EXPECT_EQ(m_dir.ReadFile("ScrnShot/Tavrl999.bmp"), "old");
}

TEST_F(CVidScreenShotTest, PlainFileOfTheFolderNamePreventsScreenshots)
{
    MakeActive(TRUE);
    m_dir.WriteFile("ScrnShot", "a file");
    EXPECT_FALSE(Mode().PrintScreen());
    EXPECT_EQ(m_dir.ReadFile("ScrnShot"), "a file");
    // A failed screenshot does not advance the counter.
    EXPECT_EQ(Mode().m_nScreenShotNumber, 0);
}

TEST_F(CVidScreenShotTest, LinksUnderTheNameAreNotFollowed)
{
    MakeActive(TRUE);
    std::filesystem::create_directory(m_dir / "ScrnShot");
    m_dir.WriteFile("elsewhere.bin", "keep");
    // A link to an existing file, then a link to nothing.
    std::filesystem::create_symlink(m_dir / "elsewhere.bin", ShotPath("Tavrl000.bmp"));
    // An existence check that follows links would call this name free, and writing through it
    // would create nothing.bin.
    std::filesystem::create_symlink(m_dir / "nothing.bin", ShotPath("Tavrl001.bmp"));
    EXPECT_TRUE(Mode().PrintScreen());
    EXPECT_EQ(m_dir.ReadFile("elsewhere.bin"), "keep");
    EXPECT_FALSE(m_dir.Exists("nothing.bin"));
    EXPECT_TRUE(std::filesystem::is_symlink(ShotPath("Tavrl001.bmp")));
    // symlink_status examines the name itself, so a link to a regular file would not pass.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(ShotPath("Tavrl002.bmp"))));
    EXPECT_EQ(m_dir.ReadFile("ScrnShot/Tavrl002.bmp").size(), 54u + 640 * 3 * 480);
}

TEST_F(CVidScreenShotTest, UnwritableFolderLeavesNothing)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    MakeActive(TRUE);
    std::filesystem::create_directory(m_dir / "ScrnShot");
    // The folder can be listed and entered, but no file can be created in it.
    std::filesystem::permissions(
        m_dir / "ScrnShot", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(Mode().PrintScreen());
    // Write permission is given back so that anything left inside can be deleted.
    std::filesystem::permissions(m_dir / "ScrnShot", std::filesystem::perms::owner_all);
    EXPECT_TRUE(std::filesystem::is_empty(m_dir / "ScrnShot"));
}

} // namespace
