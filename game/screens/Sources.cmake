# The game's screens other than the world screen (most of them stand-ins).
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  screens/CScreenChapter.cpp
  screens/CScreenCharacter.cpp
  screens/CScreenConnection.cpp
  screens/CScreenCreateChar.cpp
  screens/CScreenCreateChar_Accept.cpp
  screens/CScreenCreateChar_Controls.cpp
  screens/CScreenCreateChar_Done.cpp
  screens/CScreenCreateChar_Lists.cpp
  screens/CScreenCreateChar_MainPanel.cpp
  screens/CScreenCreateChar_Navigation.cpp
  screens/CScreenCreateChar_RulePasses.cpp
  screens/CScreenCreateChar_StandInPanels.cpp
  screens/CScreenInventory.cpp
  screens/CScreenInventory_Moves.cpp
  screens/CScreenInventory_Slot.cpp
  screens/CScreenJournal.cpp
  screens/CScreenLoad.cpp
  screens/CScreenMap.cpp
  screens/CScreenMovies.cpp
  screens/CScreenMultiPlayer.cpp
  screens/CScreenOptions.cpp
  screens/CScreenPriestSpell.cpp
  screens/CScreenSave.cpp
  screens/CScreenStart.cpp
  screens/CScreenStart_Controls.cpp
  screens/CScreenStart_Menus.cpp
  screens/CScreenStart_NewGame.cpp
  screens/CScreenStart_Return.cpp
  screens/CScreenStart_Session.cpp
  screens/CScreenStore.cpp
  screens/CScreenWizSpell.cpp
  screens/CScreenWorldMap.cpp
)
