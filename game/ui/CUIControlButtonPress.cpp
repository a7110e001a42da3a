// CUIControlButtonPress (see CUIControlButton.h).
#include "CUIControlButton.h"

namespace {

// The tick of the hold on which the repeats start (one per tick from then on).
const int REPEAT_START = 20;

} // namespace

CUIControlButtonPress::CUIControlButtonPress(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
    , m_nRepeatCount(0)
{
    // The repeats run from the per-tick tooltip call.
    SetNeedMouseMove();
}

CUIControlButtonPress::~CUIControlButtonPress() = default;

BOOL CUIControlButtonPress::OnLButtonDown(int x, int y)
{
    if (!m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return FALSE;
    }
    if (!CUIControlButton::OnLButtonDown(x, y)) {
        return FALSE;
    }
    m_nRepeatCount = 1;
    OnLButtonPressed();
    return TRUE;
}

BOOL CUIControlButtonPress::OnLButtonDblClk(int x, int y)
{
    // A double click is another press.
    return OnLButtonDown(x, y);
}

void CUIControlButtonPress::ActivateToolTip(BOOL bOver)
{
    CUIControlButton::ActivateToolTip(bOver);
    if (m_nRepeatCount != 0) {
        if (m_nRepeatCount == REPEAT_START) {
            OnLButtonPressed();
        } else {
            m_nRepeatCount++;
        }
    }
}

void CUIControlButtonPress::OnLButtonUp(int x, int y)
{
    m_nRepeatCount = 0;
    CUIControlButton::OnLButtonUp(x, y);
}

void CUIControlButtonPress::KillFocus()
{
    m_nRepeatCount = 0;
    CUIControlButton::KillFocus();
}
