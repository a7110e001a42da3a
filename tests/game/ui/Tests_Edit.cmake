# The interface framework's tests: Edit (add target_sources(game_tests PRIVATE ui/<File>.cpp) lines).
target_sources(game_tests PRIVATE ui/CUIControlEditTest.cpp)
