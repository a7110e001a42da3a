# The application shell's tests: Screens.
target_sources(game_tests PRIVATE shell/ScreensFixture.cpp shell/CScreenSplashTest.cpp)
target_sources(game_tests PRIVATE shell/CLoadingStatusTest.cpp)
target_sources(game_tests PRIVATE shell/CStartupEngineTest.cpp)
