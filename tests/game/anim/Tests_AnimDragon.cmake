# The 0x1000 monsters of several parts: the split-file four-part monster and the nine-part
# dragons, one file a family. Add files to this list.
target_sources(game_tests PRIVATE
  anim/CMonsterAnimation1000BTest.cpp
  anim/CMonsterAnimation1000CTest.cpp)
