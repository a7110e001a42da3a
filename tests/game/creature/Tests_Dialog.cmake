# A creature's part in a conversation broken off.
target_sources(game_tests PRIVATE creature/CGameSpriteDialogInterruptTest.cpp creature/CGameSpriteConversationTest.cpp)
