# The creature core's tests: drawing, selection markers and object markers; the area's bouncing
# pieces and moving animations.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  creature/CGameSpriteRenderTest.cpp
  creature/CGameSpriteEffectRenderTest.cpp
  creature/CGameSpriteMarkerTest.cpp
  creature/CGameSpritePortraitTest.cpp
  creature/CGameSpriteDestMarkerTest.cpp
  creature/CGameAnimationObjectsTest.cpp
)
