# Tests of the resource layer.
target_sources(tessel_tests PRIVATE
  CResRefTest.cpp
  CKeyTableTest.cpp
  CBiffFileTest.cpp
  CResCacheTest.cpp
  CResCompressedTest.cpp)
