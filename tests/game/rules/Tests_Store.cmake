# Tests of stores and the store file.
target_sources(game_tests PRIVATE rules/CStoreTest.cpp)
