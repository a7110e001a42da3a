# The game session's tests (world map). Add files to this list.
# The world map: its file, routes, reveals, added areas and the demo set's map (read from the
# demo sources through tkpack's own recipe code).
target_sources(game_tests PRIVATE session/CWorldMapTest.cpp)
