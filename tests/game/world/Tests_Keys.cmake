# The world screen's keys: the dispatch order, the restricted keys of dialogs and cut-scenes, the
# fixed keys and the key map's actions; and the creatures' refresh of the action bar they drive.
target_sources(game_tests PRIVATE world/CScreenWorldKeysTest.cpp world/COmnButtonArrayCreatureRefreshTest.cpp)
# The debug chords of normal play while "Debug Mode" is on.
target_sources(game_tests PRIVATE world/CScreenWorldDebugKeysTest.cpp)
