# Tests of the application object, engines and command line.
target_sources(tessel_tests PRIVATE
  CTesselTest.cpp
  CGameSpyTest.cpp
  CVoiceChatLauncherTest.cpp
  CTesselCommandLineTest.cpp
  CTesselVirtualsTest.cpp
  CEngineTest.cpp
  CVidSoftBltTraceLog.cpp)

# The test application end to end: 3 seconds at the default rate and at 10 updates per second,
# headless on SDL's dummy drivers and, when xvfb-run is there, on a virtual X display.
find_program(XVFB_RUN xvfb-run)
function(tessel_add_testapp_run sName nMin nMax)
  string(REPLACE ";" "," sArgs "${ARGN}")
  set(lScript ${CMAKE_COMMAND} -DAPP=$<TARGET_FILE:tesseltestapp> -DARGS=${sArgs}
    -DMIN_UPDATES=${nMin} -DMAX_UPDATES=${nMax} -P ${CMAKE_CURRENT_SOURCE_DIR}/RunTestApp.cmake)
  add_test(NAME tesseltestapp.headless.${sName} COMMAND ${lScript})
  set_tests_properties(tesseltestapp.headless.${sName} PROPERTIES
    LABELS "tessel;testapp" ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
  if(XVFB_RUN)
    add_test(NAME tesseltestapp.xvfb.${sName} COMMAND ${XVFB_RUN} -a ${lScript})
    set_tests_properties(tesseltestapp.xvfb.${sName} PROPERTIES
      LABELS "tessel;testapp;xvfb"
      ENVIRONMENT "SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;${TAVREL_XDISPLAY_LEAK_OPTIONS}")
  endif()
endfunction()
tessel_add_testapp_run(windowed 30 120 --seconds 3 --windowed)
# Under the thread checker: the service threads, the frame timer, the message pump with its frame
# requests, and the shut-down and join of every thread (the update count is not the point here).
if(TAVREL_TSAN)
  add_test(NAME tesseltestapp.tsan COMMAND ${CMAKE_COMMAND} -DAPP=$<TARGET_FILE:tesseltestapp>
    -DARGS=--seconds,3,--windowed -DMIN_UPDATES=1 -DMAX_UPDATES=1000
    -P ${CMAKE_CURRENT_SOURCE_DIR}/RunTestApp.cmake)
  set_tests_properties(tesseltestapp.tsan PROPERTIES LABELS "tessel;testapp;tsan"
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;${TAVREL_TSAN_OPTIONS}")
endif()
tessel_add_testapp_run(fps10 10 40 --seconds 3 --windowed --fps 10)
tessel_add_testapp_run(fullscreen 30 120 --seconds 3)

