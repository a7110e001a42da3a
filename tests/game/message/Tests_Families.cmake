# The action, movement and effect messages' tests. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  message/CMessageActionsTest.cpp
  message/CMessageEffectsTest.cpp
  message/CMessageMovementTest.cpp
  message/CMessageSpriteUpdateTest.cpp
)
