# The creature core against the frame (also run under the thread checker). Add files with
# target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE creature/CreatureThreadTest.cpp)
