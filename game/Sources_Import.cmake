# Character import from a previous game and the companion, sound-environment and expansion
# start-equipment queries of the rule tables.
target_sources(tkgame PRIVATE rules/CImportGame.cpp rules/CRuleTables_Companions.cpp)
