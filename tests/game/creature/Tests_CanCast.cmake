# The creature's check whether it can cast a spell now.
target_sources(game_tests PRIVATE creature/CGameSpriteCanCastSpellTest.cpp)
