# The shared actions of every scripted object: item abilities, variables, doors, transitions, waits.
target_sources(game_tests PRIVATE ai/CGameAIBaseSharedActionsTest.cpp)
# The presentation actions: a visual effect at a scripted object.
target_sources(game_tests PRIVATE ai/CGameAIBasePresentationTest.cpp)
# The spawn point and static actions.
target_sources(game_tests PRIVATE ai/CGameAIBaseStaticActionsTest.cpp)
