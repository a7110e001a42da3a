# The world screen: structure and lifecycle, message window, popups and interface hiding.
target_sources(tkgame PRIVATE
  world/CScreenWorld.cpp
  world/CScreenWorld_Messages.cpp
  world/CScreenWorld_Popups.cpp)
