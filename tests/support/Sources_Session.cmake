target_sources(sessionsupport PRIVATE
  # game object: the session fixture and the test application's hooks
  SessionFixture.cpp
  # world clock and render hooks
  # areas in memory and selection
  # game record and creature files
  GameRecordSupport.cpp
  # new, load and save: save-folder builders
  SaveFolderBuilder.cpp
  # world map
  # options and key map
  # party membership, upkeep and feedback
  PartyFixture.cpp
)
