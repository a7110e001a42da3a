// CUIControlLabel (see the header).
#include "CUIControlLabel.h"

#include <algorithm>

#include "CTavrelEngine.h"
#include "CTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsUtil.h"
#include "win32/Rect.h"

// Wraps a text into an array of lines sized once from the label's height, and draws those lines
// aligned by flags. The constructor sets the font first, because the font height decides
// m_nMaxLines, then allocates the array and wraps the record's string into it. SetText wraps again
// and SetForegroundColor recolours the font; both change what Render reads, so they do it under
// the manager's render lock and request a redraw afterwards. InvalidateRect sets the count that
// NeedRender tests and Render counts down.
CUIControlLabel::CUIControlLabel(CUIPanel* pPanel, const CHU_CONTROL_LABEL* pControlInfo)
    : CUIControlBase(pPanel, pControlInfo, 1)
    , m_pText(NULL)
    , m_nRenderCount(0)
    , m_nTextLines(0)
    , m_nMaxLines(1)
    , m_wFlags(0)
{
    TESSEL_ASSERT(pPanel != NULL && pControlInfo != NULL);
    CUIManager* pManager = GetManager();
    const BOOL bDouble = pManager != NULL && pManager->m_bDoubleSize;
    m_vfFont.SetResRef(pControlInfo->refTextFont, bDouble, FALSE);
    if ((pControlInfo->CHU_LABEL::nFlags & FLAG_USE_COLORS) != 0) {
        m_vfFont.SetColor(pControlInfo->rgbText, pControlInfo->rgbBackground, FALSE);
    }
    // A label gets no tooltip ticks, whatever the record says.
    m_bNeedMouseMove = 0;
    m_wFlags = static_cast<WORD>(pControlInfo->CHU_LABEL::nFlags | FLAG_WRAP);
    // An explicit left or right flag suppresses the default centring. Top and bottom get no
    // default here; Render centres vertically when both are clear.
    if ((m_wFlags & (FLAG_LEFT | FLAG_RIGHT)) == 0) {
        m_wFlags |= FLAG_CENTER;
    }

    // As many lines as the height holds; a font taller than the label gives one line, and so do a
    // label of height 0 and a font without height.
    int nHeight = m_vfFont.m_cResCell.GetRes() != NULL ? UIFontHeight(m_vfFont, FALSE) : 0;
    if (nHeight <= 0) {
        nHeight = 1;
    }
    if (m_nHeight > 0) {
        // Dividing by the smaller height keeps the result at 1 or more: height 50 with a font of
        // 12 gives 4 lines, height 10 with the same font gives 10 / 10 = 1.
        m_nMaxLines = m_nHeight / std::min(nHeight, m_nHeight);
    } else {
        m_nMaxLines = 1;
    }
    // The label owns this array. WrapText reuses it for each new text and relies on its length
    // being m_nMaxLines.
    m_pText = new CString[m_nMaxLines];
    TESSEL_ASSERT(m_pText);
    WrapText(CTavrelEngine::FetchString(static_cast<STRREF>(pControlInfo->strText)));
}

CUIControlLabel::~CUIControlLabel()
{
    delete[] m_pText;
    m_pText = NULL;
}

void CUIControlLabel::SetText(const CString& sText)
{
    WrapText(sText);
    InvalidateRect();
}

void CUIControlLabel::WrapText(const CString& sText)
{
    // The lines are what Render draws: they change under the render lock.
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->m_csRender.Lock();
    }
    m_sText = sText;
    for (int i = 0; i < m_nMaxLines; i++) {
        // A shorter text leaves later entries unused, and those must not keep words of the
        // previous one.
        m_pText[i].Empty();
    }
    // The wrap fills at most 255 lines.
    const int nWidth = std::max(0, std::min(m_nWidth, 0xFFFF));
    // Both numbers are clamped before the casts: a line count of 256 would otherwise become 0 as a
    // BYTE. The returned count bounds the loop in Render.
    m_nTextLines = DBCSWordWrap(m_vfFont, sText, static_cast<WORD>(nWidth),
        static_cast<BYTE>(std::min(m_nMaxLines, 255)), m_pText, FALSE, FALSE, TRUE);
    if (pManager != NULL) {
        pManager->m_csRender.Unlock();
    }
}

void CUIControlLabel::SetForegroundColor(COLORREF rgbColor)
{
    // The constructor gives the font colours only with FLAG_USE_COLORS; without that flag a later
    // colour is ignored as well.
    if ((m_wFlags & FLAG_USE_COLORS) == 0 || m_vfFont.m_rgbForeground == rgbColor) {
        return;
    }
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->m_csRender.Lock();
    }
    m_vfFont.SetColor(rgbColor, m_vfFont.m_rgbBackground, FALSE);
    if (pManager != NULL) {
        pManager->m_csRender.Unlock();
    }
    InvalidateRect();
}

void CUIControlLabel::InvalidateRect()
{
    // A hidden label drops the request instead of keeping it for when it is shown.
    if (IsVisible() && GetManager() != NULL) {
        GetManager()->SetRenderCount(m_nRenderCount, CUIManager::GetRedrawCount());
    }
}

BOOL CUIControlLabel::NeedRender()
{
    return IsVisible() && m_nRenderCount >= 1;
}

BOOL CUIControlLabel::Render(BOOL bForce)
{
    if (!IsVisible()) {
        return FALSE;
    }
    if (m_nRenderCount == 0 && !bForce) {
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
    CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    TESSEL_ASSERT(pVidMode != NULL);
    if (!pVidMode->BKLock(rDraw)) {
        return FALSE;
    }
    // The label's origin within the locked area, negative when its left or top edge is clipped: a
    // label at 100 with rDraw starting at 120 gives x = -20.
    const int x = rScreen.left - rDraw.left;
    const int y = rScreen.top - rDraw.top;
    const RECT rClip = { 0, 0, rDraw.right - rDraw.left, rDraw.bottom - rDraw.top };
    CResCell* pFontRes = m_vfFont.m_cResCell.GetRes();
    if (pFontRes != NULL && pFontRes->Demand() != NULL && m_nTextLines > 0) {
        const int nLineHeight = std::max<int>(0, UIFontHeight(m_vfFont, TRUE));
        const int nBase = UIFontBaseHeight(m_vfFont, TRUE);
        int nTop;
        if ((m_wFlags & FLAG_TOP) != 0) {
            nTop = y;
        } else if ((m_wFlags & FLAG_BOTTOM) != 0) {
            nTop = y + m_nHeight - nLineHeight * m_nTextLines;
        } else {
            // Centres the block of lines: height 60 with 3 lines of 12 gives y + 30 - 18 = y + 12.
            nTop = y + (m_nHeight >> 1) - ((m_nTextLines * nLineHeight) >> 1);
        }
        for (int i = 0; i < m_nTextLines; i++) {
            const int w = m_vfFont.GetStringLength(m_pText[i], TRUE);
            int xLine = x;
            if ((m_wFlags & FLAG_RIGHT) != 0) {
                // A line wider than the label starts at its left edge, not before it.
                xLine = x + std::max(0, m_nWidth - w);
            } else if ((m_wFlags & FLAG_CENTER) != 0) {
                xLine = x + std::max(0, (m_nWidth >> 1) - (w >> 1));
            }
            pVidMode->TextOut(&m_vfFont, m_pText[i], xLine, nTop + nBase, rClip, FALSE, TRUE);
            nTop += nLineHeight;
        }
    }
    // Demand has been called whenever pFontRes is not NULL, even with no lines to draw, so Release
    // depends on that same test.
    if (pFontRes != NULL) {
        pFontRes->Release();
    }
    pVidMode->BKUnlock();
    return TRUE;
}
