# The interface framework's tests: Core (add target_sources(game_tests PRIVATE ui/<File>.cpp) lines).
