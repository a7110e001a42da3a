# Tests of the OpenGL forms of the palettes, the polygon fill and its 32-bit fillers, and the
# particles, on the recording OpenGL table, in the video tests' program (after Tests_Video.cmake).
target_sources(tessel_video_tests PRIVATE
  CVidPalette3dTest.cpp
  CVidPoly3dTest.cpp
  CParticle3dTest.cpp)
