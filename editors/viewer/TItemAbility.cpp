// TItemAbility: an ability and its blocks.
#include "TItemAbility.h"

// Ties the owned block list to the count in the ability image, rewriting that count after each
// successful SetEffect.
TItemAbility::TItemAbility() = default;

int TItemAbility::SetEffect(int nIndex, TEffect* pEffect)
{
    if (!m_aEffects.Set(nIndex, pEffect)) {
        return EffectCount();
    }
    SetBlockCount(EffectCount());
    return EffectCount();
}

TEffect* TItemAbility::GetEffect(int nIndex) const
{
    return m_aEffects.Get(nIndex);
}
