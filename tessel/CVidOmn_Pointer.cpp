// CVidOmn: drawing the software pointer (see the header).
#include "CVidOmn.h"

#include <algorithm>

#include "CResCell.h"
#include "CResRef.h"
#include "CTessel.h"
#include "CVidCell.h"
#include "TsAssert.h"

namespace {

BOOL IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

BOOL CVidOmn::RenderPointer(INT nSurface)
{
    CTessel* pApp = g_pTessel;
    if (pApp == NULL) {
        return FALSE;
    }
    if (pApp->cVideo.Is3dAccelerated()) {
        return RenderPointer3d(nSurface);
    }
    pApp->m_csPointer.Lock();
    const BOOL bDrawn = pApp->m_bPointerDrawn;
    pApp->m_csPointer.Unlock();
    if (bDrawn) {
        return FALSE; // already drawn at this position
    }

    // The game loop shows and hides the pointer, and its input polling moves it in and out of the
    // window, under m_csPointer.
    m_csPointer.Lock();
    const BOOL bPointer = m_pPointer != NULL;
    const INT nNumber = m_nPointerNumber;
    const BOOL bVisible = m_bPointerVisible;
    const BOOL bInWindow = m_bPointerInWindow;
    m_csPointer.Unlock();
    if (!bInWindow || !bPointer || !bVisible) {
        m_bPointerSaved = FALSE;
        return FALSE;
    }

    pApp->m_csPointer.Lock();
    pApp->m_bPointerDrawn = TRUE;
    const POINT pt = pApp->m_ptPointer;
    pApp->m_csPointer.Unlock();
    const RECT rClip = { 0, 0, static_cast<LONG>(SCREENWIDTH), static_cast<LONG>(SCREENHEIGHT) };

    // The cell is used only under m_csPointer: the game loop may choose another one meanwhile.
    m_csPointer.Lock();
    CVidCell* pCell = m_pPointer;
    if (pCell == NULL) {
        m_csPointer.Unlock();
        m_bPointerSaved = FALSE;
        return FALSE;
    }
    // The background of the last place goes back first.
    if (m_bPointerSaved && !IsEmpty(m_rPointer)) {
        pCell->RestoreBackground(CVIDOMN_SURFACE_POINTERSAVE, nSurface, &m_rPointer);
    }
    m_bPointerSaved = TRUE;
    SavePointerBackground(nSurface, pt.x, pt.y, rClip, nNumber > 0, &m_rPointer);
    RenderPointerCell(nSurface, nNumber, pt.x, pt.y, rClip);
    m_csPointer.Unlock();
    return TRUE;
}

BOOL CVidOmn::RenderPointerFront()
{
    // Nothing can be drawn on the shown picture between presents: the pointer moves with each
    // present, as with m_bPointerFlipOnly.
    return TRUE;
}

void CVidOmn::SavePointerBackground(
    INT nSurface, LONG x, LONG y, const RECT& rClip, BOOL bNumber, RECT* pRect)
{
    if (m_pPointer == NULL) {
        return;
    }
    m_pPointer->SaveBackground(nSurface, CVIDOMN_SURFACE_POINTERSAVE, static_cast<INT>(x),
        static_cast<INT>(y), rClip, pRect, bNumber);
}

void CVidOmn::RenderPointerCell(INT nSurface, INT nNumber, LONG x, LONG y, const RECT& rClip)
{
    CVidCell* pCell = m_pPointer;
    if (pCell == NULL) {
        return;
    }
    // The pointer's BAM stays demanded until the digits are drawn: they share its colours.
    CResCell* pRes = pCell->m_cResCell.GetRes();
    if (pRes != NULL) {
        pRes->Demand(); // kept (and given back below) whether or not the parse succeeds
    }
    // The frame the background save fetched (and left for this draw), else fetched here.
    if (pCell->m_pFrame == NULL) {
        pCell->GetFrame(FALSE);
    }
    const BAMFRAMEENTRY* pFrame = pCell->m_pFrame;
    BAMFRAMEENTRY frame = {};
    if (pFrame != NULL) {
        frame = *pFrame;
    }

    BOOL bResult = pCell->Render(
        nSurface, static_cast<INT>(x), static_cast<INT>(y), rClip, NULL, 0, m_dwPointerFlags, -1);
    TESSEL_ASSERT(bResult);

    if (nNumber > 0 && pFrame != NULL) {
        CVidCell digits;
        digits.SetResRef(CResRef("NUMBER"));
        digits.SetSequence(0);
        digits.SetPalette(pCell->m_cPalette);
        const LONG dx = std::max<LONG>(9, static_cast<LONG>(frame.nWidth) - frame.nCenterX - 7);
        const LONG dy = std::max<LONG>(9, static_cast<LONG>(frame.nHeight) - frame.nCenterY - 7);
        const LONG nLeftEdge = x - frame.nCenterX;
        LONG px = x + dx;
        const LONG py = y + dy;
        INT n = nNumber;
        while (n > 0 && px >= nLeftEdge) {
            const INT nDigit = n % 10;
            n /= 10;
            if (nDigit != 0 || n != 0) {
                digits.SetFrame(static_cast<SHORT>(nDigit));
                bResult = digits.Render(nSurface, static_cast<INT>(px), static_cast<INT>(py), rClip, NULL, 0,
                    m_dwPointerFlags, -1);
                TESSEL_ASSERT(bResult);
            }
            px -= 5;
        }
    }
    if (pRes != NULL) {
        pRes->Release();
    }
}
