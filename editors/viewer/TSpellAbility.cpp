// TSpellAbility: an ability and its blocks.
#include "TSpellAbility.h"

// Ties the owned block list to the count in the ability's image: an accepted SetEffect stores the
// list's new size there.
TSpellAbility::TSpellAbility()
{
    m_aAbility[13] = 0;
    SetBlockCount(0);
}

int TSpellAbility::SetEffect(int nIndex, TEffect* pEffect)
{
    if (!m_aEffects.Set(nIndex, pEffect)) {
        return EffectCount();
    }
    SetBlockCount(EffectCount());
    return EffectCount();
}

TEffect* TSpellAbility::GetEffect(int nIndex) const
{
    return m_aEffects.Get(nIndex);
}
