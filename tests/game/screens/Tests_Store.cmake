# The store screen's tests (add target_sources(game_tests PRIVATE screens/<File>.cpp) lines).
target_sources(game_tests PRIVATE screens/CScreenStoreTest.cpp)
# Compiled on its own: the unity batches of the other suites keep their members.
set_source_files_properties(screens/CScreenStoreTest.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# ---- store panels, controls and rows ----
target_sources(game_tests PRIVATE screens/CScreenStore_PanelsTest.cpp)
set_source_files_properties(screens/CScreenStore_PanelsTest.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(game_tests PRIVATE screens/CScreenStoreControlsTest.cpp)
set_source_files_properties(screens/CScreenStoreControlsTest.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(game_tests PRIVATE screens/CScreenStore_RowsTest.cpp)
# The demo data set's store layout, art, store and texts, in the demo-set test program.
target_sources(screens_demo_tests PRIVATE screens/DemoDataStoreTest.cpp)
