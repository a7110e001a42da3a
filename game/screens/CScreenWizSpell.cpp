// CScreenWizSpell: the mage book's construction, layout loading, activation, clean-up, popups and
// message states of its own; the selection of stored spells (StartContingency).
#include "CScreenWizSpell.h"

#include <algorithm>

#include "CGameSprite.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "TavrelSoundNames.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// The popups start off; so do the two message panels of the layout that this book never opens (4
// and 5), which would otherwise be drawn over the page.
constexpr DWORD INACTIVE_PANELS[] = { CScreenSpellBook::PANEL_INFO, CScreenWizSpell::PANEL_ERROR_1,
    CScreenWizSpell::PANEL_ERROR_2, CScreenWizSpell::PANEL_CONTINGENCY, CScreenWizSpell::PANEL_REVIEW, 4, 5 };

} // namespace

CScreenWizSpell::CScreenWizSpell()
    : CScreenSpellBook(FALSE, NUM_LEVELS)
{
}

CScreenWizSpell::~CScreenWizSpell() = default;

// Answers the base book's question of which layout to load, so the page and the popups of this
// book come from one layout resource.
CResRef CScreenWizSpell::GetLayoutName() const
{
    return CResRef("GUIMG");
}

const CResRef& CScreenWizSpell::GetPageSound() const
{
    return g_resSoundSpellLevel;
}

void CScreenWizSpell::InitPanels()
{
    m_cUIManager.MovePanelAfter(PANEL_SORCERER, PANEL_BOOK);
    // GetMainPanelId reads this flag, so until something clears it the main panel is PANEL_BOOK
    // and not PANEL_SORCERER.
    m_bMemorizeBook = TRUE;
    for (DWORD nPanel : INACTIVE_PANELS) {
        // A listed panel that the layout does not hold comes back as NULL and is skipped.
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            pPanel->SetControlsActive(FALSE);
        }
    }
}

void CScreenWizSpell::EngineActivated()
{
    // Lowered before the base activation runs, so a cancel during or after it is not treated as a
    // silent one.
    m_bSilentCancel = FALSE;
    CScreenSpellBook::EngineActivated();
}

void CScreenWizSpell::CleanUp()
{
    // The flag is up only while the base clean-up runs. It must be raised before that call and
    // lowered after it, or later cancels would stay silent.
    m_bSilentCancel = TRUE;
    CScreenSpellBook::CleanUp();
    m_bSilentCancel = FALSE;
}

DWORD CScreenWizSpell::GetMainPanelId()
{
    return m_bMemorizeBook ? PANEL_BOOK : PANEL_SORCERER;
}

// ---- popups ----

void CScreenWizSpell::ResetPopupPanel(DWORD nPanel)
{
    switch (nPanel) {
    case PANEL_CONTINGENCY:
        ResetContingencyPanel(m_cUIManager.GetPanel(nPanel));
        break;
    case PANEL_REVIEW:
        ResetReviewPanel(m_cUIManager.GetPanel(nPanel));
        break;
    default:
        CScreenSpellBook::ResetPopupPanel(nPanel);
        break;
    }
}

// The contingency and review panels refresh their own contents and PANEL_BOOK redraws the main
// page; other ids fall through to the base book.
void CScreenWizSpell::ActivatePopupPanel(DWORD nPanel)
{
    switch (nPanel) {
    case PANEL_BOOK:
        UpdateMainPanel();
        break;
    case PANEL_CONTINGENCY:
        UpdateContingencyPanel(m_cUIManager.GetPanel(nPanel));
        break;
    case PANEL_REVIEW:
        UpdateReviewPanel(m_cUIManager.GetPanel(nPanel));
        break;
    default:
        CScreenSpellBook::ActivatePopupPanel(nPanel);
        break;
    }
}

BOOL CScreenWizSpell::IsDoneButtonClickable()
{
    CUIPanel* pTop = GetTopPopup();
    if (pTop != NULL && pTop->m_nID == PANEL_CONTINGENCY) {
        return IsContingencyDoneClickable();
    }
    if (pTop != NULL && pTop->m_nID == PANEL_REVIEW) {
        // The review panel has nothing to complete before closing, so its Done button is always
        // available.
        return TRUE;
    }
    return CScreenSpellBook::IsDoneButtonClickable();
}

void CScreenWizSpell::OnDoneButtonClick()
{
    CUIPanel* pTop = GetTopPopup();
    const DWORD nPanel = pTop != NULL ? pTop->m_nID : 0;
    // With no popup open nPanel is 0, and the call goes to the base book before this method takes
    // the render lock.
    if (nPanel != PANEL_CONTINGENCY && nPanel != PANEL_REVIEW) {
        CScreenSpellBook::OnDoneButtonClick();
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // Asked again under the lock, so an incomplete contingency is not accepted even if the click
    // got this far.
    if (!IsDoneButtonClickable()) {
        return;
    }
    if (nPanel == PANEL_REVIEW) {
        DismissPopup();
    } else {
        OnContingencyDone();
    }
}

void CScreenWizSpell::OnCancelButtonClick()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CUIPanel* pTop = GetTopPopup();
    const DWORD nPanel = pTop != NULL ? pTop->m_nID : 0;
    if (nPanel == PANEL_CONTINGENCY) {
        OnContingencyCancel();
    } else if (nPanel == PANEL_REVIEW) {
        DismissPopup();
    } else {
        CScreenSpellBook::OnCancelButtonClick();
    }
}

BOOL CScreenWizSpell::OnErrorStateButton(INT nState, INT nButton, CGameSprite& sprite)
{
    switch (nState) {
    case ERROR_CANCEL_CONTINGENCY:
        if (nButton == 0) {
            // Button 0 confirms giving up the contingency; the other answer closes just the
            // message, leaving the contingency panel as it was.
            CancelContingency(TRUE);
        } else {
            DismissPopup();
        }
        return TRUE;
    case ERROR_DISPEL:
        // The message goes first for either answer. After a confirmed dispel the review panel is
        // refreshed, so its rows no longer show the old list.
        DismissPopup();
        if (nButton == 0) {
            DispelContingency(sprite);
            ActivatePopupPanel(PANEL_REVIEW);
        }
        return TRUE;
    case ERROR_ERASE:
        DismissPopup();
        if (nButton == 0) {
            EraseSpell(&sprite, m_resInfoSpell);
            // The first DismissPopup closed the message; this second one closes the popup beneath
            // it. It comes after EraseSpell, which still needs m_resInfoSpell, and the main page
            // is then rebuilt without the spell.
            DismissPopup();
            UpdateMainPanel();
        }
        return TRUE;
    default:
        // FALSE tells the caller that the state is not one of this book's own.
        return FALSE;
    }
}

