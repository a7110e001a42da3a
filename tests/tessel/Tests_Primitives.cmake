# Tests of the drawing primitives of the display mode and of the particles.
target_sources(tessel_video_tests PRIVATE
  CParticleTest.cpp
  CVidModePrimitivesTest.cpp)
