// CVidCellToolTip: the tooltip scroll (see the header).
#include "CVidCellToolTip.h"

#include <algorithm>

#include "CResCell.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsUtil.h"

namespace {

const WORD SEQUENCE_MIDDLE = 0;
const WORD SEQUENCE_LEFT = 1;
const WORD SEQUENCE_RIGHT = 2;
// Room kept between the text and the ends.
const SHORT TEXT_MARGIN = 8;

// Edges that meet count as empty too, so the collapsed rectangle that ScrollRect returns when
// there is nothing to show is caught here by SaveBackground and Render.
BOOL IsEmptyRect(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// NULL while no g_pTessel exists; both callers test the result before they touch surfaces or draw.
CVidMode* CurrentMode()
{
    return (g_pTessel != NULL) ? g_pTessel->GetCurrentVideoMode() : NULL;
}

} // namespace

// The frame counts start at zero, which keeps FrameAdvance from dividing by them until Initialize
// has read the real ones.
CVidCellToolTip::CVidCellToolTip()
    : m_nLeftFrame(0)
    , m_nRightFrame(0)
    , m_nWidth(0)
    , m_nDrawnWidth(0)
    , m_nState(STATE_CLOSED)
    , m_nMaxWidth(MAX_WIDTH)
    , m_nTextWidth(0)
    , m_nLeftFrames(0)
    , m_nRightFrames(0)
{
}

CVidCellToolTip::~CVidCellToolTip() = default;

void CVidCellToolTip::Initialize()
{
    SetSequence(SEQUENCE_MIDDLE);
    m_nState = STATE_CLOSED;
    m_vidFont.SetResRef(CResRef("TOOLFONT"), FALSE, TRUE);
    m_vidFont.SetColor(TEXT_COLOR, BACKGROUND_COLOR, TRUE);
    // The sound is named here, once the resources can be found.
    m_sndPaper.m_cResRef.SetResRef(CResRef("PAPER"), FALSE, FALSE);
    m_nMaxWidth = MAX_WIDTH;
    m_nLeftFrame = 0;
    m_nRightFrame = 0;
    // Measured after both end frames are set to 0, because the width depends on which frames are
    // current.
    m_nWidth = GetHalfEndsWidth();
    m_nDrawnWidth = m_nWidth;
    m_nLeftFrames = GetSequenceLength(SEQUENCE_LEFT, FALSE);
    m_nRightFrames = GetSequenceLength(SEQUENCE_RIGHT, FALSE);
    m_nTextWidth = 0;
}

// Puts the scroll back to its rolled-up width but keeps the text, its measured width and
// m_nDrawnWidth. The drawn width follows at the next GetFrameRect.
void CVidCellToolTip::Reset()
{
    m_nState = STATE_CLOSED;
    m_nLeftFrame = 0;
    m_nRightFrame = 0;
    m_nWidth = GetHalfEndsWidth();
}

// Only starts the state; width and end frames continue from where they stand. To unroll from the
// closed shape, Reset has to come first.
void CVidCellToolTip::Open()
{
    m_nState = STATE_OPENING;
    m_sndPaper.SetChannel(PAPER_CHANNEL, NULL);
    m_sndPaper.Play(FALSE);
}

// Without a picture or a readable frame the size is zero, so the sums built on it shrink to
// nothing and Render skips the piece.
CSize CVidCellToolTip::PieceSize(WORD nSequence, SHORT nFrame)
{
    CSize size(0, 0);
    if (m_cResCell.GetRes() == NULL || !GetFrameSize(static_cast<SHORT>(nSequence), nFrame, size, FALSE)) {
        return CSize(0, 0);
    }
    return size;
}

// The rolled-up width of the span between the centres of the two ends. With ends 20 wide it is 10
// + 10 = 20: the left end covers 0 to 20, the right one 20 to 40, and they just touch.
SHORT CVidCellToolTip::GetHalfEndsWidth()
{
    return static_cast<SHORT>(
        PieceSize(SEQUENCE_LEFT, m_nLeftFrame).cx / 2 + PieceSize(SEQUENCE_RIGHT, m_nRightFrame).cx / 2);
}

// The room between the ends when the scroll is at its widest. It can be zero or negative if the
// ends are wider than m_nMaxWidth, so callers test it before wrapping.
SHORT CVidCellToolTip::GetInnerWidth()
{
    return static_cast<SHORT>(m_nMaxWidth - PieceSize(SEQUENCE_LEFT, m_nLeftFrame).cx
        - PieceSize(SEQUENCE_RIGHT, m_nRightFrame).cx);
}

void CVidCellToolTip::UpdateTextWidth()
{
    // The last line that holds text loses its trailing blanks.
    for (INT i = 1; i >= 0; i--) {
        // Only the last line with text is trimmed. If it held nothing but blanks it becomes empty,
        // and the measuring below passes over it.
        if (!m_sLines[i].IsEmpty()) {
            DBCSTrimRight(m_sLines[i]);
            break;
        }
    }
    LONG nWidest = 0;
    for (const CString& sLine : m_sLines) {
        if (!sLine.IsEmpty()) {
            nWidest = std::max<LONG>(nWidest, m_vidFont.GetStringLength(sLine, FALSE));
        }
    }
    // The cap keeps the open scroll within m_nMaxWidth. A text 100 wide gives 108 with the margin;
    // an empty text still gives 8 if there is room.
    m_nTextWidth = static_cast<SHORT>(std::min<LONG>(nWidest + TEXT_MARGIN, GetInnerWidth()));
}

// Both lines are emptied first, so when there is no room the old text does not stay behind. Once
// the scroll is open a new text no longer changes its width, since FrameAdvance returns early; the
// text should be set before that.
void CVidCellToolTip::SetText(const CString& sText)
{
    m_sLines[0].Empty();
    m_sLines[1].Empty();
    const LONG nRoom = GetInnerWidth() - TEXT_MARGIN;
    // A negative room would turn into a huge width in the cast to WORD: -4 would become 65532.
    if (nRoom > 0) {
        DBCSWordWrap(m_vidFont, sText, static_cast<WORD>(nRoom), 2, m_sLines);
    }
    UpdateTextWidth();
}

// The first line is taken as it is, without wrapping; only the rest is fitted, into one line.
void CVidCellToolTip::SetTextLines(const CString& sFirst, const CString& sRest)
{
    m_sLines[0] = sFirst;
    m_sLines[1].Empty();
    const LONG nRoom = GetInnerWidth() - TEXT_MARGIN;
    if (nRoom > 0) {
        DBCSWordWrap(m_vidFont, sRest, static_cast<WORD>(nRoom), 1, &m_sLines[1]);
    }
    UpdateTextWidth();
}

// One step of the unrolling. The end frames advance before the target is computed, so the target
// matches the ends that will be drawn.
BOOL CVidCellToolTip::FrameAdvance()
{
    if (m_nState != STATE_OPENING) {
        return TRUE;
    }
    if (m_nLeftFrames > 0) {
        m_nLeftFrame = static_cast<SHORT>((m_nLeftFrame + 1) % m_nLeftFrames);
    }
    if (m_nRightFrames > 0) {
        m_nRightFrame = static_cast<SHORT>((m_nRightFrame + 1) % m_nRightFrames);
    }
    m_nWidth = static_cast<SHORT>(m_nWidth + UNROLL_STEP);
    // Half of each end lies over the span, so that much is added to leave the text its full room.
    // For a text width of 108 and ends 20 wide the target is 128, and 108 stay free between the
    // ends.
    const SHORT nOpen = static_cast<SHORT>(m_nTextWidth + GetHalfEndsWidth());
    if (m_nWidth >= nOpen) {
        // The step may overshoot, so the width is set to the exact target before the state
        // changes.
        m_nWidth = nOpen;
        m_nState = STATE_OPEN;
    }
    return TRUE;
}

// The tallest of the three pieces in their current frames; the other pieces are centred on this
// height.
LONG CVidCellToolTip::ScrollHeight()
{
    return std::max<LONG>(PieceSize(SEQUENCE_MIDDLE, 0).cy,
        std::max<LONG>(
            PieceSize(SEQUENCE_LEFT, m_nLeftFrame).cy, PieceSize(SEQUENCE_RIGHT, m_nRightFrame).cy));
}

RECT CVidCellToolTip::ScrollRect(INT x, INT y, const RECT& rClip)
{
    // The halves of the ends that stick out beyond the span are added: 10 + 128 + 10 = 148.
    const LONG nWidth = PieceSize(SEQUENCE_LEFT, m_nLeftFrame).cx / 2 + std::max<LONG>(m_nDrawnWidth, 0)
        + PieceSize(SEQUENCE_RIGHT, m_nRightFrame).cx / 2;
    const LONG nHeight = ScrollHeight();
    RECT r;
    // x is the horizontal centre, while y is the top edge. With a width of 148, x = 600 and a clip
    // right edge of 640, left is 526, the right side would reach 674, and left moves to 492.
    r.left = static_cast<LONG>(x) - nWidth / 2;
    r.top = static_cast<LONG>(y);
    // Kept inside the clip rectangle: first off its right and bottom edges, then its left and top.
    if (r.left + nWidth > rClip.right) {
        r.left = rClip.right - nWidth;
    }
    if (r.top + nHeight > rClip.bottom) {
        r.top = rClip.bottom - nHeight;
    }
    // Done last so that a scroll larger than the clip rectangle keeps its left and top parts and
    // loses the right and bottom ones.
    r.left = std::max<LONG>(r.left, rClip.left);
    r.top = std::max<LONG>(r.top, rClip.top);
    r.right = std::min<LONG>(r.left + nWidth, rClip.right);
    r.bottom = std::min<LONG>(r.top + nHeight, rClip.bottom);
    if (nWidth <= 0 || nHeight <= 0) {
        r.right = r.left;
        r.bottom = r.top;
    }
    return r;
}

void CVidCellToolTip::GetFrameRect(INT x, INT y, const RECT& rClip, RECT* pRect, BOOL /*bExtend*/)
{
    // Freezes the width for the coming draw. Render uses this copy, so the scroll covers the same
    // width as the saved background even if FrameAdvance runs in between.
    m_nDrawnWidth = m_nWidth;
    *pRect = ScrollRect(x, y, rClip);
}

void CVidCellToolTip::SaveBackground(
    INT nSrcSurface, INT nDestSurface, INT x, INT y, const RECT& rClip, RECT* pRect, BOOL bExtend)
{
    RECT r;
    GetFrameRect(x, y, rClip, &r, bExtend);
    CVidMode* pMode = CurrentMode();
    if (!IsEmptyRect(r) && pMode != NULL && pMode->pSurfaces != NULL && nSrcSurface >= 0 && nDestSurface >= 0
        && static_cast<DWORD>(nSrcSurface) < pMode->GetNumSurfaces()
        && static_cast<DWORD>(nDestSurface) < pMode->GetNumSurfaces()) {
        LPDIRECTDRAWSURFACE pDest = pMode->pSurfaces[nDestSurface];
        LPDIRECTDRAWSURFACE pSrc = pMode->pSurfaces[nSrcSurface];
        if (pDest != NULL && pSrc != NULL) {
            // Starts as busy so that the loop makes its first attempt; any other result, success
            // included, ends it.
            HRESULT hr = DDERR_SURFACEBUSY;
            while (hr == DDERR_SURFACEBUSY || hr == DDERR_WASSTILLDRAWING) {
                // The background goes to the top left corner of the destination surface, whatever
                // its place on the screen.
                hr = pDest->BltFast(0, 0, pSrc, &r, DDBLTFAST_WAIT);
                if (hr == DDERR_SURFACELOST) {
                    pMode->RestoreSurfaces();
                    break;
                }
            }
        }
    }
    *pRect = r;
}

BOOL CVidCellToolTip::RenderPiece(
    CVidMode* pMode, WORD nSequence, SHORT nFrame, LONG left, LONG top, const RECT& rClip, DWORD dwFlags)
{
    // FXRender is handed this object, so the piece is chosen through the current sequence and
    // frame. Render saves both beforehand and restores them afterwards.
    m_nCurrentSequence = nSequence;
    m_nCurrentFrame = nFrame;
    if (!GetFrame(TRUE)) {
        return FALSE;
    }
    // Callers give the piece's top left corner; the frame's centre is added to get the position
    // that FXRender takes.
    const INT x = static_cast<INT>(left + m_pFrame->nCenterX);
    const INT y = static_cast<INT>(top + m_pFrame->nCenterY);
    RealizePalette(dwFlags);
    const BOOL bResult = pMode->FXRender(this, x, y, rClip, TRUE, dwFlags);
    m_pFrame = NULL;
    return bResult;
}

BOOL CVidCellToolTip::Render(INT nSurface, INT x, INT y, const RECT& rClip, CVidPoly* /*pPolygons*/,
    INT /*nPolygons*/, DWORD dwFlags, INT /*nTransVal*/)
{
    CResCell* pRes = m_cResCell.GetRes();
    // A frame fetched for this draw (the background save's or the pointer's) holds a demand that
    // the draw gives back.
    const BOOL bFrameHeld = (m_pFrame != NULL);
    // Cleared only after bFrameHeld has recorded it, since the pointer is the only sign that a
    // demand is held.
    m_pFrame = NULL;
    CVidMode* pMode = CurrentMode();
    // The scroll is composed on the FX surface and copied onto the back surface, where the
    // pointer is drawn. Nothing to draw (no picture, no mode) is no failure.
    (void)nSurface;
    BOOL bResult = TRUE;
    if (pMode != NULL && pRes != NULL) {
        if (pRes->Demand() != NULL) {
            const WORD nSavedSequence = m_nCurrentSequence;
            const SHORT nSavedFrame = m_nCurrentFrame;
            const RECT rScreen = ScrollRect(x, y, rClip);
            if (!IsEmptyRect(rScreen)) {
                const LONG nHalfLeft = PieceSize(SEQUENCE_LEFT, m_nLeftFrame).cx / 2;
                const LONG nHalfRight = PieceSize(SEQUENCE_RIGHT, m_nRightFrame).cx / 2;
                const LONG nSpan = std::max<LONG>(m_nDrawnWidth, 0);
                const LONG nHeight = ScrollHeight();
                // Composed from the origin at full size, even where rScreen has been cut by the
                // clip rectangle.
                const RECT rFX = { 0, 0, nHalfLeft + nSpan + nHalfRight, nHeight };
                // The scroll as it stands before it was moved inside the clip rectangle.
                const POINT ptDest = { rScreen.left, rScreen.top };
                const POINT ptHot = { 0, 0 };
                const DWORD dwPieceFlags = dwFlags | CVIDIMG_TRANSPARENT;
                if (pMode->FXPrep(rFX, CVIDCELL_FXPREP_CLEARFILL, ptDest, ptHot, rClip)
                    && pMode->FXLock(rFX, 0)) {
                    BOOL bDrawn = TRUE;
                    // The middle, repeated until it spans the width between the ends' centres.
                    const RECT rMiddle = { nHalfLeft, 0, nHalfLeft + nSpan, nHeight };
                    const CSize middle = PieceSize(SEQUENCE_MIDDLE, 0);
                    if (middle.cx > 0 && nSpan > 0) {
                        // The last copy may run past the span and is cut by rMiddle. From 10 over
                        // a span of 128, copies 50 wide start at 10, 60 and 110, and the last is
                        // cut at 138. The test for a width above zero keeps the loop from running
                        // forever.
                        for (LONG px = nHalfLeft; px < nHalfLeft + nSpan && bDrawn; px += middle.cx) {
                            bDrawn = RenderPiece(pMode, SEQUENCE_MIDDLE, 0, px, (nHeight - middle.cy) / 2,
                                rMiddle, dwPieceFlags);
                        }
                    }
                    // The text lines, each centred, the block centred by its number of lines.
                    INT nLines = 0;
                    for (const CString& sLine : m_sLines) {
                        nLines += sLine.IsEmpty() ? 0 : 1;
                    }
                    if (bDrawn && nLines > 0 && m_vidFont.m_cResCell.GetRes() != NULL) {
                        const LONG nLineHeight = m_vidFont.GetFontHeight(FALSE);
                        const LONG nBase = m_vidFont.GetBaseHeight(FALSE);
                        // Two lines of 14 in a height of 60 start at 16 and 30. Empty lines take
                        // no height, so a single line is centred alone.
                        LONG nTop = (nHeight - nLines * nLineHeight) / 2;
                        for (const CString& sLine : m_sLines) {
                            if (sLine.IsEmpty()) {
                                continue;
                            }
                            const LONG nLength = m_vidFont.GetStringLength(sLine, FALSE);
                            const LONG nLeft = nHalfLeft + (nSpan - nLength) / 2;
                            pMode->FXRenderText(&m_vidFont, sLine, static_cast<INT>(nLeft),
                                static_cast<INT>(nTop + nBase), rFX, 0, FALSE);
                            nTop += nLineHeight;
                        }
                    }
                    // The ends, centred on the two edges of the span.
                    const CSize right = PieceSize(SEQUENCE_RIGHT, m_nRightFrame);
                    // The ends come after the middle and the text, so they cover whatever reaches
                    // under them.
                    const CSize left = PieceSize(SEQUENCE_LEFT, m_nLeftFrame);
                    if (bDrawn && right.cx > 0) {
                        bDrawn = RenderPiece(pMode, SEQUENCE_RIGHT, m_nRightFrame,
                            nHalfLeft + nSpan - right.cx / 2, (nHeight - right.cy) / 2, rFX, dwPieceFlags);
                    }
                    if (bDrawn && left.cx > 0) {
                        bDrawn = RenderPiece(pMode, SEQUENCE_LEFT, m_nLeftFrame, nHalfLeft - left.cx / 2,
                            (nHeight - left.cy) / 2, rFX, dwPieceFlags);
                    }
                    // A piece that cannot be drawn (a damaged picture) is reported and the scroll is
                    // left out of this frame; the surface is unlocked either way.
                    TESSEL_WARNING_MSG(bDrawn, "FALSE");
                    pMode->FXUnlock(0, NULL, ptHot);
                    // Copied only after the unlock, and only when all pieces were drawn, so a
                    // half-composed scroll does not reach the back surface.
                    if (bDrawn) {
                        pMode->FXBltToBack(rFX, static_cast<INT>(rScreen.left), static_cast<INT>(rScreen.top),
                            0, 0, rScreen, 0);
                    }
                }
            }
            m_nCurrentSequence = nSavedSequence;
            m_nCurrentFrame = nSavedFrame;
        }
        pRes->Release();
    }
    // Gives back the demand that came with the frame held on entry, separate from the one taken in
    // this call.
    if (bFrameHeld && pRes != NULL) {
        pRes->Release();
    }
    return bResult;
}
