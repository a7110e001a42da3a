# The one-BAM-per-sequence monsters' (0xE000) tests. Add files to this list.
target_sources(game_tests PRIVATE
  anim/CMonsterAnimationE000Test.cpp)
