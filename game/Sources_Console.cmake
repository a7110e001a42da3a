# The debugging console's commands and cheats, and the world screen's services for them.
target_sources(tkgame PRIVATE
  shell/CLUAConsole.cpp
  shell/CLUAConsole_World.cpp
  shell/CLUACheats.cpp
  world/CScreenWorld_Services.cpp
  effects/CVisualEffect.cpp)
