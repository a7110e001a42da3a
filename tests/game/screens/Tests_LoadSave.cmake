# The load and save screens' tests (their saved-game list, the options screen's way to them).
target_sources(game_tests PRIVATE
  screens/CGameSlotListTest.cpp
  screens/CScreenLoadTest.cpp
  screens/CScreenSaveTest.cpp
  screens/CScreenSaveOverwriteTest.cpp
)
# ---- load and save pictures ----
target_sources(game_tests PRIVATE screens/CScreenLoad_ControlsTest.cpp)
set_source_files_properties(screens/CScreenLoad_ControlsTest.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The demo set's load, save and options layouts and texts (in the screens' demo-set program).
target_sources(screens_demo_tests PRIVATE screens/DemoDataSavesTest.cpp)
# The popup stack the screens keep their popups on.
target_sources(game_tests PRIVATE screens/CScreenPopupStackTest.cpp)
# The options screen: its popups, questions, keys and the key-map editor request.
target_sources(game_tests PRIVATE screens/CScreenOptionsTest.cpp)
