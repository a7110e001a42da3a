# The animation base's tests. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  anim/CAnimationBaseTest.cpp)
