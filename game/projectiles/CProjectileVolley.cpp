// Volleys and chains: launchers that fire other projectiles built through the factory.
#include "CProjectileVolley.h"

#include <cmath>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CProjectileFamily.h"
#include "ProjectileAccess.h"
#include "TsAssert.h"

namespace {

using ProjectileAccess::DenyRetry;
using ProjectileAccess::Game;
using ProjectileAccess::ShareRetry;
using ProjectileAccess::Undeny;
using ProjectileAccess::Unshare;

constexpr const char* MISSILE_SPRITE = "SPMAGMIS";
// The steps in which a pair's drift dies away.
constexpr LONGLONG DRIFT_STEPS = 40;

// What every volley and chain sets after the BAM construction.
void InitLauncher(CProjectileBAM& p)
{
    p.m_pAnimation->SetSequence(0);
    p.m_attachedObjectId = CGameObjectArray::INVALID_INDEX;
    p.m_travelEffect.Empty();
    p.m_travelEffectId = CGameObjectArray::INVALID_INDEX;
}

// The look of the missiles and the strikes: no light tint or height shift, a glow of radii 10
// and 7 at grey level 128, no shadow, one direction, no fire sound.
void InitMissileLook(CProjectileBAM& p)
{
    p.m_bTintByLight = FALSE;
    p.m_bLightShift = FALSE;
    p.m_bLightSpot = TRUE;
    p.m_nLightSpotWidth = 10;
    p.m_nLightSpotHeight = 7;
    p.m_wLightSpotBrightness = 128;
    p.m_bShadow = FALSE;
    p.m_nDirections = 1;
    p.m_fireSound = CResRef();
}

// Adds a copy of every effect that from carries to to.
void CopyEffects(CProjectile& from, CProjectile& to)
{
    // The receiver gets copies, so one set of carried effects can be handed to many
    // sub-projectiles. An effect whose Copy returns null is left out.
    for (POSITION pos = from.m_effectList.GetHeadPosition(); pos != nullptr;) {
        CGameEffect* pCopy = static_cast<CGameEffect*>(from.m_effectList.GetNext(pos))->Copy();
        if (pCopy != nullptr) {
            to.AddEffect(pCopy);
        }
    }
}

// Sets the sideways drift of a sub-projectile that is a BAM projectile (the others fly as they
// are).
void SetDrift(CProjectile* p, const CPoint& drift, LONGLONG nDecay)
{
    p->m_drift = drift;
    p->m_nDriftDecay = static_cast<WORD>(nDecay);
    // The flag follows the drift: it is on for the members of a pair and off for a projectile that
    // flies without drift.
    p->m_bHomingHeight = drift != CPoint(0, 0) ? 1 : 0;
}

} // namespace

// ---- CProjectileVolley ----------------------------------------------------------------------------

CProjectileVolley::CProjectileVolley(const CResRef& sprite, SHORT nCount, WORD nTypeIndex, INT nColourMode)
    : CProjectileBAM(sprite)
    , m_subProjectiles(10)
    , m_nCount(nCount)
    , m_nTypeIndex(nTypeIndex)
{
    InitLauncher(*this);
    m_dwRenderFlags |= RENDER_BRIGHTEST;
    if (nColourMode == 1) {
        SetColorRange(0, 33);
    } else if (nColourMode != 0) {
        TESSEL_ASSERT_MSG(FALSE, "FALSE");
    }
    // The sub-projectiles are built here and not in Launch, so they can still be adjusted before
    // firing. The factory number is one above the stored index, and a count of 0 or less builds
    // none.
    for (SHORT n = 0; n < nCount; n++) {
        CProjectile* p = CreateProjectile(static_cast<WORD>(nTypeIndex + 1), nullptr);
        if (n > 0) {
            // Only the first one is heard.
            p->m_fireSound = CResRef();
        }
        m_subProjectiles.AddTail(p);
    }
}

CProjectileVolley::~CProjectileVolley()
{
    // Launch takes each sub-projectile off the list before firing it, so this frees only those
    // that were never fired, as when the source or target was gone.
    while (!m_subProjectiles.IsEmpty()) {
        delete static_cast<CProjectile*>(m_subProjectiles.RemoveHead());
    }
}

void CProjectileVolley::Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY,
    LONG extra1, WORD extra2)
{
    Launch(pArea, sourceId, targetId, targetX, targetY, extra1, extra2);
}

// Fires all sub-projectiles in pairs that spread to either side of the line from source to target.
// Both objects must exist, or the whole volley is dropped. Every path ends in deletion of the
// volley, so nothing may use it after this call.
void CProjectileVolley::Launch(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY,
    LONG /*extra1*/, WORD extra2)
{
    CGameObject* pObject = nullptr;
    if (pArea == nullptr || ShareRetry(targetId, &pObject) != CGameObjectArray::SUCCESS) {
        delete this;
        return;
    }
    const CPoint ptTarget = pObject->GetPos();
    Unshare(targetId);
    if (ShareRetry(sourceId, &pObject) != CGameObjectArray::SUCCESS) {
        delete this;
        return;
    }
    m_pos = pObject->GetPos();
    Unshare(sourceId);
    const LONGLONG dx = static_cast<LONGLONG>(ptTarget.x) - m_pos.x;
    const LONGLONG dy = static_cast<LONGLONG>(ptTarget.y) * 4 / 3 - static_cast<LONGLONG>(m_pos.y) * 4 / 3;
    const LONGLONG d = static_cast<LONGLONG>(std::sqrt(static_cast<double>(dx * dx + dy * dy)) + 0.5);
    LONGLONG vx = 1;
    LONGLONG vy = 1;
    // When source and target share a point, the velocity stays 1, 1. This avoids a division by
    // zero and still gives the pairs a direction to spread from.
    if (d != 0) {
        vx = dx * 1024 * m_nSpeed / d;
        vy = dy * 1024 * m_nSpeed / d;
    }
    const LONGLONG l = ProjectileAccess::ISqrt(vx * vx + vy * vy);
    LONGLONG k = 1;
    while (!m_subProjectiles.IsEmpty()) {
        auto* p = static_cast<CProjectile*>(m_subProjectiles.RemoveHead());
        // An odd count leaves the last one without a partner. Of five missiles, four fly as two
        // pairs and the fifth goes without drift.
        auto* q = m_subProjectiles.IsEmpty() ? nullptr : static_cast<CProjectile*>(m_subProjectiles.RemoveHead());
        // The drifts are set before firing: a sub-projectile that cannot be placed is gone after
        // its Fire.
        if (q == nullptr) {
            SetDrift(p, CPoint(0, 0), m_nSpeed);
        } else {
            // The two drifts stand at right angles to the flight and point opposite ways, growing
            // with k. For a target straight to the right at speed 10, vx is 10240: the first pair
            // gets y drifts of -10240 and 10240 with decay 10240 / 40 = 256, the second pair twice
            // as much of both.
            SetDrift(p, CPoint(static_cast<LONG>(vy * k), static_cast<LONG>(-vx * k)), l * k / DRIFT_STEPS);
            SetDrift(q, CPoint(static_cast<LONG>(-vy * k), static_cast<LONG>(vx * k)), l * k / DRIFT_STEPS);
            k = (k + 1) % 256;
        }
        // The effects must be loaded before Fire, because the projectile may no longer exist when
        // Fire returns.
        CopyEffects(*this, *p);
        p->Fire(pArea, sourceId, targetId, targetX, targetY, 0, extra2);
        if (q != nullptr) {
            CopyEffects(*this, *q);
            q->Fire(pArea, sourceId, targetId, targetX, targetY, 0, extra2);
        }
    }
    delete this;
}

CProjectileMagicMissiles::CProjectileMagicMissiles(SHORT nCount, INT nColourMode)
    : CProjectileVolley(CResRef(MISSILE_SPRITE), nCount, MISSILE_TYPE_INDEX, nColourMode)
{
    InitMissileLook(*this);
}

CProjectileMagicMissiles::~CProjectileMagicMissiles() = default;

// ---- CProjectileChain -----------------------------------------------------------------------------

CProjectileChain::CProjectileChain(const CResRef& sprite, SHORT nCount, SHORT nInterval, LONG nChainSwitch,
    WORD nTypeIndex, const CAIObjectType& targetType)
    : CProjectileBAM(sprite)
    , m_nRemaining(nCount)
    , m_nInterval(nInterval)
    , m_nChainSwitch(nChainSwitch)
    , m_nTypeIndex(nTypeIndex)
    , m_pNext(CreateProjectile(static_cast<WORD>(nTypeIndex + 1), nullptr))
    , m_bArrived(FALSE)
    , m_targetType(targetType)
    , m_nHeight(0)
    , m_nPassedValue(0)
    , m_nSearchValue(0)
    , m_nCountdown(0)
{
    InitLauncher(*this);
    m_bArrivalFlag16 = FALSE;
}

CProjectileChain::~CProjectileChain()
{
    // One link is kept ready between shots, so a chain that ends always has to free the one it did
    // not fire. The pointer is null while FireNext runs, and deleting null does nothing.
    delete m_pNext;
}

// The chain sits in the area to receive updates, but draws nothing itself; what is seen are its
// links.
void CProjectileChain::Render(CGameArea* /*pArea*/, CVidMode* /*pVidMode*/, INT /*nSurface*/) { }

// Fires the prepared link and builds the next one. It needs a non-null m_pNext as well as the id
// and area that Fire sets up first.
void CProjectileChain::FireNext(LONG targetX, LONG targetY)
{
    CProjectile* p = m_pNext;
    // The pointer is cleared before the link flies, because from its Fire on the link looks after
    // its own lifetime and the chain's destructor must not delete it.
    m_pNext = nullptr;
    CopyEffects(*this, *p);
    p->m_attachedObjectId = m_id;
    // This must come before Fire. A link that arrives within its own Fire would otherwise have its
    // arrival wiped out, and AIUpdate would wait for it without end.
    m_bArrived = FALSE;
    p->Fire(m_pArea, m_sourceId, m_targetId, targetX, targetY, m_nHeight, m_nPassedValue);
    m_pNext = CreateProjectile(static_cast<WORD>(m_nTypeIndex + 1), nullptr);
    // The count covers the first link too: with a count of 3, Fire launches one and AIUpdate two
    // more before it calls End.
    m_nRemaining--;
    m_nCountdown = m_nInterval;
}

// Unlike a volley, the chain registers itself and stays in the area, since it must wait for each
// link to arrive. The height and the extra value are kept so that later links are fired with the
// same ones.
void CProjectileChain::Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY,
    LONG extra1, WORD extra2)
{
    m_sourceId = sourceId;
    m_targetId = targetId;
    m_ptTarget = CPoint(targetX, targetY);
    m_nDirection = 0;
    COmnGame* pGame = Game();
    if (pGame == nullptr || pArea == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        delete this;
        return;
    }
    AddToArea(pArea, m_ptTarget, extra1, m_listType);
    PlaySound(m_fireSound, m_bLoopFireSound, FALSE);
    m_nHeight = extra1;
    m_nPassedValue = extra2;
    FireNext(targetX, targetY);
}

void CProjectileChain::End()
{
    if (m_attachedObjectId != CGameObjectArray::INVALID_INDEX) {
        CGameObject* pLauncher = nullptr;
        if (DenyRetry(m_attachedObjectId, &pLauncher) != CGameObjectArray::SUCCESS) {
            return;
        }
        // The attached object may be something other than a projectile, so its type is checked
        // before the cast. This lets a chain that is itself a link of another chain report its end
        // to that chain.
        if (pLauncher->GetObjectType() == TYPE_PROJECTILE) {
            static_cast<CProjectile*>(pLauncher)->OnAttachedArrival();
        }
        Undeny(m_attachedObjectId);
    }
    RemoveAndDelete();
}

void CProjectileChain::AIUpdate()
{
    if (ProjectileFamily::IsUpdateHeld(m_id) || !m_bArrived) {
        return;
    }
    // The wait begins only after the link has arrived, because the test above returns before that.
    // With an interval of 2, two updates count down and the third fires.
    if (m_nCountdown >= 1) {
        m_nCountdown--;
        return;
    }
    if (m_nRemaining < 1 || m_pNext == nullptr) {
        End();
        return;
    }
    m_pNext->m_attachedObjectId = m_id;
    CGameObject* pTarget = nullptr;
    if (ShareRetry(m_targetId, &pTarget) != CGameObjectArray::SUCCESS) {
        RemoveSelf();
        return;
    }
    if (pTarget->GetArea() != m_pArea) {
        Unshare(m_targetId);
        RemoveSelf();
        return;
    }
    LONG nFound;
    // A target in the front list is searched from as an object, any other from its position. The
    // share stays held until both the list type and the position have been read.
    if (pTarget->GetVertListType() == LIST_FRONT) {
        nFound = m_pArea->GetNearest(
            m_targetId, m_targetType, SEARCH_RANGE, m_terrainTable, m_nSearchValue, TRUE, FALSE, 0);
    } else {
        nFound = m_pArea->GetNearestFromPoint(
            pTarget->GetPos(), m_targetType, SEARCH_RANGE, m_terrainTable, m_nSearchValue, TRUE, 0);
    }
    Unshare(m_targetId);
    // No further object within range ends the chain early, even when links remain.
    if (nFound == CGameObjectArray::INVALID_INDEX) {
        End();
        return;
    }
    // Decides where the next link starts. If A struck B and C is found next, a switch of 0 fires
    // from B to C; any other value keeps A as the source and fires from A to C. It must run before
    // m_targetId is replaced.
    if (m_nChainSwitch == 0) {
        m_sourceId = m_targetId;
    }
    m_targetId = nFound;
    if (ShareRetry(m_targetId, &pTarget) != CGameObjectArray::SUCCESS) {
        return;
    }
    m_ptTarget = pTarget->GetPos();
    Unshare(m_targetId);
    FireNext(m_ptTarget.x, m_ptTarget.y);
}

// Passes a chain switch of 1, so every strike comes from the original source and not from the
// object struck before.
CProjectileChainStrike::CProjectileChainStrike(SHORT nCount)
    : CProjectileChain(CResRef(MISSILE_SPRITE), nCount, STRIKE_INTERVAL, 1, STRIKE_TYPE_INDEX, CAIObjectType())
{
    InitMissileLook(*this);
    m_targetType.m_ea = 31;
    // The base constructor sets this to 0, so it is replaced afterwards. AIUpdate hands it to each
    // search for the next target.
    m_nSearchValue = 1;
}

CProjectileChainStrike::~CProjectileChainStrike() = default;
