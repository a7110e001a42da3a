# The removal opcodes.
target_sources(game_tests PRIVATE effects/CGameEffectRemovalTest.cpp)
