# The game session's tests (character files and resting). Add files to this list.
target_sources(game_tests PRIVATE
  session/COmnGameCharactersTest.cpp
  session/COmnGameRestTest.cpp
)
