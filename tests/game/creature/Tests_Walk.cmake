# Tests of the character figures and the creature core, owner CreWalk. Add files with
# target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  creature/CGameSpriteWalkTest.cpp
  creature/CGameSpriteFacingTest.cpp
  creature/CGameSpriteSequenceTest.cpp
)
