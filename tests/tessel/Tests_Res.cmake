# Tests of the resource layer.
target_sources(tessel_tests PRIVATE
  CResRefTest.cpp
  CDimmStressTest.cpp
  CResTest.cpp
  CDimmTest.cpp
  CKeyTableTest.cpp
  CKeyFileTest.cpp
  CBiffFileTest.cpp
  CResCacheTest.cpp
  CDimmArchivesTest.cpp
  CDimmDirectoriesTest.cpp
  CDimmLoadingTest.cpp
  CResCompressedTest.cpp)
# The shared fixture of the manager's tests (tests/support/CDimmFixture).
target_link_libraries(tessel_tests PRIVATE dimmfixture)
