# Sources of the bitmap and Windows fonts (CVidFont.cpp itself is listed with the core sources).
target_sources(tessel PRIVATE
  CVidFont_Windows.cpp
  CVidFont3d.cpp)
# TEMPORARY (issue 26): the display mode's texture queue until its own bodies land.
target_sources(tessel PRIVATE CVidMode_TextureQueueStandIn.cpp)
