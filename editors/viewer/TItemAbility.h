// TItemAbility: an item ability with the feature blocks it owns.
#pragma once

#include "TEffect.h"
#include "TOwnedList.h"
#include "TItemAbilityFile.h"

class TItemAbility : public TItemAbilityFile {
public:
    // New-ability values and no blocks.
    TItemAbility();

    // Index below 0: nothing (the block given is freed). Otherwise a block standing at the index
    // is freed and removed, the given block (taken over) is appended, and the block count becomes
    // the list's count, which is returned.
    int SetEffect(int nIndex, TEffect* pEffect);
    // The block at the index, null outside the list.
    TEffect* GetEffect(int nIndex) const;
    int EffectCount() const { return m_aEffects.Count(); }

private:
    TOwnedList<TEffect> m_aEffects;
};
