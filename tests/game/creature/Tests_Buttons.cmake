# The creature's quick slots and action-bar records.
target_sources(game_tests PRIVATE creature/CGameSpriteButtonsTest.cpp creature/CGameSpriteTraceLog.cpp)
