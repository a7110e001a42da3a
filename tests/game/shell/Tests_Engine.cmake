# The application shell's tests: Engine.
target_sources(game_tests PRIVATE shell/CTavrelEngineTest.cpp)
target_sources(game_tests PRIVATE shell/CEngineStandInsTest.cpp)
