# The world screen's tests: owner Tick. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE world/CScreenWorldTickTest.cpp)
