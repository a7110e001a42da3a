# Tests of the configuration tool: the main window's start, navigation, Apply, OK, Cancel and
# layout, the language file and the splash window; the program TKSetup end to end (started as a
# process in a game folder, headless).
target_sources(setup_tests PRIVATE
  TfrmMainTest.cpp
  TfrmMain_LanguageTest.cpp
  TKSetupProgramTest.cpp)
add_dependencies(setup_tests TKSetup)
target_compile_definitions(setup_tests PRIVATE TKSETUP_PROGRAM="$<TARGET_FILE:TKSetup>")
