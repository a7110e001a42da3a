# The equipment block: items of the creature file, equipping, item queries, bags and hit effects.
target_sources(game_tests PRIVATE creature/CGameSpriteEquipTest.cpp)
