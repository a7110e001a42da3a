# The game's messages and their handler, the move list.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  message/CMessage.cpp
  message/CMessageActions.cpp
  message/CMessageAreaUpdate_Run.cpp
  message/CMessageClearAllActions_Run.cpp
  message/CMessageDialogReply_Run.cpp
  message/CMessageDialogTransitionUpdate_Run.cpp
  message/CMessageContainerStatus_Run.cpp
  message/CMessageDisplayTextRef_Run.cpp
  message/CMessageDisplayText_Run.cpp
  message/CMessageEffects.cpp
  message/CMessageHandler.cpp
  message/CMessageHandler_Dispatch.cpp
  message/CMessageHandler_Session.cpp
  message/CMessageLoadDialog_Run.cpp
  message/CMessageMovement.cpp
  message/CMessagePartyGold_Run.cpp
  message/CMessagePlaySoundSet_Run.cpp
  message/CMessagePlaySoundSetLine_Run.cpp
  message/CMessageReturnToWorld_Run.cpp
  message/CMessagePlaySound_Run.cpp
  message/CMessageSetAIFlag_Run.cpp
  message/CMessageSetAIState_Run.cpp
  message/CMessageSetContainerItem_Run.cpp
  message/CMessageSetAIValue_Run.cpp
  message/CMessageSetLastAttacker_Run.cpp
  message/CMessageSetObjectFlags_Run.cpp
  message/CMessageSetPeriodicFlag_Run.cpp
  message/CMessageSetSequence_Run.cpp
  message/CMessageSetSpriteFlagOff.cpp
  message/CMessageSetSpriteResRef.cpp
  message/CMessageSetTrigger_Run.cpp
  message/CMessageSetTrapHighlightTime_Run.cpp
  message/CMessageSetVariable.cpp
  message/CMessageStartScroll_Run.cpp
  message/CMessageStartStore_Run.cpp
  message/CMessageWire.cpp
  message/CMoveList.cpp
  message/CTavrelMessage.cpp
  message/CTavrelMessage_Chat.cpp
  message/CTavrelMessage_Dispatch.cpp
  message/CTavrelMessage_ItemRequest.cpp
  message/CTavrelMessage_Journal.cpp
  message/CTavrelMessage_Lobby.cpp
  message/CTavrelMessage_Network.cpp
  message/CTavrelMessage_ObjectAdd.cpp
  message/CTavrelMessage_Rest.cpp
  message/CTavrelMessage_Settings.cpp
  message/MessageFamilyWire.cpp
  # Spawn points.
  message/CMessageSetSpawnActive_Run.cpp
  message/CMessageSpawnNow_Run.cpp
  # Doors.
  message/CMessageDoorStatus.cpp
  message/CMessageOpenDoor.cpp
)
