# The interface framework's tests: Factory (add target_sources(game_tests PRIVATE ui/<File>.cpp) lines).
target_sources(game_tests PRIVATE ui/CreateUIControlTest.cpp)
set_source_files_properties(ui/CreateUIControlTest.cpp PROPERTIES
  COMPILE_DEFINITIONS "CONTROL_TABLES_FILE=\"${CMAKE_CURRENT_SOURCE_DIR}/ui/ControlTables.txt\"")
target_sources(game_tests PRIVATE ui/CreateUIControlLoadTest.cpp)
