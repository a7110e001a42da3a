# The character record screen's tests, one file per aspect (add
# target_sources(game_tests PRIVATE screens/CScreenCharacter_<Aspect>Test.cpp) lines).
target_sources(game_tests PRIVATE screens/CScreenCharacter_LevelUpTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCharacter_ObjectTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCharacter_PopupsTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCharacter_ErrorsTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCharacter_ControlsTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCharacter_ThreadTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCharacter_TextsTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCharacter_LevelUpPanelTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCharacter_StatisticsTest.cpp)
