# The world screen's tests: owner Screen. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  world/CScreenWorldTest.cpp
  world/CScreenWorldMessagesTest.cpp
  world/CScreenWorldPopupsTest.cpp)
