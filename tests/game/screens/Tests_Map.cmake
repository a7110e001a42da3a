# The area map screen's tests (add target_sources(game_tests PRIVATE screens/<File>.cpp) lines).
target_sources(game_tests PRIVATE screens/CScreenMapTest.cpp)
# The map view, its controls and its drawing on a memory back surface.
target_sources(game_tests PRIVATE screens/CScreenMap_ViewTest.cpp)
