// CUIControlTextDisplay: whole-line and smooth scrolling, the mouse, the highlight and drawing.
//
// The page: the top line is drawn with its top at m_nScrollOffset (0 or negative) from the control's
// top edge, line k of the page at m_nScrollOffset + k * m_nLineHeight. Smooth scrolling moves the
// page 3 pixels per tick (the panel's tooltip pass calls ActivateToolTip every tick).
#include <algorithm>

#include "CTessel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/Rect.h"

namespace {

// Pixels a smooth scroll moves per tick.
const int SMOOTH_STEP = 3;

// Holds the render lock for one scope and releases it on every way out. A null lock is accepted
// and makes the guard do nothing. The scrolling and highlight methods open an inner block for it,
// so the lock is already released when they call Repaint or InvalidateRect.
class CRenderGuard {
public:
    explicit CRenderGuard(CCriticalSection* pLock)
        : m_pLock(pLock)
    {
        if (m_pLock != NULL) {
            m_pLock->Lock();
        }
    }
    ~CRenderGuard()
    {
        if (m_pLock != NULL) {
            m_pLock->Unlock();
        }
    }
    // A copy would unlock the same section a second time.
    CRenderGuard(const CRenderGuard&) = delete;
    CRenderGuard& operator=(const CRenderGuard&) = delete;

private:
    CCriticalSection* m_pLock;
};

// A page move of n lines, taken unsigned: at least a page becomes a page less one line.
int PageLimit(DWORD nLines, int nVisible)
{
    // A negative count arrives as a huge DWORD and is limited too. With 8 visible lines, 3 stays
    // 3, while 8 or 20 becomes 7, so one line of the old page stays in view. With no visible lines
    // the result is 0.
    if (nLines >= static_cast<DWORD>(std::max(0, nVisible))) {
        return std::max(0, nVisible - 1);
    }
    return static_cast<int>(nLines);
}

} // namespace

// ---- whole-line scrolling -----------------------------------------------------------------------

void CUIControlTextDisplay::SetTopString(POSITION pos)
{
    // A null position leaves the page where it is.
    if (pos == NULL) {
        return;
    }
    {
        CRenderGuard render(GetRenderLock());
        m_posTopString = pos;
        RecountTop();
        UpdateScrollBar();
        // A jump drops the line steps that ScrollLineDown and ScrollLineUp have queued, so the
        // next tick does not carry them out from the new top line.
        m_nScrollDown = 0;
        m_nScrollUp = 0;
    }
    Repaint();
}

void CUIControlTextDisplay::ScrollToBottom()
{
    const int nLines = GetLineCount();
    if (m_nVisibleLines < nLines) {
        SetTopString(LineAt(nLines - m_nVisibleLines));
    }
}

void CUIControlTextDisplay::ScrollDown(DWORD nLines)
{
    BOOL bMoved = FALSE;
    {
        CRenderGuard render(GetRenderLock());
        const int nCount = GetLineCount();
        if (m_nVisibleLines < nCount) {
            const int nStep = PageLimit(nLines, m_nVisibleLines);
            const int nIndex = std::min(m_nTopString + nStep, nCount - m_nVisibleLines);
            if (nIndex != m_nTopString) {
                // m_posTopString and m_nTopString name the same line, one as a list position and
                // one as an index from 0. Each move must change both under the lock.
                m_posTopString = LineAt(nIndex);
                m_nTopString = nIndex;
                bMoved = TRUE;
            }
        }
        // Runs even when the page did not move.
        UpdateScrollBar();
    }
    if (bMoved) {
        Repaint();
    }
}

void CUIControlTextDisplay::ScrollUp(DWORD nLines)
{
    BOOL bMoved = FALSE;
    {
        CRenderGuard render(GetRenderLock());
        const int nCount = GetLineCount();
        if (nCount != 0) {
            const int nStep = PageLimit(nLines, m_nVisibleLines);
            const int nIndex = std::max(0, m_nTopString - nStep);
            if (nIndex != m_nTopString) {
                m_posTopString = LineAt(nIndex);
                m_nTopString = nIndex;
                bMoved = TRUE;
            }
        }
        UpdateScrollBar();
    }
    if (bMoved) {
        Repaint();
    }
}

void CUIControlTextDisplay::ScrollToKnob(int nKnob, int nRange)
{
    // Guards the division below.
    if (nRange <= 0) {
        return;
    }
    BOOL bMoved = FALSE;
    {
        CRenderGuard render(GetRenderLock());
        const LONGLONG nScrollable = std::max(0, GetLineCount() - m_nVisibleLines);
        // Maps the knob's travel onto the possible top lines, rounding down. With 100 lines and 10
        // visible, knob 50 of 200 gives 90 * 50 / 200 = 22, and a knob at nRange gives the last
        // full page. The product is 64-bit so that a long text cannot overflow it.
        const int nIndex = static_cast<int>(nScrollable * nKnob / nRange);
        if (nIndex != m_nTopString) {
            const POSITION pos = LineAt(nIndex);
            // An index without a line leaves both top fields as they were.
            if (pos != NULL) {
                m_posTopString = pos;
                m_nTopString = nIndex;
                bMoved = TRUE;
            }
        }
    }
    if (bMoved) {
        Repaint();
    }
}

void CUIControlTextDisplay::ScrollLineDown()
{
    // The newer direction wins: queued upward steps are dropped.
    m_nScrollUp = 0;
    if (m_nTopString < GetLineCount() - m_nVisibleLines) {
        // The first call queues one line. A further call while that line is still pending sets the
        // held flag, which makes SmoothScrollStep run on from line to line without stopping.
        // Nothing moves here; the tick does the work.
        if (m_nScrollDown == 0) {
            m_nScrollDown = 1;
        } else {
            m_bScrollDownHeld = TRUE;
        }
    }
}

void CUIControlTextDisplay::ScrollLineUp()
{
    m_nScrollDown = 0;
    const BOOL bAtHead = m_plstStrings == NULL || m_posTopString == m_plstStrings->GetHeadPosition();
    // With the first line on top there is still something to scroll while the offset is negative,
    // since that line is then partly hidden.
    if (!bAtHead || m_nScrollOffset != 0) {
        if (m_nScrollUp == 0) {
            m_nScrollUp = 1;
        } else {
            m_bScrollUpHeld = TRUE;
        }
    }
}

// ---- smooth scrolling ---------------------------------------------------------------------------

void CUIControlTextDisplay::ActivateToolTip(BOOL bOver)
{
    CUIControlBase::ActivateToolTip(bOver);
    if (!m_bActive) {
        return;
    }
    // Takes the highlight off once the mouse has left, when no OnMouseMove may arrive here to do
    // it.
    if (m_posHighlight != NULL && !bOver) {
        UnhighlightItem();
    }
    SmoothScrollStep();
}

// Advances the page by one tick. Downward, the offset sinks from 0 to -m_nLineHeight, and then the
// next line becomes the top. Upward, the previous line becomes the top first, at -m_nLineHeight,
// and then slides in. Downward requests are served before upward ones.
void CUIControlTextDisplay::SmoothScrollStep()
{
    if (m_plstStrings == NULL || m_posTopString == NULL) {
        return;
    }
    BOOL bRepaint = FALSE;
    {
        CRenderGuard render(GetRenderLock());
        const int nLines = GetLineCount();
        const int nHeight = m_nLineHeight;
        int nOffset = m_nScrollOffset;
        if (m_nScrollDown != 0 || m_bScrollDownHeld) {
            if (m_nTopString < nLines - m_nVisibleLines) {
                if (nOffset > -nHeight) {
                    nOffset -= SMOOTH_STEP;
                    // The top line has left the page. With a height of 16 the offsets run -3, -6,
                    // -9, -12, -15, -18, so a line takes six ticks.
                    if (nOffset <= -nHeight) {
                        if (m_nScrollDown != 0) {
                            m_nScrollDown = m_nScrollDown - 1;
                            m_plstStrings->GetNext(m_posTopString);
                            m_nTopString++;
                            UpdateScrollBar();
                            // A held scroll carries the overshoot over: -18 becomes -2 for the new
                            // top line, which keeps the speed even. A single step, or arrival at
                            // the last page, ends exactly on a line at 0.
                            nOffset = (m_bScrollDownHeld && m_nTopString < nLines - m_nVisibleLines) ? nOffset + nHeight
                                                                                                     : 0;
                        } else {
                            // With no queued step left, the page rests here for one tick with the
                            // top line just hidden. The next tick takes the branch below.
                            nOffset = -nHeight;
                        }
                    }
                } else {
                    // The new top line at 0 stands where it already stood as the second line at
                    // -m_nLineHeight, so the picture does not jump.
                    nOffset = 0;
                    m_plstStrings->GetNext(m_posTopString);
                    m_nTopString++;
                    UpdateScrollBar();
                }
                m_nScrollOffset = nOffset;
                bRepaint = TRUE;
            } else {
                // The last full page is reached, so both requests end here. Otherwise a held
                // scroll would start again as soon as lines were added.
                m_nScrollDown = 0;
                m_bScrollDownHeld = FALSE;
            }
        } else if (m_nScrollUp != 0 || m_bScrollUpHeld) {
            if (m_posTopString != m_plstStrings->GetHeadPosition()) {
                if (nOffset >= 0) {
                    // The previous line waits above the edge: the picture does not change.
                    nOffset = -nHeight;
                    m_plstStrings->GetPrev(m_posTopString);
                    m_nTopString--;
                    UpdateScrollBar();
                } else {
                    nOffset += SMOOTH_STEP;
                    if (nOffset >= 0) {
                        if (m_nScrollUp != 0) {
                            m_nScrollUp = m_nScrollUp - 1;
                        }
                        // The line is fully in view. A single step stops at 0. A held or further
                        // queued scroll fetches the previous line at once and keeps the overshoot:
                        // with a height of 16, an offset of 2 becomes -14.
                        if (m_nScrollUp == 0 && !m_bScrollUpHeld) {
                            nOffset = 0;
                        } else {
                            nOffset -= nHeight;
                            m_plstStrings->GetPrev(m_posTopString);
                            m_nTopString--;
                            UpdateScrollBar();
                        }
                    }
                }
                m_nScrollOffset = nOffset;
                bRepaint = TRUE;
            } else if (nOffset < 0) {
                // No line is left above the first one, so only its hidden part slides in, stopping
                // at 0.
                m_nScrollOffset = std::min(0, nOffset + SMOOTH_STEP);
                bRepaint = TRUE;
            } else {
                m_nScrollUp = 0;
                m_bScrollUpHeld = FALSE;
            }
        }
    }
    if (bRepaint) {
        Repaint();
    }
}

// ---- mouse ----------------------------------------------------------------------------------------

BOOL CUIControlTextDisplay::LineUnder(int x, int y, int& nLine)
{
    if (!IsOnControl(x, y)) {
        return FALSE;
    }
    const int yRel = y - m_nY;
    // The offset is 0 or negative, so subtracting it adds the hidden part of the top line. With
    // offset -6 and height 16, a point 12 pixels down gives 18 / 16 = 1, the second line of the
    // page. The result can lie past the last line, so callers must compare it with GetLineCount.
    nLine = (yRel - m_nScrollOffset) / m_nLineHeight + m_nTopString;
    return TRUE;
}

BOOL CUIControlTextDisplay::OnLButtonDown(int /*x*/, int /*y*/)
{
    if (!m_bActive) {
        return FALSE;
    }
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        // The click is carried out on release, in OnLButtonUp, so the control asks for the mouse
        // until then.
        pManager->SetCapture(this, CUIManager::CAPTURE_LBUTTON);
    }
    return TRUE;
}

void CUIControlTextDisplay::OnLButtonUp(int x, int y)
{
    if (m_posHighlight != NULL) {
        UnhighlightItem();
    }
    // Letting go of the button outside the control cancels the click.
    if (m_bActive && IsOnControl(x, y)) {
        OnItemClick(x, y);
    }
}

void CUIControlTextDisplay::OnItemClick(int x, int y)
{
    TESSEL_ASSERT_MSG(y - m_nY >= 0, "ptMouseClick.y >= 0");
    (void)x;
    // Same calculation as in LineUnder. The whole width of a row counts, so x is not used.
    const int nLine = (y - m_nY - m_nScrollOffset) / m_nLineHeight + m_nTopString;
    if (m_plstStrings == NULL || nLine < 0 || nLine >= GetLineCount()) {
        return;
    }
    const LONG nItemData = m_plstStrings->GetLine(LineAt(nLine))->m_nItemData;
    OnItemSelected(nItemData);
}

void CUIControlTextDisplay::OnItemSelected(LONG /*nItemData*/) { }

void CUIControlTextDisplay::OnMouseMove(int x, int y)
{
    if (!m_bActive) {
        return;
    }
    int nLine = 0;
    if (LineUnder(x, y, nLine) && m_plstStrings != NULL && nLine < GetLineCount()) {
        const POSITION pos = nLine >= 0 ? LineAt(nLine) : NULL;
        const LONG nItemData = pos != NULL ? m_plstStrings->GetLine(pos)->m_nItemData : -1;
        // Item data of -1 marks a line that takes no highlight.
        if (nItemData == -1) {
            if (m_posHighlight != NULL) {
                UnhighlightItem();
            }
        } else {
            // The old item must get its colors back first. HighlightItem overwrites the saved
            // colors, and m_posHighlight remembers a single item.
            UnhighlightItem();
            // m_posBoss is the first line of the item, so pointing at a continuation line lights
            // the whole item.
            HighlightItem(m_plstStrings->GetLine(pos)->m_posBoss);
        }
    } else if (m_posHighlight != NULL) {
        UnhighlightItem();
    }
}

// Recolors the item whose first line is pos. Its lines follow one another in the list and share
// pos as m_posBoss, so the loop ends at the first line with another boss.
void CUIControlTextDisplay::HighlightItem(POSITION pos)
{
    if (pos == m_posHighlight) {
        return;
    }
    TESSEL_ASSERT_MSG(pos != NULL && m_plstStrings != NULL, "FALSE");
    {
        CRenderGuard render(GetRenderLock());
        POSITION p = pos;
        while (p != NULL) {
            CTextDisplayLine* pLine = static_cast<CTextDisplayLine*>(m_plstStrings->GetNext(p));
            if (pLine->m_posBoss != pos) {
                break;
            }
            // One pair of saved colors serves the whole item, so restoring relies on its lines
            // having the same colors.
            m_rgbSavedNameColor = pLine->m_rgbNameColor;
            m_rgbSavedTextColor = pLine->m_rgbTextColor;
            pLine->m_rgbNameColor = m_rgbHighlightColor;
            pLine->m_rgbTextColor = m_rgbHighlightColor;
        }
        m_posHighlight = pos;
    }
    InvalidateRect();
}

void CUIControlTextDisplay::UnhighlightItem()
{
    if (m_posHighlight == NULL || m_plstStrings == NULL) {
        return;
    }
    {
        CRenderGuard render(GetRenderLock());
        POSITION p = m_posHighlight;
        while (p != NULL) {
            CTextDisplayLine* pLine = static_cast<CTextDisplayLine*>(m_plstStrings->GetNext(p));
            if (pLine->m_posBoss != m_posHighlight) {
                break;
            }
            pLine->m_rgbNameColor = m_rgbSavedNameColor;
            pLine->m_rgbTextColor = m_rgbSavedTextColor;
        }
        // Cleared only after the loop, which compares each line with it.
        m_posHighlight = NULL;
    }
    InvalidateRect();
}

// ---- drawing --------------------------------------------------------------------------------------

void CUIControlTextDisplay::InvalidateRect()
{
    if (!IsVisible()) {
        return;
    }
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        // Sets how many more times the control is to be drawn. NeedRender tests this count and
        // Render lowers it.
        pManager->SetRenderCount(m_nRenderCount, CUIManager::GetRedrawCount());
    } else {
        m_nRenderCount = CUIManager::GetRedrawCount();
    }
}

BOOL CUIControlTextDisplay::NeedRender()
{
    return IsVisible() && m_nRenderCount > 0 && m_posTopString != NULL;
}

BOOL CUIControlTextDisplay::Render(BOOL bForce)
{
    if (!IsVisible() || m_posTopString == NULL) {
        return FALSE;
    }
    if (m_nRenderCount <= 0 && !bForce) {
        return FALSE;
    }
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->DecrementRenderCount(m_nRenderCount);
    }
    CSingleLock strings(&m_csStrings, TRUE);
    // The top line is tested again because it may have changed before the lock was obtained.
    if (m_plstStrings == NULL || m_posTopString == NULL || m_vfText.m_cResCell.GetRes() == NULL) {
        return FALSE;
    }
    CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    TESSEL_ASSERT_MSG(pVidMode != NULL, "pVidMode != NULL");

    const BOOL bNameFont = m_vfName.m_cResCell.GetRes() != NULL;
    CVidFont& fontName = bNameFont ? m_vfName : m_vfText;
    CResCell* pTextRes = m_vfText.m_cResCell.GetRes();
    CResCell* pNameRes = bNameFont ? m_vfName.m_cResCell.GetRes() : NULL;
    // Each Demand needs its Release, so every return from here on must call releaseFonts.
    pTextRes->Demand();
    if (pNameRes != NULL) {
        pNameRes->Demand();
    }
    auto releaseFonts = [&]() {
        pTextRes->Release();
        if (pNameRes != NULL) {
            pNameRes->Release();
        }
    };

    COLORREF rgbName = fontName.m_rgbForeground;
    COLORREF rgbText = m_vfText.m_rgbForeground;
    // Name and text share the larger base height, so both stand on one baseline even when the
    // fonts differ in size.
    int nBaseline = std::max<int>(0, UIFontBaseHeight(m_vfText, TRUE));
    if (bNameFont) {
        nBaseline = std::max<int>(nBaseline, UIFontBaseHeight(m_vfName, TRUE));
    }

    const RECT rScreen = GetScreenRect();
    RECT rClip;
    // An empty intersection means nothing is visible, and BKLock is then not called.
    if (!IntersectRect(&rClip, &rScreen, &m_rClip) || !pVidMode->BKLock(rClip)) {
        releaseFonts();
        return FALSE;
    }
    // Drawing coordinates count from the corner of the clipped area. A control at 100 clipped at
    // 120 starts at x = -20.
    const int x = rScreen.left - rClip.left;
    int y = rScreen.top - rClip.top + m_nScrollOffset;
    const RECT rDraw = { 0, 0, rClip.right - rClip.left, rClip.bottom - rClip.top };
    const int nBase = GetBaseIndent();
    const BOOL bNameTakesColors = FontTakesColors(m_bNameOwnColors);
    const BOOL bTextTakesColors = FontTakesColors(m_bTextOwnColors);
    auto drawName = [&](const CTextDisplayLine* pLine, int yLine) {
        // The font's color is set only when it differs from the last one used.
        if (bNameTakesColors && pLine->m_rgbNameColor != rgbName) {
            rgbName = pLine->m_rgbNameColor;
            fontName.SetColor(rgbName, m_rgbBackground, FALSE);
        }
        pVidMode->TextOut(&fontName, pLine->m_sName, x + nBase, yLine + nBaseline, rDraw, 0, FALSE);
    };

    // The part of a tall name (a large initial) that reaches into the page beside the
    // continuation lines of its item.
    const CTextDisplayLine* pTop = m_plstStrings->GetLine(m_posTopString);
    if (pTop->m_posBoss != m_posTopString && pTop->m_posBoss != NULL) {
        const CTextDisplayLine* pBoss = m_plstStrings->GetLine(pTop->m_posBoss);
        if (!pBoss->m_sName.IsEmpty()) {
            drawName(pBoss, y - m_nLineHeight * pTop->m_nLine);
        }
    }
    POSITION pos = m_posTopString;
    // Runs to the bottom edge rather than for m_nVisibleLines lines, because a page shifted by the
    // offset can show part of one more line.
    while (pos != NULL && y < rDraw.bottom) {
        const CTextDisplayLine* pLine = static_cast<CTextDisplayLine*>(m_plstStrings->GetNext(pos));
        if (!pLine->m_sName.IsEmpty()) {
            drawName(pLine, y);
        }
        if (bTextTakesColors && pLine->m_rgbTextColor != rgbText) {
            rgbText = pLine->m_rgbTextColor;
            m_vfText.SetColor(rgbText, m_rgbBackground, FALSE);
        }
        pVidMode->TextOut(&m_vfText, pLine->m_sText, x + pLine->m_nIndent, y + nBaseline, rDraw, 0, FALSE);
        y += m_nLineHeight;
    }
    strings.Unlock();
    releaseFonts();
    pVidMode->BKUnlock();
    return TRUE;
}
