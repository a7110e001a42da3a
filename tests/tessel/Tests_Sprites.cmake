# Tests of sprite and mosaic kinds (BAM, BAH, MOS) and their double-size decoding.
target_sources(tessel_tests PRIVATE
  CResCellTest.cpp
  CResMosaicTest.cpp
  CVideoDoubleSizeTest.cpp)
