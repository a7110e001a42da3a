// Hot areas and the other screen control classes (see CUIControlButtonHotArea.h).
#include "CUIControlButtonHotArea.h"

#include "UISharedHelpers.h"

CUIControlButtonHotArea::CUIControlButtonHotArea(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonHotArea::~CUIControlButtonHotArea() = default;

BOOL CUIControlButtonHotArea::OnLButtonDown(int x, int y)
{
    // No capture and no frame: the action runs at the press.
    if (!m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return FALSE;
    }
    OnLButtonPressed(x, y);
    return TRUE;
}

void CUIControlButtonHotArea::OnLButtonUp(int /*x*/, int /*y*/) { }

BOOL CUIControlButtonHotArea::Render(BOOL /*bForce*/)
{
    // Invisible: the panel's artwork under it shows.
    return FALSE;
}

void CUIControlButtonHotArea::OnLButtonPressed(int /*x*/, int /*y*/) { }
