# The game session's tests (options). Add files to this list.
target_sources(game_tests PRIVATE
  session/CMultiplayerSettingsTest.cpp
  session/COmnGameOptionsTest.cpp
)
