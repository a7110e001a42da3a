# Tests of sound, sound-effect and text kinds.
target_sources(tessel_tests PRIVATE
  CContentFixture.cpp
  CResWaveTest.cpp
  CResWFXTest.cpp
  CResTextTest.cpp)
