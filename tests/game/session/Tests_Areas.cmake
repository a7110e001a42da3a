# The game session's tests (areas). Add files to this list.
target_sources(game_tests PRIVATE
  session/COmnGameAreasTest.cpp
  session/COmnGameSelectionTest.cpp
  session/COmnGameTransitionsTest.cpp
)
