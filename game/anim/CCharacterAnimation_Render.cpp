// CCharacterAnimation: frame steps, the current sequence and names, bounds and drawing (see the
// header).
//
// The four layers share BAM sequence and frame index. A layer is present while its current
// pointer is set and shown while it is present and its render flag is set (m_renderWeapons for
// weapon and shield, m_renderHelmet for the helmet; the body is always shown).
#include "CCharacterAnimation.h"

#include "COmnara.h"
#include "TsAssert.h"
#include "afx/CPoint.h"

namespace {

// Render flags added to every layer: the FX surface starts as a copy of the back surface, and
// shadow pixels are drawn half over what is there.
const DWORD RENDER_ALWAYS = CVIDCELL_FXPREP_COPYFROMBACK | CVIDCELL_TRANSLUCENT_SHADOW;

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
    StepFrameBack(*m_currentVidCell);
    CVidCell* const apParts[] = { m_currentVidCellWeapon, m_currentVidCellShield, m_currentVidCellHelmet };
    for (CVidCell* pPart : apParts) {
        if (pPart != NULL) {
            StepFrameBack(*pPart);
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
    body = BoundCellName(m_currentVidCell);
    part2 = BoundCellName(m_currentVidCellWeapon);
    part3 = BoundCellName(m_currentVidCellShield);
    part4 = BoundCellName(m_currentVidCellHelmet);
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
    CombinedFrame(*m_currentVidCell, apShown, 3, frameRect, center);
}

void CCharacterAnimation::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    FrameBoundsAt(out, pos, center, zOffset, width, height, m_currentBamDirection > m_extendDirectionTest);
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
    if (nColumn >= 0 && nColumn <= 8) {
        CVidCell* const apLayers[DOLL_LAYERS] = { m_currentVidCell, pHelmet, pShield, pWeapon };
        INT aOrder[DOLL_LAYERS];
        LayerDrawOrder(nColumn, m_weaponInFront, aOrder);
        for (INT nLayer : aOrder) {
            draw(apLayers[nLayer]);
        }
    } else {
        TESSEL_ASSERT(FALSE);
    }

    ClipFxToWalls(pViewport, pos, center, rClip, nFillMode, zOffset, dwFlags);
    FinishFxDraw(pViewport, nSurface, rFrame, pos, center, bUnlockWithRect, dwFlags);
}
