# The Objects tests of objects and areas (add target_sources(game_tests PRIVATE objects/<File>.cpp) lines).
target_sources(game_tests PRIVATE objects/CGameObjectArrayTest.cpp)
target_sources(game_tests PRIVATE objects/CVariableHashTest.cpp)
target_sources(game_tests PRIVATE objects/CGameObjectTest.cpp)
target_sources(game_tests PRIVATE objects/CGameObjectArrayThreadTest.cpp)
target_sources(game_tests PRIVATE objects/CGameRemoteObjectArrayTest.cpp)
target_sources(game_tests PRIVATE objects/CCharacterStatisticsTest.cpp)
target_sources(game_tests PRIVATE objects/CGamePermissionTest.cpp)
