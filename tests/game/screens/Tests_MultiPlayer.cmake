# The screens' tests: the multiplayer lobby.
target_sources(game_tests PRIVATE screens/CScreenMultiPlayerTest.cpp)
target_sources(game_tests PRIVATE screens/CDemoLobbyTest.cpp)
