# The world screen's dialog display, dialog tokens, container panel, party choice, popups and
# clean-up. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  world/CScreenWorldDialogTest.cpp
  world/CScreenWorldPanelsTest.cpp)
