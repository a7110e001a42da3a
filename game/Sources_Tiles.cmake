# The area viewport's drawing and tile requests, and the video-memory tile sets and pool.
target_sources(tkgame PRIVATE
  world/CResVRamTile.cpp
  world/COmnTileSet.cpp
  world/COmnVRamPool.cpp)
target_sources(tkgame PRIVATE
  world/COmnara_Render.cpp
  world/COmnara_Requests.cpp)
