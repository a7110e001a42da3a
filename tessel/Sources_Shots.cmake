# Sources of the display mode's screenshots, surface bitmaps and software pointer.
target_sources(tessel PRIVATE
  CVidMode_Pointer.cpp
  CVidOmn_Pointer.cpp
  CVidOmn_ScreenShot.cpp)
