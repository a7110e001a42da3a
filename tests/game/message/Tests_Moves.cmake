# The game messages' tests: the move lists. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  message/CMoveListTest.cpp
  message/CPlayerGameModesTest.cpp
)
