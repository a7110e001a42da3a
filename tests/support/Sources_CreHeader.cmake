# CreHeaderBuilder: creature-file headers for the statistics tests.
target_sources(rulefixture PRIVATE CreHeaderBuilder.cpp)
