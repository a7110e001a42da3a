# Tests of the configuration tool: Options (the settings record) and the test folder's stubs.
add_dependencies(setup_tests setup_video_stub)
target_sources(setup_tests PRIVATE CSetupFolderTest.cpp)
target_sources(setup_tests PRIVATE TOptionsTest.cpp)
target_sources(setup_tests PRIVATE GLDriverListTest.cpp)

# The round trip with the game: the settings record's files read by the game's own readers, and
# the game's files read and kept by the record. A program of its own: it links the game library
# beside the tool's (never the tool's main).
add_executable(setup_roundtrip_tests SetupRoundTripTest.cpp)
target_link_libraries(setup_roundtrip_tests PRIVATE tksetup tkgame shellfixture tesselsupport testsupport testmain
  GTest::gtest)
target_include_directories(setup_roundtrip_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
tavrel_add_test_suites(setup_roundtrip_tests LABELS setup ENVIRONMENT TMPDIR=${CMAKE_CURRENT_BINARY_DIR}/tmp
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/platform/vcl/LeakSuppressions.txt")
