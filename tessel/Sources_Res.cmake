# Sources of the resource layer: names, key table, archives.
target_sources(tessel PRIVATE CResRef.cpp)
target_sources(tessel PRIVATE CBiffFile.cpp)
target_sources(tessel PRIVATE CRes.cpp CKeyFile.cpp CKeyTable.cpp)
target_sources(tessel PRIVATE CResCache.cpp)
target_sources(tessel PRIVATE CResCompressed.cpp)
