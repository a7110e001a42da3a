# The game session's tests (clock). Add files to this list.
target_sources(game_tests PRIVATE session/CTimerWorldTest.cpp)
target_sources(game_tests PRIVATE session/COmnGameRenderTest.cpp)
