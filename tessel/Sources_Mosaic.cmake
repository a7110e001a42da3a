# Sources of the mosaic image: the block walk and copies, the block writers and the OpenGL form.
target_sources(tessel PRIVATE
  CVidMosaic.cpp
  CVidMosaic_Render.cpp
  CVidMosaic3d.cpp)
