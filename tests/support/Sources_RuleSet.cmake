# RuleSetBuilder: data sets of rule tables for the rule tests; RuleQuerySweep: every rule query
# over lists of arguments.
target_sources(rulefixture PRIVATE RuleSetBuilder.cpp RuleQuerySweep.cpp)
# The game's application object over a test's data folder.
target_sources(rulefixture PRIVATE CGameTestTessel.cpp)
# RecordSetBuilder: data sets of rule tables and game records, made through the game's factory.
target_sources(rulefixture PRIVATE RecordSetBuilder.cpp)
# ErrLogCapture: the error log of one test, for counting refusal lines.
target_sources(rulefixture PRIVATE ErrLogCapture.cpp)
