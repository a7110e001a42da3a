// CAITypeBonusList: bonuses (to hit, to damage, to saves) against creature types, filled by
// effects.
//
// The list owns its entries (CAITypeBonus*): ClearAll and the destructor delete them;
// assignment clears this list and appends copies.
#pragma once

#include "PlTypes.h"
#include "afx/CPtrList.h"

class CAIObjectType;

class CAITypeBonusList : public CPtrList {
public:
    CAITypeBonusList();
    ~CAITypeBonusList() override;
    CAITypeBonusList& operator=(const CAITypeBonusList& other);

    // Appends an entry with a copy of the type.
    void AddBonus(const CAIObjectType& type, LONG nBonus);
    void ClearAll();

    // The bonus of the first entry whose type the given type matches; 0 when none does.
    LONG GetBonus(const CAIObjectType& type) const;
};
