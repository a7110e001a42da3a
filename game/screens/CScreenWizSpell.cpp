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

constexpr DWORD INACTIVE_PANELS[] = { CScreenSpellBook::PANEL_INFO, CScreenWizSpell::PANEL_ERROR_1,
    CScreenWizSpell::PANEL_ERROR_2, CScreenWizSpell::PANEL_CONTINGENCY, CScreenWizSpell::PANEL_REVIEW };

} // namespace

CScreenWizSpell::CScreenWizSpell()
    : CScreenSpellBook(FALSE, NUM_LEVELS)
{
}

CScreenWizSpell::~CScreenWizSpell() = default;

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
    m_bMemorizeBook = TRUE;
    for (DWORD nPanel : INACTIVE_PANELS) {
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            pPanel->SetControlsActive(FALSE);
        }
    }
}

void CScreenWizSpell::EngineActivated()
{
    m_bSilentCancel = FALSE;
    CScreenSpellBook::EngineActivated();
}

void CScreenWizSpell::CleanUp()
{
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
    CScreenSpellBook::ResetPopupPanel(nPanel);
}

void CScreenWizSpell::ActivatePopupPanel(DWORD nPanel)
{
    if (nPanel == PANEL_BOOK) {
        UpdateMainPanel();
        return;
    }
    CScreenSpellBook::ActivatePopupPanel(nPanel);
}

BOOL CScreenWizSpell::IsDoneButtonClickable()
{
    return CScreenSpellBook::IsDoneButtonClickable();
}

void CScreenWizSpell::OnDoneButtonClick()
{
    CScreenSpellBook::OnDoneButtonClick();
}

void CScreenWizSpell::OnCancelButtonClick()
{
    CScreenSpellBook::OnCancelButtonClick();
}

BOOL CScreenWizSpell::OnErrorStateButton(INT nState, INT nButton, CGameSprite& sprite)
{
    switch (nState) {
    case ERROR_ERASE:
        DismissPopup();
        if (nButton == 0) {
            EraseSpell(&sprite, m_resInfoSpell);
            DismissPopup();
            UpdateMainPanel();
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- stored spells ----

void CScreenWizSpell::StartContingency(BYTE nMaxLevel, BYTE nSpells, SHORT nMode, const CString& sSourceSpell)
{
    m_nContingencyMaxLevel = std::min(nMaxLevel, MAX_CONTINGENCY_LEVELS);
    m_nContingencySpells = std::min(nSpells, MAX_CONTINGENCY_SPELLS);
    m_nContingencyMode = nMode;
    m_resSourceSpell = sSourceSpell;
    CEngine* pActive = g_pTessel != nullptr ? g_pTessel->m_pActiveEngine : nullptr;
    if (pActive == this) {
        return;
    }
    m_pReturnEngine = pActive;
    if (pActive != nullptr) {
        pActive->SelectEngine(this);
    }
}
