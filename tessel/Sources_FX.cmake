# Sources of the FX and BK drawing protocols of the display mode.
target_sources(tessel PRIVATE
  CVidMode_FX.cpp
  CVidMode_FX3d.cpp
  CVidTextureCache.cpp)
