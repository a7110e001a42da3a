# Sources of tile, bitmap and paper-doll kinds.
target_sources(tessel PRIVATE
  CResTile.cpp)
