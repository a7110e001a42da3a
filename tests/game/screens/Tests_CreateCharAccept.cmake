# The character generation screen's Done, Accept and control classes (add
# target_sources(game_tests PRIVATE screens/<File>.cpp) lines).
target_sources(game_tests PRIVATE screens/CScreenCreateCharAcceptTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCreateCharControlsTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCreateCharDoneTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCreateCharAppearanceTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCreateCharColorTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCreateCharImportTest.cpp)
