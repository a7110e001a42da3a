# The creature core and the character figures, owner CreWalk: path requests and walking, facing and animation sequences.
# Add files with target_sources(tkgame PRIVATE ...).
# TEMPORARY placeholder of the search-map marks and the path-search protocol, added by the creature
# model so that it builds.
target_sources(tkgame PRIVATE
  creature/CGameSprite_Walk.cpp
)
