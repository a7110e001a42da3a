# The scripted-object base's tests (add target_sources(game_tests PRIVATE ai/<File>.cpp) lines).
target_sources(game_tests PRIVATE ai/CGameAIBaseTest.cpp)
