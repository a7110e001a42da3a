// CSingleBodyAnimation: frame steps, colour operations and the one-cell drawing of the families
// with one body image (see the header).
#include "CSingleBodyAnimation.h"

#include <algorithm>

#include "COmnara.h"
#include "TsAssert.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"

namespace {

// The effect kinds a cell has (tint, lighten, add).
const BYTE EFFECT_KINDS = 3;
// The equipment parts the families without layers ignore.
const BYTE PART_LAST = 0x30;

} // namespace

// The current cell starts as NULL and the operations on it assert that it is set, so a cell must
// be chosen before frames, colour effects or drawing are asked for. False colour starts on, which
// makes the colour operations work range by range on the palette.
CSingleBodyAnimation::CSingleBodyAnimation()
    : m_currentVidCell(NULL)
    , m_palette(CVidPalette::TYPE_RANGE)
    , m_currentBamSequence(0)
    , m_currentDirection(0)
    , m_falseColor(1)
    , m_lastDrawnDirection(8)
    , m_apBodyCells { NULL, NULL }
{
}

CSingleBodyAnimation::~CSingleBodyAnimation() = default;

// Only stores the pointers: the cells must outlive their use here, and either may be NULL, as the
// loops over the array skip empty slots. A new cell gets the shared palette only at the next
// BuildPalette, so call that afterwards.
void CSingleBodyAnimation::SetBodyCells(CVidCell* pFirst, CVidCell* pSecond)
{
    m_apBodyCells[0] = pFirst;
    m_apBodyCells[1] = pSecond;
}

void CSingleBodyAnimation::BuildPalette(const BYTE* colorRangeValues)
{
    TESSEL_ASSERT(colorRangeValues != NULL);
    // Without false colour the cells keep their own palettes and the range values are not used.
    if (!m_falseColor || colorRangeValues == NULL) {
        return;
    }
    ApplyColorRanges(m_palette, colorRangeValues);
    // Both cells get the same palette object, which is why a later SetColorRange needs no loop
    // over the cells.
    for (CVidCell* pCell : m_apBodyCells) {
        if (pCell != NULL) {
            pCell->SetPalette(m_palette);
        }
    }
}

// Accepts 1 to 16 inclusive. Anything else, such as 0 or 17, is logged and answered with
// SEQ_READY, so the caller can go on with a usable sequence.
WORD CSingleBodyAnimation::CheckSequence(WORD sequence) const
{
    if (sequence < 1 || sequence > 16) {
        LogDataFault("sequence", sequence);
        return SEQ_READY;
    }
    return sequence;
}

// The high four bits name the part and the low four the colour range. 0x30 passes as the last part
// with range 0, while 0x40 is logged and refused. A pass does not mean the body has that part:
// callers drop non-zero parts themselves.
BOOL CSingleBodyAnimation::CheckRangeByte(BYTE range, const char* what) const
{
    if ((range & 0xF0) > PART_LAST || (range & 0x0F) >= CVidPalette::NUM_RANGES) {
        LogDataFault(what, range);
        return FALSE;
    }
    return TRUE;
}

// ---- frames ----------------------------------------------------------------------------------------

void CSingleBodyAnimation::GetCurrentCenter(RECT& frameRect, POINT& center, LONG /*zOffset*/)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    // The outputs are cleared first so that a cell without a resource gives an empty frame and a
    // zero centre instead of the caller's old values.
    frameRect.left = 0;
    frameRect.top = 0;
    frameRect.right = 0;
    frameRect.bottom = 0;
    center.x = 0;
    center.y = 0;
    if (m_currentVidCell->m_cResCell.GetRes() == NULL) {
        return;
    }
    CPoint ptCenter(0, 0);
    CSize size(0, 0);
    m_currentVidCell->GetCurrentCenterPoint(ptCenter, FALSE);
    m_currentVidCell->GetCurrentFrameSize(size, FALSE);
    center.x = ptCenter.x;
    center.y = ptCenter.y;
    // Left and top stay 0, so right and bottom are simply the frame's width and height.
    frameRect.right = size.cx;
    frameRect.bottom = size.cy;
}

void CSingleBodyAnimation::CalculateBoundsRect(
    RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height)
{
    FrameBoundsAt(out, pos, center, zOffset, width, height, IsMirroring());
}

int CSingleBodyAnimation::IsFalseColor()
{
    return m_falseColor;
}

int CSingleBodyAnimation::IsBeginningOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return IsCellAtFirstFrame(*m_currentVidCell);
}

int CSingleBodyAnimation::IsEndOfSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsEndOfSequence(FALSE);
}

int CSingleBodyAnimation::IsFrameInSequence()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    return m_currentVidCell->IsFrameInSequence(FALSE);
}

void CSingleBodyAnimation::IncrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    m_currentVidCell->FrameAdvance();
}

void CSingleBodyAnimation::DecrementFrame()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    StepFrameBack(*m_currentVidCell);
}

// ---- colour operations -------------------------------------------------------------------------------

void CSingleBodyAnimation::ClearColorEffects(BYTE range)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    // A malformed byte is logged by the check. A valid byte for an equipment part, such as 0x10,
    // is dropped silently, because there is just the body to colour.
    if (!CheckRangeByte(range, "colour effect range byte") || (range & 0xF0) != 0) {
        return;
    }
    const BYTE nRange = range & 0x0F;
    // Both body cells are changed, not just the current one, so the colours stay alike when the
    // current cell changes from one to the other.
    for (CVidCell* pCell : m_apBodyCells) {
        if (pCell == NULL) {
            continue;
        }
        if (m_falseColor) {
            pCell->DeleteRangeAffects(nRange);
            pCell->UnsuppressTint(nRange);
        } else {
            // Without ranges the whole cell is reset: white as the tint, no effect on the
            // resource's palette, and entry 0 standing for the one suppression flag. The range
            // number plays no part.
            pCell->SetTintColor(0xFFFFFF);
            pCell->DeleteResPaletteAffect();
            pCell->UnsuppressTint(0);
        }
    }
}

void CSingleBodyAnimation::ClearColorEffectsAll()
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (m_falseColor) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            ClearColorEffects(r);
        }
    } else {
        // One call is enough here, since ClearColorEffects resets the whole cell whatever the
        // range.
        ClearColorEffects(0);
    }
}

void CSingleBodyAnimation::SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (!CheckRangeByte(range, "colour effect range byte") || (range & 0xF0) != 0) {
        return;
    }
    // Kinds 0, 1 and 2 pass; 3 and above are logged and change nothing.
    if (effectType >= EFFECT_KINDS) {
        LogDataFault("colour effect type", effectType);
        return;
    }
    const BYTE nRange = range & 0x0F;
    for (CVidCell* pCell : m_apBodyCells) {
        if (pCell == NULL) {
            continue;
        }
        if (m_falseColor) {
            pCell->SetColorEffect(effectType, nRange, tint, periodLength);
            // An effect other than the plain tint takes the range out of the area's tint.
            if (effectType != 0) {
                pCell->SuppressTint(nRange);
            }
        } else if (effectType != 0) {
            // The effect covers the whole cell, so suppression goes to entry 0, the same entry
            // that ClearColorEffects lifts again.
            pCell->SetColorEffectAll(effectType, tint, periodLength);
            pCell->SuppressTint(0);
        } else {
            // A plain tint is a fixed colour of the cell: periodLength is not used and the tint is
            // not suppressed.
            pCell->SetTintColor(tint);
        }
    }
}

void CSingleBodyAnimation::SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (m_falseColor) {
        for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
            SetColorEffect(effectType, r, tint, periodLength);
        }
    } else {
        // Range 0 only gets the call past the range check; the effect reaches the whole cell.
        SetColorEffect(effectType, 0, tint, periodLength);
    }
}

void CSingleBodyAnimation::SetColorRange(BYTE range, BYTE colour)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    // Without false colour the cells were never given m_palette, so changing its ranges would show
    // nothing.
    if (!m_falseColor) {
        return;
    }
    if (!CheckRangeByte(range, "colour range byte") || (range & 0xF0) != 0) {
        return;
    }
    // The body cells share the palette's entries: the change shows at the next drawing.
    SetPaletteRange(m_palette, range & 0x0F, colour);
}

void CSingleBodyAnimation::SetColorRangeAll(BYTE colour)
{
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (!m_falseColor) {
        return;
    }
    for (BYTE r = 0; r < CVidPalette::NUM_RANGES; r++) {
        SetColorRange(r, colour);
    }
}

// ---- drawing ---------------------------------------------------------------------------------------

void CSingleBodyAnimation::RenderBody(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx,
    const POINT& ptPos, const POINT& ptCenter, DWORD dwFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
    BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency, BOOL bDimByTint, BOOL bClipWalls)
{
    TESSEL_ASSERT(pViewport != NULL && pVidMode != NULL);
    TESSEL_ASSERT(m_currentVidCell != NULL);
    if (pViewport == NULL || pVidMode == NULL || m_currentVidCell == NULL) {
        return;
    }
    // Works on a copy, so the caller's rectangle stays as it was whatever the preparation does to
    // the frame.
    RECT rFrame = rFx;
    // The height offset moves the drawing position only: y 100 with offset -20 draws at 80. The
    // centre is left alone.
    CPoint pos(ptPos.x, ptPos.y + zOffset);
    const CPoint center(ptCenter.x, ptCenter.y);

    // The surface must be prepared before it is locked. If the lock fails, the method leaves
    // before the tint is touched, so there is nothing to restore and FinishFxDraw is not run.
    pViewport->FXPrep(&rFrame, dwFlags, nSurface, &pos, &center);
    if (!pViewport->FXLock(&rFrame, dwFlags)) {
        return;
    }

    // The cell's own tint is kept and put back after drawing. Otherwise each drawing would dim the
    // already dimmed tint and the body would change colour from frame to frame.
    const COLORREF rgbCellTint = m_currentVidCell->GetTintColor();
    if (bDimByTint) {
        m_currentVidCell->SetTintColor(TintInLight(rgbCellTint, rgbTint));
    }
    DrawCell(pViewport, m_currentVidCell, center, dwFlags, nTransparency);
    if (bDimByTint) {
        m_currentVidCell->SetTintColor(rgbCellTint);
    }

    // Walls cut into the finished image, so this comes after DrawCell and before FinishFxDraw ends
    // the work on the surface.
    if (bClipWalls) {
        ClipFxToWalls(pViewport, pos, center, rClip, nFillMode, zOffset, dwFlags);
    }
    FinishFxDraw(pViewport, nSurface, rFrame, pos, center, bUnlockWithRect, dwFlags);
}
