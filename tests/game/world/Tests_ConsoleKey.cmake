# The world screen's tests: owner ConsoleKey (the console line's keys). Add files with
# target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE world/CScreenWorldConsoleKeyTest.cpp)
