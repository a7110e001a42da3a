# Tests of the image base and the sprite cell's core.
target_sources(tessel_video_tests PRIVATE CVidImageTest.cpp CVidCellTest.cpp)
