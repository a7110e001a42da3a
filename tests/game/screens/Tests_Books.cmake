# The spell books' tests (add target_sources(game_tests PRIVATE screens/<File>.cpp) lines).
target_sources(game_tests PRIVATE screens/CScreenWizSpellTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenWizSpellControlsTest.cpp)
