# Sources of sprite and mosaic kinds (BAM, BAH, MOS) and their double-size decoding.
target_sources(tessel PRIVATE
  CResCell.cpp
  CResBAH.cpp
  CResMosaic.cpp)
