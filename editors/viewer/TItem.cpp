// TItem: the item model.
#include "TItem.h"

// Keeps the header's ability and global counts equal to the sizes of two owned lists. Each setter
// writes the list's count back after a successful change, and Clear empties both lists before
// resetting the header.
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
    return m_aAbilities.Get(nIndex);
}

void TItem::SetAbility(int nIndex, TItemAbility* pAbility)
{
    if (!m_aAbilities.Set(nIndex, pAbility)) {
        return;
    }
    SetAbilityCount(AbilityCount());
}

int TItem::SetEffect(int nIndex, TEffect* pEffect)
{
    if (!m_aEffects.Set(nIndex, pEffect)) {
        return EffectCount();
    }
    SetGlobalCount(EffectCount());
    return EffectCount();
}

TEffect* TItem::GetEffect(int nIndex) const
{
    return m_aEffects.Get(nIndex);
}

void TItem::Clear()
{
    m_aAbilities.Clear();
    m_aEffects.Clear();
    Reset();
}
