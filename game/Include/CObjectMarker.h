// CObjectMarker: the selection-marker object of an area. The area builds one per load and keeps it
// on its back list at (-1, -1).
//
// TEMPORARY stand-in (replaced by issue 23): the type code (0x40) and the save and time checks
// (it never blocks a save and keeps through a time skip); it draws nothing.
#pragma once

#include "CGameObject.h"

class CObjectMarker : public CGameObject {
public:
    // Registers in the object table of the application's game object (the id stays -1 without
    // one, or when the table has no room). The table's Clean deletes it with the game.
    CObjectMarker();
    // An unregistered marker (the caller enters it into its own game's table).
    struct SUnregistered { };
    explicit CObjectMarker(SUnregistered);
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    BOOL CompressTime(DWORD deltaTime) override;
};
