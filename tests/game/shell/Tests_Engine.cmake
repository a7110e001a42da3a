# The application shell's tests: Engine.
target_sources(game_tests PRIVATE shell/CTavrelEngineTest.cpp)
