# Tests of the screenshots, surface bitmaps and the software pointer (in the video test program).
target_sources(tessel_video_tests PRIVATE
  CVidScreenShotTest.cpp
  CVidPointerTest.cpp)
