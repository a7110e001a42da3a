# The creature's spell casting actions.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE creature/CGameSpriteCastTest.cpp)
# The caster level and spell range, the casting chant and glow, the wild surge.
target_sources(game_tests PRIVATE creature/CGameSpriteCasterLevelTest.cpp)
target_sources(game_tests PRIVATE creature/CGameSpriteCastingVoiceTest.cpp)
target_sources(game_tests PRIVATE creature/CGameSpriteWildSurgeTest.cpp)
