// The main function of test programs that use the form library's windows: Qt runs on its
// "offscreen" platform with one QApplication for the whole program; message boxes are recorded
// and dialogs cancel unless a test answers them (vcl/VclTestHooks.h).
#include <gtest/gtest.h>

#include <cstdlib>

#include "vcl/VclTestHooks.h"

int main(int argc, char** argv)
{
    // The code page and the system language follow the process locale: every test sees the
    // Western code page 1252 and English, whatever the developer's locale is.
    setenv("LC_ALL", "C", 1);
    // Qt's "offscreen" platform, whatever the shell says; VCL_TEST_QT_PLATFORM chooses another
    // (the tests that read their windows back from an X server ask for "xcb").
    const char* pszPlatform = getenv("VCL_TEST_QT_PLATFORM");
    setenv("QT_QPA_PLATFORM", pszPlatform && *pszPlatform ? pszPlatform : "offscreen", 1);
    // Qt's own settings and caches stay out of the developer's home folder.
    setenv("XDG_CONFIG_HOME", "/nonexistent-vcl-test-config", 0);
    VclInitTestApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
