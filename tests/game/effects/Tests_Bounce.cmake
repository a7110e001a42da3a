# The creature's turned-back effects: merging by sender and projectile, and sending them home.
target_sources(game_tests PRIVATE effects/CBounceListTest.cpp)
