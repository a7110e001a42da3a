# Tests of the area tile map, interface layout and dialog wrappers and their writers.
target_sources(game_tests PRIVATE
  rules/CResWEDTest.cpp
  rules/CResUITest.cpp
  rules/CResDLGTest.cpp)
