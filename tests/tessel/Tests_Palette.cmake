# Tests of the palettes, in the video tests' program (included after Tests_Video.cmake).
target_sources(tessel_video_tests PRIVATE CVidPaletteTest.cpp)
