# Tests of the character figures and the creature core, owner AnimA. Add files with
# target_sources(game_tests PRIVATE ...).
