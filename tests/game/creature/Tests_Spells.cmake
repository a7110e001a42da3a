# The creature's known and memorised spells; its modal state, name reference, spell trimming and
# scripts.
target_sources(game_tests PRIVATE creature/CGameSpriteSpellsTest.cpp)
# The wholesale resets of a creature's spell lists.
target_sources(game_tests PRIVATE creature/CGameSpriteSpellResetsTest.cpp)
