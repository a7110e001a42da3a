# Tests of the OpenGL display set-up and the display mode on OpenGL, on the recording OpenGL
# table (no display).
target_sources(tessel_video_tests PRIVATE CGLVideoFixture.cpp CVideo3dTest.cpp CVidOmn3dTest.cpp)
