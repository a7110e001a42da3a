# Tests of the character figures and the creature core, owner CreFile. Add files with
# target_sources(game_tests PRIVATE ...).
# The creature file: reading, writing, items and release.
target_sources(game_tests PRIVATE creature/CGameSpriteCreatureFileTest.cpp)
