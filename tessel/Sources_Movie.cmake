# Sources of the movie player: its interface and state, the file's records, the video decoders,
# the sound and the movie clock.
target_sources(tessel PRIVATE
  TsMve.cpp
  TsMveClock.cpp
  TsMveRecords.cpp
  TsMveSound.cpp
  TsMveVideo.cpp)
