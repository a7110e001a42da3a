# Tests of the character figures and the creature core, owner AnimA. Add files with
# target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE anim/CCharacterAnimationTest.cpp)
target_sources(game_tests PRIVATE anim/CCharacterAnimationRenderTest.cpp)
target_sources(game_tests PRIVATE anim/CCharacterAnimationColorsTest.cpp)
