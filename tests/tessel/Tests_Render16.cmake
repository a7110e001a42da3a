# Tests of the drawing work (Render16).
target_sources(tessel_video_tests PRIVATE CVidCellRender16Test.cpp)
