# The creature object: construction, file, areas, walking, drawing, selection, party and its markers.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  creature/CGameBouncingAnimation.cpp
  creature/CGameMovingAnimation.cpp
  creature/CGameSprite.cpp
  creature/CGameSpriteEquipment.cpp
  creature/CGameSpriteMarker.cpp
  creature/CGameSprite_Area.cpp
  creature/CGameSprite_AreaActor.cpp
  creature/CGameSprite_Buttons.cpp
  creature/CGameSprite_Click.cpp
  creature/CGameSprite_CreatureFile.cpp
  creature/CGameSprite_Facing.cpp
  creature/CGameSprite_Party.cpp
  creature/CGameSprite_Record.cpp
  creature/CGameSprite_Render.cpp
  creature/CGameSprite_Selection.cpp
  creature/CGameSprite_Sequence.cpp
  creature/CGameSprite_StandIns.cpp
  creature/CGameSprite_Update.cpp
  creature/CGameSprite_Walk.cpp
  creature/CObjectMarker.cpp
  creature/CParticleCloud.cpp
)
