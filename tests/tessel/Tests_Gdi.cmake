# Tests of the display mode's GDI text and polygons on its surfaces.
target_sources(tessel_video_tests PRIVATE CVidModeGdiTest.cpp)
