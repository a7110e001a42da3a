// The bouncing lightning: the travelling bolt, the bolt that releases it on arrival and the
// launcher that releases it at once.
#include "CProjectileLightning.h"

#include <cmath>
#include <cstdlib>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CParticleEffect.h"
#include "CProjectileFamily.h"
#include "CTavrelTessel.h"
#include "ProjectileAccess.h"

namespace {

using ProjectileAccess::Game;
using ProjectileAccess::ShareRetry;
using ProjectileAccess::Unshare;

constexpr BYTE COST_IMPASSABLE = 255;

// What the bolt and the bounce bolt set after the BAM construction: sequence 0, no light tint,
// no height shift, no shadow, five directions, the speed and the brightest drawing.
void InitBoltLook(CProjectileBAM& p, SHORT nSpeed)
{
    p.m_pAnimation->SetSequence(0);
    p.m_bTintByLight = FALSE;
    p.m_bLightShift = FALSE;
    p.m_bShadow = FALSE;
    p.m_nDirections = 5;
    p.m_nSpeed = nSpeed;
    p.m_dwRenderFlags |= CProjectileBAM::RENDER_BRIGHTEST;
    p.m_attachedObjectId = CGameObjectArray::INVALID_INDEX;
    p.m_travelEffect.Empty();
    p.m_travelEffectId = CGameObjectArray::INVALID_INDEX;
}

// Copies the carried effects of from into the new bolt: those aimed at the source go to the source
// at once, the others into the bolt.
void CopyEffectsInto(CProjectile& from, CProjectileLightningBounce& bolt)
{
    CMessageHandler& handler = g_pTavrelTessel->m_cMessageHandler;
    for (POSITION pos = from.m_effectList.GetHeadPosition(); pos != nullptr;) {
        auto* pEffect = static_cast<CGameEffect*>(from.m_effectList.GetNext(pos));
        CGameEffect* pCopy = pEffect->Copy();
        if (pCopy == nullptr) {
            continue;
        }
        // Source effects are sent at release and kept out of the bolt. StrikePass starts with a
        // fresh first-object flag each time, so a bolt that carried them would give them to the
        // source again on every pass that hits.
        if (pCopy->m_targetType == CProjectile::TARGET_TYPE_SOURCE) {
            handler.AddMessage(new CMessageAddEffect(from.m_sourceId, from.m_sourceId, pCopy, 0), FALSE);
        } else {
            bolt.AddEffect(pCopy);
        }
    }
}

// The rounded distance from p to q, both y values already scaled by 4/3.
LONGLONG RoundedDistance(LONGLONG px, LONGLONG py, LONGLONG qx, LONGLONG qy)
{
    const LONGLONG dx = qx - px;
    const LONGLONG dy = qy - py;
    // Adding 0.5 before the cast rounds to the nearest whole number. The result is 0 only when
    // both points coincide, which Fire tests before it divides by it.
    return static_cast<LONGLONG>(std::sqrt(static_cast<double>(dx * dx + dy * dy)) + 0.5);
}

// The velocity component toward the target at the speed over the distance.
LONG VelocityPart(LONGLONG delta, SHORT nSpeed, LONGLONG d)
{
    // The result is in 1024ths of a pixel per update, and d must not be 0. A delta of 30 over a
    // distance of 50 at speed 10 gives 30 * 1024 * 10 / 50 = 6144, which is 6 pixels. The product
    // is formed in 64 bits.
    return static_cast<LONG>(delta * 1024 * nSpeed / d);
}

} // namespace

// ---- CProjectileLightningBounce ------------------------------------------------------------------

CProjectileLightningBounce::CProjectileLightningBounce()
    : CProjectileBAM(CResRef(SPRITE))
    , m_nLifetime(LIFETIME)
    , m_nBounceLimit(NO_BOUNCE_LIMIT)
{
    // The argument reads the speed left by the base constructor before InitBoltLook overwrites it,
    // so the bounce bolt moves at twice that speed.
    InitBoltLook(*this, static_cast<SHORT>(2 * m_nSpeed));
    m_fireSound = CResRef("TRA_09b");
}

CProjectileLightningBounce::~CProjectileLightningBounce() = default;

// The launcher gives the starting point and the source is the one the effects are credited to;
// they may be the same object. Each early failure before the area placement gives up the bolt, so
// callers set everything they need before this call and do not use the bolt afterwards.
void CProjectileLightningBounce::Fire(CGameArea* pArea, LONG launcherId, LONG sourceId, LONG targetX,
    LONG targetY, LONG extra1, WORD /*extra2*/)
{
    m_targetId = CGameObjectArray::INVALID_INDEX;
    m_sourceId = sourceId;
    COmnGame* pGame = Game();
    CGameObject* pLauncher = nullptr;
    if (pGame == nullptr || pArea == nullptr || ShareRetry(launcherId, &pLauncher) != CGameObjectArray::SUCCESS) {
        delete this;
        return;
    }
    CPoint ptStart = pLauncher->GetPos();
    Unshare(launcherId);
    GetLaunchPoint(launcherId, &ptStart, TRUE);
    if (pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        delete this;
        return;
    }
    CGameObject* pSource = nullptr;
    if (ShareRetry(m_sourceId, &pSource) != CGameObjectArray::SUCCESS) {
        // Registered but never placed: it leaves the table again.
        CGameObject* pGone = nullptr;
        // The bolt is deleted only once the object table has let go of it. Deleting it while its
        // entry remained would leave the table pointing at freed memory.
        if (pGame->m_cObjectArray.Delete(m_id, CGameObjectArray::THREAD_ASYNCH, &pGone, static_cast<INT>(INFINITE))
            == CGameObjectArray::SUCCESS) {
            delete this;
        }
        return;
    }
    const LONGLONG sx = pSource->GetPos().x;
    // Screen y is squeezed to 3/4, so it is stretched back before distances are measured: a y of
    // 300 counts as 400. Without this the speed would depend on the direction of flight.
    const LONGLONG sy = static_cast<LONGLONG>(pSource->GetPos().y) * 4 / 3;
    Unshare(m_sourceId);
    // AIUpdate uses this up on the first even game tick, so the bolt skips one strike pass right
    // after launch.
    m_bSpecial = 1;
    AddToArea(pArea, ptStart, extra1, m_listType);
    PlaySound(m_fireSound, m_bLoopFireSound, FALSE);
    m_posExact = CPoint(static_cast<LONG>(static_cast<LONGLONG>(ptStart.x) << 10),
        static_cast<LONG>((static_cast<LONGLONG>(ptStart.y) << 12) / 3));
    m_nDirection = GetDirection(targetX, targetY);
    const LONGLONG tx = targetX;
    const LONGLONG ty = static_cast<LONGLONG>(targetY) * 4 / 3;
    const LONGLONG px = m_pos.x;
    const LONGLONG py = static_cast<LONGLONG>(m_pos.y) * 4 / 3;
    const LONGLONG d1 = RoundedDistance(px, py, tx, ty);
    // The usual case aims from the bolt's own position to the target point. When the two coincide
    // there is no direction to take, and the line from the source to the target is used instead.
    if (d1 != 0) {
        m_velocity = CPoint(VelocityPart(tx - px, m_nSpeed, d1), VelocityPart(ty - py, m_nSpeed, d1));
        return;
    }
    const LONGLONG d2 = RoundedDistance(sx, sy, tx, ty);
    if (d2 != 0) {
        m_velocity = CPoint(VelocityPart(tx - sx, m_nSpeed, d2), VelocityPart(ty - sy, m_nSpeed, d2));
    } else {
        // Source, bolt and target all lie on one point, so no direction exists. A lifetime of 0
        // makes the next update that is not held remove the bolt.
        m_nLifetime = 0;
    }
}

// Turns the exact position back into pixels, undoing the 1024 scale and the 4/3 stretch of y: an
// exact y of 409600 gives 300. It must follow every change of m_posExact that the map tests depend
// on.
void CProjectileLightningBounce::PositionFromExact()
{
    m_pos.x = static_cast<LONG>(static_cast<LONGLONG>(m_posExact.x) >> 10);
    m_pos.y = static_cast<LONG>((static_cast<LONGLONG>(m_posExact.y) * 3 / 4) >> 10);
}

// Taking off twice the velocity undoes this update's step and makes the same step the other way.
// From 10240 with velocity 2048 the bolt stood at 12288; it is put at 8192 and the velocity
// becomes -2048. The velocity must be flipped after the position, which still needs the old sign.
void CProjectileLightningBounce::ReflectX()
{
    m_posExact.x -= 2 * m_velocity.x;
    m_velocity.x = -m_velocity.x;
    PositionFromExact();
}

void CProjectileLightningBounce::ReflectY()
{
    m_posExact.y -= 2 * m_velocity.y;
    m_velocity.y = -m_velocity.y;
    PositionFromExact();
}

// The search map has cells of 16 by 12 pixels, so the point 100, 50 is looked up in cell 6, 4. The
// terrain code is filled in by the call and not used.
BOOL CProjectileLightningBounce::IsImpassable(LONG x, LONG y) const
{
    SHORT nTerrainCode = 0;
    return m_pArea->m_search.GetCost(CPoint(x / 16, y / 12), m_terrainTable, nTerrainCode, FALSE)
        == COST_IMPASSABLE;
}

// Chooses which velocity component to reverse after the step has already crossed into blocked
// ground. It tries the larger component first, by probing the point where reversing that one would
// put the bolt.
void CProjectileLightningBounce::Bounce()
{
    if (std::llabs(m_velocity.x) < std::llabs(m_velocity.y)) {
        // Mostly vertical: one step back in y still blocked means the wall stands across x.
        const LONG yBack = static_cast<LONG>(((static_cast<LONGLONG>(m_posExact.y) - 2LL * m_velocity.y) * 3 / 4) >> 10);
        if (IsImpassable(m_pos.x, yBack)) {
            ReflectX();
            // Still blocked after the sideways turn means a corner. Reversing the second component
            // as well sends the bolt back the way it came.
            if (IsImpassable(m_pos.x, m_pos.y)) {
                ReflectY();
            }
        } else {
            ReflectY();
        }
    } else {
        // Mostly horizontal, and exactly diagonal: one step back in x first.
        const LONG xBack = static_cast<LONG>((static_cast<LONGLONG>(m_posExact.x) - 2LL * m_velocity.x) >> 10);
        if (IsImpassable(xBack, m_pos.y)) {
            ReflectY();
            if (IsImpassable(m_pos.x, m_pos.y)) {
                ReflectX();
            }
        } else {
            ReflectX();
        }
    }
    // The facing is taken toward the point one step ahead, using the velocity after the
    // reflection. Both coordinates are turned back to pixels, since GetDirection is given pixel
    // positions elsewhere too.
    m_nDirection = GetDirection(static_cast<LONG>((static_cast<LONGLONG>(m_posExact.x) + m_velocity.x) >> 10),
        static_cast<LONG>(((static_cast<LONGLONG>(m_posExact.y) + m_velocity.y) * 3 / 4) >> 10));
}

void CProjectileLightningBounce::StrikePass()
{
    CPtrList ids;
    const SHORT nRange = static_cast<SHORT>(m_nSpeed - 1);
    m_pArea->GetAllInRangeFromObject(
        GetVertListPos(), m_pos, CAIObjectType::ANYONE, nRange, m_terrainTable, ids, FALSE, TRUE);
    m_pArea->GetAllInRangeByType(m_pos, CAIObjectType::ANYONE, nRange, m_terrainTable, ids, FALSE, TRUE, TRUE);
    // The flag is new for each pass and no struck ids are remembered, so an object that stays
    // within range is struck again on the next pass.
    BOOL bFirstObject = TRUE;
    for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;) {
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetNext(pos)));
        ProjectileFamily::StrikeObject(*this, id, &bFirstObject, ProjectileFamily::FIRST_CLEARED_BY_ANY);
    }
    ids.RemoveAll();
    m_sound.SetPosition3D(m_pos.x, m_pos.y, m_posZ);
}

// Moves the bolt one step, then checks the area bounds, then walls, and strikes last. The order
// matters: the wall test needs a position inside the area, and the strike must use the position
// after any bounce.
void CProjectileLightningBounce::AIUpdate()
{
    if (ProjectileFamily::IsUpdateHeld(m_id)) {
        return;
    }
    // The lifetime is tested before it is counted down, so a lifetime of 3 gives three moving
    // updates and removal on the fourth.
    if (m_nLifetime == 0 || m_pArea == nullptr) {
        RemoveAndDelete();
        return;
    }
    m_nLifetime--;
    m_pAnimation->FrameAdvance();
    const CPoint ptOld = m_pos;
    const CPoint cellOld(ptOld.x / 16, ptOld.y / 12);
    m_posExact.x += m_velocity.x;
    m_posExact.y += m_velocity.y;
    PositionFromExact();
    if (m_pos.x < 0 || m_pos.y < 0 || m_pos.x >= m_pArea->m_cOmnara.nAreaX || m_pos.y >= m_pArea->m_cOmnara.nAreaY) {
        RemoveAndDelete();
        return;
    }
    // The line of sight is tested only when the step enters another search cell. Movement within
    // one cell cannot meet new terrain.
    if (CPoint(m_pos.x / 16, m_pos.y / 12) != cellOld) {
        if (!m_pArea->CheckLOS(ptOld, m_pos, m_terrainTable, FALSE, 0)) {
            // The count is lowered before the turn and the bolt goes when it reaches 0: a limit of
            // 3 allows two bounces and ends at the third wall. A limit of 0 or less is not counted
            // at all.
            if (m_nBounceLimit > 0) {
                m_nBounceLimit--;
                if (m_nBounceLimit < 1) {
                    RemoveAndDelete();
                    return;
                }
            }
            Bounce();
        }
        if (m_bEmitParticles) {
            auto* pSparks
                = new CParticleEffect(static_cast<SHORT>(m_wParticleKind), CParticleEffect::TYPE_BURST, 25);
            pSparks->AddToArea(m_pArea, m_pos, m_posZ, m_listType);
        }
    }
    COmnGame* pGame = Game();
    // Strike passes run on even game ticks only, while the movement above happens on each update
    // that is not held.
    if (pGame == nullptr || pGame->GetWorldTimer().m_gameTime.load(std::memory_order_relaxed) % 2 != 0) {
        return;
    }
    if (m_bSpecial != 0) {
        m_bSpecial--;
        return;
    }
    StrikePass();
}

// ---- CProjectileLightningBolt --------------------------------------------------------------------

CProjectileLightningBolt::CProjectileLightningBolt()
    : CProjectileBAM(CResRef(CProjectileLightningBounce::SPRITE))
{
    // As with the bounce bolt, the base speed is read before it is replaced; this bolt flies at
    // three times that speed.
    InitBoltLook(*this, static_cast<SHORT>(3 * m_nSpeed));
}

CProjectileLightningBolt::~CProjectileLightningBolt() = default;

// On arrival a bounce bolt takes over from here. Its target is the point one velocity step ahead,
// so it keeps the flight direction, and it starts from this bolt, whose id must therefore still be
// valid. The bolt's own delivery follows afterwards.
void CProjectileLightningBolt::DeliverEffects()
{
    auto* pBolt = new CProjectileLightningBounce();
    CopyEffectsInto(*this, *pBolt);
    const LONG x = static_cast<LONG>((static_cast<LONGLONG>(m_posExact.x) + m_velocity.x) >> 10);
    const LONG y = static_cast<LONG>(((static_cast<LONGLONG>(m_posExact.y) + m_velocity.y) * 3 / 4) >> 10);
    pBolt->Fire(m_pArea, m_id, m_sourceId, x, y, m_posZ, 0);
    CProjectile::DeliverEffects();
}

// ---- CProjectileLightningLauncher ----------------------------------------------------------------

CProjectileLightningLauncher::CProjectileLightningLauncher()
    : CProjectileBAM(CResRef(CProjectileLightningBounce::SPRITE))
    , m_nBounceLimit(CProjectileLightningBounce::NO_BOUNCE_LIMIT)
{
}

CProjectileLightningLauncher::~CProjectileLightningLauncher() = default;

void CProjectileLightningLauncher::Fire(CGameArea* pArea, LONG sourceId, LONG /*targetId*/, LONG targetX,
    LONG targetY, LONG extra1, WORD extra2)
{
    // CopyEffectsInto addresses the source effects by m_sourceId, so this must be set before it
    // runs.
    m_sourceId = sourceId;
    auto* pBolt = new CProjectileLightningBounce();
    CopyEffectsInto(*this, *pBolt);
    // The limit has to be passed on before Fire, which may delete the new bolt.
    pBolt->m_nBounceLimit = m_nBounceLimit;
    pBolt->Fire(pArea, sourceId, sourceId, targetX, targetY, extra1, extra2);
    // The launcher is not entered in the object table or in an area here, so it can be deleted
    // directly once the bolt is on its way.
    delete this;
}
