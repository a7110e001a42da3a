# Sources of the frame updates, input polling and the main window procedure.
target_sources(tessel PRIVATE
  CTessel_Update.cpp
  CTessel_WndProc.cpp)
