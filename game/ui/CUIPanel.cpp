// CUIPanel (see the header).
#include "CUIPanel.h"

#include "CUIControlBase.h"
#include "CUIManager.h"
#include "CreateUIControl.h"

CUIPanel::CUIPanel(CUIManager* pManager, const CHU_PANEL* pPanelInfo)
    : m_pManager(pManager)
    , m_lControls(10)
    , m_nID(pPanelInfo != NULL ? static_cast<DWORD>(pPanelInfo->nId) : 0)
    , m_ptOrigin { 0, 0 }
    , m_ptBase { 0, 0 }
    , m_size { 0, 0 }
    , m_nFlags(pPanelInfo != NULL ? pPanelInfo->nFlags : 0)
    , m_nRenderCount(0)
    , m_bActive(TRUE)
    , m_rDirty { 0, 0, 0, 0 }
    , m_bNeedMouseMove(0)
    , m_bReceiveMouseMove(0)
    , m_bInactiveRender(FALSE)
    , m_bEnabled(TRUE)
    , m_rImeWindow { 0, 0, 0, 0 }
    , m_pImeFont(NULL)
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

void CUIPanel::AddControl(const CChuControl& controlInfo)
{
    AddControl(CreateUIControl(this, controlInfo));
}

void CUIPanel::AddControl(CUIControlBase* pControl)
{
    if (pControl != NULL) {
        m_lControls.AddTail(pControl);
    }
}

BOOL CUIPanel::RemoveControl(DWORD /*nId*/)
{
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

BOOL CUIPanel::IsOver(const POINT& /*ptScreen*/)
{
    return FALSE;
}

void CUIPanel::SetActive(BOOL bEnable)
{
    bEnable = bEnable ? TRUE : FALSE;
    if (m_bEnabled != bEnable) {
        m_bEnabled = bEnable;
        SetControlsActive(bEnable);
        SetInactiveRender(!bEnable);
        InvalidateRect(NULL);
    }
}

void CUIPanel::SetControlsActive(BOOL bActive)
{
    m_bActive = bActive ? TRUE : FALSE;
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

void CUIPanel::InvalidateRect(const RECT* /*pScreenRect*/)
{
    m_nInvalidateCount++;
}

void CUIPanel::GetViewportOverlap(RECT& rOverlap)
{
    rOverlap = RECT { 0, 0, 0, 0 };
}

BOOL CUIPanel::OnLButtonDown(const POINT& /*ptScreen*/)
{
    return FALSE;
}

BOOL CUIPanel::OnRButtonDown(const POINT& /*ptScreen*/)
{
    return FALSE;
}

BOOL CUIPanel::OnLButtonDblClk(const POINT& /*ptScreen*/)
{
    return FALSE;
}

void CUIPanel::OnMouseMove(const POINT& /*ptScreen*/) { }

DWORD CUIPanel::UpdateToolTips()
{
    return 0xFFFFFFFFu;
}

void CUIPanel::Render() { }

void CUIPanel::RenderShade(const RECT& /*rScreen*/) { }
