// CGameEffectAttackNo: changing a creature's attacks per round on its own scale.
#include "CGameEffectAttackNo.h"

#include <algorithm>
#include <cstdint>

#include "CGameSprite.h"

namespace {

// The top of the lower scale; the upper one runs from 6 to 10.
constexpr LONGLONG ATTACKS_LOWER_TOP = 5;
constexpr LONGLONG ATTACKS_UPPER_LOW = 6;
constexpr LONGLONG ATTACKS_UPPER_TOP = 10;

// A percentage of the record's value on the scale picked by bLower.
LONGLONG Percentage(LONGLONG nBase, LONGLONG nPercent, bool bLower)
{
    if (bLower) {
        return std::clamp<LONGLONG>(nBase * nPercent / 100, 1, ATTACKS_LOWER_TOP);
    }
    return std::clamp<LONGLONG>((nBase - ATTACKS_LOWER_TOP) * nPercent / 100 + ATTACKS_LOWER_TOP,
        ATTACKS_UPPER_LOW, ATTACKS_UPPER_TOP);
}

} // namespace

CGameEffectAttackNo::CGameEffectAttackNo(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAttackNo::Copy()
{
    return CopyAs<CGameEffectAttackNo>();
}

BOOL CGameEffectAttackNo::ApplyEffect(CGameSprite* pSprite)
{
    const BOOL bPermanent = m_timing == TIMING_PERMANENT;
    BYTE& nBase = pSprite->m_baseStats.m_numberOfAttacks;
    SHORT& nLive = pSprite->m_derivedStats.m_nNumberOfAttacks;
    const LONGLONG nWord = static_cast<int16_t>(static_cast<WORD>(m_param1));
    const bool bBaseLower = nBase <= ATTACKS_LOWER_TOP;

    switch (m_param2) {
    case 0:
        if (bPermanent) {
            const LONGLONG n
                = static_cast<LONGLONG>(nBase) + static_cast<int8_t>(static_cast<BYTE>(m_param1));
            nBase = static_cast<BYTE>(bBaseLower
                    ? std::clamp<LONGLONG>(n, 0, ATTACKS_LOWER_TOP)
                    : std::clamp<LONGLONG>(n, ATTACKS_UPPER_LOW, ATTACKS_UPPER_TOP));
        } else {
            SHORT& nBonus = pSprite->m_bonusStats.m_nNumberOfAttacks;
            nBonus = static_cast<SHORT>(static_cast<WORD>(nBonus + nWord));
        }
        break;
    case 1:
        if (bPermanent) {
            nBase = static_cast<BYTE>(std::min<LONG>(static_cast<BYTE>(m_param1), ATTACKS_UPPER_TOP));
        } else if (nLive != 0) {
            // A creature without attacks keeps none.
            nLive = static_cast<SHORT>(std::min<LONG>(static_cast<BYTE>(m_param1), ATTACKS_UPPER_TOP));
        }
        break;
    case 2:
        if (bPermanent) {
            nBase = static_cast<BYTE>(Percentage(nBase, nWord, bBaseLower));
        } else {
            // The live value picks the scale; the value is still the record's percentage.
            nLive = static_cast<SHORT>(Percentage(nBase, nWord, nLive <= ATTACKS_LOWER_TOP));
        }
        break;
    default:
        EndOnUnhandledValue(m_param2);
        return TRUE;
    }
    if (bPermanent) {
        m_forceRepass = TRUE;
        m_done = TRUE;
    } else {
        m_done = FALSE;
    }
    return TRUE;
}
