// Display queries under the dummy driver, their hooks, and the device-context stand-ins.
#include <gtest/gtest.h>

#include "UserTestSupport.h"
#include "win32/Gdi.h"

namespace {

class UserSystemMetrics : public UserTest { };

TEST_F(UserSystemMetrics, HeadlessDisplayIsA1024By768Desktop)
{
    // The sizes below hold only for the dummy driver. The call also starts the windowing layer, so
    // the driver is known before the first check.
    if (!IsHeadlessDriver()) {
        GTEST_SKIP() << "a real display has its own size";
    }
    EXPECT_EQ(1024, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(768, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(1024, GetSystemMetrics(SM_CXFULLSCREEN));
    EXPECT_EQ(768, GetSystemMetrics(SM_CYFULLSCREEN));
    EXPECT_EQ(4, GetSystemMetrics(SM_CXDOUBLECLK));
    EXPECT_EQ(4, GetSystemMetrics(SM_CYDOUBLECLK));
    EXPECT_EQ(0, GetSystemMetrics(SM_SWAPBUTTON));
    EXPECT_EQ(1, GetSystemMetrics(SM_MOUSEWHEELPRESENT));
    // An index that names no metric answers 0, the same number SM_SWAPBUTTON gives above, so the
    // answer alone does not tell the two apart.
    EXPECT_EQ(0, GetSystemMetrics(9999));
    EXPECT_EQ(500u, GetDoubleClickTime());

    HDC hDC = GetDC(NULL);
    ASSERT_NE(nullptr, hDC);
    EXPECT_EQ(32, GetDeviceCaps(hDC, BITSPIXEL));
    EXPECT_EQ(1, GetDeviceCaps(hDC, PLANES));
    EXPECT_EQ(1024, GetDeviceCaps(hDC, HORZRES));
    EXPECT_EQ(768, GetDeviceCaps(hDC, VERTRES));
    EXPECT_EQ(1, ReleaseDC(NULL, hDC));
    EXPECT_NE(nullptr, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(nullptr, GetStockObject(99));
}

TEST_F(UserSystemMetrics, ParametersAnswerTheSystemsDefaults)
{
    UINT nLines = 0;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0));
    EXPECT_EQ(3u, nLines);
    // Starts at -1 so that the 1 expected below can only have been written by the call.
    int nDelay = -1;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETKEYBOARDDELAY, 0, &nDelay, 0));
    EXPECT_EQ(1, nDelay);
    DWORD nSpeed = 0;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETKEYBOARDSPEED, 0, &nSpeed, 0));
    EXPECT_EQ(31u, nSpeed);
    RECT rc;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &rc, 0));
    // Compared with the metric, not with 1024, because this test also runs on a real display.
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), rc.right - rc.left);
    // Starts TRUE, so the FALSE read back shows that the set call was stored.
    BOOL bActive = TRUE;
    ASSERT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, FALSE, NULL, SPIF_SENDCHANGE));
    ASSERT_TRUE(SystemParametersInfo(SPI_GETSCREENSAVEACTIVE, 0, &bActive, 0));
    EXPECT_FALSE(bActive);
    EXPECT_FALSE(SystemParametersInfo(0x7777, 0, &bActive, 0));
}

TEST_F(UserSystemMetrics, HooksReplaceTheAnswersUntilReset)
{
    PlHookSystemMetric(SM_SWAPBUTTON, 1);
    // 0 counts as a hooked value: the query answers 0 and does not fall back to 500.
    PlHookDoubleClickTime(0);
    PlHookKeyboardDelay(3, TRUE);
    // FALSE makes the query itself fail, so nSpeed below keeps its 77 and never becomes the 0
    // given here.
    PlHookKeyboardSpeed(0, FALSE);
    PlHookDesktopBitsPerPixel(16);
    EXPECT_EQ(1, GetSystemMetrics(SM_SWAPBUTTON));
    EXPECT_EQ(0u, GetDoubleClickTime());
    int nDelay = 0;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETKEYBOARDDELAY, 0, &nDelay, 0));
    EXPECT_EQ(3, nDelay);
    DWORD nSpeed = 77;
    EXPECT_FALSE(SystemParametersInfo(SPI_GETKEYBOARDSPEED, 0, &nSpeed, 0));
    EXPECT_EQ(77u, nSpeed); // left alone
    HDC hDC = GetDC(NULL);
    EXPECT_EQ(16, GetDeviceCaps(hDC, BITSPIXEL));
    ReleaseDC(NULL, hDC);
    // SetUp and TearDown reset the hooks too, but only this call lets the same test see the
    // defaults return.
    PlResetTestHooks();
    EXPECT_EQ(0, GetSystemMetrics(SM_SWAPBUTTON));
    EXPECT_EQ(500u, GetDoubleClickTime());
}

} // namespace
