# The wielded weapon, item use on objects and points, and scripted area travel.
target_sources(game_tests PRIVATE creature/CGameSpriteSelectWeaponTest.cpp creature/CGameSpriteAreaTravelTest.cpp
  creature/CGameSpriteUseItemTest.cpp)
