# Tests of the configuration tool: Options (the settings record) and the test folder's stubs.
add_dependencies(setup_tests setup_video_stub)
target_sources(setup_tests PRIVATE CSetupFolderTest.cpp)
target_sources(setup_tests PRIVATE TOptionsTest.cpp)
target_sources(setup_tests PRIVATE GLDriverListTest.cpp)
