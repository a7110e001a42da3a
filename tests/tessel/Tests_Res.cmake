# Tests of the resource layer.
target_sources(tessel_tests PRIVATE CBiffFileTest.cpp)
target_sources(tessel_tests PRIVATE CResRefTest.cpp CKeyTableTest.cpp)
target_sources(tessel_tests PRIVATE CResCacheTest.cpp)
target_sources(tessel_tests PRIVATE CResCompressedTest.cpp)
