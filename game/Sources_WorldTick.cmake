# The world screen: the game tick, the frame, pause and scroll start.
target_sources(tkgame PRIVATE
  world/CScreenWorld_Tick.cpp
  world/CScreenWorld_Render.cpp
  world/CScreenWorld_StandIns.cpp
  # The character record screen's timer slot: the game tick under it.
  screens/CScreenCharacter.cpp)
