# The Record tests of objects and areas (add target_sources(game_tests PRIVATE area/<File>.cpp) lines).
target_sources(game_tests PRIVATE area/CGameAreaRecordTest.cpp)
# The demo set's start area (built from data/demo by tkpack's own code).
target_sources(game_tests PRIVATE area/CAreaDemoTest.cpp)
set_property(SOURCE area/CAreaDemoTest.cpp APPEND PROPERTY COMPILE_DEFINITIONS DEMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}/data/demo")
