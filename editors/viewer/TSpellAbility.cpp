// TSpellAbility: an ability and its blocks.
#include "TSpellAbility.h"

TSpellAbility::TSpellAbility()
{
    m_aAbility[13] = 0;
    SetBlockCount(0);
}

int TSpellAbility::SetEffect(int nIndex, TEffect* pEffect)
{
    std::unique_ptr<TEffect> pOwned(pEffect);
    if (nIndex < 0) {
        return EffectCount();
    }
    if (nIndex < EffectCount()) {
        m_aEffects.erase(m_aEffects.begin() + nIndex);
    }
    if (pOwned) {
        m_aEffects.push_back(std::move(pOwned));
    }
    SetBlockCount(EffectCount());
    return EffectCount();
}

TEffect* TSpellAbility::GetEffect(int nIndex) const
{
    return nIndex >= 0 && nIndex < EffectCount() ? m_aEffects[nIndex].get() : nullptr;
}
