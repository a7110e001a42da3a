# The game session: the game object by aspect, the world clock, the world map and the save commit.
# Each group below belongs to one aspect; add a file at the end of its group.
target_sources(tkgame PRIVATE
  # game object: construction, set-up and teardown, progress; stand-ins of later Parts
  session/COmnGame.cpp
  session/COmnGame_StandIns.cpp
  objects/CGameRemoteObjectArray.cpp
  session/CMultiplayerSettings.cpp
  objects/CGamePermission.cpp
  message/CMoveList.cpp
  ai/CGameGlobalAIObject.cpp
  ai/CAIGroup.cpp
  # world clock and render hooks
  session/CTimerWorld.cpp
  session/COmnGame_Render.cpp
  # areas in memory; selection, portraits and action bar
  session/COmnGame_Areas.cpp
  session/COmnGame_Selection.cpp
  area/CPendingPile.cpp
  area/CGameArea_Piles.cpp
  creature/CGameSprite_Selection.cpp
  # game record
  session/COmnGame_Record.cpp
  session/CGameJournal.cpp
  session/CGameSaveHeader.cpp
  session/CGameSaveCharacter.cpp
  session/CGameSaveJournalEntry.cpp
  session/CGameSaveFamiliars.cpp
  session/CGamePartyLocation.cpp
  creature/CGameSprite_Record.cpp
  # new, load and save
  session/COmnGame_Saves.cpp
  session/CSaveFolder.cpp
  session/COmnGame_SavesLinks.cpp
  # world map
  session/CWorldMap.cpp
  # options and key map
  session/COmnGame_Options.cpp
  session/CGameOptions.cpp
  # party membership, upkeep and feedback
  session/COmnGame_Party.cpp
  session/COmnGame_Upkeep.cpp
  session/COmnGame_FeedBack.cpp
  objects/CCharacterStatistics.cpp
  creature/CGameSprite_Party.cpp
)
