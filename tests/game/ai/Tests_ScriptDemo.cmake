# The demo's courier scene on the demo set that tkpack builds, ticked by hand.
target_sources(game_tests PRIVATE ai/CScriptActionsDemoTest.cpp)
