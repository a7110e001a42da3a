# What creatures say (sound sets), clicks on them, their cursor and tooltip, and their sighting by
# the party.
target_sources(game_tests PRIVATE creature/CGameSpriteSoundSetTest.cpp)
target_sources(game_tests PRIVATE creature/CGameSpriteClickTest.cpp)
