# The summoning opcodes.
target_sources(game_tests PRIVATE effects/CGameEffectSummonTest.cpp)
