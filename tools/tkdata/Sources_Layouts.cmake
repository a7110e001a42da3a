# Writers of the area tile map, interface layout and dialog records, and their raw patches.
target_sources(tkdata PRIVATE
  CRecordPatch.cpp
  CWedWriter.cpp
  CChuWriter.cpp
  CDlgWriter.cpp)
