# Sources of the bitmap and Windows fonts (CVidFont.cpp itself is listed with the core sources).
target_sources(tessel PRIVATE
  CVidFont_WindowsPending.cpp # TEMPORARY: CVidFont_Windows.cpp once the DC measures text
  CVidFont3d.cpp)
