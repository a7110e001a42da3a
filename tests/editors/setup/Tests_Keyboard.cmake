# Tests of the configuration tool: Keyboard.
target_sources(setup_tests PRIVATE
  KeymapTestFiles.cpp
  KeymapPageTest.cpp
  TfrmMain_KeyboardTest.cpp
  TfrmMain_FunctionListTest.cpp
  TfrmMain_ChecksTest.cpp)
