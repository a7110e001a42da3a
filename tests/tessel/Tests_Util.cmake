# Tests of logs, assertions and utilities.
target_sources(tessel_tests PRIVATE
  TsAssertTest.cpp
  TsLogTest.cpp
  AliasListTest.cpp
  CTessel_IniFontsTest.cpp
  TsUtilTest.cpp
  CTestCallLogTest.cpp)
