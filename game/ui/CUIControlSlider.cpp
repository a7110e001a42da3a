// CUIControlSlider (see the header).
#include "CUIControlSlider.h"

#include "CUIManager.h"

CUIControlSlider::CUIControlSlider(CUIPanel* pPanel, const CHU_CONTROL_SLIDER* pControlInfo)
    : CUIControlBase(pPanel, pControlInfo, 0)
    , m_nValue(0)
{
}

CUIControlSlider::~CUIControlSlider() = default;

void CUIControlSlider::InvalidateRect()
{
    if (IsVisible() && GetManager() != NULL) {
        SHORT nCount = 0;
        GetManager()->SetRenderCount(nCount, CUIManager::GetRedrawCount());
    }
}

BOOL CUIControlSlider::Render(BOOL /*bForce*/)
{
    return FALSE;
}

BOOL CUIControlSlider::NeedRender()
{
    return FALSE;
}

void CUIControlSlider::OnThumbChange() { }
void CUIControlSlider::OnThumbFinalChange() { }
