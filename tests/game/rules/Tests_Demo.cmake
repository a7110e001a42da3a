# Rule-set tests (Demo): the rule tables of the demo data set, built in-process by tkpack's builder
# from data/demo into a temporary folder and loaded as the game loads them.
target_sources(game_tests PRIVATE rules/CRuleTablesDemoTest.cpp)
target_link_libraries(game_tests PRIVATE tkpack_builder)
set_source_files_properties(rules/CRuleTablesDemoTest.cpp PROPERTIES
  COMPILE_DEFINITIONS DEMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}/data/demo")
