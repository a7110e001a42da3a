# The naive drawing reference (VidRef): display and images, palettes, sprite writers and
# compositions, primitives, particles and the screen capture.
target_sources(testsupport PRIVATE VidRefCore.cpp VidRefPalette.cpp VidRefCell.cpp VidRefPrimitives.cpp
  VidRefParticle.cpp VidRefPoly.cpp)
# Mosaics: the seeded mosaic files and the reference's block walk and block writer.
target_sources(testsupport PRIVATE MosBuilder.cpp VidRefMosaic.cpp)
# The tile image's writers.
target_sources(testsupport PRIVATE VidRefTile.cpp)
# Bitmap-font text.
target_sources(testsupport PRIVATE VidRefFont.cpp)
