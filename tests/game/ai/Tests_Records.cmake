# The script records, their text form, object specifiers and IDS lists (add target_sources(game_tests PRIVATE ai/<File>.cpp) lines).
target_sources(game_tests PRIVATE ai/CAIScriptTest.cpp)
target_sources(game_tests PRIVATE ai/CAIScriptFormatTest.cpp)
target_sources(game_tests PRIVATE ai/CAIObjectTypeTest.cpp)
target_sources(game_tests PRIVATE ai/CAIIdListTest.cpp)
