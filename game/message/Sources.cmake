# The game's messages and their handler, the move list.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  message/CMessageAddEffect.cpp
  message/CMessageHandler.cpp
  message/CMessageSetSequence_Run.cpp
  message/CMessageSetSpriteFlagOff.cpp
  message/CMessageSetSpriteResRef.cpp
  message/CMessageSetVariable.cpp
  message/CMessageStopMoving_Run.cpp
  message/CMessageWalkToObject.cpp
  message/CMessageWalkToObject_Run.cpp
  message/CMoveList.cpp
  message/CTavrelMessage.cpp
  message/CTavrelMessage_ObjectAdd.cpp
)
