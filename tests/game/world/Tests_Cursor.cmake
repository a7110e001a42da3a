# The world screen's tests: the pointer and its tooltips.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  world/COmnCursorTraceLog.cpp
  world/CScreenWorldTraceLog.cpp
  world/COmnCursorTest.cpp)
