# The world screen's tests: structure and lifecycle, messages, popups.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  world/CScreenWorldTest.cpp
  world/CScreenWorldMessagesTest.cpp
  world/CScreenWorldPopupsTest.cpp)
