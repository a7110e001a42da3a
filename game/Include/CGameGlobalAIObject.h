// CGameGlobalAIObject: the game's global scripted object. The game object makes one when it sets
// a game up, enters it into its object table (and drops it when the table has no room), installs
// the game script at level 7 and keeps its id; the world screen's tick runs its AI, and the object
// table deletes it with the game. It stays alive when it leaves an area.
#pragma once

#include "CGameAIBase.h"

class CGameGlobalAIObject : public CGameAIBase {
public:
    // Built unregistered; the owner enters it into its object table.
    CGameGlobalAIObject();
    // Never stands in the way of a save: no refusal text, TRUE.
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    // Keeps its timers when time is skipped.
    BOOL CompressTime(DWORD deltaTime) override;
};
