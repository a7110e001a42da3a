// CUIControlSlider (see the header).
#include "CUIControlSlider.h"

#include <algorithm>

#include "CTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "win32/Rect.h"

// Turns presses and drags along a bar into a whole-number value and draws the knob at the matching
// place. The value counts positions, not pixels: the knob's left edge is its offset plus value
// times jump width, and PositionAt does the reverse for a mouse x. A press on the knob starts a
// drag, while a press elsewhere in the active area jumps there at once. OnThumbChange runs with
// each new value and OnThumbFinalChange when a jump or a drag that changed it is done. Changes
// renew the render count, which Render counts down.
const SIZE CUIControlSlider::SLIDER_GRAB_MARGIN = { 5, 5 };

namespace {

// The knob frame while the knob does not react.
const WORD KNOB_FRAME_DISABLED = 2;

} // namespace

CUIControlSlider::CUIControlSlider(CUIPanel* pPanel, const CHU_CONTROL_SLIDER* pControlInfo)
    : CUIControlBase(pPanel, pControlInfo, 0)
    , m_nKnobSequence(0)
    , m_nKnobFrame(0)
    , m_nKnobFrameGrabbed(0)
    , m_nKnobFrameDisabled(KNOB_FRAME_DISABLED)
    , m_ptKnobOffset { 0, 0 }
    , m_nJumpWidth(0)
    , m_nJumpCount(0)
    , m_rActive { 0, 0, 0, 0 }
    , m_bKnobEnabled(1)
    , m_nRenderCount(0)
    , m_nValue(0)
    , m_bDragging(FALSE)
    , m_bDragMoved(FALSE)
    , m_nGrabOffset(0)
{
    TESSEL_ASSERT(pPanel != NULL && pControlInfo != NULL);
    CUIManager* pManager = GetManager();
    const BOOL bDouble = pManager != NULL && pManager->m_bDoubleSize;
    // Pixel distances from the record are doubled in double-size mode, so a jump width of 10
    // becomes 20. The number of positions is not a distance and stays as it is.
    const LONG nScale = bDouble ? 2 : 1;
    m_nKnobSequence = pControlInfo->nKnobSequence;
    m_nKnobFrame = pControlInfo->nKnobFrame;
    m_nKnobFrameGrabbed = pControlInfo->nKnobFrameGrabbed;
    m_ptKnobOffset.x = static_cast<LONG>(pControlInfo->nKnobX) * nScale;
    m_ptKnobOffset.y = static_cast<LONG>(pControlInfo->nKnobY) * nScale;
    m_nJumpWidth = static_cast<SHORT>(pControlInfo->nJumpWidth * nScale);
    m_nJumpCount = static_cast<SHORT>(pControlInfo->nPositions);
    // The reader keeps the active area as left, top, right, bottom.
    m_rActive.left = static_cast<LONG>(pControlInfo->nActiveArea[0]) * nScale;
    m_rActive.top = static_cast<LONG>(pControlInfo->nActiveArea[1]) * nScale;
    m_rActive.right = static_cast<LONG>(pControlInfo->nActiveArea[2]) * nScale;
    m_rActive.bottom = static_cast<LONG>(pControlInfo->nActiveArea[3]) * nScale;

    m_mosBackgroundSlider.m_cResMosaic.SetResRef(pControlInfo->refMosaic, TRUE, TRUE);
    m_mosBackgroundSlider.m_bDoubleSize = bDouble;
    m_cVidCellKnob.SetResRef(pControlInfo->refKnob, bDouble);
    m_cVidCellKnob.SetSequence(m_nKnobSequence);
}

CUIControlSlider::~CUIControlSlider() = default;

void CUIControlSlider::SetRenderCount()
{
    if (GetManager() != NULL) {
        GetManager()->SetRenderCount(m_nRenderCount, CUIManager::GetRedrawCount());
    }
}

// Takes x relative to the control and gives the nearest position.
SHORT CUIControlSlider::PositionAt(int x) const
{
    const int j = m_nJumpWidth;
    if (j <= 0) {
        // No positions apart: the value stays where it is.
        return m_nValue;
    }
    // Adding half a jump before dividing rounds to the nearest position. With a jump width of 10
    // and the area starting at 5, x = 19 gives (14 + 5) / 10 = 1 and x = 24 gives (19 + 5) / 10 =
    // 2.
    int v = ((x - m_rActive.left) + j / 2) / j;
    v = std::min(v, m_nJumpCount - 1);
    // The lower limit comes last, so a slider with a count of 0 gets position 0 and not -1.
    v = std::max(v, 0);
    return static_cast<SHORT>(v);
}

// The knob is tested before the bar, because the two overlap and a press on the knob must start a
// drag rather than a jump. An inactive or disabled slider returns FALSE; any other press counts as
// handled.
BOOL CUIControlSlider::OnLButtonDown(int x, int y)
{
    if (!m_bActive || !m_bKnobEnabled) {
        return FALSE;
    }
    x -= m_nX;
    y -= m_nY;
    const int j = m_nJumpWidth;
    CSize sizeKnob(0, 0);
    m_cVidCellKnob.GetFrameSize(static_cast<SHORT>(m_nKnobSequence), static_cast<SHORT>(m_nKnobFrame), sizeKnob, FALSE);
    const int nLeft = m_ptKnobOffset.x + m_nValue * j;
    const int nTop = m_ptKnobOffset.y;
    // The grab box is wider than the knob by the margin on each side. A knob 12 wide at x = 20 can
    // be grabbed from 15 up to, but not including, 37.
    const RECT rGrab = { nLeft - SLIDER_GRAB_MARGIN.cx, nTop - SLIDER_GRAB_MARGIN.cy,
        nLeft + sizeKnob.cx + SLIDER_GRAB_MARGIN.cx, nTop + sizeKnob.cy + SLIDER_GRAB_MARGIN.cy };
    if (x >= rGrab.left && x < rGrab.right && y >= rGrab.top && y < rGrab.bottom) {
        m_bDragging = TRUE;
        SetRenderCount();
        if (GetManager() != NULL) {
            GetManager()->SetCapture(this, CUIManager::CAPTURE_LBUTTON);
        }
        m_bDragMoved = FALSE;
        // Keeps the distance from the pointer to the knob's centre, so the knob does not jump
        // under the pointer when the drag begins. With the knob at 20, 12 wide, and a press at 23,
        // the offset is 26 - 23 = 3.
        m_nGrabOffset = (nLeft + sizeKnob.cx / 2) - x;
        return TRUE;
    }
    if (x >= m_rActive.left && x <= m_rActive.right && y >= m_rActive.top && y <= m_rActive.bottom) {
        const SHORT v = PositionAt(x);
        if (v == m_nValue) {
            return TRUE;
        }
        m_nValue = v;
        SetRenderCount();
        OnThumbChange();
        OnThumbFinalChange();
        return TRUE;
    }
    // A press beside the bar is swallowed.
    return TRUE;
}

void CUIControlSlider::OnMouseMove(int x, int /*y*/)
{
    if (!m_bActive || !m_bKnobEnabled) {
        return;
    }
    x -= m_nX;
    // The wanted knob centre.
    const int c = x + m_nGrabOffset;
    SHORT v;
    // From the right edge of the active area on, the last position is taken even if the jumps do
    // not reach that far. With 5 positions 10 apart from 0 and a right edge of 30, a centre at 30
    // gives 4, where PositionAt would give 3.
    if (c < m_rActive.right) {
        v = PositionAt(c);
    } else {
        v = m_nJumpWidth > 0 ? static_cast<SHORT>(std::max(0, m_nJumpCount - 1)) : m_nValue.load();
    }
    if (v != m_nValue) {
        m_nValue = v;
        SetRenderCount();
        m_bDragMoved = TRUE;
        OnThumbChange();
    }
}

void CUIControlSlider::OnLButtonUp(int /*x*/, int /*y*/)
{
    m_bDragging = FALSE;
    SetRenderCount();
    // A knob that was grabbed and let go without a change of value reports nothing.
    if (m_bActive && m_bKnobEnabled && m_bDragMoved) {
        OnThumbFinalChange();
    }
}

void CUIControlSlider::InvalidateRect()
{
    if (IsVisible()) {
        SetRenderCount();
    }
}

BOOL CUIControlSlider::NeedRender()
{
    return IsVisible() && m_nRenderCount > 0;
}

// Returns TRUE once the control overlaps the clip area, even if the knob itself cannot be drawn.
// With bForce it draws although the render count has run out.
BOOL CUIControlSlider::Render(BOOL bForce)
{
    if (!IsVisible()) {
        return FALSE;
    }
    if (m_nRenderCount <= 0 && !bForce) {
        return FALSE;
    }
    if (m_nRenderCount > 0 && GetManager() != NULL) {
        GetManager()->DecrementRenderCount(m_nRenderCount);
    }
    const RECT rScreen = GetScreenRect();
    RECT rDraw;
    if (!IntersectRect(&rDraw, &rScreen, &m_rClip)) {
        return FALSE;
    }
    if (m_mosBackgroundSlider.m_cResMosaic.GetRes() != NULL) {
        // The source is the visible part in the control's own coordinates, so a partly clipped
        // slider shows the right piece of its background.
        const RECT rSource = { rDraw.left - rScreen.left, rDraw.top - rScreen.top, rDraw.right - rScreen.left,
            rDraw.bottom - rScreen.top };
        m_mosBackgroundSlider.Render(0, rScreen.left, rScreen.top, rSource, rDraw, 0, FALSE);
    }

    WORD nFrame = m_nKnobFrame;
    // The disabled frame wins over the grabbed one if the knob is switched off during a drag.
    if (!m_bKnobEnabled) {
        nFrame = m_nKnobFrameDisabled;
    } else if (m_bDragging) {
        nFrame = m_nKnobFrameGrabbed;
    }
    CResCell* pRes = m_cVidCellKnob.m_cResCell.GetRes();
    if (pRes == NULL) {
        return TRUE;
    }
    CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    TESSEL_ASSERT(pVidMode != NULL);
    // Sequence and frame are set before the size is asked for, since the size is that of the
    // current frame.
    m_cVidCellKnob.SetSequence(m_nKnobSequence);
    m_cVidCellKnob.SetFrame(static_cast<SHORT>(nFrame));
    CSize sizeKnob(0, 0);
    m_cVidCellKnob.GetCurrentFrameSize(sizeKnob, FALSE);
    const LONG xKnob = rScreen.left + m_ptKnobOffset.x + static_cast<LONG>(m_nValue) * m_nJumpWidth;
    const LONG yKnob = rScreen.top + m_ptKnobOffset.y;
    const RECT rKnob = { xKnob, yKnob, xKnob + sizeKnob.cx, yKnob + sizeKnob.cy };
    RECT rKnobDraw;
    if (!IntersectRect(&rKnobDraw, &rKnob, &m_rClip) || !pVidMode->BKLock(rKnobDraw)) {
        return TRUE;
    }
    if (pRes->Demand() != NULL) {
        m_cVidCellKnob.RealizePalette(1);
        // Drawing coordinates start at the corner of the locked rectangle. If the knob spans x 100
        // to 112 and the clip area starts at 104, the knob is drawn at -4 into a clip 8 wide.
        const RECT rClip = { 0, 0, rKnobDraw.right - rKnobDraw.left, rKnobDraw.bottom - rKnobDraw.top };
        pVidMode->BKRender(&m_cVidCellKnob, xKnob - rKnobDraw.left, yKnob - rKnobDraw.top, rClip, TRUE, 0);
    }
    pRes->Release();
    pVidMode->BKUnlock();
    return TRUE;
}

void CUIControlSlider::OnThumbChange() { }
void CUIControlSlider::OnThumbFinalChange() { }
