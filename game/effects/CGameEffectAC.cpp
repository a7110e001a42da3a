// CGameEffectAC: lowering a creature's armour class or one of its modifiers.
#include "CGameEffectAC.h"

#include <algorithm>
#include <cstdint>

#include "CGameSprite.h"

namespace {

// Lies outside the field numbers BaseField knows, so ApplyEffect has to test for it before that
// lookup, which would return null.
constexpr LONG AC_SET_IF_LOWER = 16;
constexpr LONGLONG AC_LOW = -20;
constexpr LONGLONG AC_HIGH = 20;

// The record's field and the statistic of an m_param2 of 0, 1, 2, 4 or 8; NULL for any other.
SHORT* BaseField(CCreatureFileHeader& base, LONG nField)
{
    switch (nField) {
    case 0:
        return &base.m_armorClass;
    case 1:
        return &base.m_armorClassModifiers[0];
    case 2:
        return &base.m_armorClassModifiers[1];
    case 4:
        return &base.m_armorClassModifiers[2];
    case 8:
        return &base.m_armorClassModifiers[3];
    default:
        return nullptr;
    }
}

SHORT* LiveField(CDerivedStats& stats, LONG nField)
{
    switch (nField) {
    case 0:
        return &stats.m_nArmorClass;
    case 1:
        return &stats.m_nACModifier1;
    case 2:
        return &stats.m_nACModifier2;
    case 4:
        return &stats.m_nACModifier3;
    // Meant for 8 but catches every other number too, so call this only once BaseField has
    // accepted the same value.
    default:
        return &stats.m_nACModifier4;
    }
}

SHORT HoldAC(LONGLONG n)
{
    // Clamping while still 64 bits wide means the narrowing cast can't wrap.
    return static_cast<SHORT>(std::clamp(n, AC_LOW, AC_HIGH));
}

} // namespace

CGameEffectAC::CGameEffectAC(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAC::Copy()
{
    return CopyAs<CGameEffectAC>();
}

BOOL CGameEffectAC::ApplyEffect(CGameSprite* pSprite)
{
    const BOOL bPermanent = m_timing == TIMING_PERMANENT;
    // Only the low 16 bits count, read as signed: an m_param1 of 65535 is -1.
    const LONGLONG nAmount = static_cast<int16_t>(static_cast<WORD>(m_param1));
    CCreatureFileHeader& base = pSprite->m_baseStats;

    if (m_param2 == AC_SET_IF_LOWER) {
        if (bPermanent) {
            // The lower value wins: 10 with an amount of 4 becomes 4, while 3 stays 3.
            base.m_armorClass = HoldAC(std::min<LONGLONG>(base.m_armorClass, nAmount));
            m_forceRepass = TRUE;
            m_done = TRUE;
        } else {
            SHORT& nLive = pSprite->m_derivedStats.m_nArmorClass;
            // Written straight to the derived value, not m_bonusStats, and without the -20 to 20
            // limit.
            nLive = static_cast<SHORT>(std::min<LONGLONG>(nLive, nAmount));
        }
        return TRUE;
    }
    SHORT* pBase = BaseField(base, m_param2);
    if (pBase == nullptr) {
        // Sets m_done, so the effect ends with no field changed.
        EndOnUnhandledValue(m_param2);
        return TRUE;
    }
    // The amount is subtracted, so a positive one lowers the field: 5 less 3 gives 2, and -18 less
    // 4 is held at -20.
    if (bPermanent) {
        *pBase = HoldAC(*pBase - nAmount);
        m_forceRepass = TRUE;
        m_done = TRUE;
    } else {
        // Collected with the other increments of the pass, wrapping as the record's sums do.
        SHORT& nBonus = *LiveField(pSprite->m_bonusStats, m_param2);
        nBonus = static_cast<SHORT>(static_cast<WORD>(nBonus - nAmount));
        m_done = FALSE;
    }
    return TRUE;
}
