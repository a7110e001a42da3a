# Sources of tile, bitmap and paper-doll kinds, and the bitmap image they use.
target_sources(tessel PRIVATE
  CResBitmap.cpp
  CResPLT.cpp
  CResTile.cpp
  CVidBitmap.cpp
  CVidBitmap3d.cpp
  CVidBitmap_Writers.cpp
  CVidImage_TrueColor.cpp)
