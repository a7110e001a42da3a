# The world screen's tests: owner Viewport. Add files with target_sources(game_tests PRIVATE ...).
