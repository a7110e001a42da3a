# Tests of tile, bitmap and paper-doll kinds.
target_sources(tessel_tests PRIVATE
  CResBitmapTest.cpp
  CResPLTTest.cpp
  CResTileTest.cpp)
