# Sources of the resource layer: names, key table and key file, archives, the archive cache,
# compressed resources.
target_sources(tessel PRIVATE
  CResRef.cpp
  CRes.cpp # TEMPORARY stand-in: only what the key table needs
  CKeyFile.cpp
  CKeyTable.cpp
  CArchiveLock.cpp
  CBiffFile.cpp
  CResCache.cpp
  CResCompressed.cpp)
