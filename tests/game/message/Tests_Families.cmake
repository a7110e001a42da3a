# The action, movement, effect and script-state messages' tests. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  message/CMessageActionsTest.cpp
  message/CMessageEffectsTest.cpp
  message/CMessageMovementTest.cpp
  message/CMessageScriptStateTest.cpp
)
