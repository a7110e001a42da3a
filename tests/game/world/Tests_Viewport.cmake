# The world screen's tests: the area viewport.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  world/COmnaraTest.cpp
  world/COmnaraWEDTest.cpp
  world/COmnaraDayNightTest.cpp
  world/COmnaraTraceLog.cpp)
