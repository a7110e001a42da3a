# The creature core's tests: path requests and walking, facing and animation sequences; jumps,
# flight, guarding, wandering and following.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  creature/CGameSpriteWalkTest.cpp
  creature/CGameSpriteFacingTest.cpp
  creature/CGameSpriteSequenceTest.cpp
  creature/CGameSpriteJumpTest.cpp
  creature/CGameSpriteFleeGuardTest.cpp
  creature/CGameSpriteWanderTest.cpp
  creature/CGameSpriteAnimationActionsTest.cpp
)
