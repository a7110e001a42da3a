# The application shell's tests: Engine.
target_sources(game_tests PRIVATE shell/CTavrelEngineTest.cpp)
target_sources(game_tests PRIVATE shell/CEngineStandInsTest.cpp)
# The interface sound, on the audio tests' fixture (the mixer on the fake sound device).
target_sources(game_tests PRIVATE shell/CTavrelEngineSoundTest.cpp ../tessel/audio/CSoundFixture.cpp)
target_include_directories(game_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/tessel/audio)
target_link_libraries(game_tests PRIVATE audiosupport)
