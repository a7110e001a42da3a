// TSpellAbility: a spell ability with the feature blocks it owns.
#pragma once

#include "TEffect.h"
#include "TOwnedList.h"
#include "TSpellAbilityFile.h"

class TSpellAbility : public TSpellAbilityFile {
public:
    // New-ability values, no blocks, byte 13 and the block count 0.
    TSpellAbility();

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
