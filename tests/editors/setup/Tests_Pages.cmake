# Tests of the configuration tool: the option pages, the hardware presets and the summary.
target_sources(setup_tests PRIVATE PagesFormTest.cpp TfrmMain_PagesTest.cpp TfrmMain_PresetsTest.cpp)
