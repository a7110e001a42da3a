# The OpenGL display's frames on a real context (Mesa's llvmpipe under xvfb-run, labelled xvfb),
# compared with the software reference. Without an X display the suite skips itself.
target_sources(tessel_video_tests PRIVATE GLSceneXvfbTest.cpp)
target_link_libraries(tessel_video_tests PRIVATE glscene)
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME tessel_video.xvfb.GLScene
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:tessel_video_tests>
      --gtest_filter=GLSceneXvfbTest.*)
  set_tests_properties(tessel_video.xvfb.GLScene PROPERTIES
    LABELS "tessel;video;xvfb"
    ENVIRONMENT "SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;LIBGL_ALWAYS_SOFTWARE=1;TMPDIR=${CMAKE_CURRENT_BINARY_DIR}/tmp;${TAVREL_XDISPLAY_LEAK_OPTIONS}")
endif()
