# Rule-set tests (Demo): the rule tables of the demo data set, built in-process by tkpack's builder
# from data/demo into a temporary folder and loaded as the game loads them.
target_sources(game_tests PRIVATE rules/CRuleTablesDemoTest.cpp)
target_link_libraries(game_tests PRIVATE tkpack_builder)
