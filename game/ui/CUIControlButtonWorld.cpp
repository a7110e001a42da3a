// The world screen's action-bar, party-AI and select-all buttons (see CUIControlButtonWorld.h).
#include "CUIControlButtonWorld.h"

#include "COmnButtonArray.h"
#include "COmnGame.h"
#include "CUIManager.h"
#include "UISharedHelpers.h"

namespace {

// The party-AI button's tooltips while the party AI is on and off.
constexpr STRREF TOOLTIP_AI_ON = 15918;
constexpr STRREF TOOLTIP_AI_OFF = 15917;

// Gives NULL while no game exists, so callers need one test to cover both a missing game and a
// missing bar.
COmnButtonArray* ButtonArray()
{
    COmnGame* pGame = UIShared::Game();
    return pGame != NULL ? pGame->GetButtonArray() : NULL;
}

} // namespace

CUIControlButtonWorldAction::CUIControlButtonWorldAction(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON | MOUSE_RBUTTON, 0)
{
}

CUIControlButtonWorldAction::~CUIControlButtonWorldAction() = default;

BOOL CUIControlButtonWorldAction::Render(BOOL bForce)
{
    // A hidden button draws nothing even when forced; a visible one with no passes left draws when
    // bForce is set.
    if (!IsVisible() || (m_nRenderCount == 0 && !bForce)) {
        return FALSE;
    }
    COmnButtonArray* pBar = ButtonArray();
    if (pBar == NULL) {
        return CUIControlButton::Render(bForce);
    }
    const INT nButton = static_cast<INT>(m_nID);
    // The control takes the button's disabled state before it draws.
    m_bSepia = pBar->IsButtonDisabled(nButton);
    CUIManager* pManager = GetManager();
    // The pass is taken before drawing, and bTaken remembers whether this call took one. It can be
    // TRUE only when pManager is not NULL, which the restore below relies on.
    const BOOL bTaken = pManager != NULL && pManager->DecrementRenderCount(m_nRenderCount);
    const RECT r = GetScreenRect();
    const POINT pt = { r.left, r.top };
    if (!pBar->RenderButton(pt, m_rClip, m_bPressed, nButton)) {
        // The bar drew no background: the button draws its own frame, with its render pass
        // given back first.
        if (bTaken) {
            // With one pass pending, the count went from 1 to 0 above and goes back to 1 here, so
            // the base Render finds it and can count it itself. The counter is changed under
            // m_csInvalidate.
            pManager->m_csInvalidate.Lock();
            m_nRenderCount++;
            pManager->m_csInvalidate.Unlock();
        }
        if (!CUIControlButton::Render(bForce)) {
            return FALSE;
        }
    }
    // The icon comes after the background, whichever of the two paths drew it, so that it lies on
    // top.
    pBar->RenderIcon(pt, m_rClip, m_bPressed, nButton);
    return TRUE;
}

void CUIControlButtonWorldAction::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (COmnButtonArray* pBar = ButtonArray()) {
        // The control's ID in the panel doubles as the button's index in the bar, here as in
        // Render.
        pBar->OnLButtonPressed(static_cast<INT>(m_nID));
    }
}

void CUIControlButtonWorldAction::OnRButtonClick(int /*x*/, int /*y*/)
{
    if (COmnButtonArray* pBar = ButtonArray()) {
        pBar->OnRButtonPressed(static_cast<INT>(m_nID));
    }
}

CUIControlButtonWorldToggleAI::CUIControlButtonWorldToggleAI(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // The look of the party AI switched on.
    m_nToolTipKey1 = 29;
    m_nToolTipStrRef = TOOLTIP_AI_ON;
    // The click handler moves both frames by 2 from where they stand, so the starting offset and
    // the handler belong together. A normal frame of 0 becomes 2 here, goes back to 0 when a click
    // turns the AI off, and returns to 2 on the next.
    m_nNormalFrame = static_cast<WORD>(m_nNormalFrame + 2);
    m_nPressedFrame = static_cast<WORD>(m_nPressedFrame + 2);
    SetFrame(m_nNormalFrame);
}

CUIControlButtonWorldToggleAI::~CUIControlButtonWorldToggleAI() = default;

void CUIControlButtonWorldToggleAI::OnLButtonClick(int /*x*/, int /*y*/)
{
    COmnGame* pGame = UIShared::Game();
    if (pGame == NULL) {
        return;
    }
    pGame->m_bPartyAI = pGame->m_bPartyAI ? FALSE : TRUE;
    if (pGame->m_bPartyAI) {
        m_nToolTipStrRef = TOOLTIP_AI_ON;
        m_nNormalFrame = static_cast<WORD>(m_nNormalFrame + 2);
        m_nPressedFrame = static_cast<WORD>(m_nPressedFrame + 2);
    } else {
        m_nToolTipStrRef = TOOLTIP_AI_OFF;
        m_nNormalFrame = static_cast<WORD>(m_nNormalFrame - 2);
        m_nPressedFrame = static_cast<WORD>(m_nPressedFrame - 2);
    }
    // The frame on show is a separate state from m_nNormalFrame, so it is set again after the
    // shift and before the repaint is requested.
    SetFrame(m_nNormalFrame);
    InvalidateRect();
}

CUIControlButtonWorldSelectAll::CUIControlButtonWorldSelectAll(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    m_sToolTipText = "=";
    m_nToolTipStrRef = 10485;
}

CUIControlButtonWorldSelectAll::~CUIControlButtonWorldSelectAll() = default;

void CUIControlButtonWorldSelectAll::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (COmnGame* pGame = UIShared::Game()) {
        pGame->SelectAllCharacters(TRUE);
    }
}

void CUIControlButtonWorldSelectAll::OnLButtonDoubleClick(int /*x*/, int /*y*/)
{
    if (COmnGame* pGame = UIShared::Game()) {
        pGame->CenterViewOnGroup();
    }
}
