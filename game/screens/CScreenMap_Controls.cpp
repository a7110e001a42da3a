// The area map screen's own controls (see CScreenMapControls.h).
#include "CScreenMapControls.h"

// ---- CUIControlButtonMapNote ----

CUIControlButtonMapNote::CUIControlButtonMapNote(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_RBUTTON, 0)
{
    SetNeedMouseMove();
    m_nNormalFrame = 0;
    m_nPressedFrame = 1;
    SetFrame(0);
}

CUIControlButtonMapNote::~CUIControlButtonMapNote() = default;

BOOL CUIControlButtonMapNote::Render(BOOL bForce)
{
    if (!m_bShown) {
        return FALSE;
    }
    return CUIControlButton::Render(bForce);
}

void CUIControlButtonMapNote::SetSequence(WORD nSequence)
{
    m_vidCell.SetSequence(nSequence);
    InvalidateRect();
}
