# The game session's tests (core). Add files to this list.
target_sources(game_tests PRIVATE
  session/COmnGameTest.cpp
  session/CSessionStandInsTest.cpp
  session/CGameSaveInputModeTest.cpp
  # The debug animation keys.
  session/COmnGameDebugAnimationTest.cpp)
# The disc-swap overlay.
target_sources(game_tests PRIVATE session/CSwitchCDStatusTest.cpp)
