// CKeyTableEntry: one slot of the key table (CKeyTable).
//
// A slot holds one resource's name and type, its locator, the shared resource object (made on the
// first CKeyTable::GetResObject and owned by the entry) and the number of holders of that object.
// An empty slot has the empty name, type 0xFFFF, locator 0xFFFFFFFF, no object, no users and
// m_bFound 0.
//
// Entries are changed only by the key table under its exclusive lock. Growth and removal move
// entries to other slots (and re-point each moved object's m_pKey), so a pointer to an entry is
// good only until the table next changes.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"

class CRes;

class CKeyTableEntry {
public:
    CKeyTableEntry() { Clear(); }

    // Makes the slot empty. The object pointer is forgotten, not destroyed.
    void Clear()
    {
        m_resRef = CResRef();
        m_pRes = nullptr;
        m_dwID = 0xFFFFFFFF;
        m_nUsers = 0;
        m_nType = 0xFFFF;
        m_bFound = FALSE;
    }

    BOOL IsEmpty() const { return m_resRef.IsEmpty(); }

    CResRef m_resRef; // the name, normalised
    CRes* m_pRes; // the shared object, null until the first user asks for it
    DWORD m_dwID; // the locator
    WORD m_nUsers; // number of GetResObject holders of m_pRes
    WORD m_nType; // the resource type code
    BOOL m_bFound; // added by the last reading of the key file or directory scan
};
