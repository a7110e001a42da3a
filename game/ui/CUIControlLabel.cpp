// CUIControlLabel (see the header).
#include "CUIControlLabel.h"

#include "CUIManager.h"

CUIControlLabel::CUIControlLabel(CUIPanel* pPanel, const CHU_CONTROL_LABEL* pControlInfo)
    : CUIControlBase(pPanel, pControlInfo, 0)
    , m_rgbForegroundColor(pControlInfo != NULL ? pControlInfo->rgbText : 0xFFFFFF)
    , m_rgbBackgroundColor(pControlInfo != NULL ? pControlInfo->rgbBackground : 0)
{
}

CUIControlLabel::~CUIControlLabel() = default;

void CUIControlLabel::InvalidateRect()
{
    if (IsVisible() && GetManager() != NULL) {
        SHORT nCount = 0;
        GetManager()->SetRenderCount(nCount, CUIManager::GetRedrawCount());
    }
}

BOOL CUIControlLabel::Render(BOOL /*bForce*/)
{
    return FALSE;
}

BOOL CUIControlLabel::NeedRender()
{
    return FALSE;
}

void CUIControlLabel::SetText(const CString& sText)
{
    m_sText = sText;
    InvalidateRect();
}

void CUIControlLabel::SetForegroundColor(COLORREF rgbColor)
{
    m_rgbForegroundColor = rgbColor;
    InvalidateRect();
}
