# Rule-set tests (Stats): the statistics record and its member lists.
target_sources(game_tests PRIVATE rules/CDerivedStatsTest.cpp rules/CImmunitiesTest.cpp)
