# Sources of the logs, assertions and utilities.
target_sources(tessel PRIVATE
  TsAssert.cpp
  TsLog.cpp
  AliasEntry.cpp
  AliasList.cpp
  TsUtil.cpp)
