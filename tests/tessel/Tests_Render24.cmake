# Tests of the sprite cell's 24- and 32-bit writers.
target_sources(tessel_video_tests PRIVATE
  CVidCellRender24Test.cpp
  CVidCellRender32Test.cpp)
