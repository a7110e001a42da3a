# The pointer and its tooltips; the creature animation base and its sound table.
target_sources(tkgame PRIVATE
  world/COmnCursor.cpp
  world/CVidCellToolTip.cpp
  anim/CAnimationBase.cpp
  anim/CAnimationBase_Sounds.cpp)
