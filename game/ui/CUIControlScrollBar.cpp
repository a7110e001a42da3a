// CUIControlScrollBar (TEMPORARY stand-in, replaced by issue 19; see the header).
#include "CUIControlScrollBar.h"

#include "CStandInLog.h"
#include "CUIPanel.h"

CUIControlScrollBar::CUIControlScrollBar(CUIPanel* pPanel, DWORD nId)
    : CUIControlBase(pPanel, nId)
    , m_nTextId(0xFFFFFFFFu)
{
}

CUIControlScrollBar::~CUIControlScrollBar() = default;

void CUIControlScrollBar::OnPageUp(DWORD nLines)
{
    CStandInLog::Add("CUIControlScrollBar::OnPageUp %u %u %u",
        static_cast<unsigned>(m_pPanel != NULL ? m_pPanel->m_nID : 0xFFFFFFFFu), static_cast<unsigned>(m_nID),
        static_cast<unsigned>(nLines));
}

void CUIControlScrollBar::OnPageDown(DWORD nLines)
{
    CStandInLog::Add("CUIControlScrollBar::OnPageDown %u %u %u",
        static_cast<unsigned>(m_pPanel != NULL ? m_pPanel->m_nID : 0xFFFFFFFFu), static_cast<unsigned>(m_nID),
        static_cast<unsigned>(nLines));
}
