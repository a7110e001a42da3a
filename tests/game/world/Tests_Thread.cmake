# The world screen's tests: the tick against the frame; also run under the thread
# checker. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE world/CScreenWorldThreadTest.cpp)
