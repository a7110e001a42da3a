// CUIControlBase (see the header).
#include "CUIControlBase.h"

#include "CUIManager.h"
#include "CUIPanel.h"

CUIControlBase::CUIControlBase(CUIPanel* pPanel, const CHU_CONTROL* pControlInfo, DWORD nControlFlags)
    : m_pPanel(pPanel)
    , m_nID(pControlInfo != NULL ? pControlInfo->nId : 0)
    , m_nX(pControlInfo != NULL ? pControlInfo->x : 0)
    , m_nY(pControlInfo != NULL ? pControlInfo->y : 0)
    , m_nWidth(pControlInfo != NULL ? pControlInfo->nWidth : 0)
    , m_nHeight(pControlInfo != NULL ? pControlInfo->nHeight : 0)
    , m_bActive(1)
    , m_bNeedMouseMove(0)
    , m_bReceiveMouseMove(0)
    , m_rClip { 0, 0, 0, 0 }
    , m_bInactiveRender(FALSE)
    , m_nControlFlags(nControlFlags)
    , m_bToolTipShown(FALSE)
    , m_nToolTipStrRef(static_cast<STRREF>(-1))
    , m_nToolTipKey1(-1)
    , m_nToolTipKey2(-1)
{
}

CUIControlBase::~CUIControlBase() = default;

void CUIControlBase::SetActive(BOOL bActive)
{
    m_bActive = bActive ? 1 : 0;
}

BOOL CUIControlBase::IsOver(const POINT* /*pPoint*/)
{
    return TRUE;
}

void CUIControlBase::KillFocus() { }
void CUIControlBase::SetFocus() { }
void CUIControlBase::OnMouseMove(int /*x*/, int /*y*/) { }

BOOL CUIControlBase::OnLButtonDown(int /*x*/, int /*y*/)
{
    return FALSE;
}

void CUIControlBase::OnLButtonUp(int /*x*/, int /*y*/) { }

BOOL CUIControlBase::OnLButtonDblClk(int /*x*/, int /*y*/)
{
    return FALSE;
}

BOOL CUIControlBase::OnRButtonDown(int /*x*/, int /*y*/)
{
    return FALSE;
}

void CUIControlBase::OnRButtonUp(int /*x*/, int /*y*/) { }
void CUIControlBase::OnKeyDown(WORD /*nKey*/) { }
void CUIControlBase::ActivateToolTip(BOOL /*bOver*/) { }

STRREF CUIControlBase::GetToolTipStrRef()
{
    return m_nToolTipStrRef;
}

void CUIControlBase::ResetToolTip()
{
    m_bToolTipShown = FALSE;
}

void CUIControlBase::SetToolTipStrRef(STRREF strref)
{
    m_nToolTipStrRef = strref;
}

void CUIControlBase::SetToolTip(WORD nKey1, WORD nKey2, CString sText)
{
    m_nToolTipKey1 = static_cast<SHORT>(nKey1);
    m_nToolTipKey2 = static_cast<SHORT>(nKey2);
    m_sToolTipText = sText;
}

void CUIControlBase::DisplayToolTip() { }

BOOL CUIControlBase::GetInactiveRender()
{
    return m_bInactiveRender;
}

void CUIControlBase::SetInactiveRender(BOOL bOn)
{
    m_bInactiveRender = bOn ? TRUE : FALSE;
}

BOOL CUIControlBase::NeedRender()
{
    return FALSE;
}

CUIManager* CUIControlBase::GetManager() const
{
    return m_pPanel != NULL ? m_pPanel->m_pManager : NULL;
}

CTavrelEngine* CUIControlBase::GetEngine() const
{
    CUIManager* pManager = GetManager();
    return pManager != NULL ? pManager->m_pEngine : NULL;
}

void CUIControlBase::SetNeedMouseMove()
{
    m_bNeedMouseMove = 1;
    if (m_pPanel != NULL) {
        m_pPanel->m_bNeedMouseMove = 1;
    }
}

void CUIControlBase::SetReceiveMouseMove()
{
    m_bReceiveMouseMove = 1;
    if (m_pPanel != NULL) {
        m_pPanel->m_bReceiveMouseMove = 1;
    }
}

BOOL CUIControlBase::IsOnControl(int x, int y) const
{
    return x >= m_nX && x <= m_nX + m_nWidth && y >= m_nY && y <= m_nY + m_nHeight;
}

RECT CUIControlBase::GetScreenRect() const
{
    const POINT ptOrigin = m_pPanel != NULL ? m_pPanel->m_ptOrigin : POINT { 0, 0 };
    return RECT { ptOrigin.x + m_nX, ptOrigin.y + m_nY, ptOrigin.x + m_nX + m_nWidth, ptOrigin.y + m_nY + m_nHeight };
}
