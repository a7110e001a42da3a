# The interface framework's tests: Shared (add target_sources(game_tests PRIVATE ui/<File>.cpp) lines).
