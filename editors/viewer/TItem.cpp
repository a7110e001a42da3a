// TItem: the item model.
#include "TItem.h"

TItem::TItem()
{
    Clear();
}

TItem::~TItem()
{
    Clear();
}

TItemAbility* TItem::GetAbility(int nIndex) const
{
    return nIndex >= 0 && nIndex < AbilityCount() ? m_aAbilities[nIndex].get() : nullptr;
}

void TItem::SetAbility(int nIndex, TItemAbility* pAbility)
{
    std::unique_ptr<TItemAbility> pOwned(pAbility);
    if (nIndex < 0) {
        return;
    }
    if (nIndex < AbilityCount()) {
        m_aAbilities.erase(m_aAbilities.begin() + nIndex);
    }
    if (pOwned) {
        m_aAbilities.push_back(std::move(pOwned));
    }
    SetAbilityCount(AbilityCount());
}

int TItem::SetEffect(int nIndex, TEffect* pEffect)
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
    SetGlobalCount(EffectCount());
    return EffectCount();
}

TEffect* TItem::GetEffect(int nIndex) const
{
    return nIndex >= 0 && nIndex < EffectCount() ? m_aEffects[nIndex].get() : nullptr;
}

void TItem::Clear()
{
    m_aAbilities.clear();
    m_aEffects.clear();
    Reset();
}
