# The screens' tests: the start screen.
target_sources(game_tests PRIVATE screens/CScreenStartTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenMoviesTest.cpp)
