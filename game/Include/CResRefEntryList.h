// CResRefEntryList: resource names (spells) with a value each, filled by effects: spells a
// creature is protected from or turns back.
//
// The list owns its entries (CResRefEntry*): ClearAll and the destructor delete them;
// assignment clears this list and appends copies.
#pragma once

#include "PlTypes.h"
#include "afx/CPtrList.h"

class CResRef;
class CResRefEntry;

class CResRefEntryList : public CPtrList {
public:
    CResRefEntryList();
    ~CResRefEntryList() override;
    CResRefEntryList& operator=(const CResRefEntryList& other);

    void AddEntry(const CResRef& res, LONG nValue);
    void ClearAll();

    // TRUE when an entry's name equals the given 8 bytes.
    BOOL OnList(const CResRef& res) const;
    // The first entry with that name (still owned by the list), or null.
    CResRefEntry* Find(const CResRef& res) const;
};
