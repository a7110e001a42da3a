# The application shell (application object by aspect, screen base, the shell's own screens, chat
# history), the stand-ins of the other screens, the UI manager, cursor, messages and disc overlay.
target_sources(tkgame PRIVATE
  shell/CTavrelTessel.cpp
  shell/CTavrelTessel_Options.cpp
  shell/CTavrelTessel_Threads.cpp
  shell/CTavrelTessel_ResTypes.cpp
  shell/CTavrelTessel_Layout.cpp
  shell/CTavrelTessel_Multiplayer.cpp
  shell/CTavrelTessel_Sound.cpp
  shell/CTavrelEngine.cpp
  shell/CStartupEngine.cpp
  shell/CTavrelProjector.cpp
  shell/CScreenSplash.cpp
  shell/CLoadingStatus.cpp
  shell/CChatBuffer.cpp
  session/CSwitchCDStatus.cpp
  message/CTavrelMessage.cpp
  message/CMessageHandler.cpp
  world/COmnCursor.cpp
  world/CScreenWorld.cpp
  ui/CUIManager.cpp
  screens/CScreenCreateChar.cpp
  screens/CScreenInventory.cpp
  screens/CScreenJournal.cpp
  screens/CScreenLoad.cpp
  screens/CScreenMap.cpp
  screens/CScreenOptions.cpp
  screens/CScreenPriestSpell.cpp
  screens/CScreenSave.cpp
  screens/CScreenStart.cpp
  screens/CScreenWizSpell.cpp
  screens/CScreenStore.cpp
  screens/CScreenMultiPlayer.cpp
  screens/CScreenConnection.cpp
  screens/CScreenWorldMap.cpp
  screens/CScreenChapter.cpp
  screens/CScreenMovies.cpp)
