# The creature core and the character figures, owner CreWalk: path requests and walking, facing and animation sequences.
# Add files with target_sources(tkgame PRIVATE ...).
target_sources(tkgame PRIVATE
  creature/CGameSprite_Walk.cpp
  creature/CGameSprite_Facing.cpp
  creature/CGameSprite_Sequence.cpp
)
