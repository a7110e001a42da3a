// The monitor of a form and the display modes offered.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <string>
#include <vector>

#include "vcl/DisplaySettings.h"
#include "vcl/Forms.h"
#include "vcl/VclTestHooks.h"

namespace {

// Asks for mode 0, 1, 2 and so on until EnumDisplaySettings returns false. The strings keep the
// order of enumeration, so the tests check order as well as content.
std::vector<std::string> Modes()
{
    std::vector<std::string> l;
    DEVMODE mode;
    for (DWORD i = 0; EnumDisplaySettings(nullptr, i, &mode); ++i)
        l.push_back(std::to_string(mode.dmPelsWidth) + "x" + std::to_string(mode.dmPelsHeight) + "x"
            + std::to_string(mode.dmBitsPerPel));
    return l;
}

// The monitor size and the mode list are set through global hooks and outlive a test, so they are
// put back after each one, even when an expectation failed.
class VclDisplaySettingsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A size of 0 x 0 ends the override, after which the real screen's geometry counts again.
        SetVclMonitorSize(0, 0);
        SetVclDisplayModes({});
    }
};

// A size is listed only when both its width and its height fit, and then at 16, 24 and 32 bits. A
// monitor of 639 x 480 is one pixel too narrow for the smallest size and gets no modes at all.
TEST_F(VclDisplaySettingsTest, TheGameSizesThatFitTheMonitorAtThreeDepths)
{
    struct Case {
        int nWidth;
        int nHeight;
        std::vector<std::string> modes;
    };
    const Case cases[] = {
        { 640, 480, { "640x480x16", "640x480x24", "640x480x32" } },
        { 1024, 768,
            { "640x480x16", "640x480x24", "640x480x32", "800x600x16", "800x600x24", "800x600x32",
                "1024x768x16", "1024x768x24", "1024x768x32" } },
        { 1280, 1024,
            { "640x480x16", "640x480x24", "640x480x32", "800x600x16", "800x600x24", "800x600x32",
                "1024x768x16", "1024x768x24", "1024x768x32", "1280x960x16", "1280x960x24", "1280x960x32" } },
        { 1600, 900, // wide: 1280 x 960 does not fit
            { "640x480x16", "640x480x24", "640x480x32", "800x600x16", "800x600x24", "800x600x32",
                "1024x768x16", "1024x768x24", "1024x768x32" } },
        { 639, 480, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nWidth) + "x" + std::to_string(c.nHeight));
        // The size changes from case to case without a reset, so the modes have to follow the
        // current size.
        SetVclMonitorSize(c.nWidth, c.nHeight);
        EXPECT_EQ(Modes(), c.modes);
    }
    DEVMODE mode;
    EXPECT_FALSE(EnumDisplaySettings(nullptr, 0, nullptr));
    EXPECT_FALSE(EnumDisplaySettings("\\\\.\\DISPLAY2", 0, &mode));
}

TEST_F(VclDisplaySettingsTest, TheHookListsItsModesAsGiven)
{
    SetVclMonitorSize(640, 480);
    // Two of these modes are larger than the 640 x 480 monitor, two have depths the built-in list
    // lacks, and the order is mixed. Filtering or sorting the hook's list would fail the
    // comparison.
    SetVclDisplayModes({ { 1152, 864, 32 }, { 800, 600, 8 }, { 640, 480, 15 }, { 1024, 768, 32 } });
    EXPECT_EQ(
        Modes(), (std::vector<std::string> { "1152x864x32", "800x600x8", "640x480x15", "1024x768x32" }));
    // An empty list means "no override" and brings the built-in sizes back; it does not mean "no
    // modes".
    SetVclDisplayModes({});
    EXPECT_EQ(Modes(), (std::vector<std::string> { "640x480x16", "640x480x24", "640x480x32" }));
}

TEST_F(VclDisplaySettingsTest, TheMonitorHoldingAForm)
{
    TForm form(nullptr);
    SetVclMonitorSize(1280, 1024);
    TMonitor monitor = Screen->MonitorFromWindow(&form);
    EXPECT_EQ(monitor.Left, 0);
    EXPECT_EQ(monitor.Top, 0);
    EXPECT_EQ(monitor.Width, 1280);
    EXPECT_EQ(monitor.Height, 1024);
    // Without the hook: the window's screen, or the primary one without a form.
    SetVclMonitorSize(0, 0);
    // The expected size is read from Qt, as it depends on the platform plugin in use.
    QRect primary = QGuiApplication::primaryScreen()->geometry();
    for (const TForm* pForm : { static_cast<const TForm*>(&form), static_cast<const TForm*>(nullptr) }) {
        monitor = Screen->MonitorFromWindow(pForm);
        EXPECT_EQ(monitor.Width, primary.width());
        EXPECT_EQ(monitor.Height, primary.height());
    }
}

} // namespace
