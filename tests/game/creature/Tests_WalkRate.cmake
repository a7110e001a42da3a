# Walking orders for creatures whose animation cannot walk. Add files with
# target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE creature/CGameSpriteWalkRateTest.cpp)
