# The input-method window's tests, in the video tests' program.
target_sources(tessel_video_tests PRIVATE CImeUITest.cpp)
