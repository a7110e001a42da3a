// The main function of every test program: tests never need a display or a sound card, so SDL
// runs on its dummy drivers and OpenAL Soft on its null back-end unless the caller chose others
// (the window tests under Xvfb do, and so does the test of the wave back-end).
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The code page and the system language follow the process locale: every test sees the
    // Western code page 1252 and English (0x409), whatever the developer's locale is.
    setenv("LC_ALL", "C", 1);
    // A suite's tests share one process, so threads of earlier tests may still run when a death
    // test starts: the death test's child starts the program afresh instead of forking it in
    // the middle of whatever those threads hold.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
