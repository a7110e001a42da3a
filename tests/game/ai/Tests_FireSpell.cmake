# The scripted objects' immediate spell releases.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE ai/CGameAIBaseFireSpellTest.cpp)
