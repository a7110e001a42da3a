# The action, movement, effect, script-state and projectile messages' tests. Add files with target_sources(game_tests PRIVATE ...).
# The action, movement, effect, item, container and store messages' tests. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  message/CMessageActionsTest.cpp
  message/CMessageAppearanceTest.cpp
  message/CMessageContainersTest.cpp
  message/CMessageDialogTest.cpp
  message/CMessageDialogStateTest.cpp
  message/CMessageEffectsTest.cpp
  message/CMessageGlobalsTest.cpp
  message/CMessageItemsTest.cpp
  message/CMessageMovementTest.cpp
  message/CMessageObjectsTest.cpp
  message/CMessageProjectilesTest.cpp
  message/CMessageScreenTest.cpp
  message/CMessageScriptStateTest.cpp
  message/CMessageSetTargetThreadTest.cpp
  message/CMessageSoundsTest.cpp
  message/CMessageSpriteFieldsTest.cpp
  message/CMessageSpriteUpdateTest.cpp
  message/CTavrelMessageMatchmakingTest.cpp
  message/CMessageWorldStateTest.cpp
)
