# Rule-set tests (Texts): labels, texts and text references, lists, class titles and descriptions.
target_sources(game_tests PRIVATE
  rules/CRuleTablesLabelsTest.cpp
  rules/CRuleTablesTextsTest.cpp
  rules/CRuleTablesListsTest.cpp
  rules/CRuleTablesTitlesTest.cpp)
