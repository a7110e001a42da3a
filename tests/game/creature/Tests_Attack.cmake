# The creature's combat: attacks and the swing, the to-hit and damage rolls, the feedback lines
# and the combat queries. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  creature/CGameSpriteCombatTest.cpp
)
