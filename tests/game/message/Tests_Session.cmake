# The session message layer's tests. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  message/CTavrelMessageApplicationPortTest.cpp
  message/CTavrelMessageDialogTest.cpp
  message/CTavrelMessageAreaMovesTest.cpp
  message/CTavrelMessageLobbyTest.cpp
  message/CTavrelMessagePlayersTest.cpp
  message/CTavrelMessageResourcesTest.cpp
  message/CTavrelMessageSettingsTest.cpp
  message/CTavrelMessageSharingTest.cpp
  message/CTavrelMessageScreensTest.cpp
  message/CTavrelMessageSessionTest.cpp
  message/CTavrelMessageSignalsTest.cpp
  message/CTavrelMessageSyncTest.cpp
  message/CTavrelMessageItemsTest.cpp
  message/CTavrelMessagePartyTest.cpp
  message/CTavrelMessageProgressTest.cpp
  message/CTavrelMessageCharacterSlotsTest.cpp
  message/CTavrelMessageObjectsTest.cpp
  message/CTavrelMessageTest.cpp
  message/CTavrelMessageVersionTest.cpp
  message/CTavrelMessageWorldMapTest.cpp
  message/CTavrelMessageWorldTest.cpp
)
