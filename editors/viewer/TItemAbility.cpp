// TItemAbility: an ability and its blocks.
#include "TItemAbility.h"

TItemAbility::TItemAbility() = default;

int TItemAbility::SetEffect(int nIndex, TEffect* pEffect)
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

TEffect* TItemAbility::GetEffect(int nIndex) const
{
    return nIndex >= 0 && nIndex < EffectCount() ? m_aEffects[nIndex].get() : nullptr;
}
