# The world screen, the area viewport, its tiles and video-memory pool, the pointer and its tooltips.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  world/CDemoDirector.cpp
  world/COmnButtonArray.cpp
  world/COmnButtonArray_Clicks.cpp
  world/COmnButtonArray_Refresh.cpp
  world/COmnButtonArray_Render.cpp
  world/COmnCursor.cpp
  world/COmnTileSet.cpp
  world/COmnVRamPool.cpp
  world/COmnara.cpp
  world/COmnara_DayNight.cpp
  world/COmnara_FX.cpp
  world/COmnara_Render.cpp
  world/COmnara_Requests.cpp
  world/CResVRamTile.cpp
  world/CScreenWorld.cpp
  world/CScreenWorld_Dialog.cpp
  world/CScreenWorld_Messages.cpp
  world/CScreenWorld_Popups.cpp
  world/CScreenWorld_Render.cpp
  world/CScreenWorld_Services.cpp
  world/CScreenWorld_StandIns.cpp
  world/CScreenWorld_Container.cpp
  world/CScreenWorld_Tokens.cpp
  world/CScreenWorld_PartyChoice.cpp
  world/CScreenWorld_CleanUp.cpp
  world/CScreenWorld_Tick.cpp
  world/CVidCellToolTip.cpp
)
