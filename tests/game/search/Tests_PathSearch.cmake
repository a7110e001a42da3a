# The PathSearch tests of objects and areas (add target_sources(game_tests PRIVATE search/<File>.cpp) lines).
target_sources(game_tests PRIVATE search/CPathSearchTest.cpp)
target_sources(game_tests PRIVATE search/CSearchRequestTest.cpp)
target_sources(game_tests PRIVATE search/PathSearchThreadTest.cpp)
