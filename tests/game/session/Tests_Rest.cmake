# The game session's tests (character files, resting and the expansion start). Add files to this list.
target_sources(game_tests PRIVATE
  session/COmnGameCharactersTest.cpp
  session/COmnGameRestTest.cpp
  session/COmnGameExpansionTest.cpp
)
