# Tests of the movie player, in a program of their own labelled movie as well as tessel.
add_executable(tessel_movie_tests
  TsMveTest.cpp
  TsMveRecordsTest.cpp
  TsMveSoundTest.cpp
  TsMveVideoTest.cpp
  TsMveRoundTripTest.cpp)
target_link_libraries(tessel_movie_tests PRIVATE tessel tesselsupport mvesupport testsupport tkdata testmain GTest::gtest
  GTest::gmock)
target_include_directories(tessel_movie_tests PRIVATE ${PROJECT_SOURCE_DIR}/tessel)
tavrel_add_test_suites(tessel_movie_tests LABELS tessel movie
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
# Movies shown through the stand-in movie screen on the 2D display: headless on SDL's dummy
# driver, and (labelled xvfb; skipped elsewhere) in a window on a 1024 x 768 x 24 X screen.
target_sources(tessel_movie_tests PRIVATE TsMveOutputTest.cpp)
target_link_libraries(tessel_movie_tests PRIVATE spritefixture xwindowgrab X11::X11 PkgConfig::SDL2)
if(XVFB_RUN)
  add_test(NAME tessel_movie.xvfb.Window
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:tessel_movie_tests>
      --gtest_filter=TsMveOutputXvfbTest.*)
  set_tests_properties(tessel_movie.xvfb.Window PROPERTIES
    LABELS "tessel;movie;xvfb"
    ENVIRONMENT "SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;SDL_RENDER_DRIVER=software;${TAVREL_XDISPLAY_LEAK_OPTIONS}")
endif()
# The demo movie demanded from the demo data set, built by tkpack into a folder of its own.
add_test(NAME tessel_movie.demoset COMMAND ${CMAKE_COMMAND} -DTKPACK=$<TARGET_FILE:tkpack>
  -DTESTS=$<TARGET_FILE:tessel_movie_tests> -DSOURCE=${CMAKE_SOURCE_DIR}/data/demo
  -DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/movie-demoset -DDEMOSET=${TAVREL_SHARED_DEMOSET}
  -P ${PROJECT_SOURCE_DIR}/tests/tools/RunDemoSetTest.cmake)
set_tests_properties(tessel_movie.demoset PROPERTIES LABELS "tessel;movie" FIXTURES_REQUIRED e2e_demoset
  ENVIRONMENT "GTEST_FILTER=TsMveOutputDemoSetTest.*;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
