# The game session's tests (party). Add files to this list.
target_sources(game_tests PRIVATE
  session/COmnGamePartyTest.cpp
  session/COmnGameUpkeepTest.cpp
  session/COmnGameFeedBackTest.cpp
)
