# The Lists tests of objects and areas (add target_sources(game_tests PRIVATE area/<File>.cpp) lines).
target_sources(game_tests PRIVATE area/CGameAreaListsTest.cpp)
target_sources(game_tests PRIVATE area/CGameAreaTickTest.cpp area/CGameAreaRenderTest.cpp)
target_sources(game_tests PRIVATE area/CWeatherTest.cpp)
