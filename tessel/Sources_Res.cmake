# Sources of the resource layer: names, key table and key file, archives, the archive cache,
# compressed resources, resource objects and the resource manager.
target_sources(tessel PRIVATE
  CResRef.cpp
  CRes.cpp
  CResLock.cpp
  CKeyFile.cpp
  CKeyTable.cpp
  CArchiveLock.cpp
  CBiffFile.cpp
  CResCache.cpp
  CResCompressed.cpp
  CDimm.cpp
  CDimm_Loading.cpp
  CDimm_Directories.cpp
  CDimm_Archives.cpp)
