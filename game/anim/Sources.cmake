# The creature animation base, its sound table and factory, the character (paper-doll) figures and
# the monster, effect, bird and ambient families.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  anim/CAnimationBase.cpp
  anim/CAnimationBase_Cells.cpp
  anim/CAnimationBase_Create.cpp
  anim/CAnimationBase_Frames.cpp
  anim/CAnimationBase_Sounds.cpp
  anim/CCharacterAnimation.cpp
  anim/CCharacterAnimation_Armor.cpp
  anim/CCharacterAnimation_Colors.cpp
  anim/CCharacterAnimation_Render.cpp
  anim/CCharacterAnimation_Sequence.cpp
  anim/CCharacterAnimation_Weapon.cpp
  # the one-image families: effects, birds, simple figures, ambient creatures
  anim/CAmbientAnimation.cpp
  anim/CEffectAnimation.cpp
  anim/CFlyingAnimation.cpp
  anim/CSimpleCharacterAnimation.cpp
  anim/CSingleBodyAnimation.cpp
)
# The armed figures (0xA000, 0x2000) and the three-group figures (0x8000, 0x9000).
target_sources(tkgame PRIVATE
  anim/CMonsterAnimation2000.cpp
  anim/CMonsterAnimation9000.cpp
  anim/CMonsterAnimationA000.cpp
  anim/CMonsterAnimationArmed.cpp
  anim/CMonsterAnimationThreeGroup.cpp
)
# The 0x7000 monsters: the several-group layout and the two-group layout.
target_sources(tkgame PRIVATE
  anim/CMonsterAnimation7000A.cpp
  anim/CMonsterAnimation7000A_Render.cpp
  anim/CMonsterAnimation7000A_Sequence.cpp
  anim/CMonsterAnimation7000B.cpp
)
# The older layout of the character figures (class digit 4, race digits 0 to 6).
target_sources(tkgame PRIVATE
  anim/CCharacterAnimationOld.cpp
  anim/CCharacterAnimationOld_Armor.cpp
  anim/CCharacterAnimationOld_Render.cpp
  anim/CCharacterAnimationOld_Sequence.cpp
  anim/CCharacterAnimationOld_Weapon.cpp
)
# The 0x1000 monsters of several parts: the split-file four-part monster and the nine-part dragons.
target_sources(tkgame PRIVATE
  anim/CMonsterAnimation1000B.cpp
  anim/CMonsterAnimation1000C.cpp
)
# The one-BAM-per-sequence monsters (0xE000).
target_sources(tkgame PRIVATE
  anim/CMonsterAnimationE000.cpp
  anim/CMonsterAnimationE000_Render.cpp
  anim/CMonsterAnimationE000_Sequence.cpp
)
# The four-part large monsters (0x1000 to 0x11FF) and the monster in a hole (0x3000).
target_sources(tkgame PRIVATE
  anim/CMonsterAnimation1000A.cpp
  anim/CMonsterAnimation3000.cpp
)
