# The creature's walk out of the area, its queue-rewriting and empty actions, spells spent, stores,
# container items, sight range, the save check and the proficiency fields.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  creature/CGameSpriteEscapeAreaTest.cpp
  creature/CGameSpriteProficiencyTest.cpp
  creature/CGameSpriteQueueActionsTest.cpp
  creature/CGameSpriteSpellsStoresTest.cpp
)
