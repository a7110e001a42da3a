# The area tile map, interface layout and dialog record wrappers with their views and rules.
target_sources(tkgame PRIVATE
  rules/CResWED.cpp
  rules/CResUI.cpp
  rules/CResDLG.cpp)
