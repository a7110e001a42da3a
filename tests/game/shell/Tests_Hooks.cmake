# The application shell's tests: Hooks.
target_sources(game_tests PRIVATE shell/CTavrelTesselThreadsTest.cpp)
target_sources(game_tests PRIVATE shell/CChatBufferTest.cpp)
target_sources(game_tests PRIVATE shell/CTavrelTesselMultiplayerTest.cpp)
target_sources(game_tests PRIVATE shell/CTavrelTesselSoundTest.cpp)
