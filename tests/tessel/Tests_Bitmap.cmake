# The bitmap image's tests.
target_sources(tessel_video_tests PRIVATE CVidBitmapTest.cpp)
