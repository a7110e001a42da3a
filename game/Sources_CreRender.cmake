# The creature core and the character figures, owner CreRender: creature drawing, selection markers and object markers.
# Add files with target_sources(tkgame PRIVATE ...).
target_sources(tkgame PRIVATE
  creature/CGameSprite_Render.cpp
  creature/CGameSpriteMarker.cpp
  creature/CObjectMarker.cpp
)
