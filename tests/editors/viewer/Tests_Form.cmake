# Tests of the viewer's main window and of the program end to end, over the window tests' game
# folder (TfrmFrameTestFolder), on Qt's offscreen platform.
target_sources(figview_tests PRIVATE
  TfrmFrameTestFolder.cpp
  TfrmFrameTest.cpp
  TfrmFrame_SheetTest.cpp
  TfrmFrame_PrintTest.cpp
  TfrmFrame_ExportTest.cpp
  FigviewSheetTest.cpp)
