# Sources of the tile image and its writers.
target_sources(tessel PRIVATE
  CVidTile.cpp
  CVidTile_Render24.cpp
  CVidTile3d.cpp)
# The area viewport's scratch tile surface of the 2D mode.
target_sources(tessel PRIVATE
  CVidOmn_Tiles.cpp)
