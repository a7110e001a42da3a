# Sources of the talk table and its override pair.
target_sources(tessel PRIVATE
  STR_RES.cpp
  CTlkFile.cpp
  CTlkTable.cpp
  CTlkOverrideHeader.cpp
  CTlkOverrideText.cpp
  CTlkTableOverride.cpp)
