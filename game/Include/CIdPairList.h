// CIdPairList: ids with a count each, filled by effects: spell schools or secondary types whose
// spells a creature absorbs or turns back a number of times.
//
// The list owns its entries (CIdPair*): ClearAll and the destructor delete them; assignment
// clears this list and appends copies.
#pragma once

#include "PlTypes.h"
#include "afx/CPtrList.h"

class CIdPair;

class CIdPairList : public CPtrList {
public:
    CIdPairList();
    ~CIdPairList() override;
    CIdPairList& operator=(const CIdPairList& other);

    void AddPair(DWORD nId, LONG nValue);
    void ClearAll();

    // TRUE when an entry's id equals nId.
    BOOL OnList(DWORD nId) const;
};
