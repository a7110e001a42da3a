# The world screen's tests: owner Fixture (the self-test of the viewport reference and the world
# fixture's data set).
target_sources(game_tests PRIVATE world/VidRefViewportTest.cpp world/CWorldFixtureTest.cpp)
# The demo set's world screen part (built from data/demo by tkpack's own code).
target_sources(game_tests PRIVATE world/CWorldDemoDataTest.cpp)
set_property(SOURCE world/CWorldDemoDataTest.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS DEMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}/data/demo")
