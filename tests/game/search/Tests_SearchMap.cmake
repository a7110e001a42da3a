# The SearchMap tests of objects and areas (add target_sources(game_tests PRIVATE search/<File>.cpp) lines).
target_sources(game_tests PRIVATE search/CSearchBitmapTest.cpp)
