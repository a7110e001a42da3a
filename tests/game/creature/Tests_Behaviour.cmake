# Creature behaviour: the AI pass, action dispatch, trigger reactions and predicates, the statistics
# refresh, the effect intake, the current action's overrides and the walks to objects and points.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  creature/CGameSpriteAITest.cpp
  creature/CGameSpriteDialogRepairTest.cpp
  creature/CGameSpriteMoveTest.cpp
  creature/CGameSpriteSignalTest.cpp
  creature/CGameSpriteStatsTest.cpp
  creature/CGameSpriteUpkeepTest.cpp
)
