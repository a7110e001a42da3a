// CProjectileFalling: the fall from one viewport height above the target, the slanted drift, and
// the impact that strikes the surroundings and leaves two visual effects.
#include "CProjectileFalling.h"

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CProjectileFamily.h"
#include "CParticleEffect.h"
#include "CVisualEffect.h"
#include "ProjectileAccess.h"
#include "TsLog.h"

using ProjectileAccess::ShareRetry;
using ProjectileAccess::Unshare;

namespace {

// The fall per update; a speed below 1 falls one pixel, so that the division by the speed and the
// landing stay defined.
LONG FallStep(SHORT nSpeed)
{
    return nSpeed > 0 ? nSpeed : 1;
}

} // namespace

CProjectileFalling::CProjectileFalling(const CResRef& sprite, const CAIObjectType& targetType)
    : CProjectileBAM(sprite)
    , m_bSlanted(0)
    , m_nDrift(0)
    , m_bImpact(0)
    , m_nImpactRadius(0)
    , m_targetType(targetType)
{
}

CProjectileFalling::~CProjectileFalling() = default;

// Takes the target's current position when the target can be shared, and the passed coordinates
// otherwise. A null area or a failed placement ends in deletion of the projectile, so a caller
// must not touch it after this call.
void CProjectileFalling::Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY,
    LONG /*extra1*/, WORD /*extra2*/)
{
    m_targetId = targetId;
    m_sourceId = sourceId;
    if (pArea == nullptr) {
        delete this;
        return;
    }
    CPoint ptTarget(targetX, targetY);
    CGameObject* pTarget = nullptr;
    if (ShareRetry(targetId, &pTarget) == CGameObjectArray::SUCCESS) {
        ptTarget = pTarget->GetPos();
        Unshare(targetId);
    }
    // The world screen shows the area through this rectangle: the fall starts one view height up.
    const LONG h = pArea->m_cOmnara.rViewPort.Height();
    LONG xStart = ptTarget.x;
    // A slanted fall starts to the side by the drift times the whole steps in the fall. With a
    // height of 400, speed 10 and drift 3 it starts 40 * 3 = 120 pixels left of the target, and
    // AIUpdate makes up 3 pixels per step.
    if (m_bSlanted) {
        xStart = ptTarget.x - (h / FallStep(m_nSpeed)) * m_nDrift;
    }
    if (!ProjectileAccess::RegisterAndPlace(*this, pArea, CPoint(xStart, ptTarget.y), h)) {
        return; // deleted: nothing is drawn or struck
    }
    PlaySound(m_fireSound, m_bLoopFireSound, FALSE);
    // The exact position holds 1024ths of a pixel, with y also stretched by 4/3, hence 4096 / 3. A
    // y of 300 becomes 409600. The product is formed in 64 bits because y * 4096 can pass the
    // range of a LONG.
    m_posExact = CPoint(xStart * 1024, static_cast<LONG>(static_cast<LONGLONG>(ptTarget.y) * 4096 / 3));
    m_ptTarget = ptTarget;
    m_nDirection = 0;
}

// Sets the pixel position and the exact position together, in the same scales that Fire uses, so
// that the two cannot drift apart during the fall.
void CProjectileFalling::PlaceAt(const CPoint& pt)
{
    m_pos = pt;
    m_posExact = CPoint(pt.x * 1024, static_cast<LONG>(static_cast<LONGLONG>(pt.y) * 4096 / 3));
}

void CProjectileFalling::AIUpdate()
{
    // While time is stopped for this projectile, neither the height nor the animation frame
    // advances.
    if (ProjectileFamily::IsUpdateHeld(m_id)) {
        return;
    }
    if (m_pAnimation != nullptr) {
        m_pAnimation->FrameAdvance();
    }
    const LONG nStep = FallStep(m_nSpeed);
    // The height is tested before it is lowered, so it stays above zero during the fall. At step
    // 10, a height of 10 strikes now, at the position of the previous update, instead of moving to
    // 0 first.
    if (m_posZ <= nStep) {
        Impact();
        return;
    }
    // Without a target object the fall keeps its own x and y, and a slant simply adds the drift at
    // each step. With one, the position is worked out anew from the target each time.
    if (m_targetId == CGameObjectArray::INVALID_INDEX) {
        m_posZ -= nStep;
        if (m_bSlanted) {
            PlaceAt(CPoint(m_pos.x + m_nDrift, m_pos.y));
        }
    } else {
        CGameObject* pTarget = nullptr;
        // A target that is gone or has changed area ends the fall through RemoveSelf instead of
        // Impact, so nothing around is struck and no impact visuals appear.
        if (ShareRetry(m_targetId, &pTarget) != CGameObjectArray::SUCCESS) {
            RemoveSelf();
            return;
        }
        if (pTarget->GetArea() != m_pArea) {
            Unshare(m_targetId);
            RemoveSelf();
            return;
        }
        CPoint pt = pTarget->GetPos();
        Unshare(m_targetId);
        m_posZ -= nStep;
        if (m_bSlanted) {
            // The offset uses the height left after this step, so it shrinks toward the target
            // even while the target moves. With 200 left, step 10 and drift 3, the projectile is
            // drawn 60 pixels to the left; at height 10 it is 3 pixels off.
            pt.x -= (m_posZ / nStep) * m_nDrift;
        }
        PlaceAt(pt);
    }
    if (m_bEmitParticles) {
        auto* pSparks = new CParticleEffect(static_cast<SHORT>(m_wParticleKind), CParticleEffect::TYPE_BURST, 25);
        pSparks->AddToArea(m_pArea, m_pos, m_posZ, m_listType);
    }
    m_sound.SetPosition3D(m_pos.x, m_pos.y, m_posZ);
}

// Gives one object near the impact its own projectile, loaded with copies of the carried effects.
// The share is held just long enough to read the type and position; after that the object is known
// by its id alone.
void CProjectileFalling::StrikeAt(LONG id)
{
    CGameObject* pObject = nullptr;
    if (ShareRetry(id, &pObject) != CGameObjectArray::SUCCESS) {
        return; // gone: skipped
    }
    const BOOL bScripted = (pObject->GetObjectType() & 0x1) != 0;
    const CPoint ptObject = pObject->GetPos();
    Unshare(id);
    if (!bScripted) {
        return;
    }
    CProjectile* pStrike = CreateProjectile(IMPACT_PROJECTILE_TYPE, nullptr);
    // The strike is made silent, so that an impact among many objects does not play one fire sound
    // for each of them.
    pStrike->m_fireSound = CResRef();
    for (POSITION pos = m_effectList.GetHeadPosition(); pos != nullptr;) {
        auto* pEffect = static_cast<CGameEffect*>(m_effectList.GetNext(pos));
        if (pEffect->m_targetType == TARGET_TYPE_SOURCE) {
            continue; // these reach the source through the arrival only
        }
        CGameEffect* pCopy = pEffect->Copy();
        if (pCopy != nullptr) {
            // The flag goes on the copy alone. The carried effects stay as they were for
            // OnArrival, which runs after all the strikes.
            pCopy->m_effectFlags |= 0x4;
            pStrike->AddEffect(pCopy);
        }
    }
    if (m_bArrivalFlag16 && id == m_targetId) {
        delete pStrike; // the own target gets the carried effects on arrival, not twice
        return;
    }
    // The strike names this falling projectile as its source, not the one who fired it, so m_id
    // must still be valid here. That is why Impact calls OnArrival last.
    pStrike->Fire(m_pArea, m_id, id, ptObject.x, ptObject.y, IMPACT_HEIGHT, 0);
}

void CProjectileFalling::Impact()
{
    CString sLine;
    sLine.Format("TKMain: CProjectileFalling impact at %ld %ld", static_cast<long>(m_pos.x), static_cast<long>(m_pos.y));
    LogLineEndedWhenOn(&g_logFile, sLine);
    if (m_bImpact) {
        CPtrList ids;
        // Both searches fill the same list, the first by range and the second by range and type.
        // The entries are object ids stored as pointer values, not addresses, and StrikeAt looks
        // each one up again because an earlier strike may have changed the world.
        m_pArea->GetAllInRange(m_pos, m_targetType, m_nImpactRadius, m_terrainTable, ids, TRUE, FALSE);
        m_pArea->GetAllInRangeByType(m_pos, m_targetType, m_nImpactRadius, m_terrainTable, ids, TRUE, FALSE, FALSE);
        for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;) {
            StrikeAt(static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetNext(pos))));
        }
        CVisualEffect::CreateVisualEffect(IMPACT_EFFECT_1, m_pArea, m_pos, m_id, m_pos, 0, FALSE, -1);
        CVisualEffect::CreateVisualEffect(IMPACT_EFFECT_2, m_pArea, m_pos, m_id, m_pos, 0, FALSE, -1);
        ids.RemoveAll();
    }
    OnArrival();
}
