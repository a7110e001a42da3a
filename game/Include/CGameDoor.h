// CGameDoor: a door of an area (object type CGameObject::TYPE_DOOR).
//
// TEMPORARY (replaced by a later issue: doors). Only what the area queries read: the door's flag
// word (bit 0x1 open, 0x2 locked ...). The record owner's stand-in, which carries the door's
// sub-record, takes this file's place.
#pragma once

#include "CGameAIBase.h"

class CGameDoor : public CGameAIBase {
public:
    CGameDoor() { m_objectType = TYPE_DOOR; }

    DWORD m_dwFlags = 0;
};
