# The screens' tests: the chapter screen.
target_sources(game_tests PRIVATE screens/CScreenChapterTest.cpp)
target_sources(game_tests PRIVATE screens/DemoDataChapterTest.cpp)
