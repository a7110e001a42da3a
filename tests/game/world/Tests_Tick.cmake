# The world screen's tests: the game tick.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE world/CScreenWorldTickTest.cpp world/CDemoDirectorTest.cpp)
# The automated speed adjustment.
target_sources(game_tests PRIVATE world/CScreenWorldSpeedAdjustTest.cpp)
# The party's talk: the party sound queue, death reactions and idle remarks.
target_sources(game_tests PRIVATE world/CScreenWorldBanterTest.cpp)
