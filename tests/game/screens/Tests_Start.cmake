# The screens' tests: the start screen.
target_sources(game_tests PRIVATE screens/CScreenStartTest.cpp)
