// CCharacterAnimation: frame steps, the current sequence and names, bounds and drawing (see the
// header).
//
// The four layers share BAM sequence and frame index. A layer is present while its current
// pointer is set and shown while it is present and its render flag is set (m_renderWeapons for
// weapon and shield, m_renderHelmet for the helmet; the body is always shown).
#include "CCharacterAnimation.h"

#include <algorithm>

#include "COmnara.h"
#include "TsAssert.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"

namespace {

// Render flags added to every layer: the FX surface starts as a copy of the back surface, and
// shadow pixels are drawn half over what is there.
const DWORD RENDER_ALWAYS = CVIDCELL_FXPREP_COPYFROMBACK | CVIDCELL_TRANSLUCENT_SHADOW;

// The 16-bit frame index one step back, without a lower bound.
void StepBack(CVidCell* pCell)
{
    pCell->m_nCurrentFrame = static_cast<SHORT>(static_cast<WORD>(pCell->m_nCurrentFrame) - 1);
}

// The name of the BAM a cell holds, empty without a cell.
CString CellName(const CVidCell* pCell)
{
    return (pCell != NULL) ? pCell->m_cResCell.GetResRef().GetResRefStr() : CString("");
}

} // namespace

void CCharacterAnimation::IncrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    m_currentVidCell->FrameAdvance();
    // Hidden layers step too, so that they are in step when they show again.
    CVidCell* const apParts[] = { m_currentVidCellWeapon, m_currentVidCellShield, m_currentVidCellHelmet };
    for (CVidCell* pPart : apParts) {
        if (pPart != NULL) {
            pPart->FrameAdvance();
        }
    }
}

void CCharacterAnimation::DecrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    StepBack(m_currentVidCell);
    CVidCell* const apParts[] = { m_currentVidCellWeapon, m_currentVidCellShield, m_currentVidCellHelmet };
    for (CVidCell* pPart : apParts) {
        if (pPart != NULL) {
            StepBack(pPart);
        }
    }
}

int CCharacterAnimation::IsBeginningOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    // Read as a draw would resolve the index: a waking creature that is not drawn still gets there.
    return IsCellAtFirstFrame(*m_currentVidCell);
}

int CCharacterAnimation::IsEndOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsEndOfSequence(FALSE);
}

int CCharacterAnimation::IsFrameInSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsFrameInSequence(FALSE);
}

BYTE CCharacterAnimation::GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame)
{
    sequence = static_cast<SHORT>(m_currentVidCell->m_nCurrentSequence);
    frame = m_currentVidCell->m_nCurrentFrame;
    return TRUE;
}

BYTE CCharacterAnimation::GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4)
{
    body = CellName(m_currentVidCell);
    part2 = CellName(m_currentVidCellWeapon);
    part3 = CellName(m_currentVidCellShield);
    part4 = CellName(m_currentVidCellHelmet);
    return TRUE;
}

void CCharacterAnimation::GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    CVidCell* const apShown[] = {
        m_renderWeapons ? m_currentVidCellWeapon : NULL,
        m_renderWeapons ? m_currentVidCellShield : NULL,
        m_renderHelmet ? m_currentVidCellHelmet : NULL,
    };
    CPoint bodyCenter(0, 0);
    m_currentVidCell->GetCurrentCenterPoint(bodyCenter, FALSE);
    CPoint common = bodyCenter;
    for (CVidCell* pPart : apShown) {
        if (pPart != NULL) {
            CPoint partCenter(0, 0);
            pPart->GetCurrentCenterPoint(partCenter, FALSE);
            common.x = std::max(common.x, partCenter.x);
            common.y = std::max(common.y, partCenter.y);
        }
    }
    CSize bodySize(0, 0);
    m_currentVidCell->GetCurrentFrameSize(bodySize, FALSE);
    frameRect.left = 0;
    frameRect.top = 0;
    frameRect.right = bodySize.cx + common.x - bodyCenter.x;
    frameRect.bottom = bodySize.cy + common.y - bodyCenter.y;
    for (CVidCell* pPart : apShown) {
        if (pPart != NULL) {
            CPoint partCenter(0, 0);
            CSize partSize(0, 0);
            pPart->GetCurrentCenterPoint(partCenter, FALSE);
            pPart->GetCurrentFrameSize(partSize, FALSE);
            frameRect.right = std::max(frameRect.right, partSize.cx + common.x - partCenter.x);
            frameRect.bottom = std::max(frameRect.bottom, partSize.cy + common.y - partCenter.y);
        }
    }
    center.x = common.x;
    center.y = common.y;
}

void CCharacterAnimation::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    if (m_currentBamDirection > m_extendDirectionTest) {
        out.left = pos.x - (width - center.x);
    } else {
        out.left = pos.x - center.x;
    }
    out.top = pos.y - center.y + zOffset;
    out.right = out.left + width;
    out.bottom = out.top + height;
}

void CCharacterAnimation::Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx,
    const POINT& ptPos, const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip,
    BYTE nFillMode, BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency)
{
    TESSEL_ASSERT(pViewport != NULL && pVidMode != NULL);
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (pViewport == NULL || pVidMode == NULL || m_currentVidCell == NULL) {
        return;
    }

    RECT rFrame = rFx;
    CPoint pos(ptPos.x, ptPos.y + zOffset);
    const CPoint center(ptCenter.x, ptCenter.y);

    DWORD dwFlags = dwRenderFlags | RENDER_ALWAYS;
    if (m_currentBamDirection > m_extendDirectionTest) {
        dwFlags |= RENDER_MIRROR;
    }
    if (nTransparency != 0) {
        dwFlags |= CVIDIMG_TRANSLUCENT;
    }

    pViewport->FXPrep(&rFrame, dwFlags, nSurface, &pos, &center);
    if (!pViewport->FXLock(&rFrame, dwFlags)) {
        return;
    }

    CVidCell* const pWeapon = m_renderWeapons ? m_currentVidCellWeapon : NULL;
    CVidCell* const pShield = m_renderWeapons ? m_currentVidCellShield : NULL;
    CVidCell* const pHelmet = m_renderHelmet ? m_currentVidCellHelmet : NULL;
    m_currentVidCell->SetTintColor(rgbTint);
    for (CVidCell* pPart : { pWeapon, pShield, pHelmet }) {
        if (pPart != NULL) {
            pPart->SetTintColor(rgbTint);
        }
    }

    // The layer order by direction column: facing the viewer the parts lie over the body, facing
    // away under it; from the side the weapon is behind the body unless it is held in front.
    // A layer whose name has no images (an item code or armour level the data lacks) is skipped.
    auto draw = [&](CVidCell* pCell) {
        if (pCell != NULL && pCell->m_cResCell.GetRes() != NULL) {
            pViewport->FXRender(pCell, center.x, center.y, dwFlags, nTransparency);
        }
    };
    const SHORT nColumn = (m_currentBamDirection <= 8) ? m_currentBamDirection
                                                         : static_cast<SHORT>(16 - m_currentBamDirection);
    if (nColumn >= 0 && nColumn <= 2) {
        draw(m_currentVidCell);
        draw(pHelmet);
        draw(pShield);
        draw(pWeapon);
    } else if (nColumn >= 3 && nColumn <= 7) {
        if (!m_weaponInFront) {
            draw(pWeapon);
        }
        draw(m_currentVidCell);
        draw(pHelmet);
        draw(pShield);
        if (m_weaponInFront) {
            draw(pWeapon);
        }
    } else if (nColumn == 8) {
        draw(pShield);
        draw(pWeapon);
        draw(m_currentVidCell);
        draw(pHelmet);
    } else {
        TESSEL_ASSERT(FALSE);
    }

    RECT rWalls = rClip;
    rWalls.top -= zOffset;
    rWalls.bottom -= zOffset;
    pViewport->FXRenderClippingPolys(ptPos.x, ptPos.y, zOffset, &center, &rWalls, nFillMode, dwFlags);

    if (bUnlockWithRect) {
        const CPoint outline(pos.x + center.x, pos.y + center.y);
        pViewport->FXUnlock(dwFlags, &rFrame, &outline);
    } else {
        const CPoint none(0, 0);
        pViewport->FXUnlock(dwFlags, NULL, &none);
    }
    pViewport->BltFromFX(nSurface, &rFrame, pos.x, pos.y, center.x, center.y, dwFlags);
}
