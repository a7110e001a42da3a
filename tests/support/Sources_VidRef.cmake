# The naive drawing reference (VidRef): display and images, palettes, sprite writers and
# compositions, primitives, particles and the screen capture.
target_sources(testsupport PRIVATE VidRefCore.cpp VidRefPalette.cpp VidRefCell.cpp VidRefPrimitives.cpp
  VidRefParticle.cpp)
# Bitmap-font text.
target_sources(testsupport PRIVATE VidRefFont.cpp)
