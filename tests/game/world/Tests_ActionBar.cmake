# The action bar: states, refresh, clicks and drawing.
target_sources(game_tests PRIVATE
  world/COmnButtonArrayTraceLog.cpp
  world/COmnButtonArrayTest.cpp)
