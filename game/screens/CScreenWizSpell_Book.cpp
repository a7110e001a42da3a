// CScreenWizSpell: the mage book's page (the memorising and the sorcerer's layouts, the
// contingencies button), the level buttons, the information popup's Erase and erasing.
#include "CScreenWizSpell.h"

#include "CContingency.h"
#include "CContingencyList.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameSprite.h"
#include "CScreenWizSpellControls.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

using ScreenStoreSupport::CObjectAccess;

namespace {

constexpr STRREF STRREF_SPELLS_LEFT = 61256;
constexpr STRREF STRREF_ERASE = 63745;
constexpr STRREF STRREF_ERASE_YES = 17507;
constexpr STRREF STRREF_CANCEL = 13727;

} // namespace

// The class alone decides here: a character of any of these three counts, even before having a
// spell to show.
BOOL CScreenWizSpell::IsArcaneCaster(CGameSprite& sprite)
{
    const CAIObjectType& type = sprite.GetAIType();
    return type.IsClass(CLASS_MAGE, TRUE) || type.IsClass(CLASS_SORCERER, TRUE) || type.IsClass(CLASS_BARD, TRUE);
}

// The first record with the one-shot flag settles the answer, so one is enough to show the
// contingencies button; an empty list gives FALSE. GetNext moves pos on, which is why the loop has
// no step of its own.
BOOL CScreenWizSpell::HasBookContingency(CGameSprite& sprite)
{
    CContingencyList& list = sprite.m_derivedStats.m_contingencies;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const auto* pRecord = static_cast<const CContingency*>(list.GetNext(pos));
        if (pRecord != NULL && (pRecord->m_flags & CContingency::FLAG_ONE_SHOT) != 0) {
            return TRUE;
        }
    }
    return FALSE;
}

void CScreenWizSpell::GoToSpellLevel(INT nLevel)
{
    // Levels count from 0, so with nine levels the range is 0 to 8. A request outside it is
    // dropped before the sound plays.
    if (nLevel < 0 || nLevel >= m_nLevels) {
        return;
    }
    PlayGUISound(GetPageSound());
    SetSpellLevel(nLevel);
}

BOOL CScreenWizSpell::UpdateLayout(CGameSprite& sprite, BOOL /*bCaster*/)
{
    // A sorcerer gets the other layout, and every other class takes the memorising one. The choice
    // is kept in m_bMemorizeBook, which UpdateSpellInfoPanel needs for the Erase button.
    const BOOL bMemorize = !sprite.GetAIType().IsClass(CLASS_SORCERER, TRUE);
    m_bMemorizeBook = bMemorize;
    CUIPanel* pShown = m_cUIManager.GetPanel(bMemorize ? PANEL_BOOK : PANEL_SORCERER);
    CUIPanel* pOther = m_cUIManager.GetPanel(bMemorize ? PANEL_SORCERER : PANEL_BOOK);
    if (pShown == NULL || pOther == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return bMemorize;
    }
    pShown->SetInactiveRender(TRUE);
    pOther->SetActive(TRUE);
    pOther->SetActive(FALSE);
    pOther->SetInactiveRender(FALSE);
    if (!bMemorize) {
        // What of the level can still be cast, of its slots.
        INT nReady = 0;
        // The first NULL entry ends the level's list. Five entries with two still flagged as
        // memorised, on a level of five slots, give 2/5 in the label.
        for (INT i = 0;; i++) {
            CCreatureFileMemorizedSpell* pEntry = sprite.GetMemorizedSpellMage(m_nSpellLevel, i);
            if (pEntry == NULL) {
                break;
            }
            if ((pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0) {
                nReady++;
            }
        }
        const INT nSlots = sprite.GetActiveStats()->m_memorizationMage[m_nSpellLevel].m_nMemorizable;
        SetLabelText(pShown, LABEL_SPELLS_LEFT, "%s %d/%d", static_cast<const char*>(FetchString(STRREF_SPELLS_LEFT)),
            nReady, nSlots);
    }
    if (auto* pButton = dynamic_cast<CUIControlButtonWizSpellContingencies*>(pShown->GetControl(CONTROL_CONTINGENCIES))) {
        pButton->SetShown(HasBookContingency(sprite));
    }
    return bMemorize;
}

// ---- the information popup ----

void CScreenWizSpell::OnSpellSlotRightClick(DWORD nControlId, const CResRef& cResSpell)
{
    if (cResSpell.IsEmpty()) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // UpdateSpellInfoPanel tests this id, so it is stored before the base class handles the click.
    m_nInfoControlId = nControlId;
    CScreenSpellBook::OnSpellSlotRightClick(nControlId, cResSpell);
}

void CScreenWizSpell::UpdateSpellInfoPanel(CUIPanel* pPanel)
{
    CScreenSpellBook::UpdateSpellInfoPanel(pPanel);
    if (pPanel == NULL) {
        return;
    }
    auto* pErase = dynamic_cast<CUIControlButton*>(pPanel->GetControl(CONTROL_INFO_ERASE));
    if (pErase == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pErase != NULL", NULL);
        return;
    }
    // Erase needs three things at once: the memorising layout, a popup opened from a control
    // numbered CONTROL_FIRST_KNOWN or higher, and m_bOwnCharacter. Otherwise the popup shows
    // without the button.
    const BOOL bErase = m_bMemorizeBook && m_nInfoControlId >= CONTROL_FIRST_KNOWN && m_bOwnCharacter;
    pErase->SetActive(bErase);
    pErase->SetInactiveRender(bErase);
}

void CScreenWizSpell::OnEraseButtonClick()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CObjectAccess access(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    // With questions turned on this only opens the popup, and the spell stays until it is
    // answered. Otherwise the spell goes at once, and the page is redrawn before the popup closes.
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_bConfirmQuestions) {
        OpenErrorPopup(ERROR_ERASE, STRREF_ERASE, STRREF_ERASE_YES, STRREF_CANCEL, 2);
    } else {
        EraseSpell(pSprite, m_resInfoSpell);
        UpdateMainPanel();
        DismissPopup();
    }
}

void CScreenWizSpell::EraseSpell(CGameSprite* pSprite, const CResRef& cResSpell)
{
    if (pSprite == NULL) {
        return;
    }
    // The quick slots and buttons come first, then the memorised spell, then the known one it came
    // from. Both removals use m_nSpellLevel, so the spell must belong to the level the book now
    // shows.
    pSprite->RefreshQuickSlots(cResSpell, 0, TRUE, FALSE);
    pSprite->UpdateButtonArray(255);
    pSprite->RemoveMemorizedSpellMage(m_nSpellLevel, cResSpell);
    pSprite->RemoveKnownSpellMage(cResSpell, m_nSpellLevel);
}
