# Rule-set tests (Combat): class ability and level-up tables, saves and THAC0, spell slots, thief
# skills and proficiency maxima, start areas, switch tables, sounds and description texts.
target_sources(game_tests PRIVATE
  rules/CRuleTablesAbilitiesTest.cpp
  rules/CRuleTablesCombatTest.cpp
  rules/CRuleTablesSpellsTest.cpp
  rules/CRuleTablesSkillsTest.cpp
  rules/CRuleTablesStartsTest.cpp)
