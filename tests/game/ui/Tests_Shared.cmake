# The interface framework's tests: Shared (add target_sources(game_tests PRIVATE ui/<File>.cpp) lines).
target_sources(game_tests PRIVATE ui/SharedControlsFixture.cpp)
target_sources(game_tests PRIVATE ui/CUIControlButtonSideBarTest.cpp)
target_sources(game_tests PRIVATE ui/CUIControlButtonPortraitTest.cpp)
target_sources(game_tests PRIVATE ui/CUIControlButtonWorldTest.cpp)
target_sources(game_tests PRIVATE ui/CUIControlEditConsoleTest.cpp)
target_sources(game_tests PRIVATE ui/CUIControlEncumbranceTest.cpp)
target_sources(game_tests PRIVATE ui/CUIControlButtonHotAreaTest.cpp)
target_sources(game_tests PRIVATE ui/SharedControlsDrawTest.cpp)
