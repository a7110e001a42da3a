# Character import from a previous game (CImportGame over game records written by tkdata) and the
# companion, sound-environment and expansion start-equipment queries.
target_sources(game_tests PRIVATE rules/CImportGameTest.cpp rules/CRuleTablesCompanionsTest.cpp)
