# Tests of the item and spell records: the ITM and SPL kinds and their views, CItem and CSpell.
target_sources(game_tests PRIVATE rules/CResItemTest.cpp)
