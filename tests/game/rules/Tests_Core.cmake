# The rule set itself: load list, members, kit ability tables, expansion flag; every query over
# empty and hostile sets; one set read by several threads.
target_sources(game_tests PRIVATE rules/CRuleTablesTest.cpp rules/CRuleTablesSweepTest.cpp
  rules/CRuleTablesThreadTest.cpp)
