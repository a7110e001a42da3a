# Tests of the video object and the display modes, in a program of their own labelled video as
# well as tessel. The recording display mode serves the engine core's tests too.
target_sources(tessel_tests PRIVATE CRecordingVidMode.cpp)

add_executable(tessel_video_tests
  CMessageBoxRecorder.cpp
  CRecordingVidMode.cpp
  CVideoFixture.cpp
  CVideoTest.cpp
  CVidModeTest.cpp
  CVidOmnTest.cpp)
target_link_libraries(tessel_video_tests PRIVATE tessel tesselsupport testsupport dimmfixture testmain GTest::gtest
  GTest::gmock)
gtest_discover_tests(tessel_video_tests
  DISCOVERY_MODE PRE_TEST)
# Both labels, set once the tests are discovered (a list value does not survive the discovery's
# PROPERTIES).
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/tessel_video_tests_labels.cmake
  "set_tests_properties(\${tessel_video_tests_TESTS} PROPERTIES LABELS \"tessel;video\")\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/tessel_video_tests_labels.cmake)
