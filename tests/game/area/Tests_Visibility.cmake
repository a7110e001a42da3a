# The Visibility tests of objects and areas (add target_sources(game_tests PRIVATE area/<File>.cpp) lines).
target_sources(game_tests PRIVATE area/VisibilityTestArea.cpp area/CVisibilityMapTest.cpp)
target_sources(game_tests PRIVATE area/CVisibilityMapFogTest.cpp)
target_sources(game_tests PRIVATE area/CVisibilityMapThreadTest.cpp)
target_sources(game_tests PRIVATE area/CGameAreaOpenMapTest.cpp)
