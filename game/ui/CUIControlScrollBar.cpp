// CUIControlScrollBar and its arrow buttons (see the header).
#include "CUIControlScrollBar.h"

#include <algorithm>

#include "CTessel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "win32/Rect.h"

namespace {

// Whether the cell's BAM holds frame nFrame of sequence nSequence. Both numbers come from the
// layout; one past the BAM's tables is the layout's fault, which the frame lookups would stop the
// program for, so the scroll bar treats that frame as missing (no size, nothing drawn).
BOOL HasFrame(CVidCell& cell, WORD nSequence, WORD nFrame)
{
    // The order matters: a cell without a BAM stops at the first test, and the length is asked
    // only of a sequence that exists.
    return cell.m_cResCell.GetRes() != NULL && nSequence < cell.GetNumberSequences(TRUE)
        && nFrame < cell.GetSequenceLength(nSequence, TRUE);
}

BOOL FrameSize(CVidCell& cell, WORD nSequence, WORD nFrame, CSize& size)
{
    // For a missing frame size keeps the caller's value, which is why callers start it at zero.
    return HasFrame(cell, nSequence, nFrame)
        && cell.GetFrameSize(static_cast<SHORT>(nSequence), static_cast<SHORT>(nFrame), size, TRUE);
}

BOOL FrameCenter(CVidCell& cell, WORD nSequence, WORD nFrame, CPoint& point)
{
    return HasFrame(cell, nSequence, nFrame)
        && cell.GetFrameCenterPoint(static_cast<SHORT>(nSequence), static_cast<SHORT>(nFrame), point, TRUE);
}

BOOL RectsMeet(const RECT& a, const RECT& b, RECT& rMeet)
{
    return IntersectRect(&rMeet, &a, &b);
}

} // namespace

// ---- the arrow buttons ------------------------------------------------------------------------------

CUIControlScrollBarButton::CUIControlScrollBarButton(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, CUIControlScrollBar* pScrollBar, BYTE nArrow)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, TRUE)
    , m_pScrollBar(pScrollBar)
    , m_nArrow(nArrow)
    , m_nRepeat(0)
    , m_bRenderFailLogged(FALSE)
{
    // Loads the BAM here only if the base constructor left the cell without a resource.
    if (m_vidCell.m_cResCell.GetRes() == NULL) {
        CUIManager* pManager = GetManager();
        m_vidCell.SetResRef(pControlInfo->refBam, pManager != NULL && pManager->m_bDoubleSize);
        m_vidCell.SetSequence(pControlInfo->nSequence);
    }
}

CUIControlScrollBarButton::~CUIControlScrollBarButton() = default;

BOOL CUIControlScrollBarButton::OnLButtonDown(int x, int y)
{
    // The base class decides whether the press is taken; if it refuses, nothing scrolls and no
    // repeat starts.
    if (!CUIControlButton::OnLButtonDown(x, y)) {
        return FALSE;
    }
    // 1 is the up arrow and 2 the down arrow, as the scroll bar's constructor passes them.
    if (m_nArrow == 1) {
        m_pScrollBar->OnLineUp();
    } else if (m_nArrow == 2) {
        m_pScrollBar->OnLineDown();
    } else {
        TESSEL_ASSERT_MSG(FALSE, "FALSE");
    }
    // A count other than 0 marks the arrow as held. ActivateToolTip advances it, and OnLButtonUp
    // and KillFocus set it back to 0.
    m_nRepeat = 1;
    return TRUE;
}

// Doubles as the repeat timer of a held arrow. Calls first raise m_nRepeat to REPEAT_DELAY, and
// from then on each call scrolls one line. If the delay were 5, the press would set 1, four calls
// would raise it to 5 and the fifth would scroll.
void CUIControlScrollBarButton::ActivateToolTip(BOOL bOver)
{
    CUIControlButton::ActivateToolTip(bOver);
    if (m_nRepeat == 0) {
        return;
    }
    if (m_nRepeat >= CUIControlScrollBar::REPEAT_DELAY) {
        // Pins the count at the delay, so the next call scrolls again and the count does not keep
        // growing.
        m_nRepeat = CUIControlScrollBar::REPEAT_DELAY;
        if (m_nArrow == 1) {
            m_pScrollBar->OnLineUp();
        } else if (m_nArrow == 2) {
            m_pScrollBar->OnLineDown();
        } else {
            TESSEL_ASSERT_MSG(FALSE, "FALSE");
        }
    } else {
        m_nRepeat++;
    }
}

void CUIControlScrollBarButton::OnLButtonUp(int x, int y)
{
    CUIControlButton::OnLButtonUp(x, y);
    m_nRepeat = 0;
    m_pScrollBar->OnArrowReleased(m_nArrow);
}

// Ends the press just as a release does; otherwise an arrow that lost the focus while held would
// keep its repeat count and go on scrolling.
void CUIControlScrollBarButton::KillFocus()
{
    CUIControlButton::KillFocus();
    m_nRepeat = 0;
    m_pScrollBar->OnArrowReleased(m_nArrow);
}

// Called from the bar's Render, which must already hold the BKLock: x, y and rClip are relative to
// the locked area, and no lock is taken here.
void CUIControlScrollBarButton::RenderArrow(CVidMode* pVidMode, int x, int y, const RECT& rClip, DWORD dwFlags)
{
    if (!IsVisible()) {
        return;
    }
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->DecrementRenderCount(m_nRenderCount);
    }
    m_vidCell.SetFrame(static_cast<SHORT>(m_bPressed ? m_nPressedFrame : m_nNormalFrame));
    m_vidCell.RealizePalette(TRUE);
    if (!pVidMode->BKRender(&m_vidCell, x, y, rClip, dwFlags, FALSE) && !m_bRenderFailLogged) {
        // The arrow stays undrawn; the rest of the bar still draws.
        m_bRenderFailLogged = TRUE;
        g_logLine.Format("Scroll bar %u: arrow %d of %s could not be drawn\n",
            static_cast<unsigned>(m_pScrollBar->m_nID), static_cast<int>(m_nArrow),
            static_cast<const char*>(m_vidCell.m_cResCell.GetResRef().GetResRefStr()));
        LogWrite(&g_logFile, &g_logLine);
    }
}

// ---- the scroll bar ---------------------------------------------------------------------------------

CUIControlScrollBar::CUIControlScrollBar(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlBase(pPanel, pControlInfo, 1)
    , m_nRenderCount(0)
    , m_nScrollControlId(0xFFFFFFFFu)
    , m_nSequence(0)
    , m_nTroughFrame(0)
    , m_nKnobFrame(0)
    , m_pUpButton(NULL)
    , m_pDownButton(NULL)
    , m_nTroughHeight(0)
    , m_nKnobRange(1)
    , m_nKnobPos(0)
    , m_bDragging(FALSE)
    , m_nDragOffset(0)
    , m_nKnobWidth(0)
    , m_nKnobHeight(0)
    , m_bRenderFailLogged(FALSE)
{
    TESSEL_ASSERT_MSG(pPanel != NULL && pControlInfo != NULL, "pPanel != NULL && pControlInfo != NULL");
    CUIManager* pManager = GetManager();
    const BOOL bDoubleSize = pManager != NULL && pManager->m_bDoubleSize;
    // Converts between the record's units and screen pixels. Frame sizes come in screen pixels,
    // positions and heights from the record do not.
    const int nScale = bDoubleSize ? 2 : 1;
    m_nSequence = pControlInfo->nSequence;
    m_nTroughFrame = pControlInfo->nFrameTrough;
    m_nKnobFrame = pControlInfo->nFrameKnob;
    m_nScrollControlId = pControlInfo->nTextDisplayId;

    m_vcScrollBar.SetResRef(pControlInfo->refBam, bDoubleSize);
    m_vcScrollBar.SetSequence(m_nSequence);
    CResCell* pRes = m_vcScrollBar.m_cResCell.GetRes();
    // The frame data is demanded before any size is read, because the arrow heights, the trough
    // height and the knob range all derive from it. The matching Release follows the last lookup.
    if (pRes != NULL) {
        pRes->Demand();
    }
    // Frame sizes in screen pixels; 0 for a frame the BAM lacks.
    auto frameSize = [&](WORD nFrame) {
        CSize size(0, 0);
        if (pRes == NULL || !FrameSize(m_vcScrollBar, m_nSequence, nFrame, size)) {
            size = CSize(0, 0);
        }
        return size;
    };
    // An arrow's button record, in record units (its constructor doubles again).
    auto arrowRecord = [&](WORD nFrame, WORD nFramePressed, int& nHeight) {
        CSize size = frameSize(nFrame);
        CSize sizePressed = frameSize(nFramePressed);
        // The taller of the two frames sets the height, so both fit. Frames of 20 and 22 pixels at
        // double size give 22 / 2 = 11 record units.
        nHeight = std::max(size.cy, sizePressed.cy) / nScale;
        CHU_CONTROL_BUTTON record;
        record.nId = 0;
        record.x = pControlInfo->x;
        record.y = pControlInfo->y;
        record.nWidth = pControlInfo->nWidth;
        record.nHeight = static_cast<WORD>(nHeight);
        record.nType = 0;
        record.nFlags = 0;
        record.refBam = pControlInfo->refBam;
        record.nSequence = static_cast<BYTE>(m_nSequence);
        record.nTextFlags = 0;
        record.nFrameNormal = static_cast<BYTE>(nFrame);
        record.nFramePressed = static_cast<BYTE>(nFramePressed);
        record.nFrameDisabled = 0;
        record.nAnchorX = 0;
        record.nAnchorY = 0;
        return record;
    };

    int nUpHeight = 0;
    CHU_CONTROL_BUTTON recordUp = arrowRecord(pControlInfo->nFrameUp, pControlInfo->nFrameUpPressed, nUpHeight);
    m_pUpButton = new CUIControlScrollBarButton(pPanel, &recordUp, this, 1);
    // Only the up arrow is taken off here, the down arrow below. A record height of 100 with
    // arrows of 12 at scale 2 gives 2 * 88 = 176, then 176 - 24 = 152 pixels.
    m_nTroughHeight = nScale * (static_cast<int>(pControlInfo->nHeight) - nUpHeight);

    const CSize sizeKnob = frameSize(m_nKnobFrame);
    // Already in screen pixels, so no nScale. A missing knob frame gives 0 by 0, and IsOnKnob is
    // then FALSE for every point.
    m_nKnobWidth = sizeKnob.cx;
    m_nKnobHeight = sizeKnob.cy;

    int nDownHeight = 0;
    CHU_CONTROL_BUTTON recordDown = arrowRecord(pControlInfo->nFrameDown, pControlInfo->nFrameDownPressed, nDownHeight);
    // Places the arrow so that its lower edge meets the bar's: y = 20, height 100 and an arrow of
    // 12 give 108.
    recordDown.y = static_cast<WORD>(pControlInfo->y + pControlInfo->nHeight - nDownHeight);
    m_pDownButton = new CUIControlScrollBarButton(pPanel, &recordDown, this, 2);
    m_nTroughHeight -= nScale * nDownHeight;

    if (pRes != NULL) {
        pRes->Release();
    }
    // A bar shorter than its arrows keeps a knob range of 1 and draws no knob.
    m_nKnobRange = std::max(1, m_nTroughHeight - m_nKnobHeight);
    SetNeedMouseMove();
}

CUIControlScrollBar::~CUIControlScrollBar()
{
    // The arrows are not in the panel's list: a capture they hold goes with them.
    CUIManager* pManager = GetManager();
    if (pManager != NULL
        && (pManager->GetCapture() == m_pUpButton || pManager->GetCapture() == m_pDownButton)) {
        pManager->ClearCapture();
    }
    // The bar owns both arrows. The capture has to be cleared before this, or the manager would
    // keep a pointer to a deleted button.
    delete m_pUpButton;
    delete m_pDownButton;
}

int CUIControlScrollBar::GetUpArrowHeight() const
{
    // Knob position 0 lies this far below the top of the bar. Hit tests, dragging and Render all
    // add this same height, which keeps the drawn knob and the one that can be gripped together.
    return m_pUpButton != NULL ? m_pUpButton->m_nHeight : 0;
}

CUIControlTextDisplay* CUIControlScrollBar::GetTextDisplay()
{
    // An id of 0xFFFFFFFF means no linked display. The control is looked up on each call and not
    // cached, and one that is not a text display also gives NULL, so callers must test the result.
    if (m_nScrollControlId == 0xFFFFFFFFu || m_pPanel == NULL) {
        return NULL;
    }
    return dynamic_cast<CUIControlTextDisplay*>(m_pPanel->GetControl(m_nScrollControlId));
}

void CUIControlScrollBar::AdjustScrollBar(int nTop, int nTotal, int nVisible)
{
    // During a drag the mouse sets the position; one computed back from whole lines would pull the
    // knob away from the pointer.
    if (m_bDragging) {
        return;
    }
    const LONGLONG nRange = m_nKnobRange;
    LONGLONG nPos = 0;
    // When all lines fit, the difference cannot serve as divisor: 5 lines with 8 visible give -3.
    // The total takes its place, and a total of 0, which cannot divide either, puts the knob at
    // the top.
    if (nTotal - nVisible <= 0) {
        nPos = nTotal == 0 ? 0 : nRange * nTop / nTotal;
    } else {
        nPos = std::min(nRange, nRange * nTop / (static_cast<LONGLONG>(nTotal) - nVisible));
    }
    m_nKnobPos = static_cast<int>(nPos);
    InvalidateRect();
}

BOOL CUIControlScrollBar::IsOnKnob(int x, int y) const
{
    // Centres the knob across the bar with the same shifts as Render. The right and lower edges do
    // not belong to the knob.
    const int nLeft = m_nX + (m_nWidth >> 1) - (m_nKnobWidth >> 1);
    const int nTop = m_nY + GetUpArrowHeight() + m_nKnobPos;
    return x >= nLeft && x < nLeft + m_nKnobWidth && y >= nTop && y < nTop + m_nKnobHeight;
}

// ---- mouse ----------------------------------------------------------------------------------------

BOOL CUIControlScrollBar::OnLButtonDown(int x, int y)
{
    if (!m_bActive) {
        return FALSE;
    }
    POINT pt = { x, y };
    // The bar passes presses on to its arrows itself, and reports the press as taken whatever the
    // arrow answers.
    if (m_pUpButton->IsOnControl(x, y) && m_pUpButton->IsOver(&pt)) {
        m_pUpButton->OnLButtonDown(x, y);
        return TRUE;
    }
    if (m_pDownButton->IsOnControl(x, y) && m_pDownButton->IsOver(&pt)) {
        m_pDownButton->OnLButtonDown(x, y);
        return TRUE;
    }
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        // Taken for a press on the trough as well as on the knob, since the trough acts only on
        // release: EndPressAt then turns it into a page scroll.
        pManager->SetCapture(this, CUIManager::CAPTURE_LBUTTON);
    }
    if (IsOnKnob(x, y)) {
        // Remembers where the knob was gripped, so that this point stays under the pointer. With
        // the knob's top at 50, a press at 54 stores 4, and a move to 64 puts the top at 60.
        m_nDragOffset = y - (m_nY + GetUpArrowHeight() + m_nKnobPos);
        m_bDragging = TRUE;
    }
    return TRUE;
}

BOOL CUIControlScrollBar::OnLButtonDblClk(int x, int y)
{
    // The second of two quick clicks counts as a plain press, so rapid clicking on an arrow
    // scrolls each time.
    return OnLButtonDown(x, y);
}

void CUIControlScrollBar::OnMouseMove(int /*x*/, int y)
{
    if (!m_bActive || !m_bDragging) {
        return;
    }
    const int yKnob = y - m_nDragOffset;
    const int nTop = m_nY + GetUpArrowHeight();
    // The distance from the trough's top, held between 0 and m_nKnobRange by the tests below. With
    // the trough at 30 and a range of 100, a knob wanted at 150 stops at 100.
    int nPos = yKnob - nTop;
    if (yKnob < nTop) {
        nPos = 0;
    } else if (yKnob > nTop + m_nKnobRange) {
        nPos = m_nKnobRange;
    }
    m_nKnobPos = nPos;
    // The display follows while the drag goes on. m_bDragging is still TRUE, so an AdjustScrollBar
    // call in return leaves the knob alone.
    OnKnobMoved();
    InvalidateRect();
}

BOOL CUIControlScrollBar::LinkedHasNothingToScroll()
{
    CUIControlTextDisplay* pDisplay = GetTextDisplay();
    // Without a linked display this is FALSE, so such a bar leaves the knob where it was dropped.
    return pDisplay != NULL && pDisplay->GetLineCount() <= pDisplay->m_nVisibleLines;
}

void CUIControlScrollBar::OnLButtonUp(int x, int y)
{
    // A knob dragged although all lines fit goes back to the top. This must come before
    // EndPressAt, which clears m_bDragging.
    if (m_bDragging && m_nKnobPos != 0 && LinkedHasNothingToScroll()) {
        m_nKnobPos = 0;
        InvalidateRect();
    }
    EndPressAt(x, y);
}

void CUIControlScrollBar::EndPressAt(int x, int y)
{
    if (!m_bActive) {
        return;
    }
    // A release on the bar goes through OnTroughClick, which pages unless a drag is ending; a
    // release elsewhere just ends the drag.
    if (IsOnControl(x, y)) {
        OnTroughClick(x, y);
    } else {
        m_bDragging = FALSE;
    }
}

void CUIControlScrollBar::OnTroughClick(int /*x*/, int y)
{
    if (!m_bDragging) {
        // Compares with the knob's top edge: a release below it pages down, one at or above it
        // pages up. A press that gripped the knob has set m_bDragging, so its release does not
        // page.
        if (y > m_nY + GetUpArrowHeight() + m_nKnobPos) {
            OnPageDown(0xFFFFFFFFu);
        } else {
            OnPageUp(0xFFFFFFFFu);
        }
    }
    m_bDragging = FALSE;
}

void CUIControlScrollBar::KillFocus() { }

void CUIControlScrollBar::ActivateToolTip(BOOL bOver)
{
    POINT pt = { 0, 0 };
    if (g_pTessel != NULL) {
        g_pTessel->GetPointerPosition(pt);
    }
    // Subtracting the panel's origin gives the panel coordinates that IsOnControl and the mouse
    // handlers work with. A pointer at 130 over a panel at 100 becomes 30.
    if (m_pPanel != NULL) {
        pt.x -= m_pPanel->m_ptOrigin.x;
        pt.y -= m_pPanel->m_ptOrigin.y;
    }
    if (m_pUpButton->IsOnControl(pt.x, pt.y) && m_pUpButton->IsOver(&pt)) {
        // Forwarding the call also advances the repeat count of an arrow that is held down.
        m_pUpButton->ActivateToolTip(TRUE);
        return;
    }
    if (m_pDownButton->IsOnControl(pt.x, pt.y) && m_pDownButton->IsOver(&pt)) {
        m_pDownButton->ActivateToolTip(TRUE);
        return;
    }
    CUIControlBase::ActivateToolTip(bOver);
}

// ---- hooks on the linked text display -----------------------------------------------------------------

void CUIControlScrollBar::OnKnobMoved()
{
    // Without a linked display the knob still moves, but nothing scrolls; the other hooks below
    // likewise do nothing then.
    if (CUIControlTextDisplay* pDisplay = GetTextDisplay()) {
        pDisplay->ScrollToKnob(m_nKnobPos, m_nKnobRange);
    }
}

void CUIControlScrollBar::OnLineUp()
{
    if (CUIControlTextDisplay* pDisplay = GetTextDisplay()) {
        pDisplay->ScrollLineUp();
    }
}

void CUIControlScrollBar::OnLineDown()
{
    if (CUIControlTextDisplay* pDisplay = GetTextDisplay()) {
        pDisplay->ScrollLineDown();
    }
}

void CUIControlScrollBar::OnArrowReleased(BYTE nArrow)
{
    if (CUIControlTextDisplay* pDisplay = GetTextDisplay()) {
        // Both the release and the loss of focus of an arrow lead here, so one press may clear its
        // flag twice, with the same result.
        if (nArrow == 1) {
            pDisplay->m_bScrollUpHeld = FALSE;
        } else if (nArrow == 2) {
            pDisplay->m_bScrollDownHeld = FALSE;
        }
    }
}

void CUIControlScrollBar::OnPageUp(DWORD nLines)
{
    if (CUIControlTextDisplay* pDisplay = GetTextDisplay()) {
        pDisplay->ScrollUp(nLines);
    }
}

void CUIControlScrollBar::OnPageDown(DWORD nLines)
{
    if (CUIControlTextDisplay* pDisplay = GetTextDisplay()) {
        pDisplay->ScrollDown(nLines);
    }
}

// ---- drawing --------------------------------------------------------------------------------------

void CUIControlScrollBar::InvalidateRect()
{
    if (!IsVisible()) {
        return;
    }
    // The arrows keep render counts of their own but are drawn by the bar, so they are invalidated
    // along with it.
    m_pUpButton->InvalidateRect();
    m_pDownButton->InvalidateRect();
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->SetRenderCount(m_nRenderCount, CUIManager::GetRedrawCount());
    } else {
        // Without a manager the count is set directly, so that NeedRender still asks for the draw.
        m_nRenderCount = CUIManager::GetRedrawCount();
    }
}

BOOL CUIControlScrollBar::NeedRender()
{
    // An arrow's count alone is enough: RenderArrow runs from the bar's Render, so the bar has to
    // report the arrow's need as its own.
    return IsVisible() && (m_pUpButton->NeedRender() || m_pDownButton->NeedRender() || m_nRenderCount >= 1);
}

void CUIControlScrollBar::LogRenderFailure()
{
    // The missing BAM, the trough tiles and the knob share this flag, so only the first failure
    // among them is logged.
    if (m_bRenderFailLogged) {
        return;
    }
    m_bRenderFailLogged = TRUE;
    g_logLine.Format("Scroll bar %u: %s could not be drawn\n", static_cast<unsigned>(m_nID),
        static_cast<const char*>(m_vcScrollBar.m_cResCell.GetResRef().GetResRefStr()));
    LogWrite(&g_logFile, &g_logLine);
}

BOOL CUIControlScrollBar::Render(BOOL bForce)
{
    if (!IsVisible()) {
        return FALSE;
    }
    if (!NeedRender() && !bForce) {
        return FALSE;
    }
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->DecrementRenderCount(m_nRenderCount);
    }
    CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    TESSEL_ASSERT_MSG(pVidMode != NULL, "pVidMode != NULL");
    CResCell* pRes = m_vcScrollBar.m_cResCell.GetRes();
    if (pRes == NULL) {
        LogRenderFailure();
        return FALSE;
    }
    pRes->Demand();
    m_vcScrollBar.RealizePalette(TRUE);

    const RECT rScreen = GetScreenRect();
    RECT rClip;
    // The BAM has been demanded by now, so this exit must release it; the earlier exits come
    // before Demand. If the rectangles do not meet, no lock is tried.
    if (!IntersectRect(&rClip, &rScreen, &m_rClip) || !pVidMode->BKLock(rClip)) {
        pRes->Release();
        return FALSE;
    }
    // The bar's origin within the locked area, 0 or negative when its left or top edge is clipped.
    // All parts below are placed from it.
    const int x0 = rScreen.left - rClip.left;
    const int y0 = rScreen.top - rClip.top;
    const RECT rLocal = { 0, 0, rClip.right - rClip.left, rClip.bottom - rClip.top };
    const int nUpHeight = GetUpArrowHeight();
    const int nTroughHeight = m_nTroughHeight;
    RECT rMeet;

    // Arrow frame widths (screen pixels).
    auto frameWidth = [&](CUIControlScrollBarButton* pArrow) {
        CSize size(0, 0);
        // Uses the frame that RenderArrow will show, so a pressed frame of another width is
        // centred by its own size.
        const WORD nFrame = static_cast<WORD>(pArrow->m_bPressed ? pArrow->m_nPressedFrame : pArrow->m_nNormalFrame);
        // A missing frame leaves the width at 0; the arrow's rectangle is then empty, meets
        // nothing and is not drawn.
        FrameSize(m_vcScrollBar, m_nSequence, nFrame, size);
        return static_cast<int>(size.cx);
    };

    // Up arrow.
    {
        const int nWidth = frameWidth(m_pUpButton);
        const int x = x0 + ((m_nWidth - nWidth) >> 1);
        const RECT rArrow = { x, y0, x + nWidth, y0 + nUpHeight };
        if (RectsMeet(rArrow, rLocal, rMeet)) {
            m_pUpButton->RenderArrow(pVidMode, x, y0, rMeet, TRUE);
        }
    }
    // Trough.
    {
        CSize size(0, 0);
        CPoint ptCenter(0, 0);
        FrameSize(m_vcScrollBar, m_nSequence, m_nTroughFrame, size);
        FrameCenter(m_vcScrollBar, m_nSequence, m_nTroughFrame, ptCenter);
        m_vcScrollBar.SetFrame(static_cast<SHORT>(m_nTroughFrame));
        const int w = size.cx;
        const int h = size.cy;
        // A tile of height 0 would never fill the trough.
        for (int i = 0; h > 0 && i < nTroughHeight; i += h) {
            const int nLeft = x0 + ((m_nWidth - w) >> 1);
            const int nTop = y0 + nUpHeight + i;
            // The last tile is cut at the trough's end. A trough of 100 with tiles of 30 has tops
            // at 0, 30, 60 and 90, and the last tile shows 10 rows, which keeps it off the down
            // arrow.
            const RECT rTile = { nLeft, nTop, nLeft + w, std::min(nTop + h, y0 + nUpHeight + nTroughHeight) };
            if (RectsMeet(rTile, rLocal, rMeet)
                && !pVidMode->BKRender(&m_vcScrollBar, nLeft + ptCenter.x, nTop + ptCenter.y, rMeet, TRUE, FALSE)) {
                LogRenderFailure();
            }
        }
    }
    // Down arrow.
    {
        const int nWidth = frameWidth(m_pDownButton);
        const int x = x0 + (m_nWidth >> 1) - (nWidth >> 1);
        // The arrow sits directly below the trough, whose height the constructor reduced by both
        // arrows.
        const int y = y0 + nUpHeight + nTroughHeight;
        const RECT rArrow = { x, y, x + nWidth, y + m_pDownButton->m_nHeight };
        if (RectsMeet(rArrow, rLocal, rMeet)) {
            m_pDownButton->RenderArrow(pVidMode, x, y, rMeet, TRUE);
        }
    }
    // Knob.
    if (m_nKnobHeight <= nTroughHeight && HasFrame(m_vcScrollBar, m_nSequence, m_nKnobFrame)) {
        CPoint ptCenter(0, 0);
        FrameCenter(m_vcScrollBar, m_nSequence, m_nKnobFrame, ptCenter);
        m_vcScrollBar.SetFrame(static_cast<SHORT>(m_nKnobFrame));
        const int nLeft = x0 + (m_nWidth >> 1) - (m_nKnobWidth >> 1);
        // The knob is drawn after the trough so that it lies on top of it.
        const int nTop = y0 + nUpHeight + m_nKnobPos;
        const RECT rKnob = { nLeft, nTop, nLeft + m_nKnobWidth, nTop + m_nKnobHeight };
        if (RectsMeet(rKnob, rLocal, rMeet)
            && !pVidMode->BKRender(&m_vcScrollBar, nLeft + ptCenter.x, nTop + ptCenter.y, rMeet, TRUE, FALSE)) {
            LogRenderFailure();
        }
    }
    // Unlocked only after the arrows too are drawn, since RenderArrow draws into this same lock.
    pVidMode->BKUnlock();
    pRes->Release();
    return TRUE;
}
