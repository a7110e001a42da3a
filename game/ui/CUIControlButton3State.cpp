// CUIControlButton3State (see CUIControlButton.h).
#include "CUIControlButton.h"

// Draws a button in one of three looks, disabled, selected or unselected, picked from its flags
// each time it is rendered. A click flips the selected flag, which only asks for a redraw; Render
// then sets the matching frame and leaves the drawing to the base button.
CUIControlButton3State::CUIControlButton3State(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, BYTE nMouseButtons, BYTE nControlFlags)
    : CUIControlButton(pPanel, pControlInfo, nMouseButtons, nControlFlags)
    // The selected look is frame 2 of the sequence, whatever the record's selected frame says.
    , m_nSelectedFrame(2)
    , m_nUnselectedFrame(m_nNormalFrame.load())
    , m_bSelected(FALSE)
{
}

CUIControlButton3State::~CUIControlButton3State() = default;

BOOL CUIControlButton3State::Render(BOOL bForce)
{
    // While the button is held its current frame is left alone, so the pressed look is not
    // overwritten.
    if (!m_bPressed) {
        if (!m_bEnabled) {
            SetFrame(m_nDisabledFrame);
        } else if (m_bSelected) {
            SetFrame(m_nSelectedFrame);
        } else {
            SetFrame(m_nUnselectedFrame);
        }
    }
    return CUIControlButton::Render(bForce);
}

void CUIControlButton3State::OnLButtonClick(int /*x*/, int /*y*/)
{
    SetSelected(!m_bSelected);
}

void CUIControlButton3State::SetSelected(BOOL bSelected)
{
    // Any nonzero value becomes TRUE before the comparison, so passing 2 to a selected button
    // counts as no change and asks for no redraw.
    bSelected = bSelected ? TRUE : FALSE;
    if (m_bSelected != bSelected) {
        m_bSelected = bSelected;
        InvalidateRect();
    }
}
