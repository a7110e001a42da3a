# Game objects: the object base and table, the remote table, variables, permissions, statistics.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  objects/CCharacterStatistics.cpp
  objects/CGameObject.cpp
  objects/CGameObjectArray.cpp
  objects/SpriteShare.cpp
  objects/CGamePermission.cpp
  objects/CGameRemoteObjectArray.cpp
  objects/CVariable.cpp
  objects/CVariableHash.cpp
)
