# Tests of the bitmap and Windows fonts.
target_sources(tessel_video_tests PRIVATE CVidFontTest.cpp)
# The demo data set's fonts, made by tkpack's font generator from data/demo.
target_sources(tessel_video_tests PRIVATE CVidFontDemoTest.cpp)
target_link_libraries(tessel_video_tests PRIVATE tkpack_builder)
