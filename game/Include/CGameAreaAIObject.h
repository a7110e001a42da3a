// CGameAreaAIObject: the area's script object. The area builds one per load, gives it the area
// script as its script of level 0 and keeps its id in m_iAreaAI; the tick runs its script every
// second tick.
//
// TEMPORARY stand-in (the scripts-and-dialogs issue): the type code (0x61) and
// the CGameAIBase script slots and counted ProcessAI.
#pragma once

#include "CGameAIBase.h"

class CGameAreaAIObject : public CGameAIBase {
public:
    // Registers in the object table of the application's game object (the id stays -1 without
    // one, or when the table has no room). The table's Clean deletes it with the game.
    CGameAreaAIObject();
    // An unregistered object (the caller enters it into its own game's table).
    struct SUnregistered { };
    explicit CGameAreaAIObject(SUnregistered);
    // Never stands in the way of a save: no refusal text, TRUE.
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
};
