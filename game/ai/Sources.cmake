# The AI layer: the script base and scripts, id lists, object types, the area's and the game's AI objects, groups.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  ai/AIStrings.cpp
  ai/CAIGroup.cpp
  ai/CAIGroup_Formations.cpp
  ai/CAIGroup_Moves.cpp
  ai/CAIIdList.cpp
  ai/CAIObjectType.cpp
  ai/CAIObjectType_Decode.cpp
  ai/CAIScript.cpp
  ai/CAIScriptFile.cpp
  ai/CAIScriptFile_Actions.cpp
  ai/CAIScriptFile_Layouts.cpp
  ai/CAIScriptFile_Objects.cpp
  ai/CAIScriptFile_Triggers.cpp
  ai/CAIScript_Format.cpp
  ai/CGameAIBase.cpp
  ai/CGameAIBase_AI.cpp
  ai/CGameAIBase_BuiltIn.cpp
  ai/CGameAIBase_Cast.cpp
  ai/CGameAIBase_Create.cpp
  ai/CGameAIBase_Direct.cpp
  ai/CGameAIBase_View.cpp
  ai/CGameAIBase_FireSpell.cpp
  ai/CGameAIBase_Gold.cpp
  ai/CGameAIBase_Queue.cpp
  ai/CGameAIBase_Services.cpp
  ai/CGameAIBase_Status.cpp
  ai/CGameAIBase_StatusCreature.cpp
  ai/CGameAIBase_StatusParty.cpp
  ai/CGameAIBase_StatusPerception.cpp
  ai/CGameAIBase_Variables.cpp
  ai/CGameAreaAIObject.cpp
  ai/CGameDialog.cpp
  ai/CGameDialog_Execute.cpp
  ai/CGameGlobalAIObject.cpp
)
