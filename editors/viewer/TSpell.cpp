// TSpell: the spell model.
#include "TSpell.h"

#include <algorithm>

int CompareAbilityLevels(const TSpellAbility* pFirst, const TSpellAbility* pSecond)
{
    const int nFirst = pFirst->GetLevel();
    const int nSecond = pSecond->GetLevel();
    return nFirst < nSecond ? -1 : (nFirst > nSecond ? 1 : 0);
}

TSpell::TSpell() = default;

TSpell::~TSpell()
{
    Clear();
}

TSpellAbility* TSpell::GetAbility(int nIndex) const
{
    return nIndex >= 0 && nIndex < AbilityCount() ? m_aAbilities[nIndex].get() : nullptr;
}

void TSpell::SetAbility(int nIndex, TSpellAbility* pAbility)
{
    std::unique_ptr<TSpellAbility> pOwned(pAbility);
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
    // Abilities of one level keep their order here (the order among them is not promised).
    std::stable_sort(m_aAbilities.begin(), m_aAbilities.end(),
        [](const std::unique_ptr<TSpellAbility>& a, const std::unique_ptr<TSpellAbility>& b) {
            return CompareAbilityLevels(a.get(), b.get()) < 0;
        });
}

int TSpell::SetEffect(int nIndex, TEffect* pEffect)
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

TEffect* TSpell::GetEffect(int nIndex) const
{
    return nIndex >= 0 && nIndex < EffectCount() ? m_aEffects[nIndex].get() : nullptr;
}

void TSpell::Clear()
{
    m_aAbilities.clear();
    m_aEffects.clear();
    Reset();
}
