// CAnimationBase: the frame helpers the families share: the frame box of layered cells, the screen
// rectangle of a frame, the darkened tint of a draw, the closing steps of an FX draw, the step
// back of a frame index, the names of bound cells and the footstep stems by terrain (see the
// header).
#include "CAnimationBase.h"

#include <algorithm>

#include "COmnara.h"
#include "CResBitmap.h"
#include "CVidCell.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"
#include "win32/Random.h"

namespace {

// Footstep stems by search-map terrain code 0 to 15 (NULL: the ground makes no footstep).
const char* const TERRAIN_FOOTSTEP_STEMS[16] = { NULL, "WAL_04", "WAL_MT", "WAL_02", "WAL_05", "WAL_06",
    "WAL_01", "WAL_03", NULL, "WAL_02", NULL, "WAL_01", NULL, NULL, NULL, "WAL_04" };

} // namespace

// Takes from each channel of the tint what the light lacks from full brightness. A channel of 200
// under a light of 155 loses 100 and becomes 100; white light leaves the tint as it is.
COLORREF CAnimationBase::TintInLight(COLORREF cellTint, COLORREF light)
{
    // The floor at 0 matters: 80 under a light of 155 would come to -20, which RGB would cut to a
    // byte and turn into a bright 236.
    const INT r
        = std::max(0, static_cast<INT>(GetRValue(cellTint)) - (255 - static_cast<INT>(GetRValue(light))));
    const INT g
        = std::max(0, static_cast<INT>(GetGValue(cellTint)) - (255 - static_cast<INT>(GetGValue(light))));
    const INT b
        = std::max(0, static_cast<INT>(GetBValue(cellTint)) - (255 - static_cast<INT>(GetBValue(light))));
    return RGB(r, g, b);
}

// Does not stop at the first frame: 0 becomes -1. IsCellAtFirstFrame copes with such a value,
// wrapping it for a looping cell (-1 of 10 frames is frame 9) and clamping it to 0 otherwise.
void CAnimationBase::StepFrameBack(CVidCell& cell)
{
    cell.m_nCurrentFrame = static_cast<SHORT>(static_cast<WORD>(cell.m_nCurrentFrame) - 1);
}

CString CAnimationBase::BoundCellName(const CVidCell* pCell)
{
    return (pCell != NULL) ? pCell->m_cResCell.GetResRef().GetResRefStr() : CString("");
}

// Finds the box that holds all layers once their centre points lie on one another. With a body of
// 40x60 centred at (20,50) and a weapon of 50x40 centred at (35,30), the common centre is (35,50)
// and the box is 55x60. NULL entries are skipped.
void CAnimationBase::CombinedFrame(
    CVidCell& body, CVidCell* const* apOthers, INT nOthers, RECT& frameRect, POINT& center)
{
    CPoint bodyCenter(0, 0);
    body.GetCurrentCenterPoint(bodyCenter, FALSE);
    CPoint common = bodyCenter;
    for (INT i = 0; i < nOthers; i++) {
        if (apOthers[i] != NULL) {
            CPoint cellCenter(0, 0);
            apOthers[i]->GetCurrentCenterPoint(cellCenter, FALSE);
            common.x = std::max(common.x, cellCenter.x);
            common.y = std::max(common.y, cellCenter.y);
        }
    }
    CSize bodySize(0, 0);
    body.GetCurrentFrameSize(bodySize, FALSE);
    frameRect.left = 0;
    frameRect.top = 0;
    frameRect.right = bodySize.cx + common.x - bodyCenter.x;
    frameRect.bottom = bodySize.cy + common.y - bodyCenter.y;
    // A second pass is needed because each layer's shift depends on the final common centre, which
    // is known only after every layer has been looked at.
    for (INT i = 0; i < nOthers; i++) {
        if (apOthers[i] != NULL) {
            CPoint cellCenter(0, 0);
            CSize cellSize(0, 0);
            apOthers[i]->GetCurrentCenterPoint(cellCenter, FALSE);
            apOthers[i]->GetCurrentFrameSize(cellSize, FALSE);
            frameRect.right = std::max(frameRect.right, cellSize.cx + common.x - cellCenter.x);
            frameRect.bottom = std::max(frameRect.bottom, cellSize.cy + common.y - cellCenter.y);
        }
    }
    center.x = common.x;
    center.y = common.y;
}

// Mirroring swaps the distances from the centre to the left and right edges. With pos.x 100, width
// 40 and center.x 10 the frame spans 90 to 130, or 70 to 110 when mirrored.
void CAnimationBase::FrameBoundsAt(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height, BOOL bMirrored)
{
    if (bMirrored) {
        out.left = pos.x - (width - center.x);
    } else {
        out.left = pos.x - center.x;
    }
    out.top = pos.y - center.y + zOffset;
    out.right = out.left + width;
    out.bottom = out.top + height;
}

// The clip rectangle and the position are moved by the same -zOffset, so they keep their relation
// to each other. The offset itself is passed on separately.
void CAnimationBase::ClipFxToWalls(COmnara* pViewport, const POINT& pos, const POINT& center,
    const RECT& rClip, BYTE nFillMode, LONG zOffset, DWORD dwFlags)
{
    RECT rWalls = rClip;
    rWalls.top -= zOffset;
    rWalls.bottom -= zOffset;
    const CPoint ptCenter(center.x, center.y);
    pViewport->FXRenderClippingPolys(pos.x, pos.y - zOffset, zOffset, &ptCenter, &rWalls, nFillMode, dwFlags);
}

// Closes an FX draw: the FX surface is unlocked first and then copied to the target surface, so
// the layers have to be drawn before this call.
void CAnimationBase::FinishFxDraw(COmnara* pViewport, INT nSurface, const RECT& rFrame, const POINT& pos,
    const POINT& center, BOOL bUnlockWithRect, DWORD dwFlags)
{
    if (bUnlockWithRect) {
        const CPoint outline(pos.x + center.x, pos.y + center.y);
        pViewport->FXUnlock(dwFlags, &rFrame, &outline);
    } else {
        const CPoint none(0, 0);
        pViewport->FXUnlock(dwFlags, NULL, &none);
    }
    pViewport->BltFromFX(nSurface, &rFrame, pos.x, pos.y, center.x, center.y, dwFlags);
}

// Adds to the caller's flags and clears none. Only an opaque draw with bMirrorSprite set starts
// from a cleared surface with a transparent colour; the other combinations start from a copy of
// the background.
DWORD CAnimationBase::SpriteFxFlags(DWORD dwFlags, BOOL bMirrored, BOOL bMirrorSprite, BOOL bTranslucent)
{
    if (bMirrored) {
        dwFlags |= RENDER_MIRROR;
    }
    if (!bMirrorSprite) {
        dwFlags |= CVIDCELL_TRANSLUCENT_SHADOW;
    }
    if (!bMirrorSprite || bTranslucent) {
        dwFlags |= CVIDCELL_FXPREP_COPYFROMBACK;
    } else {
        dwFlags |= CVIDCELL_FXPREP_CLEARFILL | CVIDIMG_TRANSPARENT;
    }
    if (bTranslucent) {
        dwFlags |= CVIDIMG_TRANSLUCENT;
    }
    return dwFlags;
}

// Expects a part byte with an empty low nibble: 0x20 clears ranges 0x25, 0x24 and 0x20. Low bits
// already set would merge with the range number and hit the wrong range.
void CAnimationBase::ClearEquipRangeEffects(BYTE part)
{
    ClearColorEffects(part | 5);
    ClearColorEffects(part | 4);
    ClearColorEffects(part | 0);
}

// Fills aOrder from the back layer to the front one. Every branch writes exactly four entries, so
// the array must have room for four. The weapon flag counts only for columns 3 to 7 and above 8.
void CAnimationBase::LayerDrawOrder(INT nColumn, BOOL bWeaponInFront, INT* aOrder)
{
    INT n = 0;
    if (nColumn <= 2) {
        aOrder[n++] = DOLL_BODY;
        aOrder[n++] = DOLL_HELMET;
        aOrder[n++] = DOLL_SHIELD;
        aOrder[n++] = DOLL_WEAPON;
    } else if (nColumn <= 7) {
        if (!bWeaponInFront) {
            aOrder[n++] = DOLL_WEAPON;
        }
        aOrder[n++] = DOLL_BODY;
        aOrder[n++] = DOLL_HELMET;
        aOrder[n++] = DOLL_SHIELD;
        if (bWeaponInFront) {
            aOrder[n++] = DOLL_WEAPON;
        }
    } else if (nColumn == 8) {
        aOrder[n++] = DOLL_SHIELD;
        aOrder[n++] = DOLL_WEAPON;
        aOrder[n++] = DOLL_BODY;
        aOrder[n++] = DOLL_HELMET;
    } else {
        aOrder[n++] = DOLL_SHIELD;
        if (bWeaponInFront) {
            aOrder[n++] = DOLL_WEAPON;
        }
        aOrder[n++] = DOLL_BODY;
        aOrder[n++] = DOLL_HELMET;
        if (!bWeaponInFront) {
            aOrder[n++] = DOLL_WEAPON;
        }
    }
}

BOOL CAnimationBase::IsTerrainCode(SHORT terrain)
{
    return terrain >= 0 && terrain < 16;
}

// NULL has two sources, a code outside 0 to 15 and a ground without footsteps; the caller cannot
// tell them apart.
const char* CAnimationBase::TerrainFootstepStem(SHORT terrain)
{
    return IsTerrainCode(terrain) ? TERRAIN_FOOTSTEP_STEMS[terrain] : NULL;
}

// Scales rand(), at most 32767, to 0 up to n - 1. For n = 6 the highest draw gives 196602 >> 15 =
// 5.
INT CAnimationBase::RandomPick(INT n)
{
    return (rand() * n) >> 15;
}

// On success the demand on the image stays open, because the cell now uses its palette;
// ReturnPaletteImage has to end it. On failure it is given back here, and the caller's flag keeps
// the log to one line.
BOOL CAnimationBase::LendPaletteImage(CVidCell& cell, CVidBitmap& image, BOOL& bFaultLogged) const
{
    CResBitmap* pRes = image.m_resBitmap.GetRes();
    if (pRes != NULL && pRes->Demand() != NULL && pRes->GetColorCount() == 256
        && pRes->GetPalette() != NULL) {
        cell.SetPaletteData(reinterpret_cast<RGBQUAD*>(pRes->GetPalette()), 256, 0);
        return TRUE;
    }
    if (pRes != NULL) {
        pRes->Release();
    }
    if (!bFaultLogged) {
        bFaultLogged = TRUE;
        LogDataFault("palette image missing or not of 256 colours", m_animationID);
    }
    return FALSE;
}

// bLent must be what LendPaletteImage answered, otherwise a demand that is not held would be
// released.
void CAnimationBase::ReturnPaletteImage(
    CVidCell& cell, CVidBitmap& image, BOOL bLent, const CVidPalette* pFalseColour)
{
    if (!bLent) {
        return;
    }
    // The cell is turned away from the image's palette before the release, so it does not point at
    // data the image may drop.
    if (pFalseColour != NULL) {
        cell.SetPalette(*pFalseColour);
    } else {
        cell.SetPaletteData(NULL, 0, 0);
    }
    image.m_resBitmap.GetRes()->Release();
}

void CAnimationBase::AdvancePartCells(CVidCell* aCells, INT nCells)
{
    for (INT i = 0; i < nCells; i++) {
        aCells[i].FrameAdvance();
    }
}

void CAnimationBase::StepPartCellsBack(CVidCell* aCells, INT nCells)
{
    for (INT i = 0; i < nCells; i++) {
        StepFrameBack(aCells[i]);
    }
}

void CAnimationBase::SetPartCellsCycle(CVidCell* aCells, INT nCells, WORD nCycle)
{
    for (INT i = 0; i < nCells; i++) {
        aCells[i].SetSequence(nCycle);
    }
}

// Reports the stored frame as it is, which may be -1 after StepFrameBack.
BYTE CAnimationBase::CellSequenceAndFrame(const CVidCell& body, SHORT& sequence, SHORT& frame)
{
    sequence = static_cast<SHORT>(body.m_nCurrentSequence);
    frame = body.m_nCurrentFrame;
    return TRUE;
}

BYTE CAnimationBase::BodyOnlyResRefs(
    const CVidCell& body, CString& sBody, CString& sPart2, CString& sPart3, CString& sPart4)
{
    sBody = body.m_cResCell.GetResRef().GetResRefStr();
    sPart2 = "";
    sPart3 = "";
    sPart4 = "";
    return TRUE;
}

// White is the neutral tint: TintInLight then gives back the light unchanged.
void CAnimationBase::ClearCellEffects(CVidCell& cell)
{
    cell.SetTintColor(RGB(255, 255, 255));
    cell.DeleteResPaletteAffect();
    cell.m_nLuminousRanges = 0;
}

// Splits off the high nibble as the part: range 0x24 gives part 0x20. With nLastPart 0x30, a range
// of 0x45 is logged and refused, though part has been written by then.
BOOL CAnimationBase::ColourEffectPart(BYTE range, BYTE& part, BYTE nLastPart) const
{
    part = range & 0xF0;
    if (part > nLastPart) {
        LogDataFault("colour effect range byte", range);
        return FALSE;
    }
    return TRUE;
}

// Wants a bare part byte, such as ColourEffectPart gives. The three other known parts answer FALSE
// silently, while a byte like 0x04 answers FALSE with a log line.
BOOL CAnimationBase::IsBodyPartByte(BYTE part) const
{
    switch (part) {
    case 0x00:
        return TRUE;
    case 0x10:
    case 0x20:
    case 0x30:
        return FALSE;
    default:
        LogDataFault("part byte", part);
        return FALSE;
    }
}
