// CScreenPriestSpell: the priest book's construction, layout and caster rule.
#include "CScreenPriestSpell.h"

#include "CGameSprite.h"
#include "CUIPanel.h"
#include "TavrelSoundNames.h"

// Supplies the priest version of the shared spell book with its layout, page sound and initial
// panel state, and decides which characters count as divine casters.
CScreenPriestSpell::CScreenPriestSpell()
    : CScreenSpellBook(TRUE, NUM_LEVELS)
{
}

CScreenPriestSpell::~CScreenPriestSpell() = default;

CResRef CScreenPriestSpell::GetLayoutName() const
{
    return CResRef("GUIPR");
}

const CResRef& CScreenPriestSpell::GetPageSound() const
{
    return g_resSoundPageTurn;
}

void CScreenPriestSpell::InitPanels()
{
    for (DWORD nPanel : { PANEL_INFO, PANEL_ERROR_1, PANEL_ERROR_2 }) {
        // A panel the layout lacks is skipped.
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            pPanel->SetControlsActive(FALSE);
        }
    }
}

BOOL CScreenPriestSpell::IsDivineCaster(CGameSprite& sprite)
{
    const CAIObjectType& type = sprite.GetAIType();
    if (type.IsClass(CLASS_CLERIC, TRUE) || type.IsClass(CLASS_DRUID, TRUE) || type.IsClass(CLASS_RANGER, TRUE)) {
        return TRUE;
    }
    // A paladin qualifies only while the KIT_NO_PRIEST_SPELLS bit is clear; the three classes
    // above qualify whatever their kit.
    return type.IsClass(CLASS_PALADIN, TRUE) && (sprite.GetKit() & KIT_NO_PRIEST_SPELLS) == 0;
}
