# The console's commands and cheats, on the console's test world.
target_sources(game_tests PRIVATE shell/CLUAConsoleTest.cpp shell/CLUACheatsTest.cpp)
target_link_libraries(game_tests PRIVATE luatestworld)
