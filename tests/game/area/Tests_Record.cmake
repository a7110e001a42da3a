# The Record tests of objects and areas (add target_sources(game_tests PRIVATE area/<File>.cpp) lines).
target_sources(game_tests PRIVATE area/CGameAreaRecordTest.cpp)
# The demo set's start area (built from data/demo by tkpack's own code).
target_sources(game_tests PRIVATE area/CAreaDemoTest.cpp)
