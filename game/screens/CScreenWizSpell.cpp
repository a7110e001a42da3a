// CScreenWizSpell (TEMPORARY (the spell books, area map, store and load/save controls issue); see the
// header).
#include "CScreenWizSpell.h"

#include <algorithm>

#include "CTessel.h"
#include "StandInScreen.h"

CScreenWizSpell::CScreenWizSpell()
{
    SelectVideoMode(0);
}

CScreenWizSpell::~CScreenWizSpell() = default;

void CScreenWizSpell::EngineActivated()
{
    StandInScreenActivated("CScreenWizSpell");
}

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
