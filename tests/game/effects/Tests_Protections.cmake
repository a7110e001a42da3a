# The immunity, bounce, protection and restriction opcodes.
target_sources(game_tests PRIVATE effects/CGameEffectProtectionsTest.cpp)
