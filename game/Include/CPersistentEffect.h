// CPersistentEffect: a periodic effect object that a creature carries (poison, disease and the
// like) and steps once per statistics refresh.
//
// TEMPORARY stand-in (the effects-and-projectiles issue): the base only; nothing makes one yet.
// Ownership: the list that holds it deletes it through the virtual destructor.
#pragma once

#include "PlTypes.h"

class CGameSprite;

class CPersistentEffect {
public:
    CPersistentEffect() = default;
    virtual ~CPersistentEffect() = default;
    CPersistentEffect(const CPersistentEffect&) = delete;
    CPersistentEffect& operator=(const CPersistentEffect&) = delete;

    // One step on the creature; the base does nothing.
    virtual void Update(CGameSprite* /*pSprite*/, BOOL /*bArgument*/) { }

    // Set when the object has finished, or asks to be removed.
    BOOL m_bFinished = FALSE;
    BOOL m_bRemove = FALSE;
};
