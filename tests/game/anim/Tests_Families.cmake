# The animation factory, the cell helpers every family shares, and the one-image families'
# tests: effects, birds, simple figures, ambient creatures. Add files to this list.
target_sources(game_tests PRIVATE
  anim/CAnimationFactoryTest.cpp
  anim/CAnimationBaseCellsTest.cpp
  anim/CEffectAnimationTest.cpp
  anim/CFlyingAnimationTest.cpp
  anim/CSimpleCharacterAnimationTest.cpp
  anim/CAmbientAnimationTest.cpp)
