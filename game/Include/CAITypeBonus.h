// CAITypeBonus: an entry of a CAITypeBonusList: a script object specifier and the signed bonus
// that applies against creatures of that type.
#pragma once

#include "CAIObjectType.h"
#include "PlTypes.h"

class CAITypeBonus {
public:
    CAITypeBonus(const CAIObjectType& type, LONG nBonus)
        : m_type(type)
        , m_nBonus(nBonus)
    {
    }

    CAIObjectType m_type;
    LONG m_nBonus;
};
