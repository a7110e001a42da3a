# The spawn-point tests of objects and areas: spawn points, rest encounters and creatures that act
# across areas (add target_sources(game_tests PRIVATE area/<File>.cpp) lines).
target_sources(game_tests PRIVATE area/CGameSpawningTest.cpp)
target_sources(game_tests PRIVATE area/CGameAreaRestTest.cpp)
target_sources(game_tests PRIVATE area/CGameAreaCrossAreaTest.cpp)
