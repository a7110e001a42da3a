# Sources of the saved-game archive, the memory report and the progress record.
# (CProgressBar.cpp is listed with the application object in Sources_Core.cmake.)
target_sources(tessel PRIVATE
  CDimm_SaveArchive.cpp
  CDimm_MemoryStats.cpp)
