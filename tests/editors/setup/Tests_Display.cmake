# Tests of the configuration tool: the Display and AdvancedGraphics pages, the video test and the
# driver installer.
target_sources(setup_tests PRIVATE TfrmMain_DisplayTest.cpp)
