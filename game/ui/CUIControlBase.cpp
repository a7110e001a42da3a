// CUIControlBase (see the header).
#include "CUIControlBase.h"

#include "COmnCursor.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidFont.h"
#include "TsAssert.h"

namespace {

// The cursor number and the game's cursor state while a tooltip is shown.
const INT CURSOR_TOOLTIP = 101;

// NULL until the application object exists, so callers test the result.
COmnCursor* Cursor()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pObjectCursor : NULL;
}

// Whether the cursor still shows a tooltip.
BOOL CursorInToolTipState()
{
    COmnCursor* pCursor = Cursor();
    if (pCursor != NULL && pCursor->m_nCurrentCursor == CURSOR_TOOLTIP) {
        return TRUE;
    }
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    // The relaxed load reads this one value without tearing but orders no other memory; do not
    // rely on it to publish further game state.
    return pGame != NULL && pGame->m_nIconIndex.load(std::memory_order_relaxed) == CURSOR_TOOLTIP;
}

} // namespace

CUIControlBase::CUIControlBase(CUIPanel* pPanel, const CHU_CONTROL* pControlInfo, DWORD nControlFlags)
    : m_pPanel(pPanel)
    , m_nID(0)
    , m_nX(0)
    , m_nY(0)
    , m_nWidth(0)
    , m_nHeight(0)
    , m_bActive(1)
    , m_bNeedMouseMove(0)
    , m_bReceiveMouseMove(0)
    , m_rClip { 0, 0, 0, 0 }
    , m_bInactiveRender(FALSE)
    , m_nControlFlags(nControlFlags)
    , m_bToolTipShown(FALSE)
    , m_nToolTipStrRef(static_cast<STRREF>(-1))
    , m_nToolTipKey1(-1)
    , m_nToolTipKey2(-1)
{
    TESSEL_ASSERT_MSG(pControlInfo != NULL, "controlInfo != NULL");
    const BOOL bDouble = pPanel != NULL && pPanel->m_pManager != NULL && pPanel->m_pManager->m_bDoubleSize;
    // The record holds single-size coordinates. Under a double-size manager, x 10 and width 50
    // become 20 and 100, and all later geometry works in the scaled units.
    const int nScale = bDouble ? 2 : 1;
    m_nID = pControlInfo->nId;
    m_nX = pControlInfo->x * nScale;
    m_nY = pControlInfo->y * nScale;
    m_nWidth = pControlInfo->nWidth * nScale;
    m_nHeight = pControlInfo->nHeight * nScale;
    // Must follow the storing of m_pPanel, because the call also raises the panel's flag.
    if ((pControlInfo->nFlags & 0x01) != 0) {
        SetNeedMouseMove();
    }
}

CUIControlBase::~CUIControlBase() = default;

void CUIControlBase::SetActive(BOOL bActive)
{
    m_bActive = bActive ? 1 : 0;
}

BOOL CUIControlBase::IsOver(const POINT* /*pPoint*/)
{
    return TRUE;
}

void CUIControlBase::KillFocus() { }
void CUIControlBase::SetFocus() { }
void CUIControlBase::OnMouseMove(int /*x*/, int /*y*/) { }

BOOL CUIControlBase::OnLButtonDown(int /*x*/, int /*y*/)
{
    // FALSE reports the press as not taken; CUIControlButton answers TRUE when it handles one.
    return FALSE;
}

void CUIControlBase::OnLButtonUp(int /*x*/, int /*y*/) { }

BOOL CUIControlBase::OnLButtonDblClk(int /*x*/, int /*y*/)
{
    return FALSE;
}

BOOL CUIControlBase::OnRButtonDown(int /*x*/, int /*y*/)
{
    return FALSE;
}

void CUIControlBase::OnRButtonUp(int /*x*/, int /*y*/) { }
void CUIControlBase::OnKeyDown(WORD /*nKey*/) { }
// Shows the tooltip once it is due and then leaves it alone until ResetToolTip is called or the
// cursor drops out of its tooltip state.
void CUIControlBase::ActivateToolTip(BOOL bOver)
{
    if (!bOver || !IsVisible() || m_pPanel == NULL || !m_pPanel->m_bActive) {
        return;
    }
    // The flag alone is not enough: it stays set when something else changes the cursor. In that
    // case the code goes on and may show the tooltip again.
    if (m_bToolTipShown && CursorInToolTipState()) {
        return;
    }
    CUIManager* pManager = GetManager();
    if (pManager == NULL) {
        return;
    }
    const LONG nDelay = CUIManager::GetToolTipDelay();
    // A delay of 0x7FFFFFFF switches the timed tooltip off, and only the manager's force flag can
    // then show it. Otherwise the counter has to reach the delay: with a delay of 20, a count of
    // 19 is too early and 20 is due.
    const BOOL bDue = pManager->m_bForceToolTip || (nDelay != 0x7FFFFFFF && nDelay <= pManager->m_nToolTipCounter);
    if (!bDue) {
        return;
    }
    DisplayToolTip();
    m_bToolTipShown = TRUE;
}

STRREF CUIControlBase::GetToolTipStrRef()
{
    return m_nToolTipStrRef;
}

void CUIControlBase::ResetToolTip()
{
    m_bToolTipShown = FALSE;
}

void CUIControlBase::SetToolTipStrRef(STRREF strref)
{
    m_nToolTipStrRef = strref;
    // Clearing the reference also drops the keys and the text, which would otherwise still be
    // passed to the cursor. Any other reference leaves them untouched.
    if (strref == static_cast<STRREF>(-1)) {
        SetToolTip(0xFFFF, 0xFFFF, CString());
    }
}

void CUIControlBase::SetToolTip(WORD nKey1, WORD nKey2, const CString& sText)
{
    // The cast turns 0xFFFF into -1, the value the constructor gives to both keys.
    m_nToolTipKey1 = static_cast<SHORT>(nKey1);
    m_nToolTipKey2 = static_cast<SHORT>(nKey2);
    // Refreshed often with the same text (the action bar's function keys): kept when unchanged.
    if (m_sToolTipText != sText) {
        m_sToolTipText = sText;
    }
}

void CUIControlBase::DisplayToolTip()
{
    COmnCursor* pCursor = Cursor();
    if (pCursor != NULL) {
        pCursor->SetToolTip(&m_nToolTipStrRef, this, m_nToolTipKey1, m_nToolTipKey2, m_sToolTipText);
    }
}

BOOL CUIControlBase::GetInactiveRender()
{
    return m_bInactiveRender;
}

void CUIControlBase::SetInactiveRender(BOOL bOn)
{
    m_bInactiveRender = bOn ? TRUE : FALSE;
}

BOOL CUIControlBase::NeedRender()
{
    return FALSE;
}

CUIManager* CUIControlBase::GetManager() const
{
    return m_pPanel != NULL ? m_pPanel->m_pManager : NULL;
}

CTavrelEngine* CUIControlBase::GetEngine() const
{
    CUIManager* pManager = GetManager();
    return pManager != NULL ? pManager->m_pEngine : NULL;
}

void CUIControlBase::SetNeedMouseMove()
{
    // The panel's flag is raised with the control's, so one such control is enough to mark the
    // whole panel. Neither flag is lowered here.
    m_bNeedMouseMove = 1;
    if (m_pPanel != NULL) {
        m_pPanel->m_bNeedMouseMove = 1;
    }
}

void CUIControlBase::SetReceiveMouseMove()
{
    m_bReceiveMouseMove = 1;
    if (m_pPanel != NULL) {
        m_pPanel->m_bReceiveMouseMove = 1;
    }
}

BOOL CUIControlBase::IsOnControl(int x, int y) const
{
    // The point is relative to the panel, as m_nX and m_nY are; GetScreenRect is what adds the
    // origin. Both edges count as inside: at x 10 with width 50, 10 and 60 are both hits.
    return x >= m_nX && x <= m_nX + m_nWidth && y >= m_nY && y <= m_nY + m_nHeight;
}

RECT CUIControlBase::GetScreenRect() const
{
    const POINT ptOrigin = m_pPanel != NULL ? m_pPanel->m_ptOrigin : POINT { 0, 0 };
    return RECT { ptOrigin.x + m_nX, ptOrigin.y + m_nY, ptOrigin.x + m_nX + m_nWidth, ptOrigin.y + m_nY + m_nHeight };
}

namespace {

// Whether the font's height query may read frame 0 of nSequence: always for a system font (its
// heights come from the font), else when the BAM holds that frame.
BOOL FontHeightReadable(CVidFont& font, WORD nSequence, BOOL bDemanded)
{
    if (g_pTessel != NULL && g_pTessel->IsWindowsFont() && !g_pTessel->OverrideWindowsFont(font.GetResRef())) {
        return TRUE;
    }
    // Without a loaded resource or a frame in the sequence there is nothing to measure, and the
    // callers below answer 0 instead of asking the font.
    return font.m_cResCell.GetRes() != NULL && font.GetSequenceLength(nSequence, bDemanded) > 0;
}

} // namespace

// Line height is read from sequence 1. The result can be 0, so code that divides by it must guard,
// as the CUIControlButton constructor does.
SHORT UIFontHeight(CVidFont& font, BOOL bDemanded)
{
    return FontHeightReadable(font, 1, bDemanded) ? font.GetFontHeight(bDemanded) : 0;
}

// The base height comes from sequence 0, so a font may yield one of the two heights and 0 for the
// other.
SHORT UIFontBaseHeight(CVidFont& font, BOOL bDemanded)
{
    return FontHeightReadable(font, 0, bDemanded) ? font.GetBaseHeight(bDemanded) : 0;
}
