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

# The demo set's characters: tkpack builds data/demo into a folder of the build tree, then the
# demo suite runs in it.
add_test(NAME FigviewDemoSet
  COMMAND sh -c "rm -rf \"$2\" && \"$1\" \"$3\" \"$2\" >/dev/null && FIGVIEW_DEMO_DIR=\"$2\" \"$4\" --gtest_filter='FigviewDemoTest.*'"
    sh $<TARGET_FILE:tkpack> ${CMAKE_CURRENT_BINARY_DIR}/demo-set ${CMAKE_SOURCE_DIR}/data/demo $<TARGET_FILE:figview_tests>)
set_tests_properties(FigviewDemoSet PROPERTIES LABELS "figview;demo"
  ENVIRONMENT "TMPDIR=${CMAKE_CURRENT_BINARY_DIR}/tmp;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/platform/vcl/LeakSuppressions.txt")
