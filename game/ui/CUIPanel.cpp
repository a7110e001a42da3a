// CUIPanel (TEMPORARY stand-in, replaced by issue 19; see the header).
#include "CUIPanel.h"

#include "CStandInLog.h"
#include "CUIControlBase.h"

CUIPanel::CUIPanel(CUIManager* pManager, const CHU_PANEL* pPanelInfo)
    : m_pManager(pManager)
    , m_lControls(10)
    , m_nID(pPanelInfo != NULL ? static_cast<DWORD>(pPanelInfo->nId) : 0)
    , m_ptOrigin { 0, 0 }
    , m_ptBase { 0, 0 }
    , m_size { 0, 0 }
    , m_nFlags(pPanelInfo != NULL ? pPanelInfo->nFlags : 0)
    , m_bActive(TRUE)
    , m_bInactiveRender(FALSE)
    , m_bEnabled(TRUE)
    , m_nInvalidateCount(0)
{
    if (pPanelInfo != NULL) {
        m_ptBase.x = pPanelInfo->x;
        m_ptBase.y = pPanelInfo->y;
        m_ptOrigin = m_ptBase;
        m_size.cx = pPanelInfo->nWidth;
        m_size.cy = pPanelInfo->nHeight;
    }
}

CUIPanel::~CUIPanel()
{
    POSITION pos = m_lControls.GetHeadPosition();
    while (pos != NULL) {
        delete static_cast<CUIControlBase*>(m_lControls.GetNext(pos));
    }
    m_lControls.RemoveAll();
}

void CUIPanel::AddControl(CUIControlBase* pControl)
{
    if (pControl != NULL) {
        pControl->m_pPanel = this;
        m_lControls.AddTail(pControl);
    }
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

void CUIPanel::SetActive(BOOL bEnable)
{
    bEnable = bEnable ? TRUE : FALSE;
    if (bEnable == m_bEnabled) {
        return;
    }
    m_bEnabled = bEnable;
    SetControlsActive(bEnable);
    SetInactiveRender(!bEnable);
    InvalidateRect(NULL);
}

void CUIPanel::SetControlsActive(BOOL bActive)
{
    m_bActive = bActive ? TRUE : FALSE;
    POSITION pos = m_lControls.GetHeadPosition();
    while (pos != NULL) {
        static_cast<CUIControlBase*>(m_lControls.GetNext(pos))->SetActive(m_bActive);
    }
}

void CUIPanel::SetInactiveRender(BOOL bOn)
{
    m_bInactiveRender = bOn ? TRUE : FALSE;
    POSITION pos = m_lControls.GetHeadPosition();
    while (pos != NULL) {
        static_cast<CUIControlBase*>(m_lControls.GetNext(pos))->SetInactiveRender(m_bInactiveRender);
    }
}

void CUIPanel::InvalidateRect(const RECT* /*pRect*/)
{
    m_nInvalidateCount++;
    CStandInLog::Add("CUIPanel::InvalidateRect %u", static_cast<unsigned>(m_nID));
}
