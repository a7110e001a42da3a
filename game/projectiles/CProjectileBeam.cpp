// CProjectileBeam and CProjectileBeamSweep: beams that reach from the source to the target, the
// band table and the sweep's hits.
#include "CProjectileBeam.h"

#include <algorithm>
#include <mutex>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CProjectileBeamSweep.h"
#include "CProjectileFamily.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "CVisibilityMap.h"
#include "TsAssert.h"
#include "ProjectileAccess.h"

namespace {

using ProjectileAccess::Game;
using ProjectileAccess::ShareRetry;
using ProjectileAccess::Unshare;
using ProjectileAccess::ISqrt;

// The beam band table, filled once when the first sweep is built.
CPoint s_bandTable[16];
// The sweep's constructor and GetBandOffset both go through this flag, so whichever runs first
// fills the table, and it is filled once even if several threads arrive together.
std::once_flag s_bandOnce;

void FillBandTable()
{
    // Indexed by the 16-way direction. Each entry is the offset from the beam's axis to one edge
    // of the band, and the other edge lies at the negated offset. Entry 4, (0, 20), therefore
    // gives a band 40 pixels high. Negating an entry leaves the covered area as it is and only
    // reverses the order of the corners.
    static const LONG TABLE[16][2] = { { -20, 0 }, { 25, 8 }, { 19, 14 }, { 10, 18 }, { 0, 20 }, { -10, 18 },
        { -19, 14 }, { -25, 8 }, { -27, 0 }, { -25, -8 }, { -19, -14 }, { -10, -18 }, { 0, -20 }, { -10, 18 },
        { -19, 14 }, { -24, 8 } };
    for (INT n = 0; n < 16; n++) {
        s_bandTable[n] = CPoint(TABLE[n][0], TABLE[n][1]);
    }
}

} // namespace

// ---- CProjectileBeam -----------------------------------------------------------------------------

CProjectileBeam::CProjectileBeam(const CResRef& animation, BYTE nTicks)
    : CProjectileBAM(animation)
    , m_nTicksLeftBeam(nTicks)
    , m_nStepCount(0)
    , m_nHeightDifference(0)
    , m_bBright(1)
    , m_step(0, 0)
{
    m_pAnimation->SetSequence(0);
    m_pAnimation->SetFrame(0);
    m_bTintByLight = FALSE;
    m_bLightShift = FALSE;
    m_bShadow = FALSE;
    m_nDirections = 5;
    m_travelEffect.Empty();
    m_travelEffectId = CGameObjectArray::INVALID_INDEX;
    // The speed is two thirds of the first frame's height, rounded down: a frame 30 pixels high
    // gives 20. AIUpdate uses it as the spacing of the pieces that Render draws.
    CSize size(0, 0);
    // Without the animation (no such resource) the beam has no speed; its steps then count pixels.
    m_nSpeed = m_pAnimation->m_cResCell.GetRes() != nullptr && m_pAnimation->GetFrameSize(0, 0, size, FALSE)
        ? static_cast<SHORT>(size.cy * 2 / 3)
        : 0;
}

void CProjectileBeam::Fire(
    CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG /*extra1*/, WORD /*extra2*/)
{
    // The effects go out as soon as the launch succeeds, not when the beam's time is up. After a
    // failed launch nothing more is done with the object here.
    if (Launch(pArea, sourceId, targetId, targetX, targetY)) {
        DeliverEffects();
    }
}

BOOL CProjectileBeam::BeginTick()
{
    if (ProjectileFamily::IsUpdateHeld(m_id)) {
        return FALSE;
    }
    return TRUE;
}

void CProjectileBeam::AIUpdate()
{
    // A held update leaves before the tick count is touched, so waiting does not shorten the
    // beam's life.
    if (!BeginTick()) {
        return;
    }
    OnTickStart();
    // Tested before the decrement: a beam built with 3 ticks runs three full updates and is
    // removed on the fourth. The zero-length case further down sets the count to 0 to end the beam
    // through this same test.
    if (m_nTicksLeftBeam == 0) {
        RemoveAndDelete();
        return;
    }
    m_nTicksLeftBeam--;
    m_pAnimation->FrameAdvance();
    // A beam fired at a point keeps its target point and runs level. One fired at an object
    // follows it, and is removed once the object cannot be shared or has gone to another area.
    if (m_targetId == CGameObjectArray::INVALID_INDEX) {
        m_nHeightDifference = 0;
    } else {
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
        m_ptTarget = pTarget->GetPos();
        m_nHeightDifference = pTarget->m_posZ - m_posZ;
        // The share is given back before the source is locked. The loop below repeats for as long
        // as GetDeny reports SHARED, and a beam whose target is its own source could otherwise
        // hold itself up.
        Unshare(m_targetId);
    }
    COmnGame* pGame = Game();
    CGameObject* pSource = nullptr;
    BYTE r;
    // Exclusive access is needed because the source is turned below. Only SHARED is retried.
    do {
        r = pGame->m_cObjectArray.GetDeny(
            m_sourceId, CGameObjectArray::THREAD_ASYNCH, &pSource, static_cast<INT>(INFINITE));
    } while (r == CGameObjectArray::SHARED);
    // Without the source the rest of the update is skipped: origin and steps stay as the last full
    // update left them, while the ticks, already counted above, keep running out.
    if (r != CGameObjectArray::SUCCESS) {
        return;
    }
    // A sprite is turned to face the target and the beam takes over the same direction, so the two
    // agree. For other sources the direction is worked out from the beam's own position.
    if (pSource->GetObjectType() == CGameObject::TYPE_SPRITE) {
        auto* pSprite = static_cast<CGameSprite*>(pSource);
        const SHORT nDirection = pSprite->GetDirectionTo(m_ptTarget);
        pSprite->SetDirection(nDirection);
        m_nDirection = nDirection;
    } else {
        m_nDirection = GetDirection(m_ptTarget.x, m_ptTarget.y);
    }
    SetDirectionalSequence(nullptr);
    pGame->m_cObjectArray.ReleaseDeny(
        m_sourceId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    // The origin is fetched again on each full update, so the beam stays attached to a source that
    // moves.
    CPoint ptLaunch = m_pos;
    GetLaunchPoint(m_sourceId, &ptLaunch, TRUE);
    m_pos = ptLaunch;
    // Called only once position, target point and direction are current, because the sweep builds
    // its band from all three.
    OnBeamTick();
    // Fixed point in 1/1024 pixel, with y also stretched by 4/3: (300, 150) becomes (307200,
    // 204800).
    m_posExact = CPoint(m_pos.x * 1024, static_cast<LONG>(static_cast<LONGLONG>(m_pos.y) * 4096 / 3));
    const LONGLONG dx = static_cast<LONGLONG>(m_ptTarget.x) - m_pos.x;
    // The same 4/3 stretch applies to the length. A target 30 right and 30 down gives dx 30 and dy
    // 40, so l is 50.
    const LONGLONG dy = (static_cast<LONGLONG>(m_ptTarget.y) - m_pos.y) * 4 / 3;
    const LONG l = ISqrt(dx * dx + dy * dy);
    // With source and target on one spot there is nothing to divide by. No pieces are drawn and
    // the next update that is not held removes the beam.
    if (l == 0) {
        m_nTicksLeftBeam = 0;
        m_nStepCount = 0;
    } else {
        const LONG nSpeed = m_nSpeed > 0 ? m_nSpeed : 1;
        // Rounded up: length 50 at speed 20 gives (49 + 20) / 20 = 3 steps. The count must fit a
        // BYTE, hence the cap at 255. The step is divided by the capped count, so a very long beam
        // still spans the whole distance with wider spacing.
        const LONG nSteps = (l - 1 + nSpeed) / nSpeed;
        m_nStepCount = static_cast<BYTE>(nSteps > 255 ? 255 : nSteps);
        m_step = CPoint(
            static_cast<LONG>(dx * 1024 / m_nStepCount), static_cast<LONG>(dy * 1024 / m_nStepCount));
    }
    m_sound.SetPosition3D(m_pos.x, m_pos.y, m_posZ);
}

void CProjectileBeam::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    TESSEL_ASSERT_MSG(pVidMode != NULL, "pVidMode != NULL");
    if (m_pArea == nullptr || pArea == nullptr || m_pAnimation == nullptr) {
        return;
    }
    COmnara& view = pArea->m_cOmnara;
    DWORD dwFlags = 0;
    SequenceForDirection(m_nShownDirection, m_nDirections, &dwFlags);
    dwFlags |= m_bBright ? (RENDER_COPYFROMBACK | RENDER_BRIGHTEST) : (0x100 | 0x1);
    CSize size(0, 0);
    CPoint centre(0, 0);
    if (!m_pAnimation->GetCurrentFrameSize(size, FALSE)
        || !m_pAnimation->GetCurrentCenterPoint(centre, FALSE)) {
        return;
    }
    const CRect rVisible(view.nCurrentX, view.nCurrentY, view.nCurrentX + view.rViewPort.Width(),
        view.nCurrentY + view.rViewPort.Height());
    // In 1/1024 pixel, y scaled by 4/3 like the step.
    LONGLONG x = static_cast<LONGLONG>(m_pos.x) * 1024;
    LONGLONG y = static_cast<LONGLONG>(m_pos.y - m_posZ) * 4096 / 3;
    LONG nYOffset = 0;
    // The first piece lies on the origin and the last one step short of the target: three steps
    // draw at 0, 1/3 and 2/3 of the way.
    for (INT n = 0; n < m_nStepCount; n++) {
        // Undoes the fixed point and the 4/3 stretch: a y of 204800 becomes 150 again.
        const CPoint pt(static_cast<LONG>(x >> 10), static_cast<LONG>(y * 3 / 4096) - nYOffset);
        const CRect rFrame(
            pt.x - centre.x, pt.y - centre.y, pt.x - centre.x + size.cx, pt.y - centre.y + size.cy);
        CRect rMeet;
        // The sign tests come before the tile lookup, so negative coordinates never reach it. A
        // piece that is skipped still advances the position, so the rest of the beam stays in
        // place.
        if (pt.x >= 0 && pt.y >= 0
            && pArea->m_visibility.IsTileSeen(
                pt.x / CVisibilityMap::TILE_SIZE, pt.y / CVisibilityMap::TILE_SIZE)
            && rMeet.IntersectRect(&rFrame, &rVisible)) {
            RECT rFx = { 0, 0, size.cx, size.cy };
            if (view.FXPrep(&rFx, dwFlags, nSurface, &pt, &centre) && view.FXLock(&rFx, dwFlags)) {
                view.FXRender(m_pAnimation.get(), centre.x, centre.y, dwFlags, 0);
                view.FXRenderClippingPolys(pt.x, pt.y, 0, &centre, &rFrame, 0, dwFlags);
                view.FXUnlock(dwFlags, nullptr, nullptr);
                view.BltFromFX(nSurface, &rFx, pt.x, pt.y, centre.x, centre.y, dwFlags);
            }
        }
        x += m_step.x;
        y += m_step.y;
        // The beam climbs or sinks toward the target's height by one pixel a piece: for a
        // difference of 3 the pieces are lifted by 0, 1, 2, 3, 3 and so on.
        if (nYOffset < m_nHeightDifference) {
            nYOffset++;
        } else if (nYOffset > m_nHeightDifference) {
            nYOffset--;
        }
    }
}

// ---- CProjectileBeamSweep ------------------------------------------------------------------------

CProjectileBeamSweep::CProjectileBeamSweep(const CResRef& animation)
    : CProjectileBeam(animation, SWEEP_TICKS)
    , m_hitList {}
    , m_nHitCount(0)
    , m_nTickCounter(0)
    , m_nHitPeriod(3)
    , m_nWindow(60)
    , m_beamTarget(CGameObjectArray::INVALID_INDEX)
    , m_nHits(0)
{
    std::call_once(s_bandOnce, FillBandTable);
    m_bLightShift = TRUE;
    m_bUseTargetHeight = 1;
}

CPoint CProjectileBeamSweep::GetBandOffset(SHORT nDirection)
{
    std::call_once(s_bandOnce, FillBandTable);
    return s_bandTable[nDirection & 15];
}

void CProjectileBeamSweep::Fire(
    CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1, WORD extra2)
{
    // Kept apart from the band test: OnBeamTick strikes this object directly, even when the band
    // does not contain it.
    m_beamTarget = targetId;
    CProjectileBeam::Fire(pArea, sourceId, targetId, targetX, targetY, extra1, extra2);
}

BOOL CProjectileBeamSweep::IsHit(LONG id) const
{
    // Only the first m_nHitCount entries are valid, so setting the count to 0 is enough to empty
    // the list.
    for (LONG n = 0; n < m_nHitCount; n++) {
        if (m_hitList[n] == id) {
            return TRUE;
        }
    }
    return FALSE;
}

void CProjectileBeamSweep::AddHit(LONG id)
{
    if (m_nHitCount < MAX_HITS) {
        m_hitList[m_nHitCount++] = id;
    }
}

void CProjectileBeamSweep::GetBandCorners(
    const CPoint& start, const CPoint& target, const CPoint& offset, POINT corners[BAND_CORNERS])
{
    // The corners run around the outline without crossing. Start (100, 100), target (300, 100) and
    // offset (0, 20) give (100, 120), (100, 80), (300, 80), (300, 120).
    corners[0] = { start.x + offset.x, start.y + offset.y };
    corners[1] = { start.x - offset.x, start.y - offset.y };
    corners[2] = { target.x - offset.x, target.y - offset.y };
    corners[3] = { target.x + offset.x, target.y + offset.y };
}

void CProjectileBeamSweep::OnBeamTick()
{
    // With the constructor's values the list is emptied at counts 1, 61, 121 and strikes fall on
    // 1, 4, 7 and so on, so an object that stays in the band is struck once per window. Window and
    // period must both be at least 2, since a remainder of 1 cannot occur with 1 and 0 cannot
    // divide.
    if (m_nTickCounter % m_nWindow == 1) {
        m_nHitCount = 0;
    }
    if (m_nTickCounter % m_nHitPeriod == 1) {
        // The target is struck and recorded before the band is searched, so CheckBeamHits finds it
        // in the list and does not strike it again.
        if (!IsHit(m_beamTarget) && m_beamTarget != CGameObjectArray::INVALID_INDEX) {
            HitObject(m_beamTarget, TRUE);
            AddHit(m_beamTarget);
        }
        CheckBeamHits();
    }
}

void CProjectileBeamSweep::CheckBeamHits()
{
    if (m_pArea == nullptr) {
        return;
    }
    POINT corners[BAND_CORNERS];
    GetBandCorners(m_pos, m_ptTarget, GetBandOffset(m_nDirection), corners);
    RECT bounds = { corners[0].x, corners[0].y, corners[0].x, corners[0].y };
    for (const POINT& pt : corners) {
        bounds.left = std::min<LONG>(bounds.left, pt.x);
        bounds.top = std::min<LONG>(bounds.top, pt.y);
        bounds.right = std::max<LONG>(bounds.right, pt.x);
        bounds.bottom = std::max<LONG>(bounds.bottom, pt.y);
    }
    CPtrList ids;
    m_pArea->GetAllInPolygon(bounds, corners, BAND_CORNERS, m_terrainTable, ids);
    for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;) {
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetNext(pos)));
        // A full list records and strikes no new object.
        if (id == m_sourceId || IsHit(id) || m_nHitCount >= MAX_HITS) {
            continue;
        }
        HitObject(id, FALSE);
        AddHit(id);
    }
}

void CProjectileBeamSweep::HitObject(LONG objectId, BOOL /*bTarget*/)
{
    CGameObject* pObject = nullptr;
    if (ShareRetry(objectId, &pObject) != CGameObjectArray::SUCCESS) {
        return;
    }
    // Objects without this type bit get no effects, yet the callers still record them and they
    // take up a place in the list.
    if ((pObject->GetObjectType() & 0x1) != 0) {
        CGameObject* pSource = nullptr;
        // The target's share is already held here, so this exit has to give it back.
        if (ShareRetry(m_sourceId, &pSource) != CGameObjectArray::SUCCESS) {
            Unshare(objectId);
            return;
        }
        CPoint ptLaunch = pSource->GetPos();
        GetLaunchPoint(m_sourceId, &ptLaunch, TRUE);
        m_nHits++;
        CMessageHandler& handler = g_pTavrelTessel->m_cMessageHandler;
        for (POSITION pos = m_effectList.GetHeadPosition(); pos != nullptr;) {
            auto* pEffect = static_cast<CGameEffect*>(m_effectList.GetNext(pos));
            // Each struck object gets its own copies, as the projectile's list is used again for
            // the next one.
            CGameEffect* pCopy = pEffect->Copy();
            if (pCopy != nullptr) {
                handler.AddMessage(new CMessageAddEffect(m_sourceId, objectId, pCopy, 0), FALSE);
            }
        }
        Unshare(m_sourceId);
    }
    Unshare(objectId);
}
