# Tests of the character figures and the creature core, owner CreRender. Add files with
# target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  creature/CGameSpriteRenderTest.cpp
  creature/CGameSpriteMarkerTest.cpp
)
