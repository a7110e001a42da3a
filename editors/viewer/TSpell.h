// TSpell: a spell model: the header image, the abilities (sorted by level, lowest first) and the
// global feature blocks, all owned.
#pragma once

#include "TEffect.h"
#include "TOwnedList.h"
#include "TSpellAbility.h"
#include "TSpellFile.h"

// -1 when the first ability's level is lower, 1 when higher, 0 when equal (signed 16-bit).
int CompareAbilityLevels(const TSpellAbility* pFirst, const TSpellAbility* pSecond);

class TSpell : public TSpellFile {
public:
    // A reset header, no abilities, no blocks.
    TSpell();
    ~TSpell();

    // The ability at the index, null below 0 or not below the count.
    TSpellAbility* GetAbility(int nIndex) const;
    int AbilityCount() const { return m_aAbilities.Count(); }
    // Index below 0: nothing (the ability given is freed). Otherwise an ability standing at the
    // index is freed and removed, the given one (taken over) is appended, the header's ability
    // count becomes the list's count and the list is sorted by level.
    void SetAbility(int nIndex, TSpellAbility* pAbility);
    // The same for the global blocks (appended, not sorted); returns the new global count.
    int SetEffect(int nIndex, TEffect* pEffect);
    TEffect* GetEffect(int nIndex) const;
    int EffectCount() const { return m_aEffects.Count(); }
    // Frees every ability and global block, then resets the header.
    void Clear();

private:
    TOwnedList<TSpellAbility> m_aAbilities;
    TOwnedList<TEffect> m_aEffects;
};
