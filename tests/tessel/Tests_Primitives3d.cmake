# Tests of the OpenGL bodies of the drawing primitives, the shared untextured shapes and the frame
# capture, on the recording OpenGL table.
target_sources(tessel_video_tests PRIVATE CVidMode3dTest.cpp)
