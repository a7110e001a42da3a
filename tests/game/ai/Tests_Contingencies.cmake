# The creature's stored contingencies: triggers, status conditions, firing by source, copies.
target_sources(game_tests PRIVATE ai/CContingencyListTest.cpp)
