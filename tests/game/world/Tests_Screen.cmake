# The world screen's tests: owner Screen. Add files with target_sources(game_tests PRIVATE ...).
