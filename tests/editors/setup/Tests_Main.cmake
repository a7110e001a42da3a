# Tests of the configuration tool: the main window's start, navigation, Apply, OK, Cancel and
# layout, the language file and the splash window; the program TKSetup end to end (started as a
# process in a game folder, headless).
target_sources(setup_tests PRIVATE
  TfrmMainTest.cpp
  TfrmMain_LanguageTest.cpp
  TKSetupProgramTest.cpp)
add_dependencies(setup_tests TKSetup)
# The program's path is given to the two files that start it, so that the others compile the same
# in any checkout.
set_property(SOURCE TKSetupProgramTest.cpp TKSetupXvfbTest.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  TKSETUP_PROGRAM="$<TARGET_FILE:TKSetup>")

# The window on a real X server (labelled xvfb), in a copy of the demo set that tkpack builds
# into the build tree: the pages compared with the window's own picture, the program started as
# the game starts it, and the window on a small screen. The pictures are kept as PNG files in
# screenshots/tksetup/ of the build tree. Offscreen the suites skip themselves.
find_package(X11 REQUIRED)
find_package(ZLIB REQUIRED)
target_sources(setup_tests PRIVATE TKSetupXvfbTest.cpp)
target_link_libraries(setup_tests PRIVATE xserverpicture X11::X11 ZLIB::ZLIB)
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  set(sSetupXvfbEnv "VCL_TEST_QT_PLATFORM=xcb;TKSETUP_SHOTS_DIR=${CMAKE_BINARY_DIR}/screenshots/tksetup;TMPDIR=${CMAKE_CURRENT_BINARY_DIR}/tmp;ASAN_OPTIONS=detect_leaks=0")
  foreach(sCase "TKSetupXvfb;1024x768x24;TKSetupXvfbTest.*" "TKSetupXvfbSmallScreen;640x480x24;TKSetupXvfbSmallScreenTest.*")
    list(GET sCase 0 sName)
    list(GET sCase 1 sScreen)
    list(GET sCase 2 sFilter)
    add_test(NAME ${sName}
      COMMAND sh -c "rm -rf \"$2\" && \"$1\" \"$3\" \"$2\" >/dev/null && TKSETUP_DEMO_DIR=\"$2\" \"$5\" -a -s \"-screen 0 $6\" \"$4\" --gtest_filter=\"$7\""
        sh $<TARGET_FILE:tkpack> ${CMAKE_CURRENT_BINARY_DIR}/demo-set-${sName} ${CMAKE_SOURCE_DIR}/data/demo
        $<TARGET_FILE:setup_tests> ${XVFB_RUN} ${sScreen} ${sFilter})
    # The leak check at exit is left to the runs without a display (the X client's threads).
    set_tests_properties(${sName} PROPERTIES LABELS "setup;demo;xvfb" ENVIRONMENT "${sSetupXvfbEnv}")
  endforeach()
endif()
