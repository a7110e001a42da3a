# The 0x7000 monsters' tests: the several-group layout and the two-group layout. Add files to
# this list.
target_sources(game_tests PRIVATE
  anim/CMonsterAnimation7000ATest.cpp
  anim/CMonsterAnimation7000BTest.cpp)
