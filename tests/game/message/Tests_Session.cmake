# The session message layer's tests. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  message/CTavrelMessageApplicationPortTest.cpp
  message/CTavrelMessageItemsTest.cpp
  message/CTavrelMessageLobbyTest.cpp
  message/CTavrelMessagePartyTest.cpp
  message/CTavrelMessageProgressTest.cpp
  message/CTavrelMessageTest.cpp
)
