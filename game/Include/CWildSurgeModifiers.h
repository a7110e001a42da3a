// CWildSurgeModifiers: how one immediate spell release (CGameAIBase::FireSpell and FireSpellPoint)
// differs from the spell's own data. Only the wild surge passes one, built anew for every pass of
// the surge (formerly SPELL_FIRE_MODIFIER, with the fields m_nProjectileType, m_nSpeedPercent,
// m_nDurationPercent, m_nLevelPercent, m_bApplyEffects, m_nSaveBonus, m_bAffectAll and
// m_bSelfOnProjectile).
//
// A record at the default values below changes nothing.
#pragma once

#include "PlTypes.h"

struct CWildSurgeModifiers {
    // When non-zero, replaces the ability's projectile type.
    WORD m_projectile = 0;
    // The projectile's speed becomes speed * percent / 100 (16 bits kept).
    LONG m_speedPercent = 100;
    // Every effect of timing mode 0 gets duration * percent / 100.
    LONG m_durationPercent = 100;
    // The caster level becomes level * percent / 100, before the minimum of 1.
    LONG m_levelPercent = 100;
    // FALSE: no effect of the ability is built (the projectile flies empty).
    BOOL m_applyEffects = TRUE;
    // Added to every effect's saving-throw bonus.
    LONG m_saveBonusAdd = 0;
    // TRUE: the projectile affects objects of any kind.
    BOOL m_anyTarget = FALSE;
    // TRUE: effects on the caster itself travel on the projectile instead of arriving at once.
    BOOL m_selfWithProjectile = FALSE;
};
