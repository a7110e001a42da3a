// CItem: an item held by a creature, a container or a store.
//
// TEMPORARY stand-in: issue 15 (the game record formats) replaces it. It keeps the item's resource
// name, which the item-exclusion rule reads.
#pragma once

#include "CResRef.h"

class CItem {
public:
    CItem() { }
    explicit CItem(const CResRef& cRes) : m_cResRef(cRes) { }

    const CResRef& GetResRef() const { return m_cResRef; }

    CResRef m_cResRef;
};
