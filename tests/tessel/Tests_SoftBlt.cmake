# Tests of the drawing work (SoftBlt): the software blitter.
target_sources(tessel_video_tests PRIVATE CVidSoftBltTest.cpp)
