# Character import from a previous game (CImportGame over game records written by tkdata) and the
# companion, sound-environment and expansion start-equipment queries.
target_sources(game_tests PRIVATE rules/CImportGameTest.cpp rules/CRuleTablesCompanionsTest.cpp)
# The game records of the demo data set, built in-process by tkpack's builder from data/demo into a
# temporary folder and read through the game's record kinds.
target_sources(game_tests PRIVATE rules/CDemoRecordsTest.cpp)
target_link_libraries(game_tests PRIVATE nlohmann_json::nlohmann_json)
