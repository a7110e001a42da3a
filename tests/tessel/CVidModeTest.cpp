// Tests of the display-mode base: pixel formats and colour conversion, the colour corrections,
// the result check, locks and fills with injected layer results, and colour keys from colours.
#include "CVidMode.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "CVideoFixture.h"
#include "dx/DDrawTestHooks.h"
#include "ForkDeathTests.h"

namespace {

// The 2D mode with its restores counted instead of done.
class CCountingMode : public CVidOmn {
public:
    // CheckResults reaches this override when a surface is lost, so the count shows whether a
    // restore was asked for. Nothing needs rebuilding here, because the tests inject the loss and
    // the surfaces themselves stay valid.
    void RestoreSurfaces() override { m_nRestores++; }
    int m_nRestores = 0;
};

class CVidModeTest : public CVideoFixture {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        CVideoFixture::SetUp();
    }

    // The application with a windowless DirectDraw object at nBpp (5-5-5 at 16 bits with
    // b555), without any display mode set up.
    void OpenDirectDraw(WORD nBpp, BOOL b555 = FALSE)
    {
        // The b555 choice is passed on before the DirectDraw object exists. The FALSE default is
        // handed over too, so a call without b555 asks for 5-6-5 explicitly.
        MakeApp(FALSE);
        PlDDrawSetRgb555(b555);
        CVideo& video = Video();
        ASSERT_EQ(DirectDrawCreate(NULL, &video.m_pDirectDraw, NULL), DD_OK);
        ASSERT_EQ(video.m_pDirectDraw->QueryInterface(
                      IID_IDirectDraw2, reinterpret_cast<void**>(&video.m_pDirectDraw2)),
            DD_OK);
        // Normal cooperative level needs no window, which is why NULL will do here.
        ASSERT_EQ(video.m_pDirectDraw2->SetCooperativeLevel(NULL, DDSCL_NORMAL), DD_OK);
        ASSERT_EQ(video.m_pDirectDraw2->SetDisplayMode(640, 480, nBpp, 0, 0), DD_OK);
        // Set by hand to agree with SetDisplayMode above, since no display mode is set up to
        // record the depth.
        video.m_nBitsPerPixel = nBpp;
    }

    // Gives mode three 16 x 8 surface entries (entry 1 empty) and the pixel format of the
    // surfaces; the colour key is pure green's value.
    void GiveSurfaces(CVidOmn& mode)
    {
        // The trailing () nulls the whole array, and that is what makes entry 1 the empty one the
        // lock and fill tests rely on.
        mode.pSurfaces = new LPDIRECTDRAWSURFACE[CVIDOMN_NUM_SURFACES]();
        // This is the bound that index checks are tested against: 2 is the last index accepted and
        // 3 is refused.
        mode.m_nSurfaces = 3;
        ASSERT_TRUE(mode.CreateSurface(&mode.pSurfaces[0], CSize(16, 8)));
        DDPIXELFORMAT format;
        std::memset(&format, 0, sizeof(format));
        format.dwSize = sizeof(format);
        // The format is read from a real surface, so entry 0 has to be created first. The masks
        // then match the depth and the 5-5-5 or 5-6-5 layout chosen in OpenDirectDraw.
        ASSERT_EQ(mode.pSurfaces[0]->GetPixelFormat(&format), DD_OK);
        mode.SetPixelFormat(format);
        // Pure green has all green bits set and no others, so its surface value equals the green
        // mask: 0x07E0 at 5-6-5, 0xFF00 at 32 bits.
        mode.m_dwColorKey = mode.m_dwGBitMask;
        ASSERT_TRUE(mode.CreateSurface(&mode.pSurfaces[2], CSize(16, 8)));
    }

    // Reads one raw surface value through a lock of the whole surface. The lock must succeed for
    // the address to be usable, and it is released before returning so that later locks and fills
    // are not refused as busy.
    static DWORD Pixel(LPDIRECTDRAWSURFACE pSurface, LONG x, LONG y)
    {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        EXPECT_EQ(pSurface->Lock(NULL, &desc, DDLOCK_WAIT, NULL), DD_OK);
        DWORD dwValue = 0;
        // Rows are lPitch bytes apart, which may be more than width times pixel size. At 16 bits,
        // pixel (15, 7) lies at 7 * lPitch + 30. Only nBytes are copied into the zeroed DWORD, so
        // the unused high bytes stay 0.
        const DWORD nBytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
        std::memcpy(&dwValue,
            static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch + x * static_cast<LONG>(nBytes), nBytes);
        pSurface->Unlock(desc.lpSurface);
        return dwValue;
    }

    // The low and high values must agree, as the key is a single colour and not a range; returning
    // either one is then enough.
    static DWORD Key(LPDIRECTDRAWSURFACE pSurface)
    {
        DDCOLORKEY key = { 0, 0 };
        EXPECT_EQ(pSurface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
        EXPECT_EQ(key.dwColorSpaceLowValue, key.dwColorSpaceHighValue);
        return key.dwColorSpaceLowValue;
    }
};

using CVidModeDeathTest = CVidModeTest;

TEST_F(CVidModeTest, PixelFormatsGiveTheChannelPositionsAndConversions)
{
    // A shift is the position of a mask's lowest bit, a width its number of bits, and a drop is 8
    // minus the width. RGB(200, 100, 50) at 5-6-5: 200 >> 3 = 25, 25 << 11 = 0xC800; 100 >> 2 =
    // 25, 25 << 5 = 0x0320; 50 >> 3 = 6; together 0xCB26. At 5-5-5 green loses three bits, 100 >>
    // 3 = 12, which gives 0x6586.
    const struct {
        const char* szName;
        DWORD nBits;
        DWORD dwR, dwG, dwB;
        INT shifts[3], widths[3], drops[3];
        COLORREF rgb;
        DWORD dwExpected;
    } cases[] = {
        { "565 green", 16, 0xF800, 0x07E0, 0x001F, { 11, 5, 0 }, { 5, 6, 5 }, { 3, 2, 3 }, RGB(0, 255, 0),
            0x07E0 },
        { "565", 16, 0xF800, 0x07E0, 0x001F, { 11, 5, 0 }, { 5, 6, 5 }, { 3, 2, 3 }, RGB(200, 100, 50),
            0xCB26 },
        { "555", 16, 0x7C00, 0x03E0, 0x001F, { 10, 5, 0 }, { 5, 5, 5 }, { 3, 3, 3 }, RGB(200, 100, 50),
            0x6586 },
        { "32 red", 32, 0xFF0000, 0xFF00, 0xFF, { 16, 8, 0 }, { 8, 8, 8 }, { 0, 0, 0 }, RGB(255, 0, 0),
            0xFF0000 },
        { "24", 24, 0xFF0000, 0xFF00, 0xFF, { 16, 8, 0 }, { 8, 8, 8 }, { 0, 0, 0 }, RGB(200, 100, 50),
            0xC86432 },
    };
    MakeApp(FALSE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // A new mode for each case, so no shift or width can be left over from the format before.
        CVidOmn mode;
        DDPIXELFORMAT format;
        std::memset(&format, 0, sizeof(format));
        format.dwSize = sizeof(format);
        format.dwFlags = DDPF_RGB;
        format.dwRGBBitCount = c.nBits;
        format.dwRBitMask = c.dwR;
        format.dwGBitMask = c.dwG;
        format.dwBBitMask = c.dwB;
        mode.SetPixelFormat(format);
        // The depth is kept in the CVideo object, apart from the masks in the mode, so both are
        // set to the case's format before converting.
        Video().m_nBitsPerPixel = static_cast<WORD>(c.nBits);
        EXPECT_EQ(mode.m_dwRBitMask, c.dwR);
        EXPECT_EQ(mode.m_dwGBitMask, c.dwG);
        EXPECT_EQ(mode.m_dwBBitMask, c.dwB);
        EXPECT_EQ((std::vector<INT> { mode.m_nRShift, mode.m_nGShift, mode.m_nBShift }),
            (std::vector<INT> { c.shifts[0], c.shifts[1], c.shifts[2] }));
        EXPECT_EQ((std::vector<INT> { mode.m_nRBits, mode.m_nGBits, mode.m_nBBits }),
            (std::vector<INT> { c.widths[0], c.widths[1], c.widths[2] }));
        EXPECT_EQ((std::vector<INT> { mode.m_nRDrop, mode.m_nGDrop, mode.m_nBDrop }),
            (std::vector<INT> { c.drops[0], c.drops[1], c.drops[2] }));
        EXPECT_EQ(mode.ConvertToSurfaceRGB(c.rgb), c.dwExpected);
        // On a mode whose corrections have not been touched, both conversions must agree.
        EXPECT_EQ(mode.ConvertToSurfaceColor(c.rgb), c.dwExpected);
    }
}

TEST_F(CVidModeDeathTest, PixelFormatOfAnotherDepthIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    MakeApp(FALSE);
    CVidOmn mode;
    DDPIXELFORMAT format;
    std::memset(&format, 0, sizeof(format));
    format.dwSize = sizeof(format);
    format.dwRGBBitCount = 8;
    // The statement runs in a child process, which must die from the abort signal. The 8-bit
    // format has no channel masks to work from.
    EXPECT_EXIT(mode.SetPixelFormat(format), ::testing::KilledBySignal(SIGABRT), "");
}

TEST_F(CVidModeTest, BrightnessAndGammaCorrections)
{
    MakeApp(FALSE);
    CVidOmn mode;
    // Brightness comes before gamma: with both set, 0 first becomes 41 and then 66. The gamma
    // results fit a factor of 1 + 5/8 with the fraction dropped: 100 gives 162.5, so 162; 41 gives
    // 66.6, so 66; 200 gives 325, held at 255.
    const struct {
        const char* szName;
        BYTE nBrightness;
        BYTE nGamma;
        BYTE nIn;
        BYTE nOut;
    } cases[] = {
        { "none 0", 0, 0, 0, 0 },
        { "none 128", 0, 0, 128, 128 },
        { "none 255", 0, 0, 255, 255 },
        { "brightness 0", 40, 0, 0, 41 },
        { "brightness 255", 40, 0, 255, 255 },
        { "gamma 100", 0, 5, 100, 162 },
        { "gamma 200", 0, 5, 200, 255 },
        { "both 0", 40, 5, 0, 66 },
        { "both 100", 40, 5, 100, 203 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        // Both corrections are written in each case because the same mode serves the whole table.
        mode.m_nBrightnessCorrection = c.nBrightness;
        mode.m_nGammaCorrection = c.nGamma;
        // Every channel alike; byte 3 is cleared.
        EXPECT_EQ(mode.ApplyBrightnessContrast(RGB(c.nIn, c.nIn, c.nIn) | 0xAA000000u),
            RGB(c.nOut, c.nOut, c.nOut));
    }
    mode.m_nBrightnessCorrection = 0;
    mode.m_nGammaCorrection = 0;
    // With both back at 0 the colour passes unchanged, so the earlier cases leave nothing behind
    // in the mode.
    EXPECT_EQ(mode.ApplyBrightnessContrast(0x808080), 0x808080u);
}

TEST_F(CVidModeTest, EraseScreenFillsTheCorrectedBlack)
{
    OpenDirectDraw(16);
    // The screen is made as large as the 16 x 8 test surfaces, so the erase covers them exactly
    // and (15, 7) is its last pixel.
    CVidMode::SCREENWIDTH = 16;
    CVidMode::SCREENHEIGHT = 8;
    CCountingMode mode;
    EXPECT_FALSE(mode.EraseScreen()); // no back surface
    GiveSurfaces(mode);
    mode.m_nBrightnessCorrection = 40;
    mode.m_nGammaCorrection = 5;
    EXPECT_TRUE(mode.EraseScreen());
    // Black is corrected to 66 in each channel, as in the "both 0" case above. At 5-6-5 that is 8
    // << 11 | 16 << 5 | 8 = 0x4208.
    EXPECT_EQ(Pixel(mode.pSurfaces[0], 0, 0), 0x4208u);
    EXPECT_EQ(Pixel(mode.pSurfaces[0], 15, 7), 0x4208u);
    EXPECT_EQ(Pixel(mode.pSurfaces[2], 0, 0), 0u); // only the back surface
}

TEST_F(CVidModeTest, FadeAmount)
{
    MakeApp(FALSE);
    CVidOmn mode;
    EXPECT_EQ(mode.m_nFade, CVidMode::FADE_MAXIMUM);
    // At 15 each value is halved and the fraction dropped: 255 gives 127, 31 gives 15 and 1 gives
    // 0.
    mode.m_nFade = 15;
    EXPECT_EQ(mode.ApplyFadeAmount(RGB(255, 100, 31)), RGB(127, 50, 15));
    DWORD dwValue = 255;
    // This form both returns the faded value and writes it back through the pointer; the
    // three-pointer form below changes its arguments in place.
    EXPECT_EQ(mode.ApplyFadeAmount(&dwValue), 127u);
    EXPECT_EQ(dwValue, 127u);
    DWORD r = 255, g = 30, b = 1;
    mode.ApplyFadeAmount(&r, &g, &b);
    EXPECT_EQ((std::vector<DWORD> { r, g, b }), (std::vector<DWORD> { 127, 15, 0 }));
}

TEST_F(CVidModeTest, CheckResultsRestoresOnlyLostSurfaces)
{
    MakeApp(FALSE);
    CCountingMode mode;
    EXPECT_TRUE(mode.CheckResults(DD_OK));
    EXPECT_EQ(mode.m_nRestores, 0);
    // The result is still FALSE after a restore: the failed call was not repeated, so it is up to
    // the caller to try again.
    EXPECT_FALSE(mode.CheckResults(DDERR_SURFACELOST));
    EXPECT_EQ(mode.m_nRestores, 1);
    // These failures must not restore anything, so the count checked after the loop is still the 1
    // from the lost surface.
    for (HRESULT hr : { DDERR_SURFACEBUSY, DDERR_WASSTILLDRAWING, DDERR_INVALIDRECT, E_FAIL }) {
        EXPECT_FALSE(mode.CheckResults(hr));
    }
    EXPECT_EQ(mode.m_nRestores, 1);
}

TEST_F(CVidModeTest, LockSurfaceRetriesBusyAndLostSurfaces)
{
    OpenDirectDraw(16);
    CCountingMode mode;
    GiveSurfaces(mode);
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    EXPECT_FALSE(mode.LockSurface(3, &desc, NULL)); // m_nSurfaces
    EXPECT_FALSE(mode.LockSurface(-1, &desc, NULL));
    EXPECT_FALSE(mode.LockSurface(1, &desc, NULL)); // an empty entry
    EXPECT_FALSE(mode.UnLockSurface(1, NULL));

    // Two busy results are queued, so the first two tries fail and the third reaches the real
    // lock. No pending injection afterwards proves that both were used up.
    PlDDrawInjectResult(PLDDRAW_CALL_LOCK, DDERR_SURFACEBUSY, 2);
    RECT r = { 2, 1, 6, 5 };
    ASSERT_TRUE(mode.LockSurface(0, &desc, &r));
    EXPECT_EQ(PlDDrawPendingInjections(PLDDRAW_CALL_LOCK), 0u); // the third try locked
    EXPECT_EQ(desc.rcLocked.left, 2);
    EXPECT_EQ(desc.rcLocked.top, 1);
    // Locking a rectangle moves the start of the memory but leaves the described size alone: 16
    // wide, not the 4 of the rectangle.
    EXPECT_EQ(desc.dwWidth, 16u); // the whole surface's size
    EXPECT_TRUE(mode.UnLockSurface(0, desc.lpSurface));
    EXPECT_EQ(mode.m_nRestores, 0);

    PlDDrawInjectResult(PLDDRAW_CALL_LOCK, DDERR_SURFACELOST, 1);
    ASSERT_TRUE(mode.LockSurface(2, &desc, NULL));
    // One lost result means one restore and then a successful retry, all inside the single
    // LockSurface call.
    EXPECT_EQ(mode.m_nRestores, 1);
    EXPECT_TRUE(mode.UnLockSurface(2, desc.lpSurface));

    // Any other failure gives up at once.
    PlDDrawInjectResult(PLDDRAW_CALL_LOCK, E_FAIL, 1);
    EXPECT_FALSE(mode.LockSurface(2, &desc, NULL));
    // The right edge, 20, lies beyond the 16-pixel width, so this lock fails without any injected
    // result.
    RECT rOutside = { 10, 0, 20, 4 };
    EXPECT_FALSE(mode.LockSurface(2, &desc, &rOutside));
}

TEST_F(CVidModeTest, FillSurfaceRetriesWhileStillDrawing)
{
    OpenDirectDraw(16);
    CCountingMode mode;
    GiveSurfaces(mode);
    // Entry 1 is empty and 3 equals m_nSurfaces, so both are refused before the injections below
    // are queued.
    EXPECT_FALSE(mode.FillSurface(1, RGB(255, 255, 255)));
    EXPECT_FALSE(mode.FillSurface(3, RGB(255, 255, 255)));
    // Three tries report that drawing is still going on and the fourth fills. Full red at 5-6-5 is
    // 31 << 11 = 0xF800.
    PlDDrawInjectResult(PLDDRAW_CALL_BLT, DDERR_WASSTILLDRAWING, 3);
    EXPECT_TRUE(mode.FillSurface(2, RGB(255, 0, 0)));
    EXPECT_EQ(PlDDrawPendingInjections(PLDDRAW_CALL_BLT), 0u);
    EXPECT_EQ(Pixel(mode.pSurfaces[2], 0, 0), 0xF800u);
    EXPECT_EQ(Pixel(mode.pSurfaces[2], 15, 7), 0xF800u);
    // A lost surface is restored and the fill done.
    PlDDrawInjectResult(PLDDRAW_CALL_BLT, DDERR_SURFACELOST, 1);
    EXPECT_TRUE(mode.FillSurface(0, RGB(0, 0, 255)));
    EXPECT_EQ(mode.m_nRestores, 1);
    EXPECT_EQ(Pixel(mode.pSurfaces[0], 3, 3), 0x001Fu);
}

TEST_F(CVidModeTest, ColourKeyFromAColour)
{
    OpenDirectDraw(16);
    CCountingMode mode;
    GiveSurfaces(mode);
    // Blue differs from the green key, so the check of pixel (0, 0) below can tell whether the old
    // value came back.
    ASSERT_TRUE(mode.FillSurface(2, RGB(0, 0, 255)));
    mode.SetColorKeyFromRGB(2, RGB(0, 255, 0));
    EXPECT_EQ(Key(mode.pSurfaces[2]), 0x07E0u);
    EXPECT_EQ(Pixel(mode.pSurfaces[2], 0, 0), 0x001Fu); // put back

    // -1: the pixel now at (0, 0) is the key.
    mode.SetColorKeyFromRGB(2, static_cast<COLORREF>(-1));
    // The pixel is still the blue of the fill, so this step depends on the first call having put
    // it back.
    EXPECT_EQ(Key(mode.pSurfaces[2]), 0x001Fu);

    // A failed lock leaves every bit set.
    PlDDrawInjectResult(PLDDRAW_CALL_LOCK, E_FAIL, 1);
    mode.SetColorKeyFromRGB(2, static_cast<COLORREF>(-1));
    // All 32 bits are set even on a 16-bit surface, a value no 16-bit pixel can have. Key reads
    // the result without locking, so it does not disturb the injected failure.
    EXPECT_EQ(Key(mode.pSurfaces[2]), 0xFFFFFFFFu);
}

TEST_F(CVidModeTest, ColourKeyAt32Bits)
{
    OpenDirectDraw(32);
    CCountingMode mode;
    GiveSurfaces(mode);
    EXPECT_EQ(mode.m_dwColorKey, 0xFF00u);
    mode.SetColorKeyFromRGB(2, RGB(0, 255, 0));
    // Eight green bits at position 8, with the unused top byte left at 0.
    EXPECT_EQ(Key(mode.pSurfaces[2]), 0xFF00u);
}

TEST_F(CVidModeTest, BaseAnswers)
{
    MakeApp(FALSE);
    // The plain base class and not CVidOmn: it has no surfaces, so surface requests must fail
    // without one.
    CVidMode mode;
    CSize size(5, 5);
    // The outputs start at values other than 0 to show that the base clears them even when it
    // returns FALSE.
    INT nSurface = 7;
    EXPECT_FALSE(mode.GetFXSurface(nSurface, 0));
    EXPECT_EQ(nSurface, 0);
    EXPECT_FALSE(mode.GetFXSize(size));
    EXPECT_EQ(size, CSize(0, 0));
    EXPECT_FALSE(mode.GetPointerSize(size));
    EXPECT_EQ(mode.GetModeType(), 255);
    EXPECT_EQ(mode.GetTransparentColor(), RGB(0, 255, 0));
    EXPECT_EQ(mode.GetLightingColor(), 0xFFFFFFu);
    EXPECT_TRUE(mode.m_bPointerSaved);
    EXPECT_TRUE(mode.m_bPointerInWindow);
    EXPECT_FALSE(mode.m_bPrintScreen);
    mode.RequestPrintScreen();
    EXPECT_TRUE(mode.m_bPrintScreen);
    EXPECT_FALSE(mode.FillSurface(0, 0));
    EXPECT_FALSE(mode.EraseScreen());
}

} // namespace
