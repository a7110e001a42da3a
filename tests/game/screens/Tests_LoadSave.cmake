# The load and save screens' tests (their saved-game list, the options screen's way to them).
target_sources(game_tests PRIVATE
  screens/CGameSlotListTest.cpp
  screens/CScreenLoadTest.cpp
  screens/CScreenSaveTest.cpp
  screens/CScreenSaveOverwriteTest.cpp
)
# The demo set's load, save and options layouts and texts (in the screens' demo-set program).
target_sources(screens_demo_tests PRIVATE screens/DemoDataSavesTest.cpp)
# The popup stack the screens keep their popups on.
target_sources(game_tests PRIVATE screens/CScreenPopupStackTest.cpp)
