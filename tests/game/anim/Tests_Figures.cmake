# The character (paper-doll) figures' tests: construction, drawing and colours; sequences and
# directions, armour, helmet and shield, weapons. Add files to this list.
target_sources(game_tests PRIVATE
  anim/CCharacterAnimationTest.cpp
  anim/CCharacterAnimationRenderTest.cpp
  anim/CCharacterAnimationColorsTest.cpp
  anim/CCharacterAnimationSequenceTest.cpp
  anim/CCharacterAnimationArmorTest.cpp
  anim/CCharacterAnimationWeaponTest.cpp)
