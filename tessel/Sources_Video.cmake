# Sources of the video object and the display modes: the base mode and the 2D mode over the
# DirectDraw layer.
target_sources(tessel PRIVATE
  CVideo.cpp
  CVideo3d.cpp
  CVidMode.cpp
  CVidOmn.cpp
  CVidOmn3d.cpp
  CVidOmn_Present.cpp
  CVidOmn_VisibilityCells.cpp)
