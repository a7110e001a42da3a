# The Record tests of objects and areas (add target_sources(game_tests PRIVATE area/<File>.cpp) lines).
target_sources(game_tests PRIVATE area/CGameAreaRecordTest.cpp)
