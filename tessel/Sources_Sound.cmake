# Sources of sound, sound-effect and text kinds.
target_sources(tessel PRIVATE
  CResWave.cpp
  CResWFX.cpp
  CResText.cpp
  Acm.cpp
  CSound.cpp
  CSoundEnvironment.cpp)
