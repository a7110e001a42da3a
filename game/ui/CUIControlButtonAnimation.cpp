// CUIControlButtonAnimation (see CUIControlButton.h).
#include "CUIControlButton.h"

#include "CTessel.h"
#include "CUIManager.h"
#include "CVidMode.h"
#include "TsAssert.h"

// Plays a cell animation in place of the button's own image. SetAnimation loads the cell and
// leaves it stopped at its first frame, Play rewinds and starts it, and each tick through
// ActivateToolTip then advances one frame until the sequence ends. The cell is changed and stepped
// under the manager's render lock, because Render draws from the same cell.
CUIControlButtonAnimation::CUIControlButtonAnimation(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, 0, 1)
    , m_bPlaying(FALSE)
{
    // The frames advance from the per-tick tooltip call.
    SetNeedMouseMove();
}

CUIControlButtonAnimation::~CUIControlButtonAnimation() = default;

void CUIControlButtonAnimation::SetAnimation(const CResRef& cResAnimation)
{
    m_bPlaying = FALSE;
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->m_csRender.Lock();
    }
    m_cResAnimation = cResAnimation;
    // Drawn at single size, also in double-size mode.
    m_cVidCellAnimation.SetResRef(cResAnimation, FALSE);
    m_cVidCellAnimation.SetSequence(0);
    m_cVidCellAnimation.SetFrame(0);
    if (pManager != NULL) {
        pManager->m_csRender.Unlock();
    }
    InvalidateRect();
}

void CUIControlButtonAnimation::Play()
{
    // Without a loaded image nothing starts and the playing flag keeps its value.
    if (m_cVidCellAnimation.m_cResCell.GetRes() == NULL) {
        return;
    }
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->m_csRender.Lock();
    }
    // Rewinding means that Play also restarts an animation already running. The redraw comes with
    // the first tick that advances a frame.
    m_cVidCellAnimation.SetFrame(0);
    if (pManager != NULL) {
        pManager->m_csRender.Unlock();
    }
    m_bPlaying = TRUE;
}

void CUIControlButtonAnimation::Stop()
{
    // The current frame is kept, so the picture freezes there; a later Play begins again at frame
    // 0.
    m_bPlaying = FALSE;
}

void CUIControlButtonAnimation::ActivateToolTip(BOOL /*bOver*/)
{
    // No tooltip: the tick only plays the animation.
    if (!m_bPlaying) {
        return;
    }
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->m_csRender.Lock();
    }
    BOOL bAdvanced = FALSE;
    // The end is tested before the step. With three frames, two ticks advance and the third finds
    // the end, so it clears the flag and asks for no redraw.
    if (!m_cVidCellAnimation.IsEndOfSequence(FALSE)) {
        m_cVidCellAnimation.FrameAdvance();
        bAdvanced = TRUE;
    }
    if (pManager != NULL) {
        pManager->m_csRender.Unlock();
    }
    if (bAdvanced) {
        InvalidateRect();
    } else {
        // The last frame stays shown.
        m_bPlaying = FALSE;
    }
}

BOOL CUIControlButtonAnimation::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    RECT rDraw;
    if (!GetDrawRect(rDraw)) {
        return FALSE;
    }
    CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    TESSEL_ASSERT(pVidMode != NULL);
    // An empty name means that no animation was set, which is normal; only a named one that fails
    // to load is logged.
    if (m_cVidCellAnimation.m_cResCell.GetRes() == NULL) {
        if (!m_cResAnimation.IsEmpty()) {
            LogImageFailure(m_cResAnimation);
        }
        return FALSE;
    }
    if (!pVidMode->BKLock(rDraw)) {
        return FALSE;
    }
    // Drawing is relative to the locked rectangle. With the button at x 100 and a draw area of 110
    // to 150, the cell goes to x -10 and is clipped to 0..40.
    const RECT rScreen = GetScreenRect();
    const RECT rClip = { 0, 0, rDraw.right - rDraw.left, rDraw.bottom - rDraw.top };
    RenderCell(pVidMode, m_cVidCellAnimation, m_cResAnimation, rScreen.left - rDraw.left, rScreen.top - rDraw.top, rClip, 1);
    pVidMode->BKUnlock();
    return TRUE;
}
