# Tests of the character figures and the creature core, owner AnimB. Add files with
# target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  anim/CCharacterAnimationSequenceTest.cpp
  anim/CCharacterAnimationArmorTest.cpp
  anim/CCharacterAnimationWeaponTest.cpp)
