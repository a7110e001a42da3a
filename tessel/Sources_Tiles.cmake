# Sources of the tile image and its writers.
target_sources(tessel PRIVATE
  CVidTile.cpp
  CVidTile_Render24.cpp)
