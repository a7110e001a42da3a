# The session message layer's tests. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  message/CTavrelMessageApplicationPortTest.cpp
  message/CTavrelMessageCharacterSlotsTest.cpp
  message/CTavrelMessageLobbyTest.cpp
  message/CTavrelMessageObjectsTest.cpp
  message/CTavrelMessageTest.cpp
)
