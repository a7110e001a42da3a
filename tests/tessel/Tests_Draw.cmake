# Tests of the drawing work (Draw).
target_sources(tessel_video_tests PRIVATE
  CVidCellDrawTest.cpp
  CVidPolyTest.cpp)
