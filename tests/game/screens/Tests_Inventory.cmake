# The inventory screen's tests (add target_sources(game_tests PRIVATE screens/<File>.cpp) lines).
target_sources(game_tests PRIVATE screens/CScreenInventoryTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenInventory_DrawingTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenInventory_PopupsTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenInventory_MovesTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenInventory_ControlsTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenInventory_PopupControlsTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenInventory_PaperDollTest.cpp)
