# The load and save screens' tests (their saved-game list, the options screen's way to them).
target_sources(game_tests PRIVATE
  screens/CGameSlotListTest.cpp
  screens/CScreenLoadTest.cpp
  screens/CScreenSaveTest.cpp
)
