# The journal screen's tests (add target_sources(game_tests PRIVATE screens/<File>.cpp) lines).
target_sources(game_tests PRIVATE screens/CScreenJournalTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenJournal_PopupsTest.cpp)
