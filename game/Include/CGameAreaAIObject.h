// CGameAreaAIObject: the area's script object. The area builds one per load, enters it into the
// game's object table (and drops it when the table has no room), gives it the area script, keeps
// its id in m_iAreaAI and puts it on its back list at (0, 0); the area tick runs its AI every
// second tick. Removed from its area, it leaves the object table and deletes itself.
#pragma once

#include "CGameAIBase.h"

class CGameAreaAIObject : public CGameAIBase {
public:
    // Registers in the object table of the application's game object (the id stays -1 without
    // one, or when the table has no room).
    CGameAreaAIObject();
    // An unregistered object (the caller enters it into its own game's table).
    struct SUnregistered { };
    explicit CGameAreaAIObject(SUnregistered);
    // Never stands in the way of a save: no refusal text, TRUE.
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    // Keeps its timers when time is skipped.
    BOOL CompressTime(DWORD deltaTime) override;
};
