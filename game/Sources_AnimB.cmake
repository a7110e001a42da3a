# The creature core and the character figures, owner AnimB: paper-doll figures: sequences and directions, armour, helmet and shield, weapons.
# Add files with target_sources(tkgame PRIVATE ...).
target_sources(tkgame PRIVATE anim/CCharacterAnimation_Sequence.cpp)
target_sources(tkgame PRIVATE anim/CCharacterAnimation_Armor.cpp)
target_sources(tkgame PRIVATE anim/CCharacterAnimation_Weapon.cpp)
