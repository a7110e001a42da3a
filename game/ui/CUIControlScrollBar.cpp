// CUIControlScrollBar (see the header).
#include "CUIControlScrollBar.h"

#include "CUIManager.h"

CUIControlScrollBar::CUIControlScrollBar(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlBase(pPanel, pControlInfo, 0)
    , m_nScrollControlId(pControlInfo != NULL ? pControlInfo->nTextDisplayId : 0xFFFFFFFFu)
{
}

CUIControlScrollBar::~CUIControlScrollBar() = default;

void CUIControlScrollBar::InvalidateRect()
{
    if (IsVisible() && GetManager() != NULL) {
        SHORT nCount = 0;
        GetManager()->SetRenderCount(nCount, CUIManager::GetRedrawCount());
    }
}

BOOL CUIControlScrollBar::Render(BOOL /*bForce*/)
{
    return FALSE;
}

BOOL CUIControlScrollBar::NeedRender()
{
    return FALSE;
}

void CUIControlScrollBar::AdjustScrollBar(int /*nTop*/, int /*nTotal*/, int /*nVisible*/) { }
void CUIControlScrollBar::OnPageUp(DWORD /*nLines*/) { }
void CUIControlScrollBar::OnPageDown(DWORD /*nLines*/) { }
