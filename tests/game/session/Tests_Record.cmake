# The game session's tests: owner Record. Add files to this list.
target_sources(game_tests PRIVATE session/COmnGameRecordTest.cpp)
target_sources(game_tests PRIVATE session/CGameSpriteRecordTest.cpp)
