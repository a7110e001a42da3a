# The screens' tests: the connection screen.
target_sources(game_tests PRIVATE screens/CScreenConnectionTest.cpp)
