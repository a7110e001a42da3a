# The application shell's tests: Options.
target_sources(game_tests PRIVATE shell/CTavrelLayoutTest.cpp shell/CTavrelOptionsTest.cpp)
