# Tests of the FX and BK drawing protocols of the display mode.
target_sources(tessel_video_tests PRIVATE CVidModeFXTest.cpp)
