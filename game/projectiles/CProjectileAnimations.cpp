// The effect animations: construction, and the delivery at once that stands in for their own
// updates (see the header).
#include "CProjectileAnimations.h"

#include <cstdlib>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnara.h"
#include "CVidMode.h"
#include "CVisibilityMap.h"
#include "CreatureRenderServices.h"
#include "TsAssert.h"
#include "COmnGame.h"
#include "CProjectileFamily.h"
#include "ProjectileAccess.h"

SProjectileCellLook::SProjectileCellLook(
    const CResRef& sprite, const CResRef& paletteBitmap, DWORD dwDrawFlags, BYTE nDrawValue)
    : m_sprite(sprite)
    , m_paletteBitmap(paletteBitmap)
    , m_bUsePaletteBitmap(paletteBitmap.IsEmpty() ? 0 : 1)
    , m_dwDrawFlags(dwDrawFlags)
    , m_nDrawValue(nDrawValue)
{
    // The cell starts at the first frame of sequence 0; an owner that needs another sequence sets
    // it afterwards, as the cast glyph does.
    m_cell.SetResRef(sprite);
    m_cell.SetSequence(0);
    m_cell.SetFrame(0);
    // The holder is loaded only when a bitmap name was given, and Render checks the same flag
    // before using it.
    if (m_bUsePaletteBitmap) {
        m_paletteBitmapHolder.SetResRef(paletteBitmap, TRUE, FALSE);
    }
}

namespace {

// The cell is at the end of its sequence; a cell whose BAM cannot be read, or whose sequence the
// BAM does not have, counts as ended so that the animation does not stay for ever.
BOOL AtEnd(CVidCell& cell)
{
    // The second test covers a missing sequence: sequence 2 in a BAM with two sequences gives 2 >=
    // 2, which is ended.
    return cell.IsEndOfSequence(FALSE) || cell.m_nCurrentSequence >= cell.GetNumberSequences(FALSE);
}

using ProjectileAccess::RegisterAndPlace;

// The target's launch point (bEdge FALSE) moved by dy, or the point for target -1 or a target
// that cannot be reached.
CPoint AtTarget(LONG targetId, LONG x, LONG y, LONG dy)
{
    // The point is loaded first because GetLaunchPoint leaves it unchanged when the target cannot
    // be shared. With a launch point at y = 200, a dy of -1 gives 199.
    CPoint pt(x, y);
    if (targetId != CGameObjectArray::INVALID_INDEX) {
        CProjectile::GetLaunchPoint(targetId, &pt, FALSE);
    }
    return CPoint(pt.x, pt.y + dy);
}

} // namespace

// ---- CProjectileExplosion -------------------------------------------------------------------------

CProjectileExplosion::CProjectileExplosion()
    : CProjectileBAM(CResRef("SPBOOM"))
{
    m_pAnimation->SetSequence(0);
    SetColorRange(0, 67);
    m_bTintByLight = FALSE;
    m_bLightShift = FALSE;
    m_bLightSpot = FALSE;
    m_bShadow = FALSE;
    // The fire sound is cleared, so PlaceAt stays silent unless a name is set between construction
    // and placing.
    m_fireSound = CResRef();
    m_nDirections = 1;
}

CProjectileExplosion::~CProjectileExplosion() = default;

// Puts the explosion straight into the area without source, target or effect delivery. If placing
// fails, the object is not touched again here.
void CProjectileExplosion::PlaceAt(CGameArea* pArea, LONG x, LONG y)
{
    if (RegisterAndPlace(*this, pArea, CPoint(x, y), 0)) {
        PlaySound(m_fireSound, m_bLoopFireSound, FALSE);
    }
}

// Shows one frame per update and is removed at the end of the sequence without going through
// OnArrival, so there is no arrival sound and no delivery.
void CProjectileExplosion::AIUpdate()
{
    if (ProjectileFamily::IsUpdateHeld(m_id)) {
        return;
    }
    m_pAnimation->FrameAdvance();
    if (AtEnd(*m_pAnimation)) {
        RemoveAndDelete();
        // The object may be gone after RemoveAndDelete, so the sound update below must not be
        // reached.
        return;
    }
    m_sound.SetPosition3D(m_pos.x, m_pos.y, m_posZ);
}

// ---- CProjectileStrikeColumn ----------------------------------------------------------------------

CProjectileStrikeColumn::CProjectileStrikeColumn(const CResRef& sprite, const CResRef& fireSound, BYTE nColour,
    LONG bFlagA, LONG bRandomFrames, SHORT nDuration)
    : m_sprite(sprite)
    , m_palette(CVidPalette::TYPE_RANGE)
    , m_nColour(nColour)
    , m_bFlagA(bFlagA)
    , m_bRandomFrames(bRandomFrames)
    , m_nDuration(nDuration)
{
    m_cell.SetResRef(sprite);
    m_cell.SetFrame(0);
    // With NO_COLOUR the cell gets no palette from here and keeps its own.
    if (nColour != NO_COLOUR) {
        COmnGame* pGame = ProjectileAccess::Game();
        if (pGame != nullptr) {
            m_palette.SetRange(0, nColour, pGame->m_rgbMasterBitmap);
        } else {
            // Without a game there is no master bitmap to build the range from, so only the colour
            // number is stored.
            m_palette.m_rangeColors[0] = nColour;
        }
        m_cell.SetPalette(m_palette);
    }
    m_fireSound = fireSound;
}

CProjectileStrikeColumn::~CProjectileStrikeColumn() = default;

// Delivers the effects at once, then registers, places, plays the sound and notifies the attached
// projectile. A failure to register or place therefore does not take back what was delivered.
void CProjectileStrikeColumn::Fire(
    CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG /*extra1*/, WORD /*extra2*/)
{
    m_sourceId = sourceId;
    m_targetId = targetId;
    // DeliverEffects reads m_sourceId and m_targetId, so both must be set before it.
    DeliverEffects();
    COmnGame* pGame = ProjectileAccess::Game();
    if (pGame == nullptr || pArea == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        // There is no table entry at this point, so a plain delete is enough; once Add has
        // succeeded, removal has to go through RemoveAndDelete.
        delete this;
        return;
    }
    // The given coordinates count only when there is no target id; otherwise the target's position
    // replaces them.
    CPoint pt(targetX, targetY);
    if (targetId != CGameObjectArray::INVALID_INDEX) {
        CGameObject* pTarget = nullptr;
        if (ProjectileAccess::ShareRetry(targetId, &pTarget) != CGameObjectArray::SUCCESS) {
            // Registered but never placed: it leaves the table again.
            RemoveAndDelete();
            return;
        }
        pt = CPoint(pTarget->GetPos().x, pTarget->GetPos().y + BELOW_TARGET);
        ProjectileAccess::Unshare(targetId);
    }
    AddToArea(pArea, pt, 0, m_listType);
    PlaySound(m_fireSound, m_bLoopFireSound, FALSE);
    // The column never runs OnArrival, so the attached projectile is told here, right after the
    // launch. Unlike in ArrivalPresentation, a failed lock is simply passed over.
    if (m_attachedObjectId != CGameObjectArray::INVALID_INDEX) {
        CGameObject* pLauncher = nullptr;
        if (ProjectileAccess::DenyRetry(m_attachedObjectId, &pLauncher) == CGameObjectArray::SUCCESS) {
            if (pLauncher->GetObjectType() == TYPE_PROJECTILE) {
                static_cast<CProjectile*>(pLauncher)->OnAttachedArrival();
            }
            ProjectileAccess::Undeny(m_attachedObjectId);
        }
    }
}

// Counts the duration down, steps the animation, then follows the target. It ends when the time is
// up, when the target cannot be shared or when the target is in another area.
void CProjectileStrikeColumn::AIUpdate()
{
    if (ProjectileFamily::IsUpdateHeld(m_id)) {
        return;
    }
    m_nDuration--;
    // The test is for exactly 0: a duration of 3 gives two animated updates and removal on the
    // third.
    if (m_nDuration == 0) {
        RemoveAndDelete();
        return;
    }
    if (!m_bRandomFrames) {
        // The sequence starts again at its end, so the duration alone limits how long the column
        // plays.
        if (AtEnd(m_cell)) {
            m_cell.SetFrame(0);
        } else {
            m_cell.FrameAdvance();
        }
    } else {
        // Scales rand() to a frame number, relying on values of at most 32767. With 10 frames,
        // 16384 gives 163840 >> 15 = 5 and 32767 gives 9, so the result stays below the length.
        const LONGLONG nLength = static_cast<BYTE>(m_cell.GetSequenceLength(0, FALSE));
        m_cell.SetFrame(static_cast<SHORT>((static_cast<LONGLONG>(rand()) * nLength) >> 15));
    }
    CGameObject* pTarget = nullptr;
    if (ProjectileAccess::ShareRetry(m_targetId, &pTarget) != CGameObjectArray::SUCCESS) {
        RemoveSelf();
        return;
    }
    if (pTarget->GetArea() != m_pArea) {
        // The share must be released before RemoveSelf, which may delete this object and
        // m_targetId with it.
        ProjectileAccess::Unshare(m_targetId);
        RemoveSelf();
        return;
    }
    // Uses the same offset as Fire, so the column keeps its place relative to a moving target.
    m_pos = CPoint(pTarget->GetPos().x, pTarget->GetPos().y + BELOW_TARGET);
    ProjectileAccess::Unshare(m_targetId);
    m_sound.SetPosition3D(m_pos.x, m_pos.y, m_posZ);
}

// ---- CProjectilePortal ----------------------------------------------------------------------------

CProjectilePortal::CProjectilePortal(const CResRef& baseName, const CResRef& fireSound, const CResRef& paletteBitmap,
    DWORD dwDrawFlags, BYTE nDrawValue)
    : m_look(CResRef(CString(baseName.GetResRefStr()) + "2"), paletteBitmap, dwDrawFlags, nDrawValue)
    , m_sBaseName(baseName.GetResRefStr())
    , m_nPhase(0)
{
    m_fireSound = fireSound;
}

CProjectilePortal::~CProjectilePortal() = default;

// Effects are delivered at firing. OnArrival calls DeliverEffects again at the end, which finds an
// empty list unless the target could not be shared the first time.
void CProjectilePortal::Fire(
    CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG /*extra1*/, WORD /*extra2*/)
{
    m_sourceId = sourceId;
    m_targetId = targetId;
    DeliverEffects();
    if (RegisterAndPlace(*this, pArea, AtTarget(targetId, targetX, targetY, -1), 0)) {
        PlaySound(m_fireSound, m_bLoopFireSound, FALSE);
    }
}

// Plays the "2" resource forward in phase 0, the "1" resource four times through phases 1 to 4,
// then "2" backward in phase 5, and arrives.
void CProjectilePortal::AIUpdate()
{
    if (ProjectileFamily::IsUpdateHeld(m_id)) {
        return;
    }
    CVidCell& cell = m_look.m_cell;
    switch (m_nPhase) {
    case 0:
    case 4:
        // Phases 0 and 4 let the running resource finish before it is exchanged.
        if (!AtEnd(cell)) {
            cell.FrameAdvance();
            break;
        }
        // The name depends on the phase being left, so m_nPhase may change only after this line.
        // Base name "ABC" gives "ABC1" after phase 0 and "ABC2" after phase 4.
        cell.SetResRef(CResRef(m_sBaseName + (m_nPhase == 0 ? "1" : "2")));
        cell.SetSequence(0);
        if (m_nPhase == 0) {
            cell.SetFrame(0);
            m_nPhase = 1;
        } else {
            // Backward play begins at the last frame, which is 11 for a sequence of 12.
            cell.SetFrame(static_cast<SHORT>(cell.GetSequenceLength(0, FALSE) - 1));
            m_nPhase = 5;
        }
        break;
    case 1:
    case 2:
    case 3:
        // Each completed run rewinds the cell and moves one phase on, so phases 1, 2 and 3 account
        // for one run each and phase 4 for the last.
        if (AtEnd(cell)) {
            cell.SetFrame(0);
            m_nPhase++;
        }
        cell.FrameAdvance();
        break;
    default:
        // If the arrival is refused, phase and frame stay as they are and the next update tries
        // again. The return is needed because a completed arrival may have deleted the object.
        if (cell.m_nCurrentFrame <= 0) {
            OnArrival();
            return;
        }
        cell.SetFrame(static_cast<SHORT>(cell.m_nCurrentFrame - 1));
        break;
    }
    m_sound.SetPosition3D(m_pos.x, m_pos.y, m_posZ);
}

// ---- CProjectileCastGlyph -------------------------------------------------------------------------

CProjectileCastGlyph::CProjectileCastGlyph(const CResRef& sprite, const CResRef& fireSound,
    const CResRef& paletteBitmap, DWORD dwDrawFlags, BYTE nLoopTime, BYTE nDrawValue, BYTE nStartDelay)
    : m_look(sprite, paletteBitmap, dwDrawFlags, nDrawValue)
    , m_nLoopTime(nLoopTime)
    , m_nLoopCounter(0)
    , m_nStartDelay(nStartDelay)
{
    m_fireSound = fireSound;
    m_bArrivalFlag16 = FALSE;
    // Sequence 2 is the closing part, and its length is taken out of the loop time. With a loop
    // time of 40 and 12 closing frames, the counter becomes 28 and play starts at sequence 0. If
    // the closing part is as long as the loop time or longer, only sequence 2 is played.
    const BYTE nLength = m_look.m_cell.GetSequenceLength(2, FALSE);
    if (nLength < nLoopTime) {
        m_look.m_cell.SetSequence(0);
        m_nLoopCounter = static_cast<BYTE>(nLoopTime - nLength);
    } else {
        m_look.m_cell.SetSequence(2);
    }
    m_bUseTargetHeight = 1;
}

CProjectileCastGlyph::~CProjectileCastGlyph() = default;

// The glyph needs a reachable target, though it is placed at the source's launch point. On failure
// it deletes itself, and its undelivered effects go with it.
void CProjectileCastGlyph::Fire(
    CGameArea* pArea, LONG sourceId, LONG targetId, LONG /*targetX*/, LONG /*targetY*/, LONG extra1, WORD /*extra2*/)
{
    m_sourceId = sourceId;
    m_targetId = targetId;
    CGameObject* pTarget = nullptr;
    if (ProjectileAccess::ShareRetry(targetId, &pTarget) != CGameObjectArray::SUCCESS) {
        delete this;
        return;
    }
    m_ptTarget = pTarget->GetPos();
    ProjectileAccess::Unshare(targetId);
    // The target's position is the fallback if the source cannot be shared, since GetLaunchPoint
    // then leaves pt alone.
    CPoint pt = m_ptTarget;
    GetLaunchPoint(sourceId, &pt, TRUE);
    if (!RegisterAndPlace(*this, pArea, pt, extra1)) {
        return;
    }
    // The exact position is kept in 1/1024 units, with y also stretched by 4/3 as in GetDirection:
    // (30, 30) becomes (30720, 40960). The 64-bit product keeps y * 4096 from overflowing before
    // the division.
    m_posExact = CPoint(static_cast<LONG>(static_cast<LONGLONG>(pt.x) * 1024),
        static_cast<LONG>(static_cast<LONGLONG>(pt.y) * 4096 / 3));
    // Here delivery waits until the glyph has been placed, unlike in the other Fire methods of
    // these animations.
    DeliverEffects();
}

void CProjectileCastGlyph::AIUpdate()
{
    if (ProjectileFamily::IsUpdateHeld(m_id)) {
        return;
    }
    // Each update of the delay uses up one count and does nothing else; Render draws nothing until
    // the count is 0.
    if (m_nStartDelay > 0) {
        m_nStartDelay--;
        return;
    }
    CVidCell& cell = m_look.m_cell;
    // When the counter has run out, the closing sequence plays to its end and the glyph arrives.
    if (m_nLoopCounter == 0) {
        if (cell.m_nCurrentSequence == 2) {
            if (AtEnd(cell)) {
                OnArrival();
                return;
            }
            cell.FrameAdvance();
        } else {
            // The running sequence is cut off here, wherever it stands, so the closing part begins
            // on time.
            cell.SetSequence(2);
            cell.SetFrame(0);
        }
    } else {
        m_nLoopCounter--;
        // Sequence 0 plays once and then gives way to sequence 1, which restarts at each end while
        // the counter lasts.
        if (AtEnd(cell)) {
            cell.SetSequence(1);
            cell.SetFrame(0);
        } else {
            cell.FrameAdvance();
        }
    }
    m_sound.SetPosition3D(m_pos.x, m_pos.y, m_posZ);
}

// ---- CProjectileShape, CProjectileShapeAtPoint ----------------------------------------------------

CProjectileShape::CProjectileShape(const CResRef& sprite, const CResRef& fireSound, const CResRef& paletteBitmap,
    DWORD dwDrawFlags, BYTE nDrawValue)
    : m_look(sprite, paletteBitmap, dwDrawFlags, nDrawValue)
{
    m_fireSound = fireSound;
    m_bUseTargetHeight = 1;
}

CProjectileShape::~CProjectileShape() = default;

// Delivers first, then places the shape one unit below the target's launch point, or below the
// given point. Nothing touches the object after placing, so the result need not be checked.
void CProjectileShape::Fire(
    CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1, WORD /*extra2*/)
{
    m_sourceId = sourceId;
    m_targetId = targetId;
    DeliverEffects();
    RegisterAndPlace(*this, pArea, AtTarget(targetId, targetX, targetY, 1), extra1);
}

void CProjectileShape::AIUpdate()
{
    if (ProjectileFamily::IsUpdateHeld(m_id)) {
        return;
    }
    // The end is tested before advancing, so the last frame stays for one update before the
    // arrival. A refused arrival leaves the cell at its end and is tried again on the next update.
    if (AtEnd(m_look.m_cell)) {
        OnArrival();
        return;
    }
    m_look.m_cell.FrameAdvance();
    m_sound.SetPosition3D(m_pos.x, m_pos.y, m_posZ);
}

CProjectileShapeAtPoint::CProjectileShapeAtPoint(const CResRef& sprite, const CResRef& fireSound,
    const CResRef& paletteBitmap, DWORD dwDrawFlags, BYTE nDrawValue)
    : CProjectileShape(sprite, fireSound, paletteBitmap, dwDrawFlags, nDrawValue)
{
}

CProjectileShapeAtPoint::~CProjectileShapeAtPoint() = default;

// Places the shape exactly at the given coordinates even when there is a target; the target id
// serves only the delivery.
void CProjectileShapeAtPoint::Fire(
    CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1, WORD /*extra2*/)
{
    m_sourceId = sourceId;
    m_targetId = targetId;
    DeliverEffects();
    if (RegisterAndPlace(*this, pArea, CPoint(targetX, targetY), extra1)) {
        PlaySound(m_fireSound, m_bLoopFireSound, FALSE);
    }
}

// ---- drawing ----------------------------------------------------------------------------------

namespace {

// The area's height offset at a point for a list (the light-level offset): it moves the cells'
// drawing point up or down as a creature's is moved where it stands.
LONG LightLevel(CGameArea& area, const CPoint& pos, BYTE listType)
{
    return area.GetHeightOffset(pos, listType);
}

} // namespace

// Draws the cell with its centre point on pt. Returns FALSE if the frame cannot be read or lies
// wholly outside the view; *pSize is written as soon as size and centre are known, so it is also
// set for a frame outside the view.
BOOL RenderCellAt(CGameArea& area, CVidCell& cell, const CPoint& pt, DWORD dwFlags, INT nValue, INT nSurface,
    CSize* pSize)
{
    CSize size(0, 0);
    CPoint centre(0, 0);
    if (!cell.GetCurrentFrameSize(size, FALSE) || !cell.GetCurrentCenterPoint(centre, FALSE)) {
        return FALSE;
    }
    *pSize = size;
    COmnara& view = area.m_cOmnara;
    // With pt (100, 80), centre (20, 30) and size 50 by 40, the frame covers x 80 to 130 and y 50
    // to 90 in area coordinates.
    const CRect rOnArea(pt.x - centre.x, pt.y - centre.y, pt.x - centre.x + size.cx, pt.y - centre.y + size.cy);
    const CRect rVisible(view.nCurrentX, view.nCurrentY, view.nCurrentX + view.rViewPort.Width(),
        view.nCurrentY + view.rViewPort.Height());
    CRect rMeet;
    if (!rMeet.IntersectRect(&rOnArea, &rVisible)) {
        return FALSE;
    }
    RECT rFx = { 0, 0, size.cx, size.cy };
    // Preparing must succeed before locking is tried, and the unlock and the copy to the surface
    // follow only a successful lock.
    if (view.FXPrep(&rFx, dwFlags, nSurface, &pt, &centre) && view.FXLock(&rFx, dwFlags)) {
        view.FXRender(&cell, centre.x, centre.y, dwFlags, nValue);
        view.FXRenderClippingPolys(pt.x, pt.y, 0, &centre, &rOnArea, 0, dwFlags);
        view.FXUnlock(dwFlags, nullptr, nullptr);
        view.BltFromFX(nSurface, &rFx, pt.x, pt.y, centre.x, centre.y, dwFlags);
    }
    // TRUE is returned even if preparing or locking failed, so a caller that stacks cells carries
    // on with the next one.
    return TRUE;
}

void SProjectileCellLook::Render(
    CGameArea& area, const CPoint& pos, LONG nHeight, BYTE listType, INT nSurface, BOOL bKeep)
{
    // Visibility is tested at the tile of the ground position, before height and light level move
    // the drawing point.
    if (!area.m_visibility.IsTileSeen(pos.x / CVisibilityMap::TILE_SIZE, pos.y / CVisibilityMap::TILE_SIZE)) {
        return;
    }
    // Flags of 0 select the default 0x101; other flags are used with 0x80 added.
    const DWORD dwFlags = m_dwDrawFlags == 0 ? 0x101 : (m_dwDrawFlags | 0x80);
    // With bKeep the result is stored and is the input of the next drawing: flags of 0 draw with
    // 0x101 first and with 0x181 from then on.
    if (bKeep) {
        m_dwDrawFlags = dwFlags;
    }
    // The palette bitmap's colours go into the cell for this drawing only.
    const BOOL bBitmap = m_bUsePaletteBitmap && CProjectileBAM::BeginPaletteBitmap(m_cell, m_paletteBitmapHolder);
    // Height lifts the cell up the screen: y 200 with an offset of 5 and a height of 30 is drawn
    // at 175.
    const CPoint pt(pos.x, pos.y + LightLevel(area, pos, listType) - nHeight);
    CSize size(0, 0);
    RenderCellAt(area, m_cell, pt, dwFlags, m_nDrawValue, nSurface, &size);
    if (bBitmap) {
        CProjectileBAM::EndPaletteBitmap(m_cell, m_paletteBitmapHolder);
    }
}

// Stacks the sequences of the cell on top of each other, starting at the ground position and
// moving up by the height of each drawn frame.
void CProjectileStrikeColumn::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    TESSEL_ASSERT_MSG(pVidMode != NULL, "pVidMode != NULL");
    if (m_pArea == nullptr || pArea == nullptr) {
        return;
    }
    const LONG x = m_pos.x;
    LONG y = m_pos.y + LightLevel(*pArea, m_pos, m_listType);
    // Keeps the base inside the area: with nAreaY 600, the lowest y is 599. The check is skipped
    // while nAreaY is not positive.
    if (pArea->m_cOmnara.nAreaY > 0 && y > pArea->m_cOmnara.nAreaY - 1) {
        y = pArea->m_cOmnara.nAreaY - 1;
    }
    DWORD dwFlags = 0x20101;
    if (m_bFlagA) {
        COmnGame* pGame = ProjectileAccess::Game();
        const BOOL bBlend = CreatureRenderServices::Is3dAccelerated()
            || (pGame != nullptr && pGame->m_cOptions.IsOverlayBlendingOn());
        dwFlags = bBlend ? 0x20088 : 0x22101;
    }
    const WORD nSequences = m_cell.GetNumberSequences(FALSE);
    // Drawing steps through the sequences of the same cell that the update animates, so the
    // current one is saved here and restored after the loop.
    const WORD nShown = m_cell.m_nCurrentSequence;
    // The stack ends at the top of the area or at the first tile not seen. With frames 100 high
    // and y starting at 400, the bases are at 400, 300, 200 and so on.
    for (WORD i = 0; i < nSequences && y >= 0
         && pArea->m_visibility.IsTileSeen(x / CVisibilityMap::TILE_SIZE, y / CVisibilityMap::TILE_SIZE);
         i++) {
        m_cell.SetSequence(i);
        CSize size(0, 0);
        // One frame that cannot be drawn or lies outside the view ends the whole column, so the
        // ones above it are not tried.
        if (!RenderCellAt(*pArea, m_cell, CPoint(x, y), dwFlags, 0, nSurface, &size)) {
            break;
        }
        y -= size.cy;
    }
    // The update animates the sequence it showed before.
    m_cell.SetSequence(nShown);
}

void CProjectilePortal::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    TESSEL_ASSERT_MSG(pVidMode != NULL, "pVidMode != NULL");
    if (m_pArea != nullptr && pArea != nullptr) {
        // bKeep is FALSE, so the portal's stored flags stay as constructed and each drawing
        // derives the same value from them.
        m_look.Render(*pArea, m_pos, m_posZ, m_listType, nSurface, FALSE);
    }
}

void CProjectileCastGlyph::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    TESSEL_ASSERT_MSG(pVidMode != NULL, "pVidMode != NULL");
    // The glyph stays hidden during its start delay, although it is already placed in the area.
    if (m_pArea != nullptr && pArea != nullptr && m_nStartDelay == 0) {
        m_look.Render(*pArea, m_pos, m_posZ, m_listType, nSurface, TRUE);
    }
}

void CProjectileShape::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    TESSEL_ASSERT_MSG(pVidMode != NULL, "pVidMode != NULL");
    if (m_pArea != nullptr && pArea != nullptr) {
        // bKeep is TRUE, so the flags worked out for this drawing carry over to the next.
        m_look.Render(*pArea, m_pos, m_posZ, m_listType, nSurface, TRUE);
    }
}
