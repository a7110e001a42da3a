// The main function of every test program: tests never need a display or a sound card, so SDL
// runs on its dummy drivers unless the caller chose others (the window tests under Xvfb do).
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
