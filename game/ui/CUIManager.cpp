// CUIManager (see the header).
#include "CUIManager.h"

#include <algorithm>

#include "CDimm.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CResUI.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIPanel.h"
#include "TsLog.h"
#include "UIControlInfo.h"

namespace {

// The tooltip delay that means "tooltips off".
const LONG TOOLTIPS_OFF = 0x7FFFFFFF;
// The game's cursor states: the normal pointer and a tooltip shown.
const BYTE CURSOR_STATE_NORMAL = 4;
const BYTE CURSOR_STATE_TOOLTIP = 101;

// A NULL result means there is no cursor to act on; ForgetControl and KillToolTip test for it
// before they use it.
COmnCursor* Cursor()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pObjectCursor : NULL;
}

// Callers treat NULL as no game: GetToolTipDelay then answers TOOLTIPS_OFF, and KillToolTip leaves
// the cursor state alone.
COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// One log line about a CHU the manager cannot use.
void LogUnusableChu(const CResRef& cResRef, const char* szWhy)
{
    if (g_bLoggingOn) {
        g_logLine.Format("Interface layout %s not loaded: %s\n", cResRef.GetTerminated().c_str(), szWhy);
        LogWrite(&g_errFile, &g_logLine);
    }
}

} // namespace

// A new manager is empty and unloaded, so Render, TimerUpdate and button presses do nothing until
// Init or AddPanel(CUIPanel*) sets m_bLoaded. 0xFFFFFFFF in m_nToolTipBlockedID stands for no
// control, the same value UpdateToolTips returns when it finds none under the pointer.
CUIManager::CUIManager()
    : m_bHidden(FALSE)
    , m_bLoaded(FALSE)
    , m_pEngine(NULL)
    , m_pFocus(NULL)
    , m_nToolTipCounter(0)
    , m_nCaptureType(CAPTURE_LBUTTON)
    , m_bToolTipArmed(1)
    , m_bShadeDisabledPanels(TRUE)
    , m_nToolTipBlockedID(0xFFFFFFFFu)
    , m_bForceToolTip(FALSE)
    , m_rViewportOld { 0, 0, 0, 0 }
    , m_rViewport { 0, 0, 0, 0 }
    , m_rViewportUnion { 0, 0, 0, 0 }
    , m_bDoubleSize(FALSE)
    , m_lPanels(10)
{
}

CUIManager::~CUIManager()
{
    // Runs while the locks and the list still exist: the panels' destructors call back into
    // ForgetControl on this object.
    UnInit();
}

void CUIManager::Init(CTavrelEngine* pEngine, const CResRef& cResRef, BOOL bDoubleSize)
{
    // A loaded manager keeps its layout, so UnInit must come before another Init. A panel added by
    // hand counts as loaded too.
    if (m_bLoaded) {
        return;
    }
    // Old state is cleared before the resource is opened, so a failed load leaves an unloaded
    // manager without focus or pending tooltip, though the engine and the resource name are
    // already the new ones.
    m_cResRef = cResRef;
    m_pEngine = pEngine;
    m_bHidden = FALSE;
    m_pFocus = NULL;
    m_nToolTipCounter = 0;
    m_bToolTipArmed = 1;
    m_nToolTipBlockedID = 0xFFFFFFFFu;
    m_bForceToolTip = FALSE;
    m_bShadeDisabledPanels = TRUE;
    // GetViewportUnion copies under the same lock, so it cannot pick up a half-written rectangle.
    m_csInvalidate.Lock();
    m_rViewportOld = RECT { 0, 0, 0, 0 };
    m_rViewport = RECT { 0, 0, 0, 0 };
    m_rViewportUnion = RECT { 0, 0, 0, 0 };
    m_csInvalidate.Unlock();

    if (g_pTessel == NULL) {
        LogUnusableChu(cResRef, "no resource manager");
        return;
    }
    CDimm& dimm = g_pTessel->cDimm;
    CRes* pRes = dimm.GetResObject(cResRef, CResUI::RES_TYPE, TRUE);
    // The cast also checks the type: a resource of this name that is not a CResUI gives NULL here
    // but was still obtained, so the branch has to give it back.
    CResUI* pResUI = dynamic_cast<CResUI*>(pRes);
    if (pResUI == NULL) {
        if (pRes != NULL) {
            dimm.ReleaseResObject(pRes);
        }
        LogUnusableChu(cResRef, "missing");
        return;
    }
    // Demand and Release pair up inside GetResObject and ReleaseResObject. The layout is read
    // between them, and both are undone in reverse order, here and at the end of the load.
    if (pResUI->Demand() == NULL) {
        pResUI->Release();
        dimm.ReleaseResObject(pResUI);
        LogUnusableChu(cResRef, "refused");
        return;
    }

    // Set before the first panel is made, because the CUIPanel constructor reads it to choose its
    // scale.
    m_bDoubleSize = bDoubleSize;
    // Panels and their controls are built outside the render lock (control constructors may ask
    // the game object or other screens); each finished panel joins the list under it.
    const DWORD nPanels = pResUI->GetPanelCount();
    for (DWORD nPanel = 0; nPanel < nPanels; nPanel++) {
        const CChuPanel view = pResUI->GetPanel(static_cast<LONG>(nPanel));
        if (!view) {
            continue;
        }
        const CHU_PANEL info = ReadChuPanel(view);
        // A panel with this flag is not created at all, so GetPanel has nothing to return for it.
        if ((info.nFlags & CHU_PANEL_HIDDEN) != 0) {
            continue;
        }
        CUIPanel* pPanel = new CUIPanel(this, &info);
        const DWORD nControls = pResUI->GetControlCount(static_cast<LONG>(nPanel));
        for (DWORD nControl = 0; nControl < nControls; nControl++) {
            pPanel->AddControl(pResUI->GetControl(static_cast<LONG>(nPanel), static_cast<LONG>(nControl)));
        }
        m_csRender.Lock();
        m_lPanels.AddTail(pPanel);
        m_csRender.Unlock();
    }
    m_csRender.Lock();
    // Set last: until here Render draws nothing and GetPanel returns NULL, even for panels already
    // in the list, so a control constructor cannot look up its neighbours through this manager.
    m_bLoaded = TRUE;
    m_csRender.Unlock();

    pResUI->Release();
    dimm.ReleaseResObject(pResUI);
}

void CUIManager::UnInit()
{
    // The panels leave the list under the render lock and are destroyed after it: no frame can
    // reach them any more, and their controls' destructors run without the lock.
    CPtrList lPanels(10);
    // A second call finds m_bLoaded FALSE and leaves the local list empty, so the destructor may
    // follow an explicit UnInit.
    m_csRender.Lock();
    if (m_bLoaded) {
        // This appends the panel pointers, and RemoveAll drops the list's nodes without deleting
        // the panels, so from here the local list is what owns them.
        lPanels.AddTail(&m_lPanels);
        m_lPanels.RemoveAll();
        m_bLoaded = FALSE;
    }
    m_csRender.Unlock();
    POSITION pos = lPanels.GetHeadPosition();
    while (pos != NULL) {
        // The panel's destructor calls ForgetControl for its controls, which also clears the
        // cursor's tooltip owner if it was one of them.
        delete static_cast<CUIPanel*>(lPanels.GetNext(pos));
    }
    // The holder no longer exists: it is not called.
    m_pFocus = NULL;
}

void CUIManager::AddPanel(const CHU_PANEL* pPanelInfo)
{
    // The new panel starts without controls. An empty size is refused, and an unloaded manager
    // ignores the request, unlike the overload that takes a finished panel.
    if (pPanelInfo == NULL || pPanelInfo->nWidth == 0 || pPanelInfo->nHeight == 0) {
        return;
    }
    m_csRender.Lock();
    if (m_bLoaded) {
        m_lPanels.AddTail(new CUIPanel(this, pPanelInfo));
    }
    m_csRender.Unlock();
}

// The manager takes ownership: UnInit deletes the panel, so it must come from new and belong to
// one manager only.
void CUIManager::AddPanel(CUIPanel* pPanel)
{
    if (pPanel == NULL) {
        return;
    }
    m_csRender.Lock();
    // The panel reaches its locks, engine and focus through m_pManager, so this is set before a
    // frame can find the panel in the list.
    pPanel->m_pManager = this;
    m_lPanels.AddTail(pPanel);
    // A manager given its panels by hand works as a loaded one.
    m_bLoaded = TRUE;
    m_csRender.Unlock();
}

// If two panels share an id, the one nearer the head is returned.
CUIPanel* CUIManager::GetPanel(DWORD nId)
{
    if (!m_bLoaded) {
        return NULL;
    }
    POSITION pos = m_lPanels.GetHeadPosition();
    while (pos != NULL) {
        CUIPanel* pPanel = static_cast<CUIPanel*>(m_lPanels.GetNext(pos));
        if (pPanel->m_nID == nId) {
            return pPanel;
        }
    }
    return NULL;
}

// List order is stacking order: Render starts at the head, so later panels cover earlier ones, and
// presses are offered from the tail. With panels 1, 2, 3, MovePanelAfter(1, 2) gives 2, 1, 3,
// which puts panel 1 over 2 and under 3.
void CUIManager::MovePanelAfter(DWORD nId, DWORD nAfterId)
{
    m_csRender.Lock();
    POSITION posPanel = NULL;
    POSITION posAfter = NULL;
    for (POSITION pos = m_lPanels.GetHeadPosition(); pos != NULL;) {
        // GetNext advances pos, so the position of the current panel has to be saved first.
        const POSITION posThis = pos;
        CUIPanel* pPanel = static_cast<CUIPanel*>(m_lPanels.GetNext(pos));
        if (posPanel == NULL && pPanel->m_nID == nId) {
            posPanel = posThis;
        }
        if (posAfter == NULL && pPanel->m_nID == nAfterId) {
            posAfter = posThis;
        }
    }
    // An unknown id or two equal ids leave the order as it was. The pointer is read before
    // RemoveAt ends posPanel; posAfter belongs to another node and stays valid.
    if (posPanel != NULL && posAfter != NULL && posPanel != posAfter) {
        void* pPanel = m_lPanels.GetAt(posPanel);
        m_lPanels.RemoveAt(posPanel);
        m_lPanels.InsertAfter(posAfter, pPanel);
    }
    m_csRender.Unlock();
}

// Works from m_ptBase and not from the current origin, so repeated calls do not add up: a base x
// of 100 with an offset of 80 gives 180 however often it is set.
void CUIManager::SetOffset(const POINT& ptOffset)
{
    POSITION pos = m_lPanels.GetHeadPosition();
    while (pos != NULL) {
        CUIPanel* pPanel = static_cast<CUIPanel*>(m_lPanels.GetNext(pos));
        pPanel->m_ptOrigin.x = pPanel->m_ptBase.x + ptOffset.x;
        pPanel->m_ptOrigin.y = pPanel->m_ptBase.y + ptOffset.y;
    }
}

// Keeps the smallest rectangle around the previous and the new viewport, so panels redraw where
// the view was as well as where it is. {0, 0, 640, 480} followed by {100, 0, 740, 480} gives {0,
// 0, 740, 480}; setting the second one again shrinks the union to it.
void CUIManager::SetViewport(const RECT& rViewport)
{
    m_csInvalidate.Lock();
    m_rViewportOld = m_rViewport;
    m_rViewport = rViewport;
    // With plain min and max an all-zero rectangle counts as the point at the origin: after the
    // zero start, {100, 50, 740, 530} gives {0, 0, 740, 530}.
    m_rViewportUnion.left = std::min(m_rViewportOld.left, m_rViewport.left);
    m_rViewportUnion.top = std::min(m_rViewportOld.top, m_rViewport.top);
    m_rViewportUnion.right = std::max(m_rViewportOld.right, m_rViewport.right);
    m_rViewportUnion.bottom = std::max(m_rViewportOld.bottom, m_rViewport.bottom);
    m_csInvalidate.Unlock();
}

RECT CUIManager::GetViewportUnion()
{
    m_csInvalidate.Lock();
    const RECT r = m_rViewportUnion;
    m_csInvalidate.Unlock();
    return r;
}

// One control at a time holds the capture, and the type decides what it gets. CAPTURE_KEYBOARD
// brings it keys and presses while the panels still get presses too; the other types bring it the
// mouse moves and block new presses. A NULL control just ends the capture.
void CUIManager::SetCapture(CUIControlBase* pControl, BYTE nCaptureType)
{
    if (m_pFocus != NULL) {
        // The old holder is told while m_pFocus still names it, the new one once pointer and type
        // are stored, so its SetFocus sees the finished state. Setting the current holder again
        // runs both calls on it.
        m_pFocus->KillFocus();
    }
    m_pFocus = pControl;
    m_nCaptureType = nCaptureType;
    if (m_pFocus != NULL) {
        m_pFocus->SetFocus();
    }
}

// Drops the capture without telling the holder; SetCapture with NULL is the way that calls
// KillFocus.
void CUIManager::ClearCapture()
{
    m_pFocus = NULL;
}

// Has to run before a control is deleted. It does not call KillFocus, so RemoveControl does that
// itself beforehand.
void CUIManager::ForgetControl(CUIControlBase* pControl)
{
    if (pControl == NULL) {
        return;
    }
    if (m_pFocus == pControl) {
        m_pFocus = NULL;
    }
    // A tooltip owner that is gone must not be called when the tooltip ends.
    COmnCursor* pCursor = Cursor();
    if (pCursor != NULL) {
        pCursor->ForgetToolTipOwner(pControl);
    }
}

POINT CUIManager::GetMousePosition()
{
    // Without g_pTessel the answer is (-1, -1), which lies outside a panel whose origin is not
    // negative.
    POINT pt { -1, -1 };
    if (g_pTessel != NULL) {
        g_pTessel->GetPointerPosition(pt);
    }
    return pt;
}

// ---- input routing ------------------------------------------------------------------------------

void CUIManager::OnMouseMove(int x, int y)
{
    // Comes before the tests that return early, so any move ends the tooltip and restarts its
    // delay.
    KillToolTip();
    if (m_pFocus != NULL && m_nCaptureType != CAPTURE_KEYBOARD) {
        // A mouse capture gets the move even when the pointer has left its panel. Controls take
        // panel coordinates: x 320 on a panel at 100 arrives as 220.
        const POINT& ptOrigin = m_pFocus->m_pPanel->m_ptOrigin;
        m_pFocus->OnMouseMove(x - ptOrigin.x, y - ptOrigin.y);
        return;
    }
    if (m_bHidden || !m_bLoaded) {
        return;
    }
    const POINT ptMouse = GetMousePosition();
    const POINT pt { x, y };
    POSITION pos = m_lPanels.GetHeadPosition();
    while (pos != NULL) {
        CUIPanel* pPanel = static_cast<CUIPanel*>(m_lPanels.GetNext(pos));
        // There is no return after a hit: overlapping panels under the pointer can all get the
        // move, whereas a press stops at the first taker.
        if (pPanel->m_bReceiveMouseMove && pPanel->IsOver(ptMouse)) {
            pPanel->OnMouseMove(pt);
        }
    }
}

void CUIManager::OnLButtonDown(int x, int y)
{
    if (!m_bLoaded) {
        return;
    }
    if (m_pFocus != NULL) {
        // While a mouse button holds the capture, a further press is dropped, so one drag cannot
        // begin inside another.
        if (m_nCaptureType != CAPTURE_KEYBOARD) {
            return;
        }
        const POINT& ptOrigin = m_pFocus->m_pPanel->m_ptOrigin;
        // The keyboard holder gets the press wherever it lands, and the press then still goes on
        // to the panels.
        m_pFocus->OnLButtonDown(x - ptOrigin.x, y - ptOrigin.y);
    }
    if (m_bHidden) {
        return;
    }
    const POINT pt { x, y };
    // From the tail, so the panel drawn last, on top, is asked first; one that does not take the
    // press lets it through to the panel beneath.
    POSITION pos = m_lPanels.GetTailPosition();
    while (pos != NULL) {
        CUIPanel* pPanel = static_cast<CUIPanel*>(m_lPanels.GetPrev(pos));
        if (pPanel->IsOver(pt) && pPanel->IsActive() && pPanel->OnLButtonDown(pt)) {
            return;
        }
    }
}

void CUIManager::OnRButtonDown(int x, int y)
{
    if (!m_bLoaded) {
        return;
    }
    if (m_pFocus != NULL) {
        if (m_nCaptureType != CAPTURE_KEYBOARD) {
            return;
        }
        const POINT& ptOrigin = m_pFocus->m_pPanel->m_ptOrigin;
        m_pFocus->OnRButtonDown(x - ptOrigin.x, y - ptOrigin.y);
    }
    // Tested after the keyboard holder was served, so the holder gets the press even while the
    // panels are hidden.
    if (m_bHidden) {
        return;
    }
    const POINT pt { x, y };
    POSITION pos = m_lPanels.GetTailPosition();
    while (pos != NULL) {
        CUIPanel* pPanel = static_cast<CUIPanel*>(m_lPanels.GetPrev(pos));
        if (pPanel->IsOver(pt) && pPanel->IsActive() && pPanel->OnRButtonDown(pt)) {
            return;
        }
    }
}

void CUIManager::OnLButtonDblClk(int x, int y)
{
    if (!m_bLoaded || m_bHidden) {
        return;
    }
    // Unlike a single press, a double click is not shown to a keyboard holder; it goes straight to
    // the panels.
    if (m_pFocus != NULL && m_nCaptureType != CAPTURE_KEYBOARD) {
        return;
    }
    const POINT pt { x, y };
    POSITION pos = m_lPanels.GetTailPosition();
    while (pos != NULL) {
        CUIPanel* pPanel = static_cast<CUIPanel*>(m_lPanels.GetPrev(pos));
        if (pPanel->IsOver(pt) && pPanel->IsActive() && pPanel->OnLButtonDblClk(pt)) {
            return;
        }
    }
}

void CUIManager::OnLButtonUp(int x, int y)
{
    // A local copy, because the release handler may change m_pFocus.
    CUIControlBase* pHolder = m_pFocus;
    // Only the button that took the capture ends it: under CAPTURE_RBUTTON a left release is
    // ignored.
    if (pHolder == NULL || m_nCaptureType != CAPTURE_LBUTTON) {
        return;
    }
    const POINT& ptOrigin = pHolder->m_pPanel->m_ptOrigin;
    pHolder->OnLButtonUp(x - ptOrigin.x, y - ptOrigin.y);
    // The release handler may have handed the capture on; that capture stays.
    if (m_pFocus == pHolder && m_nCaptureType == CAPTURE_LBUTTON) {
        pHolder->KillFocus();
        m_pFocus = NULL;
    }
}

void CUIManager::OnRButtonUp(int x, int y)
{
    CUIControlBase* pHolder = m_pFocus;
    if (pHolder == NULL || m_nCaptureType != CAPTURE_RBUTTON) {
        return;
    }
    const POINT& ptOrigin = pHolder->m_pPanel->m_ptOrigin;
    pHolder->OnRButtonUp(x - ptOrigin.x, y - ptOrigin.y);
    // Fails if the handler called ClearCapture, passed the capture to another control or changed
    // its type, so KillFocus is not sent for a capture that is already over.
    if (m_pFocus == pHolder && m_nCaptureType == CAPTURE_RBUTTON) {
        pHolder->KillFocus();
        m_pFocus = NULL;
    }
}

// TRUE says that a control held the keyboard and was given the key, not that it made use of it.
BOOL CUIManager::OnKeyDown(WORD nKey)
{
    if (m_bHidden || m_pFocus == NULL || m_nCaptureType != CAPTURE_KEYBOARD) {
        return FALSE;
    }
    m_pFocus->OnKeyDown(nKey);
    return TRUE;
}

// ---- drawing ------------------------------------------------------------------------------------

void CUIManager::Render()
{
    // Held for the whole frame, so no panel or control leaves its list while it is being drawn:
    // RemoveControl and UnInit wait here before they unlink anything.
    m_csRender.Lock();
    if (m_bLoaded && !m_bHidden) {
        POSITION pos = m_lPanels.GetHeadPosition();
        while (pos != NULL) {
            static_cast<CUIPanel*>(m_lPanels.GetNext(pos))->Render();
        }
    }
    m_csRender.Unlock();
}

// The rectangle is in screen coordinates; NULL marks whole panels. A panel that is not being drawn
// ignores the call.
void CUIManager::InvalidateRect(const RECT* pRect)
{
    if (!m_bLoaded) {
        return;
    }
    POSITION pos = m_lPanels.GetHeadPosition();
    while (pos != NULL) {
        static_cast<CUIPanel*>(m_lPanels.GetNext(pos))->InvalidateRect(pRect);
    }
}

// ---- tooltips -----------------------------------------------------------------------------------

void CUIManager::TimerUpdate()
{
    if (!m_bLoaded || m_bHidden) {
        return;
    }
    const BOOL bToolTips = ToolTipsOnOrForced();
    const POINT ptMouse = GetMousePosition();
    DWORD nResult = 0xFFFFFFFFu;
    POSITION pos = m_lPanels.GetHeadPosition();
    while (pos != NULL) {
        CUIPanel* pPanel = static_cast<CUIPanel*>(m_lPanels.GetNext(pos));
        // Panels with m_bNeedMouseMove are updated even with tooltips off or the pointer
        // elsewhere, so their controls can learn that it has left.
        if (pPanel->m_bNeedMouseMove || (bToolTips && pPanel->IsOver(ptMouse))) {
            nResult = pPanel->UpdateToolTips();
        }
    }
    // While disarmed the counter stands still. It is armed again once the control under the
    // pointer is not the blocked one: with 7 blocked, a result of 7 changes nothing, while 9 or
    // 0xFFFFFFFF arms it and clears the block.
    if (!m_bToolTipArmed && nResult != m_nToolTipBlockedID) {
        m_bToolTipArmed = 1;
        m_nToolTipBlockedID = 0xFFFFFFFFu;
    }
    // The counter stops at the largest value (a forced tooltip starts it there).
    if (m_bToolTipArmed && m_nToolTipCounter < 0x7FFFFFFF) {
        m_nToolTipCounter++;
    }
}

// Starts the counter at the full delay instead of counting up to it: with a delay of 30 it begins
// at 30. The flag also overrides switched-off tooltips and lasts until KillToolTip, which the next
// mouse move calls.
void CUIManager::ForceToolTip()
{
    m_bForceToolTip = TRUE;
    m_nToolTipCounter = GetToolTipDelay();
}

void CUIManager::KillToolTip()
{
    m_nToolTipCounter = 0;
    m_bForceToolTip = FALSE;
    COmnCursor* pCursor = Cursor();
    if (pCursor != NULL && pCursor->m_pToolTipOwner != NULL) {
        CUIControlBase* pOwner = pCursor->m_pToolTipOwner;
        // Cleared before the call, so a ResetToolTip that leads back here finds no owner and is
        // not run twice.
        pCursor->m_pToolTipOwner = NULL;
        pOwner->ResetToolTip();
    }
    COmnGame* pGame = Game();
    // Only the tooltip state is undone; a cursor showing anything else keeps its state.
    if (pGame != NULL && pGame->m_nIconIndex.load(std::memory_order_relaxed) == CURSOR_STATE_TOOLTIP) {
        pGame->m_nIconIndex.store(CURSOR_STATE_NORMAL, std::memory_order_relaxed);
    }
}

// No game counts as tooltips off. ForceToolTip stores the value in m_nToolTipCounter, so it is
// measured in TimerUpdate calls.
LONG CUIManager::GetToolTipDelay()
{
    COmnGame* pGame = Game();
    return pGame != NULL ? pGame->GetOptions().m_toolTips : TOOLTIPS_OFF;
}

BOOL CUIManager::ToolTipsOnOrForced() const
{
    return m_bForceToolTip || GetToolTipDelay() != TOOLTIPS_OFF;
}

// The number of draws an invalidated panel gets. It is kept as a SHORT, so g_nRedrawCount must not
// exceed 32767.
SHORT CUIManager::GetRedrawCount()
{
    return static_cast<SHORT>(g_nRedrawCount);
}

// The counter belongs to the caller. Sharing the lock with DecrementRenderCount keeps a new value
// from being overwritten by a decrement that had read the old one.
void CUIManager::SetRenderCount(SHORT& nCount, SHORT nValue)
{
    m_csInvalidate.Lock();
    nCount = nValue;
    m_csInvalidate.Unlock();
}

void CUIManager::SetRenderCount(std::atomic<SHORT>& nCount, SHORT nValue)
{
    m_csInvalidate.Lock();
    nCount.store(nValue, std::memory_order_relaxed);
    m_csInvalidate.Unlock();
}

// Tells whether a draw was still due before the call: 2 becomes 1 and 1 becomes 0, both with TRUE,
// while 0 stays 0 and gives FALSE.
BOOL CUIManager::DecrementRenderCount(SHORT& nCount)
{
    m_csInvalidate.Lock();
    const BOOL bWas = nCount > 0;
    if (bWas) {
        nCount--;
    }
    m_csInvalidate.Unlock();
    return bWas;
}

BOOL CUIManager::DecrementRenderCount(std::atomic<SHORT>& nCount)
{
    m_csInvalidate.Lock();
    // The load and the store are two steps, and it is the lock that joins them against the other
    // counter methods. It also orders the accesses, so relaxed order is enough here.
    const SHORT n = nCount.load(std::memory_order_relaxed);
    if (n > 0) {
        nCount.store(static_cast<SHORT>(n - 1), std::memory_order_relaxed);
    }
    m_csInvalidate.Unlock();
    return n > 0;
}
