# Tests of the character figures and the creature core, owner CreArea. Add files with
# target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  creature/CMessageQueueUpdateTest.cpp
  creature/CreatureTestBedAreaTest.cpp
  creature/CGameSpriteAreaTest.cpp
  creature/CGameSpriteUpdateTest.cpp
)
