# The wielded weapon, item use on objects and points, and scripted area travel.
target_sources(game_tests PRIVATE creature/CGameSpriteSelectWeaponTest.cpp creature/CGameSpriteAreaTravelTest.cpp
  creature/CGameSpriteUseItemTest.cpp)
# Weapon choice, spent charges, dropping and handing over items, the inline slots.
target_sources(game_tests PRIVATE creature/CGameSpriteChooseWeaponTest.cpp creature/CGameSpriteChargesTest.cpp
  creature/CGameSpriteDropItemsTest.cpp creature/CGameSpriteInlineTest.cpp)
