# The armed (0xA000, 0x2000) and three-group (0x8000, 0x9000) monster figures' tests, one file a
# family. Add files to this list.
target_sources(game_tests PRIVATE
  anim/CMonsterAnimation2000Test.cpp
  anim/CMonsterAnimation9000Test.cpp
  anim/CMonsterAnimationA000Test.cpp)
