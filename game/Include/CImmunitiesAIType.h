// CImmunitiesAIType: the creature types a creature is protected from, each entry a script object
// specifier. Filled by effects; asked with OnList by the AI and the area searches.
//
// The list owns its entries (CAIObjectType*): ClearAll and the destructor delete them;
// assignment clears this list and appends copies.
#pragma once

#include "PlTypes.h"
#include "afx/CPtrList.h"

class CAIObjectType;

class CImmunitiesAIType : public CPtrList {
public:
    CImmunitiesAIType();
    ~CImmunitiesAIType() override;
    CImmunitiesAIType& operator=(const CImmunitiesAIType& other);

    // Appends a copy of the type.
    void AddType(const CAIObjectType& type);
    void ClearAll();

    // TRUE when the type matches some entry by the script object match.
    BOOL OnList(const CAIObjectType& type) const;
};
