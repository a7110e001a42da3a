// CUIManager (see the header).
#include "CUIManager.h"

#include <algorithm>

#include "CUIControlBase.h"
#include "CUIPanel.h"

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
    UnInit();
}

void CUIManager::Init(CTavrelEngine* pEngine, const CResRef& cResRef, BOOL bDoubleSize)
{
    if (m_bLoaded) {
        return;
    }
    m_pEngine = pEngine;
    m_cResRef = cResRef;
    m_bDoubleSize = bDoubleSize;
    m_bLoaded = TRUE;
}

void CUIManager::UnInit()
{
    POSITION pos = m_lPanels.GetHeadPosition();
    while (pos != NULL) {
        delete static_cast<CUIPanel*>(m_lPanels.GetNext(pos));
    }
    m_lPanels.RemoveAll();
    m_bLoaded = FALSE;
    m_pFocus = NULL;
}

void CUIManager::AddPanel(const CHU_PANEL* pPanelInfo)
{
    if (pPanelInfo != NULL && pPanelInfo->nWidth != 0 && pPanelInfo->nHeight != 0) {
        m_lPanels.AddTail(new CUIPanel(this, pPanelInfo));
    }
}

void CUIManager::AddPanel(CUIPanel* pPanel)
{
    if (pPanel != NULL) {
        pPanel->m_pManager = this;
        m_lPanels.AddTail(pPanel);
    }
}

CUIPanel* CUIManager::GetPanel(DWORD nId)
{
    POSITION pos = m_lPanels.GetHeadPosition();
    while (pos != NULL) {
        CUIPanel* pPanel = static_cast<CUIPanel*>(m_lPanels.GetNext(pos));
        if (pPanel->m_nID == nId) {
            return pPanel;
        }
    }
    return NULL;
}

void CUIManager::MovePanelAfter(DWORD /*nId*/, DWORD /*nAfterId*/) { }

void CUIManager::SetOffset(const POINT& ptOffset)
{
    POSITION pos = m_lPanels.GetHeadPosition();
    while (pos != NULL) {
        CUIPanel* pPanel = static_cast<CUIPanel*>(m_lPanels.GetNext(pos));
        pPanel->m_ptOrigin.x = pPanel->m_ptBase.x + ptOffset.x;
        pPanel->m_ptOrigin.y = pPanel->m_ptBase.y + ptOffset.y;
    }
}

void CUIManager::SetViewport(const RECT& rViewport)
{
    m_rViewportOld = m_rViewport;
    m_rViewport = rViewport;
    m_rViewportUnion.left = std::min(m_rViewportOld.left, m_rViewport.left);
    m_rViewportUnion.top = std::min(m_rViewportOld.top, m_rViewport.top);
    m_rViewportUnion.right = std::max(m_rViewportOld.right, m_rViewport.right);
    m_rViewportUnion.bottom = std::max(m_rViewportOld.bottom, m_rViewport.bottom);
}

void CUIManager::SetCapture(CUIControlBase* pControl, BYTE nCaptureType)
{
    if (m_pFocus != NULL) {
        m_pFocus->KillFocus();
    }
    m_pFocus = pControl;
    m_nCaptureType = nCaptureType;
    if (m_pFocus != NULL) {
        m_pFocus->SetFocus();
    }
}

void CUIManager::ClearCapture()
{
    m_pFocus = NULL;
}

void CUIManager::OnMouseMove(int /*x*/, int /*y*/) { }
void CUIManager::OnLButtonDown(int /*x*/, int /*y*/) { }
void CUIManager::OnLButtonUp(int /*x*/, int /*y*/) { }
void CUIManager::OnLButtonDblClk(int /*x*/, int /*y*/) { }
void CUIManager::OnRButtonDown(int /*x*/, int /*y*/) { }
void CUIManager::OnRButtonUp(int /*x*/, int /*y*/) { }

BOOL CUIManager::OnKeyDown(WORD /*nKey*/)
{
    return FALSE;
}

void CUIManager::Render()
{
    m_csRender.Lock();
    m_csRender.Unlock();
}

void CUIManager::InvalidateRect(const RECT* pRect)
{
    POSITION pos = m_lPanels.GetHeadPosition();
    while (pos != NULL) {
        static_cast<CUIPanel*>(m_lPanels.GetNext(pos))->InvalidateRect(pRect);
    }
}

void CUIManager::TimerUpdate() { }

void CUIManager::ForceToolTip()
{
    m_bForceToolTip = TRUE;
    m_nToolTipCounter = GetToolTipDelay();
}

void CUIManager::KillToolTip()
{
    m_nToolTipCounter = 0;
    m_bForceToolTip = FALSE;
}

LONG CUIManager::GetToolTipDelay()
{
    return 0x7FFFFFFF;
}

SHORT CUIManager::GetRedrawCount()
{
    return 2;
}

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
    const SHORT n = nCount.load(std::memory_order_relaxed);
    if (n > 0) {
        nCount.store(static_cast<SHORT>(n - 1), std::memory_order_relaxed);
    }
    m_csInvalidate.Unlock();
    return n > 0;
}
