# Tests of the item and spell records: the ITM and SPL kinds and their views, CItem and CSpell
# (and the ITM shared by several threads, under the thread checker by its name).
target_sources(game_tests PRIVATE rules/CResItemTest.cpp rules/CItemTest.cpp rules/CSpellTest.cpp)
