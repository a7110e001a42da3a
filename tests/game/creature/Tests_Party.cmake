# Resting, joining and leaving the party, changing sides.
target_sources(game_tests PRIVATE creature/CGameSpritePartyTest.cpp)
