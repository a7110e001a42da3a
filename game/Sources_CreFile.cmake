# The creature core and the character figures, owner CreFile: the creature file: reading, writing and releasing what it loaded.
# Add files with target_sources(tkgame PRIVATE ...).
# TEMPORARY placeholder of the reader and writer, added by the creature model so that it builds.
target_sources(tkgame PRIVATE
  creature/CGameSprite_CreatureFile.cpp
)
