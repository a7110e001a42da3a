# The game session: the game object by aspect, the world clock, records, saves, the world map, options.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  session/CGameJournal.cpp
  session/CGameOptions.cpp
  session/CGamePartyLocation.cpp
  session/CGameSaveCharacter.cpp
  session/CGameSave_InputMode.cpp
  session/CGameSaveFamiliars.cpp
  session/CGameSaveHeader.cpp
  session/CGameSaveJournalEntry.cpp
  session/CMultiplayerSettings.cpp
  session/COmnGame.cpp
  session/COmnGame_Areas.cpp
  session/COmnGame_Arrangement.cpp
  session/COmnGame_FeedBack.cpp
  session/COmnGame_Locations.cpp
  session/COmnGame_NewCharacter.cpp
  session/COmnGame_Options.cpp
  session/COmnGame_Party.cpp
  session/COmnGame_Record.cpp
  session/COmnGame_Render.cpp
  session/COmnGame_Saves.cpp
  session/COmnGame_SavesLinks.cpp
  session/COmnGame_Selection.cpp
  session/COmnGame_StandIns.cpp
  session/COmnGame_Targeting.cpp
  session/COmnGame_Upkeep.cpp
  session/CSaveFolder.cpp
  session/CSwitchCDStatus.cpp
  session/CTimerWorld.cpp
  session/CWorldMap.cpp
)
