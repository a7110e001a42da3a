# Tests of the tile image.
target_sources(tessel_video_tests PRIVATE CVidTileTest.cpp)
