# The game session's tests (record). Add files to this list.
target_sources(game_tests PRIVATE session/COmnGameRecordTest.cpp)
target_sources(game_tests PRIVATE session/CGameSpriteRecordTest.cpp)
