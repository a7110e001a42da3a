# The Record tests of objects and areas (add target_sources(game_tests PRIVATE area/<File>.cpp) lines).
target_sources(game_tests PRIVATE area/CGameAreaRecordTest.cpp)
# The outline simplification shared by the area objects.
target_sources(game_tests PRIVATE area/AreaPolygonTest.cpp)
# The demo set's start area (built from data/demo by tkpack's own code).
target_sources(game_tests PRIVATE area/CAreaDemoTest.cpp)
# Doors and tiled objects.
target_sources(game_tests PRIVATE area/CGameDoorTest.cpp area/CGameDoorInteractionTest.cpp)
# containers: records, slots, the announcement, piles, pointer and effects.
target_sources(game_tests PRIVATE area/CGameContainerTest.cpp)
# Region triggers and floating text.
target_sources(game_tests PRIVATE area/CGameTriggerTest.cpp)
target_sources(game_tests PRIVATE area/CGameTextTest.cpp)
target_sources(game_tests PRIVATE area/CAreaObjectsDemoTest.cpp)
target_sources(game_tests PRIVATE area/CAreaObjectsThreadTest.cpp)
# Ground piles drawn, with their highlight.
target_sources(game_tests PRIVATE area/CGameContainerPileRenderTest.cpp)
# An area's notes and their markers on the map.
target_sources(game_tests PRIVATE area/CGameAreaNotesTest.cpp)
# Static animations: record, start, schedule, performance states and drawing.
target_sources(game_tests PRIVATE area/CGameStaticTest.cpp)
# Ambient sounds: record corrections, schedule, loop, periodic plays and the low-memory options.
target_sources(game_tests PRIVATE area/CGameSoundTest.cpp)
# The demo start area's ambient sounds over a game day.
target_sources(game_tests PRIVATE area/CAmbientDemoTest.cpp)
# Statics and ambient sounds changed on the game loop while the main thread draws (thread checker).
target_sources(game_tests PRIVATE area/CAmbientStaticThreadTest.cpp)
