# The dialog engine's tests: loading, checking and running conversations.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE ai/CGameDialogTest.cpp)
# The demo conversation end to end on the demo set that tkpack builds.
target_sources(game_tests PRIVATE ai/CDialogDemoTest.cpp)
target_link_libraries(game_tests PRIVATE luatestworld)
