# Sources of the bitmap and Windows fonts (CVidFont.cpp itself is listed with the core sources).
target_sources(tessel PRIVATE
  CVidFont_Windows.cpp
  CVidFont3d.cpp)
