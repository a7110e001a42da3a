# Sources of sound, sound-effect and text kinds.
target_sources(tessel PRIVATE
  CResWave.cpp
  CResWFX.cpp
  CResText.cpp
  Acm.cpp)
# Sounds and the mixer (sounds, channels, playing entries) with the 3D environment.
target_sources(tessel PRIVATE
  CSound.cpp
  CSoundMixer.cpp
  CSoundChannel.cpp
  CPlayingSound.cpp
  CSoundEnvironment.cpp)
# The sound library, the music player and the music streaming under it (song-section list,
# stream file layer, read-ahead reader).
target_sources(tessel PRIVATE
  SoundLib.cpp
  Music.cpp
  CSongSectionList.cpp
  StreamFiles.cpp
  ReadAhead.cpp)
