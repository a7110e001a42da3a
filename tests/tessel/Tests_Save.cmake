# Tests of the saved-game archive, the memory report and the progress record.
target_sources(tessel_tests PRIVATE
  CDimmSaveArchiveTest.cpp
  CDimmMemoryStatsTest.cpp
  CProgressBarTest.cpp)
