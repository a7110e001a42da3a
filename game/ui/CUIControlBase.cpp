// CUIControlBase (TEMPORARY stand-in, replaced by issue 19; see the header).
#include "CUIControlBase.h"

#include "CStandInLog.h"
#include "CUIPanel.h"

CUIControlBase::CUIControlBase(CUIPanel* pPanel, DWORD nId)
    : m_pPanel(pPanel)
    , m_nID(nId)
    , m_bActive(TRUE)
    , m_bInactiveRender(FALSE)
    , m_bToolTipShown(FALSE)
    , m_nToolTipStrRef(static_cast<STRREF>(-1))
    , m_nInvalidateCount(0)
{
}

CUIControlBase::~CUIControlBase() = default;

void CUIControlBase::SetActive(BOOL bActive)
{
    m_bActive = bActive ? 1 : 0;
}

void CUIControlBase::InvalidateRect()
{
    m_nInvalidateCount++;
    CStandInLog::Add("CUIControlBase::InvalidateRect %u %u",
        static_cast<unsigned>(m_pPanel != NULL ? m_pPanel->m_nID : 0xFFFFFFFFu), static_cast<unsigned>(m_nID));
}

void CUIControlBase::SetInactiveRender(BOOL bOn)
{
    m_bInactiveRender = bOn ? TRUE : FALSE;
}
