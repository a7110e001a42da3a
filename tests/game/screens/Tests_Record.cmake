# The character record screen's tests, one file per aspect (add
# target_sources(game_tests PRIVATE screens/CScreenCharacter_<Aspect>Test.cpp) lines).
target_sources(game_tests PRIVATE screens/CScreenCharacter_ObjectTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCharacter_PopupsTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCharacter_ExportTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCharacter_ListsTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCharacter_ResetsTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCharacter_ChoicesTest.cpp)
