# The user-interface framework: the UI manager, panels, the common controls, the control factory
# and its tables, and the shared in-game controls. Each group below belongs to one part of the
# framework; add a file at the end of its group.
target_sources(tkgame PRIVATE
  # manager, panels, control base
  ui/UIControlInfo.cpp
  ui/CUIManager.cpp
  ui/CUIPanel.cpp
  ui/CUIControlBase.cpp
  # buttons, slider, label
  ui/CUIControlButton.cpp
  ui/CUIControlSlider.cpp
  ui/CUIControlLabel.cpp
  ui/CUIControlButton3State.cpp
  ui/CUIControlButtonPress.cpp
  ui/CUIControlButtonIcon.cpp
  ui/CUIControlButtonAnimation.cpp
  # single-line edit field
  ui/CUIControlEdit.cpp
  # multi-line edit field
  ui/CUIControlEditMultiLine.cpp
  ui/CUIControlEditMultiLine_Keys.cpp
  # text display, scroll bar
  ui/CUIControlTextDisplay.cpp
  ui/CUIControlScrollBar.cpp
  ui/CTextDisplayLine.cpp
  ui/CUIControlTextDisplay_Scroll.cpp
  ui/CUIControlScrollBarSimple.cpp
  # control factory and tables
  ui/CreateUIControl.cpp
  ui/UIControlTables_FrontEnd.cpp
  ui/UIControlTables_World.cpp
  ui/UIControlTables_Record.cpp
  ui/UIControlStandIns.cpp
  # shared in-game controls
  ui/UIControlCreators_Shared.cpp
  ui/CUIControlButtonSideBar.cpp
  ui/CUIControlEncumbrance.cpp
  ui/CUIControlButtonPortrait.cpp
  ui/CUIControlButtonWorld.cpp
  ui/CUIControlButtonHotArea.cpp
  ui/CUIControlButtonWorldMessage.cpp
  ui/CUIControlEditConsole.cpp
)
