# The game session's tests (options). Add files to this list.
target_sources(game_tests PRIVATE
  session/COmnGameOptionsTest.cpp
)
