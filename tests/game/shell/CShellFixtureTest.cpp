// The shell's test folder: the application object is built in a folder of its own, from the ini
// file the test writes there.
#include <gtest/gtest.h>

#include "CTavrelTessel.h"
#include "ShellFixture.h"

TEST(ShellFixtureTest, BuildsTheApplicationFromTheFoldersIni)
{
    ShellFixture shell;
    shell.Ini().Set("Program Options", "Font Name", "Sans");
    CTavrelTessel& app = shell.Construct();
    EXPECT_EQ(g_pTavrelTessel, &app);
    EXPECT_TRUE(app.IsWindowsFont());
    shell.Destroy();
    EXPECT_EQ(g_pTavrelTessel, nullptr);
}
