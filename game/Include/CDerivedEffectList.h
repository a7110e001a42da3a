// CDerivedEffectList: effects that a creature's hits hand on to their targets, filled by effects.
//
// The list owns its entries (CGameEffect*): ClearAll and the destructor delete them through
// their virtual destructor; assignment clears this list and appends each entry's Copy.
#pragma once

#include "PlTypes.h"
#include "afx/CPtrList.h"

class CGameEffect;

class CDerivedEffectList : public CPtrList {
public:
    CDerivedEffectList();
    ~CDerivedEffectList() override;
    CDerivedEffectList& operator=(const CDerivedEffectList& other);

    // Appends an entry; the list owns it from then on.
    void AddEffect(CGameEffect* pEffect) { AddTail(pEffect); }
    void ClearAll();
};
