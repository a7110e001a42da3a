# The game session's tests: owner Saves. Add files to this list.
target_sources(game_tests PRIVATE
  session/CSaveFolderTest.cpp
  session/COmnGameSavesTest.cpp
)
