# Modal-state actions and hiding, picking pockets, traps, locks, containers and doors. Add files
# with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE creature/CGameSpriteThievingTest.cpp)
