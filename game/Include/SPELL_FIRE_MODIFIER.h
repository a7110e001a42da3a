// SPELL_FIRE_MODIFIER: how one immediate spell release (CGameAIBase::FireSpell and FireSpellPoint)
// differs from the spell's own data. Only the wild surge passes one.
//
// A record with both percentages and the level percent at 100, m_bApplyEffects TRUE and
// everything else 0 changes nothing (the default values below).
#pragma once

#include "PlTypes.h"

struct SPELL_FIRE_MODIFIER {
    // When non-zero, replaces the ability's projectile type.
    WORD m_nProjectileType = 0;
    // The projectile's speed becomes speed * percent / 100 (unsigned, 16 bits kept).
    DWORD m_nSpeedPercent = 100;
    // Every effect of timing mode 0 gets duration * percent / 100 (unsigned).
    DWORD m_nDurationPercent = 100;
    // The caster level becomes level * percent / 100, before the minimum of 1.
    SHORT m_nLevelPercent = 100;
    // FALSE: no effect of the ability is built (the projectile flies empty).
    BOOL m_bApplyEffects = TRUE;
    // Added to every effect's saving-throw bonus.
    LONG m_nSaveBonus = 0;
    // TRUE: the projectile affects every object.
    BOOL m_bAffectAll = FALSE;
    // TRUE: effects on the caster itself travel on the projectile instead of arriving at once.
    BOOL m_bSelfOnProjectile = FALSE;
};
