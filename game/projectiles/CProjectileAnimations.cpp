// The effect animations: construction, and the delivery at once that stands in for their own
// updates (see the header).
#include "CProjectileAnimations.h"

#include <cstdlib>

#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CProjectileFamily.h"
#include "CProjectileInstant.h"
#include "ProjectileAccess.h"

SProjectileCellLook::SProjectileCellLook(
    const CResRef& sprite, const CResRef& paletteBitmap, DWORD dwDrawFlags, BYTE nDrawValue)
    : m_sprite(sprite)
    , m_paletteBitmap(paletteBitmap)
    , m_bUsePaletteBitmap(paletteBitmap.IsEmpty() ? 0 : 1)
    , m_dwDrawFlags(dwDrawFlags)
    , m_nDrawValue(nDrawValue)
{
}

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
    m_fireSound = CResRef();
    m_nDirections = 1;
}

CProjectileExplosion::~CProjectileExplosion() = default;

void CProjectileExplosion::PlaceAt(CGameArea* pArea, LONG x, LONG y)
{
    COmnGame* pGame = ProjectileAccess::Game();
    if (pGame == nullptr || pArea == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        delete this;
        return;
    }
    AddToArea(pArea, CPoint(x, y), 0, m_listType);
    PlaySound(m_fireSound, m_bLoopFireSound, FALSE);
}

void CProjectileExplosion::AIUpdate()
{
    if (ProjectileFamily::IsUpdateHeld(m_id)) {
        return;
    }
    m_pAnimation->FrameAdvance();
    if (m_pAnimation->IsEndOfSequence(FALSE)) {
        RemoveAndDelete();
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
    , m_nTint(NO_COLOUR)
{
    m_cell.SetResRef(sprite);
    m_cell.SetFrame(0);
    if (nColour != NO_COLOUR) {
        COmnGame* pGame = ProjectileAccess::Game();
        if (pGame != nullptr) {
            m_palette.SetRange(0, nColour, pGame->m_rgbMasterBitmap);
        } else {
            m_palette.m_rangeColors[0] = nColour;
        }
        m_cell.SetPalette(m_palette);
    }
    m_fireSound = fireSound;
}

CProjectileStrikeColumn::~CProjectileStrikeColumn() = default;

void CProjectileStrikeColumn::Fire(
    CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG /*extra1*/, WORD /*extra2*/)
{
    m_sourceId = sourceId;
    m_targetId = targetId;
    DeliverEffects();
    COmnGame* pGame = ProjectileAccess::Game();
    if (pGame == nullptr || pArea == nullptr
        || pGame->m_cObjectArray.Add(&m_id, this, static_cast<INT>(INFINITE)) != CGameObjectArray::SUCCESS) {
        delete this;
        return;
    }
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

void CProjectileStrikeColumn::AIUpdate()
{
    if (ProjectileFamily::IsUpdateHeld(m_id)) {
        return;
    }
    m_nDuration--;
    if (m_nDuration == 0) {
        RemoveAndDelete();
        return;
    }
    if (!m_bRandomFrames) {
        if (m_cell.IsEndOfSequence(FALSE)) {
            m_cell.SetFrame(0);
        } else {
            m_cell.FrameAdvance();
        }
    } else {
        const LONGLONG nLength = static_cast<BYTE>(m_cell.GetSequenceLength(0, FALSE));
        m_cell.SetFrame(static_cast<SHORT>((static_cast<LONGLONG>(rand()) * nLength) >> 15));
    }
    CGameObject* pTarget = nullptr;
    if (ProjectileAccess::ShareRetry(m_targetId, &pTarget) != CGameObjectArray::SUCCESS) {
        RemoveSelf();
        return;
    }
    if (pTarget->GetArea() != m_pArea) {
        ProjectileAccess::Unshare(m_targetId);
        RemoveSelf();
        return;
    }
    m_pos = CPoint(pTarget->GetPos().x, pTarget->GetPos().y + BELOW_TARGET);
    ProjectileAccess::Unshare(m_targetId);
    m_sound.SetPosition3D(m_pos.x, m_pos.y, m_posZ);
}

// ---- CProjectilePortal ----------------------------------------------------------------------------

CProjectilePortal::CProjectilePortal(const CResRef& baseName, const CResRef& fireSound, const CResRef& paletteBitmap,
    DWORD dwDrawFlags, BYTE nDrawValue)
    : m_look(CResRef(CString(baseName.GetResRefStr()) + "2"), paletteBitmap, dwDrawFlags, nDrawValue)
    , m_sBaseName(baseName.GetResRefStr())
{
    m_fireSound = fireSound;
}

CProjectilePortal::~CProjectilePortal() = default;

void CProjectilePortal::Fire(
    CGameArea* pArea, LONG sourceId, LONG targetId, LONG /*targetX*/, LONG /*targetY*/, LONG /*extra1*/, WORD /*extra2*/)
{
    CProjectileInstant::ArriveAtOnce(this, pArea, sourceId, targetId);
}

// ---- CProjectileCastGlyph -------------------------------------------------------------------------

CProjectileCastGlyph::CProjectileCastGlyph(const CResRef& sprite, const CResRef& fireSound,
    const CResRef& paletteBitmap, DWORD dwDrawFlags, BYTE nLoopTime, BYTE nDrawValue, BYTE nStartDelay)
    : m_look(sprite, paletteBitmap, dwDrawFlags, nDrawValue)
    , m_nLoopTime(nLoopTime)
    , m_nStartDelay(nStartDelay)
{
    m_fireSound = fireSound;
    m_bArrivalFlag16 = FALSE;
    m_bUseTargetHeight = 1;
}

CProjectileCastGlyph::~CProjectileCastGlyph() = default;

void CProjectileCastGlyph::Fire(
    CGameArea* pArea, LONG sourceId, LONG targetId, LONG /*targetX*/, LONG /*targetY*/, LONG /*extra1*/, WORD /*extra2*/)
{
    CProjectileInstant::ArriveAtOnce(this, pArea, sourceId, targetId);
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

void CProjectileShape::Fire(
    CGameArea* pArea, LONG sourceId, LONG targetId, LONG /*targetX*/, LONG /*targetY*/, LONG /*extra1*/, WORD /*extra2*/)
{
    CProjectileInstant::ArriveAtOnce(this, pArea, sourceId, targetId);
}

CProjectileShapeAtPoint::CProjectileShapeAtPoint(const CResRef& sprite, const CResRef& fireSound,
    const CResRef& paletteBitmap, DWORD dwDrawFlags, BYTE nDrawValue)
    : CProjectileShape(sprite, fireSound, paletteBitmap, dwDrawFlags, nDrawValue)
{
}

CProjectileShapeAtPoint::~CProjectileShapeAtPoint() = default;
