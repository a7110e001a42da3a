# The creature core's tests: creatures entering and leaving areas, and their per-tick update.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  creature/CMessageQueueUpdateTest.cpp
  creature/CreatureTestBedAreaTest.cpp
  creature/CGameSpriteAreaTest.cpp
  creature/CGameSpriteUpdateTest.cpp
  creature/CGameSpriteTravelTest.cpp
  creature/CGameSpriteExitTravelTest.cpp
)
