# Tests of the item icons and the creatures' sequence sounds.
target_sources(game_tests PRIVATE rules/CIconTest.cpp rules/CSequenceSoundListTest.cpp)
target_link_libraries(game_tests PRIVATE spritefixture)
