# Tests of the character figures and the creature core, owner CreModel. Add files with
# target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  creature/CGameSpriteTest.cpp
)
