# The application shell's tests: App.
target_sources(game_tests PRIVATE shell/CShellFixtureTest.cpp)
target_sources(game_tests PRIVATE shell/CTavrelTesselTest.cpp shell/CTavrelTesselResTypesTest.cpp)
