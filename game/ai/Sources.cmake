# The AI layer: the script base and scripts, id lists, object types, the area's and the game's AI objects, groups.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  ai/AIStrings.cpp
  ai/CAIGroup.cpp
  ai/CAIIdList.cpp
  ai/CAIObjectType.cpp
  ai/CAIScript.cpp
  ai/CGameAIBase.cpp
  ai/CGameAreaAIObject.cpp
  ai/CGameDialog.cpp
  ai/CGameDialog_Execute.cpp
  ai/CGameGlobalAIObject.cpp
  ai/GameDialogStandIns.cpp
)
