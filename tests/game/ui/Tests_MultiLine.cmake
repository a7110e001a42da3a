# The interface framework's tests: MultiLine (add target_sources(game_tests PRIVATE ui/<File>.cpp) lines).
target_sources(game_tests PRIVATE ui/CUIControlEditMultiLineTest.cpp)
target_sources(game_tests PRIVATE ui/CUIControlEditMultiLineDrawTest.cpp)
