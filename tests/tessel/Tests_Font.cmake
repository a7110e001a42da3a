# Tests of the bitmap and Windows fonts.
target_sources(tessel_video_tests PRIVATE CVidFontTest.cpp)
