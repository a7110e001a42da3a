# The creature core and the character figures, owner CreFile: the creature file: reading, writing and releasing what it loaded.
# Add files with target_sources(tkgame PRIVATE ...).
# The equipment block and the effect list's creature-file section.
target_sources(tkgame PRIVATE creature/CGameSpriteEquipment.cpp effects/CGameEffectList_CreatureFile.cpp)
# The creature file's reader and writer, its items, and the release of what it loaded.
target_sources(tkgame PRIVATE creature/CGameSprite_CreatureFile.cpp)
