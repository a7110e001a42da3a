# The game session's tests (journal, party places, targeting and the party arrangement). Add files to
# this list.
target_sources(game_tests PRIVATE
  session/CGameJournalTest.cpp
  session/COmnGameLocationsTest.cpp
  session/COmnGameTargetingTest.cpp
  session/COmnGameArrangementTest.cpp
)
