// CGameEffectSparkle (41): sparks on the creature, thrown toward the effect's source
// (parameter 2 = 1, an explosion) or renewed every tick while the effect would last (3).
//
// Threads: the game-loop thread, inside the creature's effect pass; the particle object enters
// the creature's area on that thread and lives on after the effect has ended.
#include "CGameEffectSparkle.h"

#include <cmath>

#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CParticleEffect.h"
#include "EffectTiming.h"

namespace {

constexpr LONG SPARKLE_EXPLOSION = 1;
constexpr LONG SPARKLE_CONTINUOUS = 3;
constexpr WORD EXPLOSION_BURSTS = 25;
// How far toward the source the sparks start.
constexpr LONG TOWARD_SOURCE = 15;
// The most bursts the particle object counts.
constexpr LONG MAX_BURSTS = 0xFFFF;

} // namespace

CGameEffectSparkle::CGameEffectSparkle(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectSparkle::Copy()
{
    return CopyAs<CGameEffectSparkle>();
}

CPoint CGameEffectSparkle::SparklePoint(const CPoint& pos, const CPoint& source)
{
    const BOOL bUnset = source.x == -1 && source.y == -1;
    if (bUnset || (source.x == pos.x && source.y == pos.y)) {
        return CPoint(pos.x, pos.y + 1);
    }
    const double dx = static_cast<double>(source.x) - pos.x;
    const double dy = static_cast<double>(source.y) - pos.y;
    const LONG nDistance = static_cast<LONG>(std::sqrt(dx * dx + dy * dy));
    if (nDistance == 0) {
        // A source less than a pixel away: as the creature's own point.
        return CPoint(pos.x, pos.y + 1);
    }
    return CPoint(pos.x + static_cast<LONG>(dx * TOWARD_SOURCE / nDistance),
        pos.y + static_cast<LONG>(dy * TOWARD_SOURCE / nDistance));
}

BOOL CGameEffectSparkle::ApplyEffect(CGameSprite* pSprite)
{
    m_done = TRUE;
    CGameArea* pArea = pSprite->GetArea();
    if (pArea == nullptr) {
        return TRUE;
    }
    LONG nHeight = 0;
    if (CAnimationBase* pAnimation = pSprite->GetAnimation()) {
        RECT rFrame { 0, 0, 0, 0 };
        POINT ptCenter { 0, 0 };
        pAnimation->GetCurrentCenter(rFrame, ptCenter, pSprite->m_posZ);
        nHeight = (rFrame.bottom - rFrame.top) * 8 / 10;
    }
    const CPoint source(m_sourceX, m_sourceY);
    const CPoint point = SparklePoint(pSprite->m_pos, source);
    const SHORT nKind = static_cast<SHORT>(m_param1 & 0xFFFF);
    CParticleEffect* pSparks = nullptr;
    switch (m_param2 & 0xFFFF) {
    case SPARKLE_EXPLOSION:
        pSparks = new CParticleEffect(nKind, CParticleEffect::TYPE_EXPLOSION, EXPLOSION_BURSTS);
        pSparks->SetExplosionTarget(source);
        break;
    case SPARKLE_CONTINUOUS: {
        // One burst per tick while the effect would last, within what the object counts; an end
        // that has passed makes no sparks.
        const LONG nTicks = static_cast<LONG>(m_duration - EffectTiming::Now());
        if (nTicks < 0) {
            return TRUE;
        }
        pSparks = new CParticleEffect(
            nKind, CParticleEffect::TYPE_CONTINUOUS, static_cast<WORD>(nTicks > MAX_BURSTS ? MAX_BURSTS : nTicks));
        break;
    }
    default:
        return TRUE;
    }
    // The object is owned by the object table and the area from here, and deletes itself when
    // it is done (or at once when the table is full).
    pSparks->AddToArea(pArea, point, nHeight, CGameObject::LIST_FRONT);
    return TRUE;
}
