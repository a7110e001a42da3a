# Rule-set tests (Values): creature rule values, levels and experience, hit points and dice.
target_sources(game_tests PRIVATE
  rules/CRuleTablesValuesTest.cpp
  rules/CRuleTablesLevelsTest.cpp
  rules/CRuleTablesHitPointsTest.cpp)
