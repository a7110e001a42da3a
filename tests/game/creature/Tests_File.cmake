# The creature core's tests: the creature file.
# Add files with target_sources(game_tests PRIVATE ...).
# The creature file: reading, writing, items and release.
target_sources(game_tests PRIVATE creature/CGameSpriteCreatureFileTest.cpp)
