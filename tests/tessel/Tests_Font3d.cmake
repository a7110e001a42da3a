# Tests of the font's OpenGL text on the recording OpenGL table (the threaded case runs under the
# thread checker by its name).
target_sources(tessel_video_tests PRIVATE CVidFont3dTest.cpp)
