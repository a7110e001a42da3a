# The world screen's test support: owner Fixture (worldsupport), owner Anim (the animation test
# subclass, in its own group).
add_library(worldsupport STATIC WorldSupport.cpp)
target_link_libraries(worldsupport PUBLIC sessionsupport areasupport uidata tkpack_builder tkgame tkdata testsupport tesselsupport rulefixture GTest::gtest)
target_include_directories(worldsupport PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# ---- owner Anim: the recording animation object of the tests ----
target_sources(worldsupport PRIVATE CRecordingAnimation.cpp)
# ---- end owner Anim ----
# ---- owner Fixture ----
target_sources(worldsupport PRIVATE
  # the naive viewport frame: tiles, overlays, stencils, fog and sprites behind walls, one screen
  # pixel at a time
  VidRefViewport.cpp
  # the world screen's data set (Area A, DMSMALL, tile sets, fog, cursors, GUIW, talk table) and
  # the display and game bring-up
  CWorldFixture.cpp)
# ---- end owner Fixture ----
