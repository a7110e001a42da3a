# The viewer's main window (its form resource, sheet, classes, settings, language, printout and
# text export) and the program Figview, whose entry point alone is not in the library.
set(FIGVIEW_FILE_VERSION "1.0.0.0")
target_sources(figview PRIVATE
  TfrmFrame.cpp
  TfrmFrame_Form.cpp
  TfrmFrame_Sheet.cpp
  TfrmFrame_Classes.cpp
  TfrmFrame_Settings.cpp
  TfrmFrame_Language.cpp
  TfrmFrame_Print.cpp
  TfrmFrame_Export.cpp
  TdlgOptions.cpp
  main/FigviewVersion.cpp)
set_source_files_properties(main/FigviewVersion.cpp PROPERTIES
  COMPILE_DEFINITIONS "FIGVIEW_FILE_VERSION=\"${FIGVIEW_FILE_VERSION}\"")

add_executable(Figview main/Figview.cpp)
target_link_libraries(Figview PRIVATE figview)
