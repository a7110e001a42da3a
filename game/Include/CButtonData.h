// CButtonData: one action-button record of a creature (a quick weapon, quick spell or quick item
// button, or an entry of an item's ability list).
//
// TEMPORARY stand-in: the world-screen-completion issue replaces it with the real record (icons,
// names, counts, ability references). It keeps which item slot and ability, or which spell, the
// button stands for.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

struct CButtonData {
    CButtonData()
        : m_nSlot(-1)
        , m_nAbility(-1)
    {
    }

    CResRef m_resRef; // the item in the slot, or the spell
    SHORT m_nSlot; // the item slot; -1 for a spell or an empty button
    SHORT m_nAbility; // the item ability; -1 for a spell or an empty button
};
