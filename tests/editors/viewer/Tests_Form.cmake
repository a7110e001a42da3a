# Tests of the viewer's main window and of the program end to end, over the window tests' game
# folder (TfrmFrameTestFolder), on Qt's offscreen platform.
target_sources(figview_tests PRIVATE
  TfrmFrameTestFolder.cpp
  TfrmFrameTest.cpp
  TfrmFrame_SheetTest.cpp
  TfrmFrame_PrintTest.cpp
  TfrmFrame_ExportTest.cpp
  FigviewSheetTest.cpp
  FigviewDemoTest.cpp)

# The demo set's characters: the set tkpack builds once a run (fixture e2e_demoset) copied into a
# folder of the build tree, then the demo suite runs in it.
add_test(NAME FigviewDemoSet
  COMMAND sh -c "rm -rf \"$2\" && cp -R \"$1\" \"$2\" && FIGVIEW_DEMO_DIR=\"$2\" \"$3\" --gtest_filter='FigviewDemoTest.*'"
    sh ${TAVREL_SHARED_DEMOSET} ${CMAKE_CURRENT_BINARY_DIR}/demo-set $<TARGET_FILE:figview_tests>)
set_tests_properties(FigviewDemoSet PROPERTIES LABELS "figview;demo" FIXTURES_REQUIRED e2e_demoset
  ENVIRONMENT "TMPDIR=${CMAKE_CURRENT_BINARY_DIR}/tmp;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/platform/vcl/LeakSuppressions.txt")

# The window on a real X server (labelled xvfb): the demo set's characters shown page by page and
# read back; the pictures are kept as PNG files in figview-xvfb/ of the build tree. Offscreen the
# suite skips itself.
find_package(X11 REQUIRED)
find_package(ZLIB REQUIRED)
target_sources(figview_tests PRIVATE FigviewXvfbTest.cpp)
target_link_libraries(figview_tests PRIVATE xserverpicture X11::X11 ZLIB::ZLIB)
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME FigviewXvfb
    COMMAND sh -c "rm -rf \"$2\" && \"$1\" \"$3\" \"$2\" >/dev/null && FIGVIEW_DEMO_DIR=\"$2\" \"$5\" -a -s '-screen 0 1024x768x24' \"$4\" --gtest_filter='FigviewXvfbTest.*'"
      sh $<TARGET_FILE:tkpack> ${CMAKE_CURRENT_BINARY_DIR}/demo-set-xvfb ${CMAKE_SOURCE_DIR}/data/demo
      $<TARGET_FILE:figview_tests> ${XVFB_RUN})
  # The leak check at exit is left to the runs without a display (the X client's threads).
  set_tests_properties(FigviewXvfb PROPERTIES LABELS "figview;demo;xvfb"
    ENVIRONMENT "VCL_TEST_QT_PLATFORM=xcb;FIGVIEW_SHOTS_DIR=${CMAKE_CURRENT_BINARY_DIR}/figview-xvfb;TMPDIR=${CMAKE_CURRENT_BINARY_DIR}/tmp;ASAN_OPTIONS=detect_leaks=0")
endif()
