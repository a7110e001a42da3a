# Tests of the video object and the display modes, in a program of their own labelled video as
# well as tessel. The recording display mode serves the engine core's tests too.
target_sources(tessel_tests PRIVATE CRecordingVidMode.cpp)

add_executable(tessel_video_tests
  CMessageBoxRecorder.cpp
  CRecordingVidMode.cpp
  CVideoFixture.cpp
  CVideoTest.cpp
  CVidModeTest.cpp
  CVidOmnTest.cpp
  OpenGLDriverTest.cpp)
target_link_libraries(tessel_video_tests PRIVATE tessel tesselsupport testsupport dimmfixture testmain GTest::gtest
  GTest::gmock)
tavrel_add_test_suites(tessel_video_tests LABELS tessel video)
# The drawing tests' shared fixture (tests/support).
target_link_libraries(tessel_video_tests PRIVATE spritefixture)
target_sources(tessel_video_tests PRIVATE CSpriteFixtureTest.cpp)
# The shown picture read back from a real X server (labelled xvfb; skipped elsewhere): a window
# on a 1024 x 768 x 24 screen and full screen on a 640 x 480 x 24 one.
find_package(X11 REQUIRED)
target_sources(tessel_video_tests PRIVATE CVidPresentXvfbTest.cpp CVidPresentDummyTest.cpp)
target_link_libraries(tessel_video_tests PRIVATE xwindowgrab X11::X11 PkgConfig::SDL2)
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  foreach(sCase "Windowed;1024x768x24" "FullScreen;640x480x24")
    list(GET sCase 0 sName)
    list(GET sCase 1 sScreen)
    add_test(NAME tessel_video.xvfb.${sName}
      COMMAND ${XVFB_RUN} -a -s "-screen 0 ${sScreen}" $<TARGET_FILE:tessel_video_tests>
        --gtest_filter=CVidPresentXvfbTest.${sName}*)
    # The leak check at exit is left to the same drawing code's runs without a display: once, on
    # a loaded machine, the leak checker's own thread crashed while it stopped this process's X
    # client threads, which fails the run whatever the code did.
    set_tests_properties(tessel_video.xvfb.${sName} PROPERTIES
      LABELS "tessel;video;xvfb"
      ENVIRONMENT "SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;SDL_RENDER_DRIVER=software;ASAN_OPTIONS=detect_leaks=0")
  endforeach()
endif()
include(Tests_Mosaic.cmake)
include(Tests_Bitmap.cmake)
