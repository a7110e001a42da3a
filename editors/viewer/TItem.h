// TItem: an item model: the header image, the abilities (in file order) and the global feature
// blocks, all owned.
#pragma once

#include "TEffect.h"
#include "TOwnedList.h"
#include "TItemAbility.h"
#include "TItemFile.h"

class TItem : public TItemFile {
public:
    // A reset header, no abilities, no blocks.
    TItem();
    ~TItem();

    // The ability at the index, null below 0 or not below the count.
    TItemAbility* GetAbility(int nIndex) const;
    int AbilityCount() const { return m_aAbilities.Count(); }
    // Index below 0: nothing (the ability given is freed). Otherwise an ability standing at the
    // index is freed and removed, the given one (taken over) is appended and the header's
    // ability count becomes the list's count. Abilities are not sorted.
    void SetAbility(int nIndex, TItemAbility* pAbility);
    // The same for the global blocks; returns the new global count.
    int SetEffect(int nIndex, TEffect* pEffect);
    TEffect* GetEffect(int nIndex) const;
    int EffectCount() const { return m_aEffects.Count(); }
    // Frees every ability and global block, then resets the header.
    void Clear();

private:
    TOwnedList<TItemAbility> m_aAbilities;
    TOwnedList<TEffect> m_aEffects;
};
