# Tests of the OpenGL image rendering on the recording table (no display).
target_sources(tessel_video_tests PRIVATE
  CVidModeFX3dTest.cpp
  CVidCell3dTest.cpp
  CVidMosaic3dTest.cpp
  CVidTile3dTest.cpp
  CVidBitmap3dTest.cpp
  CVidTextureCacheTest.cpp)
