# The older layout of the character figures: construction, sequences and facings, drawing and
# colours, armour, helmet, shield and sounds, weapons. Add files to this list.
target_sources(game_tests PRIVATE
  anim/CCharacterAnimationOldTest.cpp
  anim/CCharacterAnimationOldSequenceTest.cpp
  anim/CCharacterAnimationOldRenderTest.cpp
  anim/CCharacterAnimationOldArmorTest.cpp
  anim/CCharacterAnimationOldWeaponTest.cpp)
