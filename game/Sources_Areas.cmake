# Game objects and areas: the object table and base, variables, areas by aspect, the search map,
# path search and its thread, the visibility map. Each group below belongs to one aspect; add a
# file at the end of its group.
target_sources(tkgame PRIVATE
  # objects: handle table, object base, variables
  objects/CVariable.cpp
  objects/CVariableHash.cpp
  # area lists, tick and render
  area/CGameArea.cpp
  area/CGameArea_Lists.cpp
  area/CGameArea_Tick.cpp
  ai/CAIScript.cpp
  ai/CGameAreaAIObject.cpp
  # area record, load and save; the carried object kinds
  area/CGameArea_Record.cpp
  area/CGameAreaNotes.cpp
  area/CAreaFile.cpp
  area/CGameArea_Record2.cpp
  area/CGameCarriedObject.cpp
  area/CGameDoor.cpp
  area/CGameTrigger.cpp
  area/CGameTiledObject.cpp
  area/CGameSpawning.cpp
  area/CGameSound.cpp
  area/CGameStatic.cpp
  area/CGameContainer.cpp
  area/CProjectile.cpp
  area/CWeather.cpp
  creature/CGameSprite_AreaActor.cpp
  # search map, sight and straight walks
  search/CSearchBitmap.cpp
  area/CGameArea_Sight.cpp
  # path search, requests and thread
  search/CPathSearch.cpp
  search/CSearchRequest.cpp
  search/PathSearchThread.cpp
  area/CGameArea_PathSearch.cpp
  # visibility map and fog
  area/CVisibilityMap.cpp
  area/CVisibilityMap_Fog.cpp
  area/CGameArea_Visibility.cpp
  # queries, light and music
  area/CGameArea_Queries.cpp
  area/CGameArea_Light.cpp
  area/CWeather.cpp
  message/CMessageAddEffect.cpp
  # mouse input and group orders
  area/CGameArea_Input.cpp
  area/CGameArea_Pointer.cpp
)
