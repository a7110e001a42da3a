# The creature's per-pass services, status triggers, path helpers, fall check and rebuild
# consequences. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE creature/CGameSpriteServicesTest.cpp)
