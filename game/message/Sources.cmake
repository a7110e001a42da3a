# The game's messages and their handler, the move list.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  message/CMessage.cpp
  message/CMessageActions.cpp
  message/CMessageColorEffects.cpp
  message/CMessageContainers.cpp
  message/CMessageDialog.cpp
  message/CMessageDialog_State.cpp
  message/CMessageEffects.cpp
  message/CMessageHandler.cpp
  message/CMessageItems.cpp
  message/CMessageHandler_Dispatch.cpp
  message/CMessageHandler_Session.cpp
  message/CMessageLeaveParty_Run.cpp
  message/CMessageMovement.cpp
  message/CMessageProjectiles.cpp
  message/CMessageSetPortraitState_Run.cpp
  message/CMessageScreen.cpp
  message/CMessageScriptState.cpp
  message/CMessageSetActive_Run.cpp
  message/CMessageSetObjectFlags_Run.cpp
  message/CMessageSetSequence_Run.cpp
  message/CMessageSetSpriteFlagOff.cpp
  message/CMessageSetSpriteFlagOn.cpp
  message/CMessageSetSpriteResRef.cpp
  message/CMessageSetSpriteResRefA.cpp
  message/CMessageSetSpriteResRefB.cpp
  message/CMessageSetSpriteLong_Run.cpp
  message/CMessageSetTrapHighlightTime_Run.cpp
  message/CMessageSounds.cpp
  message/CMessageSpriteUpdate.cpp
  message/CMessageWire.cpp
  message/CMessageWorldState.cpp
  message/CMoveList.cpp
  message/CTavrelMessage.cpp
  message/CTavrelMessage_Chat.cpp
  message/CTavrelMessage_Dispatch.cpp
  message/CTavrelMessage_ItemRequest.cpp
  message/CTavrelMessage_Journal.cpp
  message/CTavrelMessage_Lobby.cpp
  message/CTavrelMessage_Network.cpp
  message/CTavrelMessage_ObjectAdd.cpp
  message/CTavrelMessage_PartyUpdate.cpp
  message/CTavrelMessage_Rest.cpp
  message/CTavrelMessage_Settings.cpp
  message/CTavrelMessage_Wait.cpp
  message/CTavrelMessage_TravelRequests.cpp
  message/MessageFamilyWire.cpp
  # Spawn points.
  message/CMessageSetSpawnActive_Run.cpp
  message/CMessageSpawnNow_Run.cpp
  # Doors.
  message/CMessageDoorStatus.cpp
  message/CMessageOpenDoor.cpp
)
