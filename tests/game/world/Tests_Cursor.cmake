# The world screen's tests: owner Cursor. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  world/COmnCursorTest.cpp)
