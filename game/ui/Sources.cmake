# The user-interface framework: manager, panels, the common controls, the control factory and its tables.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  ui/CTextDisplayLine.cpp
  ui/CUIControlBase.cpp
  ui/CUIControlButton.cpp
  ui/CUIControlButton3State.cpp
  ui/CUIControlButtonAnimation.cpp
  ui/CUIControlButtonHotArea.cpp
  ui/CUIControlButtonIcon.cpp
  ui/CUIControlButtonPortrait.cpp
  ui/CUIControlButtonPress.cpp
  ui/CUIControlButtonSideBar.cpp
  ui/CUIControlButtonWorld.cpp
  ui/CUIControlButtonWorldMessage.cpp
  ui/CUIControlButtonWorldContainer.cpp
  ui/CUIControlButtonWorldPopups.cpp
  ui/CUIControlEdit.cpp
  ui/CUIControlEditConsole.cpp
  ui/CUIControlEditMultiLine.cpp
  ui/CUIControlEditMultiLine_Keys.cpp
  ui/CUIControlEncumbrance.cpp
  ui/CUIControlLabel.cpp
  ui/CUIControlScrollBar.cpp
  ui/CUIControlScrollBarSimple.cpp
  ui/CUIControlSlider.cpp
  ui/CUIControlTextDisplay.cpp
  ui/CUIControlTextDisplay_Scroll.cpp
  ui/CUIManager.cpp
  ui/CUIPanel.cpp
  ui/ColorSwatch.cpp
  ui/CreateUIControl.cpp
  ui/UIControlCreators_Shared.cpp
  ui/UIControlInfo.cpp
  ui/UIControlScreenCreators.cpp
  ui/UIControlTables_FrontEnd.cpp
  ui/UIControlTables_Record.cpp
  ui/UIControlTables_World.cpp
  ui/UIControlsChapter.cpp
  ui/UIControlsConnection.cpp
  ui/UIControlsMultiPlayer.cpp
)
# The control tables are a few very large functions of constant initialisers: GCC's variable
# tracking for their debug information takes most of their compile time (about 95 s against 14 s
# for the largest), and the tables hold no variables worth following in a debugger.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(
    ui/UIControlTables_FrontEnd.cpp ui/UIControlTables_Record.cpp ui/UIControlTables_World.cpp
    PROPERTIES COMPILE_OPTIONS -fno-var-tracking-assignments)
endif()
