# The interface framework's tests: Factory (add target_sources(game_tests PRIVATE ui/<File>.cpp) lines).
