// CGameEffectStat143: effect 246 (see the header).
#include "CGameEffectStat143.h"

#include <algorithm>

#include "CGameSprite.h"
#include "EffectOpcodeSupport.h"

namespace {

// What the effect adds to the hit points, and its icon.
constexpr LONG STAT143_HIT_POINTS = 15;
constexpr SHORT STAT143_ICON = 4;

} // namespace

CGameEffectStat143::CGameEffectStat143(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectStat143::Copy()
{
    return CopyAs<CGameEffectStat143>();
}

BOOL CGameEffectStat143::ApplyEffect(CGameSprite* pSprite)
{
    CDerivedStats& stats = pSprite->m_derivedStats;
    stats.m_nMaxHitPoints = static_cast<SHORT>(stats.m_nMaxHitPoints + STAT143_HIT_POINTS);
    // The current hit points rise once per effect; the field is the creature record's, kept for
    // good, so it is held within its 16 bits rather than wrapping to a negative count.
    if (m_firstCall) {
        const LONG nHitPoints = pSprite->m_baseStats.m_hitPoints + STAT143_HIT_POINTS;
        pSprite->m_baseStats.m_hitPoints = static_cast<SHORT>(std::min<LONG>(nHitPoints, 32767));
        m_firstCall = FALSE;
    }
    EffectOpcodeSupport::AddPortraitIcon(*pSprite, STAT143_ICON);
    stats.m_nStat50 = static_cast<SHORT>(stats.m_nStat50 + 1);
    stats.m_nTHAC0 = static_cast<SHORT>(stats.m_nTHAC0 - 1);
    stats.m_nStat143 = m_param2;
    return TRUE;
}
