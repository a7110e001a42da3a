# The creature's statistics finishing, to-hit breakdown, thief skills, class abilities of level
# changes and state queries. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE creature/CGameSpriteFinishTest.cpp)
target_sources(game_tests PRIVATE creature/CGameSpriteProcessedTest.cpp)
# Time compression past the first minute: actions, sequences, schedule, the dead, the long rest.
target_sources(game_tests PRIVATE creature/CGameSpriteCompressTimeTest.cpp)
# The light level of a creature's spot and the AI flag that keeps it from acting.
target_sources(game_tests PRIVATE creature/CGameSpriteLightLevelTest.cpp)
# The rest's healing spells and their renewal, the storm's lightning strike, becoming local.
target_sources(game_tests PRIVATE creature/CGameSpriteRestServicesTest.cpp)
# The start of a scripted move.
target_sources(game_tests PRIVATE creature/CGameSpriteScriptedMoveTest.cpp)
# The creature's debug dump to the log and the message window.
target_sources(game_tests PRIVATE creature/CGameSpriteDebugDumpTest.cpp)
