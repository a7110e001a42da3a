// CObjectMarker: the selection-marker object of an area. The area builds one per load and keeps it
// on its back list at (-1, -1).
//
// TEMPORARY stand-in (replaced by issue 23): the type code (0x40) only; it draws nothing.
#pragma once

#include "CGameObject.h"

class CObjectMarker : public CGameObject {
public:
    // Registers in the object table of the application's game object (the id stays -1 without
    // one, or when the table has no room). The table's Clean deletes it with the game.
    CObjectMarker();
};
