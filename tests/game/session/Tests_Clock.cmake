# The game session's tests: owner Clock. Add files to this list.
target_sources(game_tests PRIVATE session/CTimerWorldTest.cpp)
target_sources(game_tests PRIVATE session/COmnGameRenderTest.cpp)
