# The drawing compared with the naive reference (VidRef): palettes, sprite writers and
# compositions, primitives, particles, the screen capture.
target_sources(tessel_video_tests PRIVATE CVidPaletteReferenceTest.cpp CVidCellReferenceTest.cpp
  CVidModePrimitivesReferenceTest.cpp CParticleReferenceTest.cpp CVidScreenBitmapReferenceTest.cpp)
