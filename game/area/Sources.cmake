# Areas: their lists, tick, record, carried objects, sight, path requests, visibility, queries, input and piles.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  area/AreaObjectEffects.cpp
  area/AreaPolygon.cpp
  area/CAreaFile.cpp
  area/CAreaFileContainer.cpp
  area/CGameArea.cpp
  area/CGameAreaNotes.cpp
  area/CGameArea_Input.cpp
  area/CGameArea_Light.cpp
  area/CGameArea_Lists.cpp
  area/CGameArea_Map.cpp
  area/CGameArea_PathSearch.cpp
  area/CGameArea_Piles.cpp
  area/CGameArea_Pointer.cpp
  area/CGameArea_Queries.cpp
  area/CGameArea_Record.cpp
  area/CGameArea_Record2.cpp
  area/CGameArea_Sight.cpp
  area/CGameArea_Tick.cpp
  area/CGameArea_Visibility.cpp
  area/CGameContainer.cpp
  area/CGameContainer_Interaction.cpp
  area/CGameContainer_Piles.cpp
  area/CGameDoor.cpp
  area/CGameSound.cpp
  area/CGameSpawning.cpp
  area/CGameStatic.cpp
  area/CGameStatic_Render.cpp
  area/CGameText.cpp
  area/CGameTiledObject.cpp
  area/CGameTrigger.cpp
  area/CGameTrigger_Interaction.cpp
  area/CPendingPile.cpp
  area/CVisibilityMap.cpp
  area/CVisibilityMap_Fog.cpp
  area/CRainStorm.cpp
  area/CSnowStorm.cpp
  area/CWeather.cpp
  # Spawn points, rest encounters and creatures that act across areas.
  area/CGameArea_CrossArea.cpp
  area/CGameArea_Rest.cpp
  # Doors and tiled objects.
  area/CGameArea_TiledObjects.cpp
  area/CGameDoor_Interaction.cpp
  area/CTiledObject.cpp
)
