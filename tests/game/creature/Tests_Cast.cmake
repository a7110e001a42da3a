# The creature's spell casting actions.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE creature/CGameSpriteCastTest.cpp)
