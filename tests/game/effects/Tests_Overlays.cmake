# The overlay, state and movement opcodes.
target_sources(game_tests PRIVATE effects/CGameEffectOverlaysTest.cpp)
