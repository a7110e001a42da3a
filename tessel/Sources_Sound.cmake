# Sources of sound, sound-effect and text kinds.
target_sources(tessel PRIVATE
  CResWave.cpp
  CResWFX.cpp
  CResText.cpp
  Acm.cpp
  CSound.cpp)
# The sound library, the music player and the music streaming under it (song-section list,
# stream file layer, read-ahead reader).
target_sources(tessel PRIVATE
  SoundLib.cpp
  Music.cpp
  CSongSectionList.cpp
  StreamFiles.cpp
  ReadAhead.cpp)
