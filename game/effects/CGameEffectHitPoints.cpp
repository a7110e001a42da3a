// CGameEffectHitPoints: changing a creature's maximum hit points for a time or for good.
#include "CGameEffectHitPoints.h"

#include <algorithm>
#include <climits>

#include "CGameSprite.h"

namespace {

// The death states (frozen, stone, the three special deaths, dead) that leave the maximum alone.
constexpr DWORD HIT_POINTS_DEATH_STATES = 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800;
constexpr SHORT HIT_POINTS_STAT_LUCK = 32;

SHORT HoldShort(LONGLONG n)
{
    return static_cast<SHORT>(std::clamp<LONGLONG>(n, SHRT_MIN, SHRT_MAX));
}

// A percentage of the record's maximum (read unsigned), truncated toward zero; 1 at the least.
SHORT PercentOf(SHORT nBaseMaximum, LONGLONG nPercent)
{
    const LONGLONG n = static_cast<LONGLONG>(static_cast<WORD>(nBaseMaximum)) * nPercent / 100;
    return n <= 1 ? 1 : HoldShort(n);
}

} // namespace

CGameEffectHitPoints::CGameEffectHitPoints(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, TRUE, -1)
{
}

CGameEffect* CGameEffectHitPoints::Copy()
{
    return CopyAs<CGameEffectHitPoints>();
}

BOOL CGameEffectHitPoints::UsesDice()
{
    return TRUE;
}

void CGameEffectHitPoints::OnAddSpecific(CGameSprite* /*pSprite*/) { }

BOOL CGameEffectHitPoints::ApplyEffect(CGameSprite* pSprite)
{
    const CDerivedStats& last = *pSprite->GetActiveStats();
    CCreatureFileHeader& base = pSprite->m_baseStats;
    CDerivedStats& live = pSprite->m_derivedStats;

    // 1. The dead and the down keep their maximum.
    if (base.m_hitPoints <= 0 || (last.m_generalState & HIT_POINTS_DEATH_STATES) != 0) {
        m_done = TRUE;
        return TRUE;
    }

    // 2.
    AddDiceToParam1(static_cast<int>(last.GetAtOffset(HIT_POINTS_STAT_LUCK)));
    const LONGLONG a = static_cast<SHORT>(m_param1 & 0xFFFF);
    const SHORT a8 = static_cast<SHORT>(m_param1 & 0xFF);
    const BOOL bPermanent = m_timing == TIMING_PERMANENT;
    const LONGLONG nLastMaximum = last.m_nMaxHitPoints;

    // 3. By mode: the record and the live maximum for good, the live maximum only for a time.
    switch (m_param2) {
    case 0:
    case 3:
        if (bPermanent) {
            base.m_maxHitPoints = HoldShort(base.m_maxHitPoints + a);
        }
        live.m_nMaxHitPoints = HoldShort(live.m_nMaxHitPoints + a);
        if (m_param2 == 0) {
            // For a time the creature is healed once, on the effect's first application.
            if (bPermanent) {
                base.m_hitPoints = HoldShort(base.m_hitPoints + a);
            } else if (m_firstCall) {
                base.m_hitPoints = HoldShort(base.m_hitPoints + a);
                m_firstCall = FALSE;
            }
        }
        break;
    case 1:
    case 4:
        if (bPermanent) {
            base.m_maxHitPoints = a8;
        } else {
            live.m_nMaxHitPoints = a8;
        }
        break;
    case 2:
    case 5: {
        const SHORT nNew = PercentOf(base.m_maxHitPoints, a);
        if (bPermanent) {
            base.m_maxHitPoints = nNew;
        } else {
            live.m_nMaxHitPoints = nNew;
        }
        // Mode 2 heals by what the maximum gained since the last pass.
        if (m_param2 == 2 && nNew - nLastMaximum > 0) {
            base.m_hitPoints = HoldShort(base.m_hitPoints + (nNew - nLastMaximum));
        }
        break;
    }
    default:
        EndOnUnhandledValue(m_param2);
        return TRUE;
    }

    // 4.
    if (bPermanent) {
        m_done = TRUE;
        m_forceRepass = TRUE;
    } else {
        m_done = FALSE;
    }
    return TRUE;
}
