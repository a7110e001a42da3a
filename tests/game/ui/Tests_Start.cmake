# The interface framework's tests: Start (add target_sources(game_tests PRIVATE ui/<File>.cpp) lines).
target_sources(game_tests PRIVATE ui/CScreenStartTest.cpp)
