# The world screen's tests: the console line's keys and the demo set's console
# part. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE world/CScreenWorldConsoleKeyTest.cpp world/CConsoleDemoDataTest.cpp)
