# The world-map screen's tests (add target_sources(game_tests PRIVATE screens/<File>.cpp) lines).
target_sources(game_tests PRIVATE screens/CScreenWorldMapTest.cpp)
# The area transition on the demo data set's areas (the set is built by tkpack's own code).
target_sources(game_tests PRIVATE screens/CScreenWorldMap_EnterTest.cpp)
set_source_files_properties(screens/CScreenWorldMap_EnterTest.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
