# Sources of the palettes: realization of resource and range palettes into pixel values.
target_sources(tessel PRIVATE
  CVidPalette.cpp
  CVidPalette_Realize.cpp
  CVidPalette3d.cpp)
