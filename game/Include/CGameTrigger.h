// CGameTrigger: a region trigger of an area (object type CGameObject::TYPE_TRIGGER).
//
// TEMPORARY (replaced by a later issue: region triggers). Only what the area queries read: the
// region kind (2 = travel region), the destination area of an exit and the flag word. The record
// owner's stand-in, which carries the region's sub-record, takes this file's place.
#pragma once

#include "CGameAIBase.h"
#include "CResRef.h"

class CGameTrigger : public CGameAIBase {
public:
    CGameTrigger() { m_objectType = TYPE_TRIGGER; }

    WORD m_triggerType = 0;
    CResRef m_destArea;
    DWORD m_dwFlags = 0;
};
