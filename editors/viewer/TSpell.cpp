// TSpell: the spell model.
#include "TSpell.h"

// Keeps a spell's two owned lists and the counts in its inherited header in step: a replacement
// that is accepted writes the list's new size into the image before the call returns.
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
    return m_aAbilities.Get(nIndex);
}

// An index is not stable across this call, because the new ability is appended and then sorted.
// With levels 1, 3, 5, replacing index 1 by a level 7 ability gives 1, 5, 7, so it ends up at
// index 2.
void TSpell::SetAbility(int nIndex, TSpellAbility* pAbility)
{
    if (!m_aAbilities.Set(nIndex, pAbility)) {
        return;
    }
    SetAbilityCount(AbilityCount());
    // Abilities of one level keep their order here (the order among them is not promised).
    m_aAbilities.StableSort([](const TSpellAbility* a, const TSpellAbility* b) {
        return CompareAbilityLevels(a, b) < 0;
    });
}

int TSpell::SetEffect(int nIndex, TEffect* pEffect)
{
    if (!m_aEffects.Set(nIndex, pEffect)) {
        return EffectCount();
    }
    SetGlobalCount(EffectCount());
    return EffectCount();
}

TEffect* TSpell::GetEffect(int nIndex) const
{
    return m_aEffects.Get(nIndex);
}

void TSpell::Clear()
{
    m_aAbilities.Clear();
    m_aEffects.Clear();
    Reset();
}
