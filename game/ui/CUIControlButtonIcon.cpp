// CUIControlButtonIcon (see CUIControlButton.h).
#include "CUIControlButton.h"

#include "CTessel.h"
#include "CUIManager.h"
#include "CVidMode.h"
#include "TsAssert.h"

// Shows an image chosen by name and leaves mouse presses alone. SetIcon stores the name and asks
// for a redraw when it differs; Render builds a temporary cell from the name on each draw and
// paints the part that lies inside the clip rectangle.
CUIControlButtonIcon::CUIControlButtonIcon(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, 0, 0)
{
}

CUIControlButtonIcon::~CUIControlButtonIcon() = default;

// The press is declined here and the release is ignored below, so the base button's handling of
// both is bypassed.
BOOL CUIControlButtonIcon::OnLButtonDown(int /*x*/, int /*y*/)
{
    return FALSE;
}

void CUIControlButtonIcon::OnLButtonUp(int /*x*/, int /*y*/) { }

void CUIControlButtonIcon::SetIcon(const CResRef& cResIcon)
{
    // The icon name is what Render reads: it changes under the render lock.
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->m_csRender.Lock();
    }
    // Setting the name already in use stores nothing and causes no redraw, so callers may repeat
    // it freely.
    const BOOL bChanged = !(m_cResIcon == cResIcon);
    if (bChanged) {
        m_cResIcon = cResIcon;
    }
    if (pManager != NULL) {
        pManager->m_csRender.Unlock();
    }
    if (bChanged) {
        InvalidateRect();
    }
}

BOOL CUIControlButtonIcon::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    // No name simply means no icon, so this case is not logged.
    if (m_cResIcon.IsEmpty()) {
        return FALSE;
    }
    CVidCell vcIcon;
    vcIcon.SetResRef(m_cResIcon, IsDoubleSize());
    if (vcIcon.m_cResCell.GetRes() == NULL) {
        // An icon that names no image is left undrawn (logged once).
        LogImageFailure(m_cResIcon);
        return FALSE;
    }
    CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    TESSEL_ASSERT(pVidMode != NULL);
    CSize size(0, 0);
    vcIcon.GetCurrentFrameSize(size, FALSE);
    const RECT rScreen = GetScreenRect();
    // The area follows the icon's frame size, not the button's, so only m_rClip limits a large
    // icon. A 32 by 32 frame at 200,100 covers 200..232 by 100..132. If none of it is inside the
    // clip, there is nothing to draw and the result is still TRUE.
    const RECT rIcon = { rScreen.left, rScreen.top, rScreen.left + size.cx, rScreen.top + size.cy };
    RECT rDraw;
    if (!IntersectRect(&rDraw, &rIcon, &m_rClip)) {
        return TRUE;
    }
    if (!pVidMode->BKLock(rDraw)) {
        return FALSE;
    }
    const RECT rClip = { 0, 0, rDraw.right - rDraw.left, rDraw.bottom - rDraw.top };
    RenderCell(pVidMode, vcIcon, m_cResIcon, rScreen.left - rDraw.left, rScreen.top - rDraw.top, rClip, 1);
    pVidMode->BKUnlock();
    return TRUE;
}
