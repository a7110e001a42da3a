// CUIManager (TEMPORARY stand-in, replaced by issue 19; see the header).
#include "CUIManager.h"

#include <algorithm>

#include "CStandInLog.h"
#include "CUIPanel.h"

CUIManager::CUIManager()
    : m_bHidden(FALSE)
    , m_bLoaded(FALSE)
    , m_pEngine(NULL)
    , m_rViewportOld { 0, 0, 0, 0 }
    , m_rViewport { 0, 0, 0, 0 }
    , m_rViewportUnion { 0, 0, 0, 0 }
    , m_bDoubleSize(FALSE)
    , m_lPanels(10)
{
}

CUIManager::~CUIManager()
{
    POSITION pos = m_lPanels.GetHeadPosition();
    while (pos != NULL) {
        delete static_cast<CUIPanel*>(m_lPanels.GetNext(pos));
    }
    m_lPanels.RemoveAll();
}

void CUIManager::Init(CTavrelEngine* pEngine, const CResRef& cResRef, BOOL bDoubleSize)
{
    CStandInLog::Add("CUIManager::Init %p %s %d", static_cast<void*>(this), static_cast<const char*>(cResRef.GetResRefStr()),
        bDoubleSize ? 1 : 0);
    if (m_bLoaded) {
        return;
    }
    m_pEngine = pEngine;
    m_cResRef = cResRef;
    m_bDoubleSize = bDoubleSize;
    m_bLoaded = TRUE;
}

void CUIManager::AddPanel(const CHU_PANEL* pPanelInfo)
{
    CStandInLog::Add("CUIManager::AddPanel %p %d", static_cast<void*>(this),
        static_cast<int>(pPanelInfo != NULL ? pPanelInfo->nId : -1));
    if (pPanelInfo != NULL) {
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

void CUIManager::InvalidateRect(const RECT* pRect)
{
    CStandInLog::Add("CUIManager::InvalidateRect %p %s", static_cast<void*>(this), pRect == NULL ? "NULL" : "rect");
    POSITION pos = m_lPanels.GetHeadPosition();
    while (pos != NULL) {
        static_cast<CUIPanel*>(m_lPanels.GetNext(pos))->InvalidateRect(pRect);
    }
}

void CUIManager::KillToolTip()
{
    CStandInLog::Add("CUIManager::KillToolTip %p", static_cast<void*>(this));
}

void CUIManager::SetViewport(const RECT& rViewport)
{
    CStandInLog::Add("CUIManager::SetViewport %p %d %d %d %d", static_cast<void*>(this),
        static_cast<int>(rViewport.left), static_cast<int>(rViewport.top), static_cast<int>(rViewport.right),
        static_cast<int>(rViewport.bottom));
    m_rViewportOld = m_rViewport;
    m_rViewport = rViewport;
    m_rViewportUnion.left = std::min(m_rViewportOld.left, m_rViewport.left);
    m_rViewportUnion.top = std::min(m_rViewportOld.top, m_rViewport.top);
    m_rViewportUnion.right = std::max(m_rViewportOld.right, m_rViewport.right);
    m_rViewportUnion.bottom = std::max(m_rViewportOld.bottom, m_rViewport.bottom);
}

BOOL CUIManager::OnKeyDown(WORD nKey)
{
    CStandInLog::Add("CUIManager::OnKeyDown %p %u", static_cast<void*>(this), static_cast<unsigned>(nKey));
    return FALSE;
}

void CUIManager::TimerUpdate()
{
    CStandInLog::Add("CUIManager::TimerUpdate %p", static_cast<void*>(this));
}

void CUIManager::Render()
{
    m_csRender.Lock();
    CStandInLog::Add("CUIManager::Render %p", static_cast<void*>(this));
    m_csRender.Unlock();
}
