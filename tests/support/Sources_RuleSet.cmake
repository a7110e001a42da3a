# RuleSetBuilder: data sets of rule tables for the rule tests; RuleQuerySweep: every rule query
# over lists of arguments.
target_sources(rulefixture PRIVATE RuleSetBuilder.cpp RuleQuerySweep.cpp)
