# The interface framework's tests: Buttons (add target_sources(game_tests PRIVATE ui/<File>.cpp) lines).
target_sources(game_tests PRIVATE ui/UiControlsFixture.cpp)
target_sources(game_tests PRIVATE ui/CUIControlButtonTest.cpp)
target_sources(game_tests PRIVATE ui/CUIControlSliderTest.cpp)
target_sources(game_tests PRIVATE ui/CUIControlLabelTest.cpp)
target_sources(game_tests PRIVATE ui/CUIControlButtonOnScreenTest.cpp)
