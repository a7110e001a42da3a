# Sources of the drawing work (SoftBlt). CVidSoftBlt.cpp itself is listed with the core.
target_sources(tessel PRIVATE
  CVidSoftBlt_Rows.cpp)
