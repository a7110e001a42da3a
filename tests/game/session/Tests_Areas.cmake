# The game session's tests: owner Areas. Add files to this list.
target_sources(game_tests PRIVATE
  session/COmnGameAreasTest.cpp
  session/COmnGameSelectionTest.cpp
)
