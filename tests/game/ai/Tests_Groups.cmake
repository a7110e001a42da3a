# The selection group: membership, orders, formations and move orders.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  ai/CAIGroupTraceLog.cpp
  ai/CAIGroupTest.cpp
)
