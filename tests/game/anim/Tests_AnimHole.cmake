# The four-part large monsters' and the hole dweller's tests, and the small operations the
# one-image families and the several-group 0x7000 monsters share. Add files to this list.
target_sources(game_tests PRIVATE
  anim/CInlineOperationsTest.cpp
  anim/CMonsterAnimation1000ATest.cpp
  anim/CMonsterAnimation3000Test.cpp)
