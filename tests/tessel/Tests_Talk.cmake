# Tests of the talk table and its override pair.
target_sources(tessel_tests PRIVATE
  CTlkTableTest.cpp
  CTlkTableOverrideTest.cpp)
