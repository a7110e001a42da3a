# Sources of the image base, the sprite cell with its drawing forms and pixel writers, and the
# polygon fills the sprite drawing uses.
target_sources(tessel PRIVATE
  CVidImage.cpp
  CVidCell.cpp
  CVidCell_Draw.cpp
  CVidCell_Render16.cpp
  CVidCell_Render24.cpp
  CVidCell_Render32.cpp
  CVidCell3d.cpp
  CVidPoly.cpp
  CVidPoly3d.cpp)
