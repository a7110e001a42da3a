// CUIControlButton, CUIControlButton3State (TEMPORARY stand-ins, replaced by issue 19).
#include "CUIControlButton.h"

#include "CStandInLog.h"
#include "CUIPanel.h"

CUIControlButton::CUIControlButton(CUIPanel* pPanel, DWORD nId)
    : CUIControlBase(pPanel, nId)
{
}

CUIControlButton::~CUIControlButton() = default;

CUIControlButton3State::CUIControlButton3State(CUIPanel* pPanel, DWORD nId)
    : CUIControlButton(pPanel, nId)
    , m_bSelected(FALSE)
{
}

CUIControlButton3State::~CUIControlButton3State() = default;

void CUIControlButton3State::SetSelected(BOOL bSelected)
{
    bSelected = bSelected ? TRUE : FALSE;
    CStandInLog::Add("CUIControlButton3State::SetSelected %u %u %d",
        static_cast<unsigned>(m_pPanel != NULL ? m_pPanel->m_nID : 0xFFFFFFFFu), static_cast<unsigned>(m_nID),
        bSelected);
    if (m_bSelected != bSelected) {
        m_bSelected = bSelected;
        InvalidateRect();
    }
}
