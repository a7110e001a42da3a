// CUIControlButton (see the header).
#include "CUIControlButton.h"

#include "CUIManager.h"
#include "CUIPanel.h"

CUIControlButton::CUIControlButton(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, BYTE nMouseButtons, BYTE nControlFlags)
    : CUIControlBase(pPanel, pControlInfo, nControlFlags)
    , m_nNormalFrame(pControlInfo != NULL ? pControlInfo->nFrameNormal : 0)
    , m_nPressedFrame(pControlInfo != NULL ? pControlInfo->nFramePressed : 0)
    , m_nDisabledFrame(pControlInfo != NULL ? pControlInfo->nFrameDisabled : 0)
    , m_nRenderCount(0)
    , m_bPressed(FALSE)
    , m_nMouseButtons(nMouseButtons)
    , m_pText(NULL)
    , m_ptPressedShift { 2, 2 }
    , m_bEnabled(TRUE)
    , m_nTextLines(0)
    , m_bSepia(FALSE)
    , m_bUsable(TRUE)
    , m_nTextFlags(0x100)
    , m_nMaxTextLines(0)
    , m_nButtonFlags(pControlInfo != NULL ? pControlInfo->nTextFlags : 0)
    , m_ptAnchor { 0, 0 }
{
}

CUIControlButton::~CUIControlButton()
{
    delete[] m_pText;
}

void CUIControlButton::KillFocus() { }
void CUIControlButton::OnMouseMove(int /*x*/, int /*y*/) { }
BOOL CUIControlButton::OnLButtonDown(int /*x*/, int /*y*/) { return FALSE; }
void CUIControlButton::OnLButtonUp(int /*x*/, int /*y*/) { }
BOOL CUIControlButton::OnLButtonDblClk(int /*x*/, int /*y*/) { return FALSE; }
BOOL CUIControlButton::OnRButtonDown(int /*x*/, int /*y*/) { return FALSE; }
void CUIControlButton::OnRButtonUp(int /*x*/, int /*y*/) { }

void CUIControlButton::InvalidateRect()
{
    if (IsVisible() && GetManager() != NULL) {
        GetManager()->SetRenderCount(m_nRenderCount, CUIManager::GetRedrawCount());
    }
}

BOOL CUIControlButton::Render(BOOL /*bForce*/) { return FALSE; }
BOOL CUIControlButton::NeedRender() { return IsVisible() && m_nRenderCount > 0; }
void CUIControlButton::OnLButtonClick(int /*x*/, int /*y*/) { }
void CUIControlButton::OnLButtonDoubleClick(int /*x*/, int /*y*/) { }
void CUIControlButton::OnRButtonClick(int /*x*/, int /*y*/) { }
void CUIControlButton::SetText(CString /*sText*/) { InvalidateRect(); }

void CUIControlButton::SetEnabled(BOOL bEnabled)
{
    m_bEnabled = bEnabled ? TRUE : FALSE;
    SetActive(bEnabled);
    SetInactiveRender(!bEnabled);
    InvalidateRect();
}

void CUIControlButton::SetUsable(BOOL bUsable)
{
    m_bUsable = bUsable;
}

int CUIControlButton::GetTextMargin() const
{
    return 2;
}

CUIControlButton3State::CUIControlButton3State(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, BYTE nMouseButtons, BYTE nControlFlags)
    : CUIControlButton(pPanel, pControlInfo, nMouseButtons, nControlFlags)
    , m_nSelectedFrame(2)
    , m_nUnselectedFrame(m_nNormalFrame)
    , m_bSelected(FALSE)
{
}

CUIControlButton3State::~CUIControlButton3State() = default;
BOOL CUIControlButton3State::Render(BOOL bForce) { return CUIControlButton::Render(bForce); }
void CUIControlButton3State::OnLButtonClick(int /*x*/, int /*y*/) { }

void CUIControlButton3State::SetSelected(BOOL bSelected)
{
    bSelected = bSelected ? TRUE : FALSE;
    if (m_bSelected != bSelected) {
        m_bSelected = bSelected;
        InvalidateRect();
    }
}

CUIControlButtonPress::CUIControlButtonPress(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
    , m_nRepeatCount(0)
{
}

CUIControlButtonPress::~CUIControlButtonPress() = default;
void CUIControlButtonPress::KillFocus() { }
BOOL CUIControlButtonPress::OnLButtonDown(int /*x*/, int /*y*/) { return FALSE; }
void CUIControlButtonPress::OnLButtonUp(int /*x*/, int /*y*/) { }
BOOL CUIControlButtonPress::OnLButtonDblClk(int /*x*/, int /*y*/) { return FALSE; }
void CUIControlButtonPress::ActivateToolTip(BOOL /*bOver*/) { }

CUIControlButtonIcon::CUIControlButtonIcon(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, 0, 0)
{
}

CUIControlButtonIcon::~CUIControlButtonIcon() = default;
BOOL CUIControlButtonIcon::OnLButtonDown(int /*x*/, int /*y*/) { return FALSE; }
void CUIControlButtonIcon::OnLButtonUp(int /*x*/, int /*y*/) { }
BOOL CUIControlButtonIcon::Render(BOOL /*bForce*/) { return FALSE; }
void CUIControlButtonIcon::SetIcon(const CResRef& cResIcon) { m_cResIcon = cResIcon; }

CUIControlButtonAnimation::CUIControlButtonAnimation(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, 0, 1)
    , m_bPlaying(FALSE)
{
}

CUIControlButtonAnimation::~CUIControlButtonAnimation() = default;
void CUIControlButtonAnimation::ActivateToolTip(BOOL /*bOver*/) { }
BOOL CUIControlButtonAnimation::Render(BOOL /*bForce*/) { return FALSE; }
void CUIControlButtonAnimation::SetAnimation(const CResRef& /*cResAnimation*/) { }
void CUIControlButtonAnimation::Play() { m_bPlaying = TRUE; }
void CUIControlButtonAnimation::Stop() { m_bPlaying = FALSE; }
