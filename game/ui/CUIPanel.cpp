// CUIPanel (see the header).
#include "CUIPanel.h"

#include "CImeUI.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIManager.h"
#include "CVidMode.h"
#include "CVidPoly.h"
#include "CVideo.h"
#include "CreateUIControl.h"
#include "TsAssert.h"
#include "Video3d.h"
#include "afx/CRect.h"
#include "win32/Rect.h"

namespace {

// The shade of disabled panels: black in every other pixel; with OpenGL black at half alpha.
const DWORD SHADE_COLOUR = 0xFF000000;
const DWORD SHADE_MODE = 2;
const float SHADE_ALPHA_3D = 0.5f;
// Background kind that names a mosaic.
const WORD BACKGROUND_MOSAIC = 1;

// Empty-aware union into r.
void Unite(RECT& r, const RECT& rOther)
{
    // UnionRect skips an empty rectangle: {0, 0, 0, 0} with {10, 10, 20, 20} gives {10, 10, 20,
    // 20}, not an area that reaches back to the origin. Dirty areas can therefore start out as
    // zero.
    RECT rResult;
    UnionRect(&rResult, &r, &rOther);
    r = rResult;
}

// Works on a copy, so the caller's rectangle stays as it was. Adding a panel's origin turns panel
// into screen coordinates, subtracting it does the reverse.
RECT Moved(RECT r, LONG dx, LONG dy)
{
    OffsetRect(&r, dx, dy);
    return r;
}

// A panel shown, hidden, enabled or disabled changes what lies under the pointer: a press that
// follows is a new click, not the second half of a double click on what was there before.
void ForgetPendingDoubleClick()
{
    if (g_pTessel != NULL) {
        g_pTessel->ForgetPendingDoubleClick();
    }
}

} // namespace

CUIPanel::CUIPanel(CUIManager* pManager, const CHU_PANEL* pPanelInfo)
    : m_pManager(pManager)
    , m_lControls(10)
    , m_nID(0)
    , m_ptOrigin { 0, 0 }
    , m_ptBase { 0, 0 }
    , m_size { 0, 0 }
    , m_nFlags(0)
    , m_nRenderCount(0)
    , m_bActive(TRUE)
    , m_rDirty { 0, 0, 0, 0 }
    , m_bNeedMouseMove(0)
    , m_bReceiveMouseMove(0)
    , m_bInactiveRender(FALSE)
    , m_bEnabled(TRUE)
    , m_rImeWindow { 0, 0, 0, 0 }
    , m_pImeFont(NULL)
{
    TESSEL_ASSERT_MSG(pManager != NULL && pPanelInfo != NULL, "manager != NULL && panelInfo != NULL");
    // Layout data is in single-size units, and position and size are scaled alike: x 100 and width
    // 200 become 200 and 400 when doubled. The scale is fixed here, so the manager's m_bDoubleSize
    // has to be set before its panels are made.
    const LONG nScale = pManager->m_bDoubleSize ? 2 : 1;
    m_nID = static_cast<DWORD>(pPanelInfo->nId);
    m_ptBase.x = pPanelInfo->x * nScale;
    m_ptBase.y = pPanelInfo->y * nScale;
    // m_ptBase keeps the layout position for good, while m_ptOrigin is what SetOffset moves and
    // what drawing and hit tests use.
    m_ptOrigin = m_ptBase;
    m_size.cx = pPanelInfo->nWidth * nScale;
    m_size.cy = pPanelInfo->nHeight * nScale;
    m_nFlags = pPanelInfo->nFlags;
    // Without a named mosaic m_mosBackground stays unset, and Render then draws the controls with
    // no background.
    if (pPanelInfo->nBackgroundKind == BACKGROUND_MOSAIC && pPanelInfo->refMosaic != CResRef()) {
        m_mosBackground.m_cResMosaic.SetResRef(pPanelInfo->refMosaic, FALSE, FALSE);
        m_mosBackground.m_bDoubleSize = pManager->m_bDoubleSize;
    }
}

CUIPanel::~CUIPanel()
{
    POSITION pos = m_lControls.GetHeadPosition();
    while (pos != NULL) {
        CUIControlBase* pControl = static_cast<CUIControlBase*>(m_lControls.GetNext(pos));
        // Before the delete, so neither the manager's focus nor the cursor's tooltip owner is left
        // pointing at a destroyed control.
        m_pManager->ForgetControl(pControl);
        delete pControl;
    }
    m_lControls.RemoveAll();
}

// Creation happens before the lock is taken; only the finished control is linked in under it, by
// the overload below.
void CUIPanel::AddControl(const CChuControl& controlInfo)
{
    AddControl(CreateUIControl(this, controlInfo));
}

void CUIPanel::AddControl(CUIControlBase* pControl)
{
    // CreateUIControl's result comes straight here, so a control that could not be made is left
    // out and the panel goes on without it.
    if (pControl == NULL) {
        return;
    }
    m_pManager->m_csRender.Lock();
    m_lControls.AddTail(pControl);
    m_pManager->m_csRender.Unlock();
}

// Removes the first control with this id and leaves the loop at once, so the list is not walked on
// after the change. FALSE means there was no such control.
BOOL CUIPanel::RemoveControl(DWORD nId)
{
    for (POSITION pos = m_lControls.GetHeadPosition(); pos != NULL;) {
        // GetNext moves pos to the following node, and RemoveAt needs this one.
        const POSITION posThis = pos;
        CUIControlBase* pControl = static_cast<CUIControlBase*>(m_lControls.GetNext(pos));
        if (pControl->m_nID != nId) {
            continue;
        }
        // KillFocus has to come first: ForgetControl drops the focus silently, and after that the
        // control could no longer be recognised as the holder.
        if (m_pManager->m_pFocus == pControl) {
            pControl->KillFocus();
        }
        m_pManager->ForgetControl(pControl);
        m_pManager->m_csRender.Lock();
        m_lControls.RemoveAt(posThis);
        m_pManager->m_csRender.Unlock();
        // No frame reaches the control any more: it is destroyed outside the lock.
        delete pControl;
        return TRUE;
    }
    return FALSE;
}

CUIControlBase* CUIPanel::GetControl(DWORD nId)
{
    POSITION pos = m_lControls.GetHeadPosition();
    while (pos != NULL) {
        CUIControlBase* pControl = static_cast<CUIControlBase*>(m_lControls.GetNext(pos));
        if (pControl->m_nID == nId) {
            return pControl;
        }
    }
    return NULL;
}

BOOL CUIPanel::IsOver(const POINT& ptScreen)
{
    // The engine may change the rectangle for this panel id before the test. PtInRect leaves out
    // the right and bottom edges: with origin 100 and width 50, x 149 is inside and 150 is not.
    RECT r { m_ptOrigin.x, m_ptOrigin.y, m_ptOrigin.x + m_size.cx, m_ptOrigin.y + m_size.cy };
    if (m_pManager->m_pEngine != NULL) {
        m_pManager->m_pEngine->AdjustPanelRect(static_cast<LONG>(m_nID), &r);
    }
    return PtInRect(&r, ptScreen);
}

// A disabled panel stays visible: m_bActive goes off, which stops its input, while
// m_bInactiveRender goes on, which keeps it drawn, and Render lays the shade over it since
// m_bEnabled is FALSE.
void CUIPanel::SetActive(BOOL bEnable)
{
    // Reduced to TRUE or FALSE, so that another non-zero value does not look like a change in the
    // comparison below.
    bEnable = bEnable ? TRUE : FALSE;
    if (m_bEnabled != bEnable) {
        ForgetPendingDoubleClick();
        m_bEnabled = bEnable;
        SetControlsActive(bEnable);
        SetInactiveRender(!bEnable);
        // Last, because InvalidateRect returns early while both m_bActive and m_bInactiveRender
        // are off.
        InvalidateRect(NULL);
    }
    if (bEnable) {
        // The panel enabled last decides for the whole manager: flag bit 0x01 in its m_nFlags
        // turns the shade off for the disabled panels. This runs even if the panel was enabled
        // already.
        m_pManager->m_bShadeDisabledPanels = (m_nFlags & 0x01) == 0;
    }
}

void CUIPanel::SetControlsActive(BOOL bActive)
{
    bActive = bActive ? TRUE : FALSE;
    if (m_bActive != bActive) {
        ForgetPendingDoubleClick();
    }
    // Passed on even when the panel's own state does not change, so controls that were switched
    // one by one are brought back in line.
    m_bActive = bActive;
    POSITION pos = m_lControls.GetHeadPosition();
    while (pos != NULL) {
        static_cast<CUIControlBase*>(m_lControls.GetNext(pos))->SetActive(bActive);
    }
}

void CUIPanel::SetInactiveRender(BOOL bOn)
{
    m_bInactiveRender = bOn ? TRUE : FALSE;
    POSITION pos = m_lControls.GetHeadPosition();
    while (pos != NULL) {
        static_cast<CUIControlBase*>(m_lControls.GetNext(pos))->SetInactiveRender(bOn);
    }
}

// Marks part of the panel, or all of it for NULL, to be redrawn over the next GetRedrawCount
// draws. The argument is in screen coordinates, m_rDirty in panel coordinates: with the origin at
// (100, 50), {120, 60, 140, 80} is stored as {20, 10, 40, 30}.
void CUIPanel::InvalidateRect(const RECT* pScreenRect)
{
    if (!m_bActive && !m_bInactiveRender) {
        return;
    }
    RECT rPart { 0, 0, 0, 0 };
    if (pScreenRect != NULL) {
        const RECT rPanel { m_ptOrigin.x, m_ptOrigin.y, m_ptOrigin.x + m_size.cx, m_ptOrigin.y + m_size.cy };
        // IntersectRect gives FALSE when nothing is shared, so a change elsewhere on the screen
        // costs this panel no redraw.
        if (!IntersectRect(&rPart, pScreenRect, &rPanel)) {
            return;
        }
    }
    CCriticalSection& csInvalidate = m_pManager->m_csInvalidate;
    csInvalidate.Lock();
    // A count of zero means the old area has been drawn as often as needed, so it is dropped;
    // otherwise the new part is joined to it.
    RECT rDirty = m_nRenderCount == 0 ? RECT { 0, 0, 0, 0 } : m_rDirty;
    csInvalidate.Unlock();
    if (pScreenRect == NULL) {
        rDirty = RECT { 0, 0, m_size.cx, m_size.cy };
    } else {
        Unite(rDirty, Moved(rPart, -m_ptOrigin.x, -m_ptOrigin.y));
    }
    if (m_pManager->m_pEngine != NULL) {
        m_pManager->m_pEngine->AdjustPanelRect(static_cast<LONG>(m_nID), &rDirty);
    }
    csInvalidate.Lock();
    m_rDirty = rDirty;
    // The count starts over for the joined area, so the older part is drawn a few more times than
    // it strictly needs.
    m_nRenderCount = CUIManager::GetRedrawCount();
    csInvalidate.Unlock();
}

void CUIPanel::GetViewportOverlap(RECT& rOverlap)
{
    // The union is moved into panel coordinates and cut to the panel. For {0, 0, 640, 480} and a
    // 100 by 100 panel at (600, 400) it becomes {-600, -400, 40, 80}, and the overlap is {0, 0,
    // 40, 80}. Without a meeting IntersectRect leaves an empty rectangle.
    const RECT rUnion = Moved(m_pManager->GetViewportUnion(), -m_ptOrigin.x, -m_ptOrigin.y);
    const RECT rPanel { 0, 0, m_size.cx, m_size.cy };
    IntersectRect(&rOverlap, &rUnion, &rPanel);
    if (m_pManager->m_pEngine != NULL) {
        m_pManager->m_pEngine->AdjustPanelRect(static_cast<LONG>(m_nID), &rOverlap);
    }
}

// ---- input --------------------------------------------------------------------------------------

namespace {

// Chooses the control method OfferPress calls, so the three kinds of press share one search.
enum class EPress { LEFT, RIGHT, DOUBLE };

// Walks from the tail, so where controls overlap the one drawn last is asked first. A control that
// is hit but declines lets the press go on to those beneath; FALSE makes the manager try the next
// panel. The point is in panel coordinates.
BOOL OfferPress(CPtrList& lControls, const POINT& pt, EPress ePress)
{
    POSITION pos = lControls.GetTailPosition();
    while (pos != NULL) {
        CUIControlBase* pControl = static_cast<CUIControlBase*>(lControls.GetPrev(pos));
        // Both tests must pass.
        if (!pControl->IsOnControl(pt.x, pt.y) || !pControl->IsOver(&pt)) {
            continue;
        }
        BOOL bTaken = FALSE;
        switch (ePress) {
        case EPress::LEFT:
            bTaken = pControl->OnLButtonDown(pt.x, pt.y);
            break;
        case EPress::RIGHT:
            bTaken = pControl->OnRButtonDown(pt.x, pt.y);
            break;
        case EPress::DOUBLE:
            bTaken = pControl->OnLButtonDblClk(pt.x, pt.y);
            break;
        }
        if (bTaken) {
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

BOOL CUIPanel::OnLButtonDown(const POINT& ptScreen)
{
    if (!m_bActive) {
        return FALSE;
    }
    return OfferPress(m_lControls, POINT { ptScreen.x - m_ptOrigin.x, ptScreen.y - m_ptOrigin.y }, EPress::LEFT);
}

BOOL CUIPanel::OnRButtonDown(const POINT& ptScreen)
{
    if (!m_bActive) {
        return FALSE;
    }
    return OfferPress(m_lControls, POINT { ptScreen.x - m_ptOrigin.x, ptScreen.y - m_ptOrigin.y }, EPress::RIGHT);
}

BOOL CUIPanel::OnLButtonDblClk(const POINT& ptScreen)
{
    if (!m_bActive) {
        return FALSE;
    }
    return OfferPress(m_lControls, POINT { ptScreen.x - m_ptOrigin.x, ptScreen.y - m_ptOrigin.y }, EPress::DOUBLE);
}

void CUIPanel::OnMouseMove(const POINT& ptScreen)
{
    // An inactive panel takes no input even though it may still be drawn.
    if (!m_bActive || !m_bReceiveMouseMove) {
        return;
    }
    const POINT pt { ptScreen.x - m_ptOrigin.x, ptScreen.y - m_ptOrigin.y };
    POSITION pos = m_lControls.GetTailPosition();
    while (pos != NULL) {
        CUIControlBase* pControl = static_cast<CUIControlBase*>(m_lControls.GetPrev(pos));
        if (pControl->m_bReceiveMouseMove && pControl->IsOnControl(pt.x, pt.y) && pControl->IsOver(&pt)) {
            pControl->OnMouseMove(pt.x, pt.y);
            // Only the topmost control that is hit and wants moves gets it; those beneath it are
            // not told.
            return;
        }
    }
}

// Tells the controls whether the pointer is on them and returns the id of the one under it, or
// 0xFFFFFFFF for none, which TimerUpdate compares with the blocked id.
DWORD CUIPanel::UpdateToolTips()
{
    if (!m_bActive && !m_bInactiveRender) {
        return 0xFFFFFFFFu;
    }
    const POINT ptMouse = CUIManager::GetMousePosition();
    const POINT pt { ptMouse.x - m_ptOrigin.x, ptMouse.y - m_ptOrigin.y };
    // An inactive panel shows no tooltips, but the walk still goes on for the controls that need
    // to follow the pointer.
    const BOOL bToolTips = m_bActive && m_pManager->ToolTipsOnOrForced();
    DWORD nResult = 0xFFFFFFFFu;
    POSITION pos = m_lControls.GetHeadPosition();
    while (pos != NULL) {
        CUIControlBase* pControl = static_cast<CUIControlBase*>(m_lControls.GetNext(pos));
        const BOOL bOver = pControl->IsOnControl(pt.x, pt.y);
        if (bToolTips && bOver) {
            pControl->ActivateToolTip(TRUE);
            // The walk runs from the head, so with overlapping controls the id of the last one,
            // drawn on top, remains.
            nResult = pControl->m_nID;
        } else if (pControl->m_bNeedMouseMove) {
            // Reached with tooltips off or the pointer elsewhere; the control is told which, so it
            // can undo its highlight or hint when bOver is FALSE.
            pControl->ActivateToolTip(bOver);
        }
    }
    return nResult;
}

// ---- drawing ------------------------------------------------------------------------------------

void CUIPanel::Render()
{
    if (!m_bActive && !m_bInactiveRender) {
        return;
    }
    CTavrelEngine* pEngine = m_pManager->m_pEngine;
    RECT rOverlap;
    // The area to draw is gathered from three sources: the viewport overlap, the dirty rectangle
    // while its count runs, and the controls that ask for a redraw. If all are empty nothing is
    // drawn.
    GetViewportOverlap(rOverlap);

    CCriticalSection& csInvalidate = m_pManager->m_csInvalidate;
    csInvalidate.Lock();
    // Count and rectangle are copied together under the lock InvalidateRect writes them under, so
    // a new count is not used with an old area.
    const SHORT nRenderCount = m_nRenderCount;
    const RECT rDirty = m_rDirty;
    csInvalidate.Unlock();

    RECT rArea = rOverlap;
    if (nRenderCount != 0) {
        Unite(rArea, rDirty);
    }
    RECT rClip { 0, 0, 0, 0 };
    if (!IsRectEmpty(&rArea)) {
        // From here the area is in screen coordinates. An empty one is not moved, so rClip stays
        // at zero and Unite can ignore it.
        rClip = Moved(rArea, m_ptOrigin.x, m_ptOrigin.y);
    }
    POSITION pos = m_lControls.GetHeadPosition();
    while (pos != NULL) {
        CUIControlBase* pControl = static_cast<CUIControlBase*>(m_lControls.GetNext(pos));
        // A full pass before any drawing, since each such control enlarges rClip and the
        // background must cover the final area.
        if (pControl->NeedRender()) {
            RECT rControl = pControl->GetScreenRect();
            if (pEngine != NULL) {
                pEngine->AdjustPanelRect(static_cast<LONG>(m_nID), &rControl);
            }
            Unite(rClip, rControl);
        }
    }

    if (!IsRectEmpty(&rClip)) {
        // One draw of the pending ones is used up per frame that paints; a count already at zero
        // stays there.
        m_pManager->DecrementRenderCount(m_nRenderCount);
        // The same area seen from the panel's corner, which picks the matching part of the mosaic.
        const RECT rSource = Moved(rClip, -m_ptOrigin.x, -m_ptOrigin.y);
        if (m_mosBackground.m_cResMosaic.GetRes() != NULL) {
            m_mosBackground.Render(0, m_ptOrigin.x, m_ptOrigin.y, rSource, rClip, 1, FALSE);
        }
        pos = m_lControls.GetHeadPosition();
        while (pos != NULL) {
            CUIControlBase* pControl = static_cast<CUIControlBase*>(m_lControls.GetNext(pos));
            const RECT rControl = pControl->GetScreenRect();
            RECT rMeet;
            // Controls that touch the area are redrawn even if they did not ask, because the
            // background has just been painted over them. m_rClip keeps each one inside the area,
            // so pixels beyond it stay untouched.
            if (IntersectRect(&rMeet, &rControl, &rClip)) {
                pControl->m_rClip = rMeet;
                pControl->Render(TRUE);
            }
        }
        if (!m_bEnabled) {
            // After the controls, so that the shade darkens them along with the background.
            RenderShade(rClip);
        }
    }

    if (m_bEnabled && !IsRectEmpty(&m_rImeWindow) && m_pImeFont != NULL && g_pTessel != NULL) {
        // The window draws inside its rectangle, cut to the panel.
        const RECT rPanel { m_ptOrigin.x, m_ptOrigin.y, m_ptOrigin.x + m_size.cx, m_ptOrigin.y + m_size.cy };
        RECT rInside;
        // Tested apart from rClip, so the input window is drawn in frames where the panel itself
        // had nothing to repaint.
        if (IntersectRect(&rInside, &m_rImeWindow, &rPanel)) {
            g_pTessel->m_cImeUI.Render(CRect(m_rImeWindow), CRect(rInside), m_pImeFont, FALSE);
        }
    }
}

void CUIPanel::RenderShade(const RECT& rScreen)
{
    if (!m_pManager->m_bShadeDisabledPanels || IsRectEmpty(&rScreen)) {
        return;
    }
    CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    TESSEL_ASSERT_MSG(pVidMode != NULL, "pVidMode != NULL");
    if (g_pTessel->cVideo.Is3dAccelerated()) {
        // A quad over the rectangle, blended by its alpha.
        const float l = static_cast<float>(rScreen.left);
        const float t = static_cast<float>(rScreen.top);
        const float r = static_cast<float>(rScreen.right);
        const float b = static_cast<float>(rScreen.bottom);
        // The corners run clockwise from the top left, in screen coordinates.
        const ShadedVertex aCorners[4] = {
            { l, t, 0.0f, 0.0f, 0.0f, SHADE_ALPHA_3D },
            { r, t, 0.0f, 0.0f, 0.0f, SHADE_ALPHA_3D },
            { r, b, 0.0f, 0.0f, 0.0f, SHADE_ALPHA_3D },
            { l, b, 0.0f, 0.0f, 0.0f, SHADE_ALPHA_3D },
        };
        DrawShadedPolygon3d(aCorners, 4);
        return;
    }
    const LONG nWidth = rScreen.right - rScreen.left;
    const LONG nHeight = rScreen.bottom - rScreen.top;
    // The polygon is given relative to the rectangle's own corner, and the corner goes to
    // BKRenderPolygon separately: {100, 50, 300, 150} becomes a 200 by 100 shape placed at (100,
    // 50).
    CVIDPOLY_VERTEX aVertices[4] = {
        { 0, 0 },
        { static_cast<WORD>(nWidth), 0 },
        { static_cast<WORD>(nWidth), static_cast<WORD>(nHeight) },
        { 0, static_cast<WORD>(nHeight) },
    };
    CVidPoly poly;
    poly.SetPoly(aVertices, static_cast<SHORT>(4));
    // Without the lock there is no surface to draw on, so this frame goes without the shade.
    // BKUnlock is owed only after a lock that succeeded.
    if (!pVidMode->BKLock(rScreen)) {
        return;
    }
    const RECT rLocal { 0, 0, nWidth, nHeight };
    pVidMode->BKRenderPolygon(&poly, rLocal, SHADE_COLOUR, SHADE_MODE, POINT { rScreen.left, rScreen.top });
    pVidMode->BKUnlock();
}
