# The world screen's tests: owner Tiles. Add files with target_sources(game_tests PRIVATE ...).
