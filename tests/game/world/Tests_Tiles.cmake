# The world screen's tests: the tile sets and the video-memory pool.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  world/COmnVRamPoolTest.cpp
  world/COmnTileSetTest.cpp
  world/COmnaraRenderTest.cpp
  world/COmnTileSet3dTest.cpp)
target_link_libraries(game_tests PRIVATE spritefixture)
