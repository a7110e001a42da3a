// The window layer's display modes: the list EnumDisplaySettings answers, and mode changes that
// put the main window in desktop full screen and hold the mode for the screen metrics.
#include <gtest/gtest.h>

#include <vector>

#include "UserTestSupport.h"
#include "win32/DisplaySettings.h"
#include "win32/Gdi.h"
#include "win32/Wgl.h"

namespace {

// Drives the display-mode calls and compares their answers with modes, screen sizes and refusals
// planted through the PlHook functions. Mode builds the requests, while Listed and Lists read the
// mode list back and search it. A change goes through ChangeDisplaySettings and is then observed
// from several sides: the window's full-screen state, the screen metrics, the current and registry
// modes, and the log of changes. A held mode and the frame size outlast the call that set them, so
// the fixture undoes both after each test.
DEVMODE Mode(DWORD nWidth, DWORD nHeight, DWORD nBits, DWORD nRefresh,
    DWORD dwFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY)
{
    DEVMODE mode;
    mode.dmFields = dwFields;
    mode.dmPelsWidth = nWidth;
    mode.dmPelsHeight = nHeight;
    mode.dmBitsPerPel = nBits;
    mode.dmDisplayFrequency = nRefresh;
    return mode;
}

// Asks for index 0, 1, 2 and so on until the call returns false, so the result keeps the list's
// order. With three modes hooked, indexes 0 to 2 succeed and index 3 ends the loop; an empty list
// gives an empty vector.
std::vector<DEVMODE> Listed()
{
    std::vector<DEVMODE> lModes;
    DEVMODE mode;
    for (DWORD i = 0; EnumDisplaySettings(nullptr, i, &mode); i++) {
        lModes.push_back(mode);
    }
    return lModes;
}

// All four values must match in one entry: the same size at another depth or rate does not count.
bool Lists(const std::vector<DEVMODE>& lModes, DWORD nWidth, DWORD nHeight, DWORD nBits, DWORD nRefresh)
{
    for (const DEVMODE& mode : lModes) {
        if (mode.dmPelsWidth == nWidth && mode.dmPelsHeight == nHeight && mode.dmBitsPerPel == nBits
            && mode.dmDisplayFrequency == nRefresh) {
            return true;
        }
    }
    return false;
}

class DisplaySettings : public UserTest {
protected:
    // A null mode restores the desktop, so a test that ends with a mode held, such as 800x600
    // after the refusal plan, does not pass it on. The base teardown runs last, once the mode and
    // the frame size are undone.
    void TearDown() override
    {
        ChangeDisplaySettings(nullptr, 0);
        PlSetOpenGLFrameSize(0, 0);
        UserTest::TearDown();
    }
};

TEST_F(DisplaySettings, TheHookListsItsModesAsGiven)
{
    // Two entries share size and depth and differ only in their rate, so merging them would break
    // the count of three.
    const std::vector<DEVMODE> lInjected
        = { Mode(640, 480, 32, 60), Mode(640, 480, 32, 75), Mode(800, 600, 16, 144) };
    PlHookDisplayModes(lInjected);
    const std::vector<DEVMODE> lListed = Listed();
    ASSERT_EQ(3u, lListed.size());
    for (size_t i = 0; i < lListed.size(); i++) {
        EXPECT_EQ(lInjected[i].dmPelsWidth, lListed[i].dmPelsWidth);
        EXPECT_EQ(lInjected[i].dmBitsPerPel, lListed[i].dmBitsPerPel);
        EXPECT_EQ(lInjected[i].dmDisplayFrequency, lListed[i].dmDisplayFrequency);
    }
    // An empty hooked list means that there are no modes, not a return to the display's own list.
    PlHookDisplayModes({});
    EXPECT_TRUE(Listed().empty());
    DEVMODE mode;
    EXPECT_FALSE(EnumDisplaySettings(nullptr, 0, nullptr));
    // Hooked again so that the list is not empty for the next two refusals: one is due to the
    // device name, the other to index 3, the first past three entries.
    PlHookDisplayModes(lInjected);
    EXPECT_FALSE(EnumDisplaySettings("\\\\.\\DISPLAY2", 0, &mode));
    EXPECT_FALSE(EnumDisplaySettings(nullptr, 3, &mode));
}

TEST_F(DisplaySettings, TheSystemsModesAndTheGameSizeAtThreeDepthsWithTheDesktopsRate)
{
    // The window's size differs from the frame size set below, so the listed modes tell which of
    // the two was used.
    MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 512, 384);
    // The rate depends on the display the test runs on, so it is read rather than assumed.
    const int nRefresh = GetDeviceCaps(GetDC(NULL), VREFRESH);
    PlSetOpenGLFrameSize(640, 480);
    std::vector<DEVMODE> lModes = Listed();
    for (DWORD nBits : { 16u, 24u, 32u }) {
        EXPECT_TRUE(Lists(lModes, 640, 480, nBits, static_cast<DWORD>(nRefresh))) << nBits << " bits";
    }
    for (const DEVMODE& mode : lModes) {
        EXPECT_EQ(DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY, mode.dmFields);
        EXPECT_EQ(sizeof(DEVMODE), mode.dmSize);
        EXPECT_GT(mode.dmDisplayFrequency, 0u);
    }
    // The display's own mode (the desktop's) is among them.
    DEVMODE desktop;
    ASSERT_TRUE(EnumDisplaySettings(nullptr, ENUM_REGISTRY_SETTINGS, &desktop));
    EXPECT_TRUE(Lists(
        lModes, desktop.dmPelsWidth, desktop.dmPelsHeight, desktop.dmBitsPerPel, desktop.dmDisplayFrequency));
    // Without a frame size, the main window's size is the game's.
    PlSetOpenGLFrameSize(0, 0);
    lModes = Listed();
    EXPECT_TRUE(Lists(lModes, 512, 384, 16, static_cast<DWORD>(nRefresh)));
    EXPECT_FALSE(Lists(lModes, 640, 480, 16, static_cast<DWORD>(nRefresh)));
}

TEST_F(DisplaySettings, TheDesktopsModeFollowsTheHooks)
{
    // The hooks describe the desktop itself. With no mode held, the current mode and the screen
    // metrics both answer from it.
    PlHookScreenSize(1600, 1200);
    PlHookDesktopBitsPerPixel(16);
    DEVMODE mode;
    ASSERT_TRUE(EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_EQ(1600u, mode.dmPelsWidth);
    EXPECT_EQ(1200u, mode.dmPelsHeight);
    EXPECT_EQ(16u, mode.dmBitsPerPel);
    EXPECT_EQ(1600, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(1200, GetSystemMetrics(SM_CYSCREEN));
}

// A mode change puts the main window in desktop full screen and holds the mode: the screen
// metrics and the current mode are the mode's until the desktop is restored.
TEST_F(DisplaySettings, AModeChangeIsDesktopFullScreenHoldingTheMode)
{
    // The desktop is 1024x768 at 24 bits and the mode asked for is 640x480 at 32, so each value
    // read later shows which of the two it came from.
    PlHookScreenSize(1024, 768);
    PlHookDesktopBitsPerPixel(24);
    HWND hWnd = MakeWindow(WS_POPUP | WS_VISIBLE, 10, 20, 640, 480);
    DEVMODE mode = Mode(640, 480, 32, 60);
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettings(&mode, CDS_FULLSCREEN | CDS_RESET));
    EXPECT_TRUE(PlIsWindowFullScreen(hWnd));
    EXPECT_EQ(640, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(480, GetSystemMetrics(SM_CYSCREEN));
    DEVMODE current;
    ASSERT_TRUE(EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &current));
    EXPECT_EQ(640u, current.dmPelsWidth);
    EXPECT_EQ(32u, current.dmBitsPerPel);
    EXPECT_EQ(60u, current.dmDisplayFrequency);
    // The registry settings go on giving the desktop's mode while a change is held; only the
    // current settings follow the change.
    ASSERT_TRUE(EnumDisplaySettings(nullptr, ENUM_REGISTRY_SETTINGS, &current));
    EXPECT_EQ(1024u, current.dmPelsWidth);
    EXPECT_EQ(24u, current.dmBitsPerPel);

    // Only the fields named change; the others keep the held mode's values.
    mode = Mode(0, 0, 16, 0, DM_BITSPERPEL);
    // The zero width and height are not applied, because dmFields names the depth alone: 640x480
    // at 32 bits becomes 640x480 at 16.
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettings(&mode, CDS_FULLSCREEN));
    ASSERT_TRUE(EnumDisplaySettings(nullptr, ENUM_CURRENT_SETTINGS, &current));
    EXPECT_EQ(640u, current.dmPelsWidth);
    EXPECT_EQ(480u, current.dmPelsHeight);
    EXPECT_EQ(16u, current.dmBitsPerPel);

    // The place asked for while in full screen is where the window goes back to.
    ASSERT_TRUE(SetWindowPos(hWnd, HWND_NOTOPMOST, 0, 0, 640, 480, 0));
    EXPECT_TRUE(PlIsWindowFullScreen(hWnd));
    RECT rc;
    ASSERT_TRUE(GetClientRect(hWnd, &rc));
    EXPECT_NE(640, rc.right); // still covering the display

    // Ends the held mode. The window returns to 0,0, the place asked for during full screen, and
    // not to the 10,20 it was created at.
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettings(nullptr, 0));
    EXPECT_FALSE(PlIsWindowFullScreen(hWnd));
    EXPECT_EQ(1024, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_TRUE(GetWindowRect(hWnd, &rc));
    EXPECT_EQ(0, rc.left);
    EXPECT_EQ(0, rc.top);
    EXPECT_EQ(640, rc.right);
    EXPECT_EQ(480, rc.bottom);

    // The log has one entry per call, in order: the full mode, the depth-only change and the
    // restore, which is marked by a false bMode. Moving the window added none.
    const std::vector<PlDisplayChange> lChanges = PlGetDisplayChanges();
    ASSERT_EQ(3u, lChanges.size());
    EXPECT_TRUE(lChanges[0].bMode);
    EXPECT_EQ(CDS_FULLSCREEN | CDS_RESET, lChanges[0].dwFlags);
    EXPECT_EQ(640u, lChanges[0].mode.dmPelsWidth);
    EXPECT_EQ(DM_BITSPERPEL, lChanges[1].mode.dmFields);
    EXPECT_FALSE(lChanges[2].bMode);
    EXPECT_EQ(0u, lChanges[2].dwFlags);
}

TEST_F(DisplaySettings, TheRefusalPlanAnswersInOrderAndChangesNothing)
{
    PlHookScreenSize(1024, 768);
    HWND hWnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
    // Each mode change takes the next result. A refusal is returned with window and metrics
    // untouched, while a DISP_CHANGE_SUCCESSFUL entry lets the change be carried out.
    PlHookDisplayChangePlan({ DISP_CHANGE_FAILED, DISP_CHANGE_BADMODE, DISP_CHANGE_SUCCESSFUL });
    DEVMODE mode = Mode(640, 480, 32, 60);
    EXPECT_EQ(DISP_CHANGE_FAILED, ChangeDisplaySettings(&mode, CDS_FULLSCREEN));
    // A restore is not part of the plan.
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettings(nullptr, 0));
    EXPECT_EQ(DISP_CHANGE_BADMODE, ChangeDisplaySettings(&mode, CDS_FULLSCREEN));
    EXPECT_FALSE(PlIsWindowFullScreen(hWnd));
    EXPECT_EQ(1024, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettings(&mode, CDS_FULLSCREEN));
    EXPECT_TRUE(PlIsWindowFullScreen(hWnd));
    EXPECT_EQ(640, GetSystemMetrics(SM_CXSCREEN));
    // Past the plan's end, changes are carried out.
    mode = Mode(800, 600, 32, 60);
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettings(&mode, CDS_FULLSCREEN));
    EXPECT_EQ(800, GetSystemMetrics(SM_CXSCREEN));
    const std::vector<PlDisplayChange> lChanges = PlGetDisplayChanges();
    // Refused calls are logged as well: two refusals, the restore between them at index 1, and two
    // changes carried out make five.
    ASSERT_EQ(5u, lChanges.size());
    EXPECT_EQ(DISP_CHANGE_FAILED, lChanges[0].lResult);
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, lChanges[1].lResult);
    EXPECT_EQ(DISP_CHANGE_BADMODE, lChanges[2].lResult);
}

TEST_F(DisplaySettings, ATestChangeChangesNothing)
{
    PlHookScreenSize(1024, 768);
    HWND hWnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
    DEVMODE mode = Mode(640, 480, 32, 60);
    // CDS_TEST only asks whether the mode would be accepted, so success must leave the window and
    // the metrics as they were.
    EXPECT_EQ(DISP_CHANGE_SUCCESSFUL, ChangeDisplaySettings(&mode, CDS_TEST));
    EXPECT_FALSE(PlIsWindowFullScreen(hWnd));
    EXPECT_EQ(1024, GetSystemMetrics(SM_CXSCREEN));
}

TEST_F(DisplaySettings, OpenIconRestoresAMinimisedWindow)
{
    HWND hWnd = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
    ShowWindow(hWnd, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(hWnd));
    // Restoring also makes the window the active one. A null handle has nothing to restore and
    // gives false.
    EXPECT_TRUE(OpenIcon(hWnd));
    EXPECT_FALSE(IsIconic(hWnd));
    EXPECT_EQ(hWnd, GetActiveWindow());
    EXPECT_FALSE(OpenIcon(NULL));
}

} // namespace
