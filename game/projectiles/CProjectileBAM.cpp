// CProjectileBAM: construction, launch and flight of the travelling projectile (its drawing is
// in CProjectileBAM_Render.cpp).
#include "CProjectileBAM.h"

#include <cstdlib>

#include "AnimationObjectSupport.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameMovingAnimation.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CParticleEffect.h"
#include "CProjectileFamily.h"
#include "CTavrelTessel.h"
#include "CVisualEffect.h"
#include "stream/ByteOrder.h"
#include "ProjectileAccess.h"

namespace {

using ProjectileAccess::Game;
using ProjectileAccess::ShareRetry;
using ProjectileAccess::Unshare;
using ProjectileAccess::ISqrt;

} // namespace

// Squared distance on the ground, with y stretched by 4/3 because the view shortens it: dx = 30
// and dy = 30 give 900 + 16 * 900 / 9 = 2500, a distance of 50. Computed in 64 bits so that large
// maps do not overflow.
LONGLONG CProjectileBAM::Distance2(const CPoint& a, const CPoint& b)
{
    const LONGLONG dx = static_cast<LONGLONG>(b.x) - a.x;
    const LONGLONG dy = static_cast<LONGLONG>(b.y) - a.y;
    return dx * dx + 16 * dy * dy / 9;
}

// Puts the flight state at its start values. The time limit is off, but the tick counter still
// runs from 0x7FFF.
void CProjectileBAM::InitFlight()
{
    m_posExact = CPoint(0, 0);
    m_velocity = CPoint(0, 0);
    m_drift = CPoint(0, 0);
    m_jitterMin = CPoint(0, 0);
    m_jitterMax = CPoint(0, 0);
    m_ptTarget = CPoint(0, 0);
    m_nStartHeight = 0;
    m_bTimeLimited = 0;
    m_nTicksLeft = 0x7FFF;
    m_nShownDirection = 0;
    m_nDirection = 0;
    m_bVisible = TRUE;
    m_dwRenderFlags = RENDER_DEFAULT;
    SetDefaultTerrainTable();
}

// Builds the projectile from a PRO record; the offsets count from the start of the whole record,
// whose first part the base class reads. The flags at 0x100 say which of the optional blocks are
// used.
CProjectileBAM::CProjectileBAM(const BYTE* pData)
    : CProjectile(pData)
    , m_palette(CVidPalette::TYPE_RANGE)
    , m_bTintByLight(FALSE)
    , m_bLightShift(FALSE)
    , m_bLightSpot(FALSE)
    , m_nLightSpotWidth(0)
    , m_nLightSpotHeight(0)
    , m_wLightSpotBrightness(0)
    , m_bShadow(FALSE)
    , m_nDirections(1)
    , m_nShownDirection(0)
    , m_nDirection(0)
    , m_bVisible(TRUE)
    , m_bUsePaletteBitmap(0)
    , m_bTimeLimited(0)
    , m_nTicksLeft(0x7FFF)
    , m_bTrail(FALSE)
    , m_nTrailPeriod(0)
    , m_nTrailCounter(0)
    , m_trailColors {}
    , m_wTrailAnimation(0)
    , m_wSpawnPeriod {}
    , m_dwSpawnFlags(0)
    , m_nFlightTicks(0)
{
    // Has to run before the record is read, since it resets m_bVisible and m_dwRenderFlags, which
    // the code below changes.
    InitFlight();
    m_sourceId = 0;
    m_targetId = 0;
    const DWORD dwFlags = ReadUint32LE(pData + 0x100);
    const CResRef animation(pData + 0x104);
    if (!animation.IsEmpty()) {
        m_pAnimation = std::make_unique<CVidCell>(animation, FALSE);
        m_pAnimation->SetSequence(pData[0x114]);
        // The colours come either from seven ranges set in m_palette or from a palette bitmap. The
        // bitmap is just named here; BeginPaletteBitmap fetches its data.
        if ((dwFlags & 0x1) != 0) {
            m_pAnimation->SetPalette(m_palette);
            for (WORD n = 0; n < 7; n++) {
                SetColorRange(n, pData[0x124 + n]);
            }
        } else {
            const CResRef bitmap(pData + 0x11C);
            if (!bitmap.IsEmpty()) {
                m_paletteBitmap = bitmap;
                m_paletteBitmapHolder.SetResRef(bitmap, TRUE, FALSE);
                m_bUsePaletteBitmap = 1;
            }
        }
    } else {
        // A record without an animation still gets a cell, so the rest of the class has one to
        // work with; m_bVisible keeps it from being shown.
        m_pAnimation = std::make_unique<CVidCell>(CResRef(HIDDEN_ANIMATION), FALSE);
        m_pAnimation->SetSequence(0);
        m_bVisible = FALSE;
    }
    if ((dwFlags & 0x20) != 0) {
        m_bShadow = TRUE;
        m_pShadow = std::make_unique<CVidCell>(CResRef(pData + 0x10C), FALSE);
        m_pShadow->SetSequence(pData[0x115]);
    }
    if ((dwFlags & 0x2) != 0) {
        m_bTrail = TRUE;
        m_nTrailCounter = 0;
        m_nTrailPeriod = pData[0x12B];
        for (INT n = 0; n < 7; n++) {
            m_trailColors[n] = pData[0x12C + n];
        }
        m_wTrailAnimation = ReadUint16LE(pData + 0x134);
    }
    if ((dwFlags & 0x40) != 0) {
        m_bLightSpot = TRUE;
        m_nLightSpotWidth = static_cast<SHORT>(ReadUint16LE(pData + 0x118));
        m_nLightSpotHeight = static_cast<SHORT>(ReadUint16LE(pData + 0x11A));
        m_wLightSpotBrightness = ReadUint16LE(pData + 0x116);
    }
    m_bTintByLight = (dwFlags & 0x8) != 0;
    m_bLightShift = (dwFlags & 0x10) != 0;
    if ((dwFlags & 0x80) != 0) {
        if ((dwFlags & 0x200) != 0) {
            m_dwRenderFlags |= RENDER_BRIGHTEST;
        } else {
            // Additive drawing needs the display options that allow it: with bit 8 the mid-level
            // brighten pair is enough, otherwise the high-level pair (or 3D output) is needed; what
            // is left is drawn with the plain blend.
            COmnGame* pGame = ProjectileAccess::Game();
            // Stands in for the player's options when there is no game object.
            const CGameOptions defaults;
            const CGameOptions& options = pGame != nullptr ? pGame->m_cOptions : defaults;
            const BOOL bMid = options.m_bMidLevelBrighten != 0
                && options.GetAutomatedState(CGameOptions::AUTOMATED_MID_LEVEL) != 0;
            const BOOL bHigh = options.m_bHighLevelBrighten != 0
                && options.GetAutomatedState(CGameOptions::AUTOMATED_HIGH_LEVEL) != 0;
            const BOOL b3d = g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated();
            const BOOL bBrightest = ((dwFlags & 0x100) != 0 && bMid) || bHigh || b3d;
            m_dwRenderFlags |= bBrightest ? RENDER_BRIGHTEST : RENDER_BLEND;
        }
    }
    // The BAM holds 1, 5 or 9 directions; anything else is taken as one.
    const BYTE nDirections = pData[0x133];
    m_nDirections = (nDirections == 5 || nDirections == 9) ? nDirections : 1;
    // Three names of 8 bytes at 0x136, 0x13E and 0x146, followed by three 16-bit periods from
    // 0x14E. A period of 0 turns its entry off in AIUpdate.
    for (INT n = 0; n < 3; n++) {
        m_spawnEffect[n] = CResRef(pData + 0x136 + 8 * n);
        m_wSpawnPeriod[n] = ReadUint16LE(pData + 0x14E + 2 * n);
    }
    m_dwSpawnFlags = ReadUint32LE(pData + 0x154);
}

// Builds a plain projectile from an animation name alone: one direction, speed 20, tinted by
// light, without shadow, trail, light spot or spawned effects.
CProjectileBAM::CProjectileBAM(const CResRef& animation)
    : CProjectile()
    , m_palette(CVidPalette::TYPE_RANGE)
    , m_bTintByLight(TRUE)
    , m_bLightShift(FALSE)
    , m_bLightSpot(FALSE)
    , m_nLightSpotWidth(0)
    , m_nLightSpotHeight(0)
    , m_wLightSpotBrightness(0)
    , m_bShadow(FALSE)
    , m_nDirections(1)
    , m_nShownDirection(0)
    , m_nDirection(0)
    , m_bVisible(TRUE)
    , m_bUsePaletteBitmap(0)
    , m_bTimeLimited(0)
    , m_nTicksLeft(0x7FFF)
    , m_bTrail(FALSE)
    , m_nTrailPeriod(0)
    , m_nTrailCounter(0)
    , m_trailColors {}
    , m_wTrailAnimation(0)
    , m_wSpawnPeriod {}
    , m_dwSpawnFlags(0)
    , m_nFlightTicks(0)
{
    m_nSpeed = 20;
    m_dwRenderFlags = RENDER_DEFAULT;
    m_pAnimation = std::make_unique<CVidCell>(animation, FALSE);
    // Tells Move that there is no travelling effect to keep at the projectile's height.
    m_travelEffectId = CGameObjectArray::INVALID_INDEX;
}

CProjectileBAM::~CProjectileBAM() = default;

// Sets one colour range and makes the cell use m_palette. Without a game there is no master bitmap
// to take colours from, so just the range's number is stored. A range of NUM_RANGES or more
// changes no colour.
void CProjectileBAM::SetColorRange(WORD nRange, WORD nColor)
{
    if (m_pAnimation != nullptr) {
        m_pAnimation->SetPalette(m_palette);
    }
    COmnGame* pGame = Game();
    if (pGame != nullptr && nRange < CVidPalette::NUM_RANGES) {
        m_palette.SetRange(nRange, nColor, pGame->m_rgbMasterBitmap);
    } else if (nRange < CVidPalette::NUM_RANGES) {
        m_palette.m_rangeColors[nRange] = static_cast<BYTE>(nColor);
    }
}

// Gives the cell the colours of a palette bitmap. After TRUE the holder keeps its data until
// EndPaletteBitmap is called; after FALSE there is nothing to undo, because the data was not
// obtained or has been released here.
BOOL CProjectileBAM::BeginPaletteBitmap(
    CVidCell& cell, CResHelper<CResBitmap, CResBitmap::BITMAP_RES_TYPE>& holder)
{
    if (holder.GetData() == nullptr) {
        return FALSE;
    }
    CResBitmap* pBitmap = holder.GetRes();
    BYTE* pColours = pBitmap->GetPalette();
    const int nColours = pBitmap->GetColorCount();
    if (pColours == nullptr || nColours <= 0) {
        holder.ReleaseData();
        return FALSE;
    }
    cell.SetPaletteData(reinterpret_cast<RGBQUAD*>(pColours), nColours > 256 ? 256 : nColours, CVidPalette::TYPE_RESOURCE);
    return TRUE;
}

void CProjectileBAM::EndPaletteBitmap(CVidCell& cell, CResHelper<CResBitmap, CResBitmap::BITMAP_RES_TYPE>& holder)
{
    // The cell lets go of the colours before the holder releases the memory they lie in.
    cell.SetPaletteData(nullptr, 0, CVidPalette::TYPE_RESOURCE);
    holder.ReleaseData();
}

// Turns the fine position into pixels: x has 1024 units to the pixel and y has 4096 / 3, which
// holds the 4/3 stretch of the ground. (205312, 409600) gives (200, 300), with half a pixel of x
// kept in m_posExact for the next step.
void CProjectileBAM::UpdatePositionFromExact()
{
    m_pos.x = m_posExact.x >> 10;
    m_pos.y = static_cast<LONG>(static_cast<LONGLONG>(m_posExact.y) * 3 / 4096);
}

void CProjectileBAM::Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY,
    LONG /*extra1*/, WORD /*extra2*/)
{
    // The result can be ignored because Launch deletes the projectile itself on failure. The
    // caller must not use the pointer afterwards without knowing that it was placed.
    Launch(pArea, sourceId, targetId, targetX, targetY);
}

// Works out start, target and height, then registers the projectile and places it in the area. On
// each failure it deletes the object and returns FALSE, so the projectile must come from new and
// the caller must not touch a member after FALSE.
BOOL CProjectileBAM::Launch(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY)
{
    m_targetId = targetId;
    m_sourceId = sourceId;
    CPoint ptTarget(targetX, targetY);
    LONG nTargetHeight = 64; // the 64 x 64 rectangle of a point or an unreachable animation
    BOOL bTargetCreature = FALSE;
    if (targetId != CGameObjectArray::INVALID_INDEX) {
        CGameObject* pTarget = nullptr;
        if (ShareRetry(targetId, &pTarget) != CGameObjectArray::SUCCESS) {
            delete this; // never placed: nothing is delivered
            return FALSE;
        }
        // With a target object its position replaces the coordinates passed in; those count just
        // when targetId is INVALID_INDEX.
        ptTarget = pTarget->GetPos();
        if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
            bTargetCreature = TRUE;
            CAnimationBase* pAnimation = static_cast<CGameSprite*>(pTarget)->GetAnimation();
            if (pAnimation != nullptr) {
                RECT rFrame = { 0, 0, 0, 0 };
                POINT ptCentre = { 0, 0 };
                pAnimation->GetCurrentCenter(rFrame, ptCentre, 0);
                nTargetHeight = rFrame.bottom - rFrame.top;
            }
        }
        Unshare(targetId);
    }
    CGameObject* pSource = nullptr;
    // The source must exist even for a shot at a bare point, since the launch point and height
    // come from it.
    if (ShareRetry(sourceId, &pSource) != CGameObjectArray::SUCCESS) {
        delete this;
        return FALSE;
    }
    const LONG h = GetTargetHeight(pSource);
    const CPoint ptSource = pSource->GetPos();
    const BOOL bSourceCreature = pSource->GetObjectType() == CGameObject::TYPE_SPRITE;
    Unshare(sourceId);
    CPoint ptLaunch = ptSource;
    GetLaunchPoint(sourceId, &ptLaunch, TRUE);
    // Compares the points in cells of 16 by 12. If they share a cell or touch, diagonals included
    // (1 + 1 = 2), the flight starts at the creature's own position; two cells apart in a row
    // gives 4 and keeps the launch point.
    if (bSourceCreature) {
        const LONG cx = ptLaunch.x / 16 - ptTarget.x / 16;
        const LONG cy = ptLaunch.y / 12 - ptTarget.y / 12;
        if (cx * cx + cy * cy <= 2) {
            ptLaunch = ptSource;
        }
    }
    if (!m_travelEffect.IsEmpty()) {
        m_travelEffectId = CVisualEffect::CreateVisualEffect(
            m_travelEffect, pArea, ptLaunch, targetId, ptTarget, h, FALSE, CGameObjectArray::INVALID_INDEX);
        if (m_travelEffectId != CGameObjectArray::INVALID_INDEX) {
            g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageCreateVisualEffect(m_travelEffect,
                                                              pArea->m_resRef, ptLaunch, ptTarget,
                                                              static_cast<WORD>(h), m_id, targetId),
                FALSE);
            COmnGame* pGame = Game();
            CGameObject* pEffect = nullptr;
            // Taken with GetDeny and not shared, because the effect is changed here: it gets the
            // projectile's speed so that both travel together.
            if (pGame->m_cObjectArray.GetDeny(
                    m_travelEffectId, CGameObjectArray::THREAD_ASYNCH, &pEffect, static_cast<INT>(INFINITE))
                == CGameObjectArray::SUCCESS) {
                auto* pVisual = static_cast<CVisualEffect*>(pEffect);
                pVisual->m_nSpeed = m_nSpeed;
                pVisual->m_dwFlags |= 0x2;
                pGame->m_cObjectArray.ReleaseDeny(
                    m_travelEffectId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
            }
        }
    }
    const LONGLONG d2 = Distance2(ptLaunch, ptTarget);
    // Holds the squared distance in spite of its name, capped to fit a LONG. AIUpdate divides
    // another squared distance by it.
    m_nStartDistance = d2 > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<LONG>(d2);
    // Allows as many steps as the way needs, and one more: 300 at speed 20 gives 300 / 20 + 1 =
    // 16. This needs the true distance, so it must come before the code below that may set
    // m_nStartDistance to 1.
    if (m_bTimeLimited) {
        const LONG nSpeed = m_nSpeed > 0 ? m_nSpeed : 1;
        const LONG nTicks = ISqrt(m_nStartDistance) / nSpeed + 1;
        m_nTicksLeft = static_cast<SHORT>(nTicks > 0x7FFF ? 0x7FFF : nTicks);
    }
    if (bTargetCreature) {
        // The height above the middle of the target, which the flight has to lose: h = 60 and a
        // frame 80 high give 20. A negative value means the projectile has to climb.
        m_nStartHeight = static_cast<SHORT>(h - nTargetHeight / 2);
        m_nCurrentHeight = m_nStartHeight;
    } else {
        // Without a creature to hit the height stays level. The distance is 1 and not 0 because
        // AIUpdate takes 0 as already arrived.
        m_nStartDistance = 1;
        m_nStartHeight = 0;
        m_nCurrentHeight = 0;
    }
    // Registration gives the projectile its m_id, which must be known before it is added to the
    // area.
    COmnGame* pGame = Game();
    if (pGame == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        delete this;
        return FALSE;
    }
    AddToArea(pArea, ptLaunch, h, m_listType);
    PlaySound(m_fireSound, m_bLoopFireSound, FALSE);
    // Set from the launch point in the fine units; Move adds to this value and derives m_pos from
    // it.
    m_posExact = CPoint(ptLaunch.x * 1024, static_cast<LONG>(static_cast<LONGLONG>(ptLaunch.y) * 4096 / 3));
    m_ptTarget = ptTarget;
    m_nDirection = GetDirection(ptTarget.x, ptTarget.y);
    return TRUE;
}

namespace {

// Reads m_velocity as the last Move left it, in 1024ths of a pixel per update.
void MakeTrailPuffs(CProjectileBAM& p)
{
    // Three still puffs a little behind the projectile (4/3 of a step back), scattered over five
    // pixels; each enters the area itself and goes when its animation's sequence ends.
    for (INT i = 0; i < 3; i++) {
        const LONG r1 = AnimationObjectSupport::Draw(5);
        const LONG r2 = AnimationObjectSupport::Draw(5);
        const CPoint posExact((p.m_pos.x + r1 - 2) * 1024 - 4 * p.m_velocity.x / 3,
            (p.m_pos.y + r2 - 2) * 1024 - 4 * p.m_velocity.y / 3);
        new CGameMovingAnimation(p.m_wTrailAnimation, p.m_trailColors, CString(), p.m_pArea, posExact, -p.m_posZ,
            CPoint(0, 0), 0, 0, CGameMovingAnimation::WALL_DISAPPEAR, FALSE);
    }
}

} // namespace

// One update of the flight: advance the pictures, leave a trail, test for arrival and for the end
// of time, then move and spawn effects. OnArrival and RemoveSelf can end the projectile, so each
// call is followed by a return.
void CProjectileBAM::AIUpdate()
{
    if (ProjectileFamily::IsUpdateHeld(m_id)) {
        return;
    }
    if (m_pAnimation != nullptr) {
        m_pAnimation->FrameAdvance();
    }
    if (m_pShadow != nullptr) {
        m_pShadow->FrameAdvance();
    }
    if (m_bTrail) {
        // The counter runs from 0 up to the period, so puffs come one more than the period apart:
        // a period of 2 gives one on every third update, and 0 gives one on each.
        const BOOL bPuff = m_nTrailCounter == m_nTrailPeriod;
        m_nTrailCounter++;
        if (bPuff) {
            m_nTrailCounter = 0;
            MakeTrailPuffs(*this);
        }
    }
    // Kept from before the move; the spawned effects below appear where this update began.
    const CPoint ptStart = m_pos;
    const LONGLONG d2 = Distance2(m_pos, m_ptTarget);
    // One step plus one pixel. At speed 20 the projectile has arrived when the squared distance is
    // 441 or less, which keeps it from flying past the target and turning back.
    const LONGLONG reach = static_cast<LONGLONG>(m_nSpeed) + 1;
    if (d2 <= reach * reach || m_nStartDistance == 0) {
        OnArrival();
        return;
    }
    // The counter is tested before it is lowered, so a value of 16 allows 16 moves. When time runs
    // out the projectile goes without OnArrival.
    const SHORT nLeft = m_nTicksLeft;
    m_nTicksLeft--;
    if (nLeft == 0) {
        RemoveSelf();
        return;
    }
    if (m_targetId == CGameObjectArray::INVALID_INDEX) {
        Move(m_ptTarget.x, m_ptTarget.y);
    } else {
        CGameObject* pTarget = nullptr;
        // A target that is gone from the table, or has gone to another area, ends the flight
        // without an arrival.
        if (ShareRetry(m_targetId, &pTarget) != CGameObjectArray::SUCCESS) {
            RemoveSelf();
            return;
        }
        if (pTarget->GetArea() != m_pArea) {
            Unshare(m_targetId);
            RemoveSelf();
            return;
        }
        if (!m_bHomingHeight) {
            // The height shrinks with the square of the remaining distance. Starting at 20 with a
            // squared distance of 10000, halfway there it is 2500 * 20 / 10000 = 5.
            const SHORT nNew
                = static_cast<SHORT>(m_nStartDistance != 0 ? d2 * m_nStartHeight / m_nStartDistance : 0);
            // Applies the change and not the height itself, so the base level in m_posZ is kept;
            // going from 20 to 5 lowers it by 15.
            m_posZ -= m_nCurrentHeight - nNew;
            m_nCurrentHeight = nNew;
        } else if (pTarget->GetObjectType() == CGameObject::TYPE_SPRITE) {
            CAnimationBase* pAnimation = static_cast<CGameSprite*>(pTarget)->GetAnimation();
            LONG nHalf = 32;
            if (pAnimation != nullptr) {
                RECT rFrame = { 0, 0, 0, 0 };
                POINT ptCentre = { 0, 0 };
                pAnimation->GetCurrentCenter(rFrame, ptCentre, 0);
                nHalf = (rFrame.bottom - rFrame.top) / 2;
            }
            // Moves one unit per update towards half the target's frame height. The sign of the
            // start height decides the direction: a projectile that began too low climbs, any
            // other sinks.
            if (m_posZ != nHalf) {
                m_posZ += m_nStartHeight < 0 ? 1 : -1;
            }
        }
        // Copied while the target is still shared, so that Move can run after it has been
        // released.
        const CPoint ptNow = pTarget->GetPos();
        Unshare(m_targetId);
        Move(ptNow.x, ptNow.y);
        // Move leaves m_ptTarget alone when the distance is zero, so it is set here for that case
        // too.
        m_ptTarget = ptNow;
    }
    if (m_bEmitParticles) {
        auto* pSparks
            = new CParticleEffect(static_cast<SHORT>(m_wParticleKind), CParticleEffect::TYPE_BURST, 25);
        pSparks->AddToArea(m_pArea, m_pos, m_posZ, m_listType);
    }
    m_sound.SetPosition3D(m_pos.x, m_pos.y, m_posZ);
    // Raised before the test below, so an effect with period 4 first appears on the fourth moving
    // update.
    m_nFlightTicks++;
    for (INT n = 0; n < 3; n++) {
        if (m_wSpawnPeriod[n] != 0 && m_nFlightTicks % m_wSpawnPeriod[n] == 0) {
            if (!m_spawnEffect[n].IsEmpty()) {
                CVisualEffect::CreateVisualEffect(
                    m_spawnEffect[n].GetResRefStr(), m_pArea, ptStart, m_id, ptStart, m_posZ, TRUE, 0);
            }
            // One entry at most is used per update, the lowest that is due: with periods 4 and 6,
            // tick 12 belongs to the first. An entry that is due but has no name ends the loop as
            // well.
            break;
        }
    }
}

// Takes one step towards the given point. The vertical distance is stretched by 4/3 first, so the
// speed is the same over the ground in every direction: at speed 20 a step straight across is 20
// pixels and one straight up or down is 15.
void CProjectileBAM::Move(LONG x, LONG y)
{
    m_nDirection = GetDirection(x, y);
    const LONGLONG dx = static_cast<LONGLONG>(x) - m_pos.x;
    const LONGLONG dy = (static_cast<LONGLONG>(y) - m_pos.y) * 4 / 3;
    const LONG l = ISqrt(dx * dx + dy * dy);
    if (l == 0) {
        // Avoids dividing by zero. The step is a small fraction of a pixel, and drift and jitter
        // are left out of it.
        m_velocity = CPoint(1, 1);
    } else {
        m_velocity.x = static_cast<LONG>(dx * 1024 * m_nSpeed / l) + m_drift.x;
        m_velocity.y = static_cast<LONG>(dy * 1024 * m_nSpeed / l) + m_drift.y;
        // Adds a random amount from the minimum up to just below the maximum: -100 and 100 give
        // -100 to 99. Equal limits, as InitFlight sets them, add nothing.
        if (m_jitterMax.x > m_jitterMin.x) {
            m_velocity.x
                += static_cast<LONG>((static_cast<LONGLONG>(rand()) * (m_jitterMax.x - m_jitterMin.x)) >> 15)
                + m_jitterMin.x;
        }
        if (m_jitterMax.y > m_jitterMin.y) {
            m_velocity.y
                += static_cast<LONG>((static_cast<LONGLONG>(rand()) * (m_jitterMax.y - m_jitterMin.y)) >> 15)
                + m_jitterMin.y;
        }
        m_ptTarget = CPoint(x, y);
    }
    m_posExact.x += m_velocity.x;
    m_posExact.y += m_velocity.y;
    // Brings the drift towards zero without crossing it: with a decay of 50, 120 goes to 70, 20
    // and then 0, and -120 does the same from below.
    auto decay = [this](LONG& v) {
        if (v > m_nDriftDecay) {
            v -= m_nDriftDecay;
        } else if (v < -static_cast<LONG>(m_nDriftDecay)) {
            v += m_nDriftDecay;
        } else {
            v = 0;
        }
    };
    // Done after the velocity was built, so this step still has the full drift.
    decay(m_drift.x);
    decay(m_drift.y);
    UpdatePositionFromExact();
    // Keeps the travelling effect at the projectile's height. If the effect can no longer be had
    // from the table, the step goes on without it.
    if (m_travelEffectId != CGameObjectArray::INVALID_INDEX) {
        COmnGame* pGame = Game();
        CGameObject* pEffect = nullptr;
        if (pGame->m_cObjectArray.GetDeny(
                m_travelEffectId, CGameObjectArray::THREAD_ASYNCH, &pEffect, static_cast<INT>(INFINITE))
            == CGameObjectArray::SUCCESS) {
            pEffect->m_posZ = m_posZ;
            pGame->m_cObjectArray.ReleaseDeny(
                m_travelEffectId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        }
    }
}

// Maps one of 16 directions to a stored sequence and the flags that turn the picture. With 9
// sequences, direction 12 is sequence 4 mirrored. With 5, direction 6 is sequence 2 flipped, and
// 11 is sequence 3 both mirrored and flipped.
SHORT CProjectileBAM::SequenceForDirection(SHORT nDirection, SHORT nDirections, DWORD* pdwFlags)
{
    // The mask also wraps values outside the circle: -1 becomes 15 and 16 becomes 0.
    SHORT s = static_cast<SHORT>(nDirection & 15);
    DWORD dwFlags = 0;
    // Both flag tests need the unfolded direction, so they must stay ahead of the folding below.
    if (s > 8) {
        dwFlags |= RENDER_MIRROR;
    }
    if (nDirections == 5 && s >= 5 && s <= 11) {
        dwFlags |= RENDER_FLIP;
    }
    if (nDirections == 1) {
        s = 0;
        dwFlags = 0;
    } else {
        if (s > 8) {
            // Folds the mirrored half first, 11 to 5, so that the second fold can take 5 to 3 when
            // just five sequences exist.
            s = static_cast<SHORT>(16 - s);
        }
        if (nDirections == 5 && s > 4) {
            s = static_cast<SHORT>(8 - s);
        }
    }
    if (pdwFlags != nullptr) {
        *pdwFlags = dwFlags;
    }
    return s;
}

// Picks the sequence for the current direction in the given cell, or in the projectile's own when
// pCell is null. The mirror and flip flags are not passed on from here.
void CProjectileBAM::SetDirectionalSequence(CVidCell* pCell)
{
    const BOOL bOwn = pCell == nullptr || pCell == m_pAnimation.get();
    CVidCell* pTarget = pCell != nullptr ? pCell : m_pAnimation.get();
    // The own cell is left alone while its direction has not changed, so its sequence is not set
    // again for nothing. Another cell, such as the shadow's, has no remembered direction and is
    // set on each call.
    if (pTarget == nullptr || m_nDirections == 1 || (bOwn && m_nShownDirection == m_nDirection)) {
        return;
    }
    const SHORT s = SequenceForDirection(m_nDirection, m_nDirections, nullptr);
    pTarget->SetSequence(static_cast<WORD>(s));
    if (bOwn) {
        m_nShownDirection = m_nDirection;
    }
}
