# The game's resource kinds and their factory, and the stand-ins of the subsystems the game
# records reach (AI base, effect list;
# TEMPORARY: the scripts-and-dialogs and effects-and-projectiles issues).
target_sources(tkgame PRIVATE
  rules/GameResParse.cpp
  rules/GameResFactory.cpp
  rules/CResCreature.cpp
  rules/CResArea.cpp
  rules/CResGame.cpp
  rules/CResStore.cpp
  rules/CResWorldMap.cpp
  rules/CResEffect.cpp
  rules/CResCHR.cpp
  rules/CResBIO.cpp
  ai/CGameAIBase.cpp
  effects/CGameEffectList.cpp)
