# The world screen's tests: the self-test of the viewport reference and the world
# fixture's data set.
target_sources(game_tests PRIVATE world/VidRefViewportTest.cpp world/CWorldFixtureTest.cpp)
# Whole viewport frames against the reference; the same frames flipped and read back from a real X
# server (labelled xvfb; the suite skips itself elsewhere).
target_sources(game_tests PRIVATE world/ViewportFrameTest.cpp world/ViewportFrameXvfbTest.cpp)
target_link_libraries(game_tests PRIVATE xwindowgrab)
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME game_world.xvfb.ViewportFrame
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:game_tests>
      --gtest_filter=ViewportFrameXvfbTest.*)
  # The leak check at exit is left to the runs without a display (the X client's threads).
  set_tests_properties(game_world.xvfb.ViewportFrame PROPERTIES
    LABELS "game;world;xvfb"
    ENVIRONMENT "SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;SDL_RENDER_DRIVER=software;ASAN_OPTIONS=detect_leaks=0")
endif()
# The demo set's world screen part (built from data/demo by tkpack's own code).
target_sources(game_tests PRIVATE world/CWorldDemoDataTest.cpp)
