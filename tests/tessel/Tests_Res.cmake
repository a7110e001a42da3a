# Tests of the resource layer.
target_sources(tessel_tests PRIVATE
  CResRefTest.cpp
  CKeyTableTest.cpp
  # CBiffFileTest.cpp (being moved onto the real manager)
  # CResCacheTest.cpp (being moved onto the real manager)
  CResCompressedTest.cpp)
