// SetCasterLevel: makes a test creature cast at a level of its own choosing. The creature becomes
// a single-class mage (class 1) of that level, or a cleric (class 3) for priest spells, in all
// three of its object types, its record and both statistics blocks, so that a statistics rebuild
// keeps it. GetCasterLevel then answers the level (1 for levels below 2) for mage, priest
// (bPriest) and other spells.
#pragma once

#include "CGameSprite.h"

inline void SetCasterLevel(CGameSprite& sprite, INT nLevel, BOOL bPriest = FALSE)
{
    const BYTE nClass = bPriest ? 3 : 1;
    sprite.m_typeAI.m_class = nClass;
    sprite.m_typeAIOriginal.m_class = nClass;
    sprite.m_typeAIPersistent.m_class = nClass;
    sprite.m_baseStats.m_level1 = static_cast<BYTE>(nLevel);
    sprite.m_derivedStats.m_nLevel1 = static_cast<WORD>(nLevel);
    sprite.m_tempStats.m_nLevel1 = static_cast<WORD>(nLevel);
}
