# The game session's tests (saves). Add files to this list.
target_sources(game_tests PRIVATE
  session/CSaveFolderTest.cpp
  session/COmnGameSavesTest.cpp
)
# New game, save and load of the demo game (the demo set built from its sources by tkpack's code).
