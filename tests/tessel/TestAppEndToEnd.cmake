# End-to-end runs of the window and input paths.
#
# TesselEndToEndTest runs headless with the other tests of tessel_tests; here it runs once more
# on a virtual X display, where the window system is a real one.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME tessel.xvfb.TesselEndToEndTest
    COMMAND ${XVFB_RUN} -a $<TARGET_FILE:tessel_tests> --gtest_filter=TesselEndToEndTest.*)
  set_tests_properties(tessel.xvfb.TesselEndToEndTest PROPERTIES
    LABELS "tessel;xvfb"
    ENVIRONMENT "SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;${TAVREL_XDISPLAY_LEAK_OPTIONS}")
endif()

# The test application gets a close request from the terminal (Ctrl+C, sent as SIGINT once it
# runs): it asks its exit question (headless, the box takes its default answer, yes) and ends
# with exit code 0 after exactly one shut-down.
add_test(NAME tesseltestapp.headless.interrupt
  COMMAND ${CMAKE_COMMAND} -DAPP=$<TARGET_FILE:tesseltestapp>
    -P ${CMAKE_CURRENT_SOURCE_DIR}/RunTestAppInterrupt.cmake)
set_tests_properties(tesseltestapp.headless.interrupt PROPERTIES
  LABELS "tessel;testapp" ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
