// CScreenCreateChar: the popups' reset and update operations, the ability roll, the starting
// experience with its snapshot, the import and the automatic spell choice.
//
// TEMPORARY (the character-generation-completion issue: the identity, ability, skill, spell,
// import, export and kit panels, the starting experience): the least that lets the
// eight steps run. A reset clears the panel's own choice (gender, race, class with kit,
// alignment), shows the panel's help text and leaves the counters the Done test reads at 0; the
// import and export resets offer an empty list. An update
// selects the choice button whose value is the creature's and enables Done by the Done test. The
// starting experience takes or restores the snapshot and sets the experience, then refreshes the
// main panel at once in place of the record screen's level-up pass; the import and the automatic
// spell choice are recorded in CStandInLog.
#include "CScreenCreateChar.h"

#include <cstdlib>
#include <cstring>

#include "CCreatureFileHeader.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CScreenCreateCharControls.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CStringList.h"

namespace {

// The panel's help text goes to its text display; a layout without that display shows none.
BOOL HasHelpDisplay(CUIPanel* pPanel, DWORD nControl)
{
    return pPanel != nullptr && dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nControl)) != nullptr;
}

// A choice button's control id and the value it stands for.
struct SChoice {
    DWORD nControl;
    DWORD nValue;
};

const SChoice GENDER_CHOICES[] = { { 2, 1 }, { 3, 2 } };
const SChoice RACE_CHOICES[] = { { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 6 }, { 6, 5 }, { 7, 4 }, { 8, 7 } };
const SChoice CLASS_CHOICES[] = { { 2, 2 }, { 3, 12 }, { 4, 6 }, { 5, 3 }, { 6, 11 }, { 7, 1 }, { 8, 4 },
    { 9, 5 }, { 15, 19 }, { 16, 20 }, { 17, 2 } };
const SChoice MULTICLASS_CHOICES[] = { { 2, 9 }, { 3, 8 }, { 4, 7 }, { 5, 13 }, { 6, 14 }, { 7, 15 },
    { 8, 16 }, { 9, 18 }, { 10, 10 }, { 11, 17 } };
const SChoice ALIGNMENT_CHOICES[]
    = { { 2, 17 }, { 3, 33 }, { 4, 49 }, { 5, 18 }, { 6, 34 }, { 7, 50 }, { 8, 19 }, { 9, 35 }, { 10, 51 } };

// The fighter kit of class button 17.
constexpr DWORD KIT_FIGHTER_BUTTON = 0x40000000;
// Selects the choice buttons whose value is nValue and deselects the others.
template <size_t N> void SelectChoice(CUIPanel* pPanel, const SChoice (&aChoices)[N], DWORD nValue)
{
    for (const SChoice& choice : aChoices) {
        CUIControlButton3State* pButton
            = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(choice.nControl));
        if (pButton != NULL) {
            pButton->SetSelected(choice.nValue == nValue);
        }
    }
}

} // namespace

// The panel's Done button (control 0, or 5, 6, 7 and 1 on panels 15, 18, 22 and 23) follows the
// Done test.
static void EnableDone(CScreenCreateChar* pScreen, CUIPanel* pPanel, CGameSprite* pSprite)
{
    DWORD nDone = 0;
    switch (pPanel->m_nID) {
    case CScreenCreateChar::PANEL_HATED_RACE:
        nDone = 5;
        break;
    case CScreenCreateChar::PANEL_CUSTOM_PORTRAIT:
        nDone = 6;
        break;
    case CScreenCreateChar::PANEL_KIT:
        nDone = 7;
        break;
    case CScreenCreateChar::PANEL_BIOGRAPHY:
        nDone = 1;
        break;
    default:
        break;
    }
    CUIControlButton* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(nDone));
    if (pDone != NULL && pScreen->GetTopPopup() == pPanel) {
        pDone->SetEnabled(pScreen->IsDoneButtonActive(pSprite));
    }
}

// ----- Abilities -----

INT CScreenCreateChar::RollDie(INT nSides, INT nCount, BOOL bDropLowest)
{
    INT nSum = 0;
    INT nLowest = nSides;
    for (INT n = 0; n < nCount; n++) {
        const INT nRoll = (nSides > 0 ? rand() % nSides : 0) + 1;
        nSum += nRoll;
        if (nRoll < nLowest) {
            nLowest = nRoll;
        }
    }
    return bDropLowest ? nSum - nLowest : nSum;
}

BOOL CScreenCreateChar::RollAbility(CGameSprite* /*pSprite*/, const CString& /*sMin*/,
    const CString& /*sMax*/, const CString& /*sMod*/, BYTE* /*pValue*/, BYTE* /*pMin*/, BYTE* /*pMax*/)
{
    return TRUE;
}

void CScreenCreateChar::RollAbilities(CGameSprite* pSprite)
{
    CStandInLog::Add("CScreenCreateChar::RollAbilities %ld", static_cast<long>(pSprite->m_id));
}

void CScreenCreateChar::ResetAbilityPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/)
{
    m_nExtraAbilityPoints = 0;
}

void CScreenCreateChar::UpdateAbilityPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

// ----- Identity panels -----

void CScreenCreateChar::ResetGenderPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    pSprite->m_typeAI.m_gender = 0;
    pSprite->m_typeAIOriginal.m_gender = 0;
    pSprite->m_typeAIPersistent.m_gender = 0;
    if (HasHelpDisplay(pPanel, 5)) {
        UpdateHelp(PANEL_GENDER, 5, 17236);
    }
}

void CScreenCreateChar::UpdateGenderPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    SelectChoice(pPanel, GENDER_CHOICES, pSprite->m_typeAI.GetGender());
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetRacePanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    pSprite->m_typeAI.m_race = 0;
    pSprite->m_typeAIOriginal.m_race = 0;
    pSprite->m_typeAIPersistent.m_race = 0;
    if (HasHelpDisplay(pPanel, 12)) {
        UpdateHelp(PANEL_RACE, 12, 17237);
    }
}

void CScreenCreateChar::UpdateRacePanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    SelectChoice(pPanel, RACE_CHOICES, pSprite->m_typeAI.GetRace());
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetClassPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    pSprite->m_typeAI.m_class = 0;
    pSprite->m_typeAIOriginal.m_class = 0;
    pSprite->m_typeAIPersistent.m_class = 0;
    pSprite->SetKit(0);
    if (HasHelpDisplay(pPanel, 13)) {
        UpdateHelp(PANEL_CLASS, 13, 17242);
    }
}

void CScreenCreateChar::UpdateClassPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    const BYTE nClass = pSprite->m_typeAI.GetClass();
    const BOOL bFighterKit = pSprite->GetKit() == KIT_FIGHTER_BUTTON;
    SelectChoice(pPanel, CLASS_CHOICES, nClass);
    // Buttons 2 and 17 share the fighter class: the kit tells them apart.
    if (nClass == 2) {
        if (CUIControlButton3State* pPlain = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(2))) {
            pPlain->SetSelected(!bFighterKit);
        }
        if (CUIControlButton3State* pKit = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(17))) {
            pKit->SetSelected(bFighterKit);
        }
    }
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetMultiClassPanel(CUIPanel* pPanel, CGameSprite* /*pSprite*/)
{
    if (HasHelpDisplay(pPanel, 12)) {
        UpdateHelp(PANEL_MULTICLASS, 12, 17244);
    }
}

void CScreenCreateChar::UpdateMultiClassPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    SelectChoice(pPanel, MULTICLASS_CHOICES, pSprite->m_typeAI.GetClass());
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetAlignmentPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    pSprite->m_typeAI.m_align = 0;
    pSprite->m_typeAIOriginal.m_align = 0;
    pSprite->m_typeAIPersistent.m_align = 0;
    if (HasHelpDisplay(pPanel, 11)) {
        UpdateHelp(PANEL_ALIGNMENT, 11, 9602);
    }
}

void CScreenCreateChar::UpdateAlignmentPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    SelectChoice(pPanel, ALIGNMENT_CHOICES, pSprite->m_typeAI.GetAlignment());
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetMageSchoolPanel(CUIPanel* pPanel, CGameSprite* /*pSprite*/)
{
    if (HasHelpDisplay(pPanel, 11)) {
        UpdateHelp(PANEL_MAGE_SCHOOL, 11, 17245);
    }
}

void CScreenCreateChar::UpdateMageSchoolPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetHatedRacePanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/)
{
    m_nTopHatedRace = 0;
}

void CScreenCreateChar::UpdateHatedRacePanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

// ----- Skill panels -----

void CScreenCreateChar::ResetThiefSkillsPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/)
{
    m_nThiefSkillPoints = 0;
    m_nTopThiefSkill = 0;
}

void CScreenCreateChar::UpdateThiefSkillsPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetProficiencyPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/)
{
    m_nProficiencySlots = 0;
}

void CScreenCreateChar::UpdateProficiencyPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetLearnSpellsPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/)
{
    m_nSpellsToLearn = 0;
    m_nSchoolSpellsLearned = 0;
    m_nSchoolSpellsMemorized = 0;
    m_nPanelHelpStrRef = 17250;
    m_nShownHelpStrRef = 17250;
    while (!m_lMageSpellChoices.IsEmpty()) {
        delete m_lMageSpellChoices.RemoveHead();
    }
}

void CScreenCreateChar::UpdateLearnSpellsPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

// ----- Import, export and kit panels -----

void CScreenCreateChar::ResetImportChoicePanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }

void CScreenCreateChar::ResetImportPanel(CUIPanel* pPanel, CGameSprite* /*pSprite*/)
{
    delete m_pCharacters;
    m_pCharacters = new CStringList(10);
    m_nCharacterSelection = -1;
    UpdateCharacterList(pPanel, 2, -1);
}

void CScreenCreateChar::UpdateImportPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetExportPanel(CUIPanel* pPanel, CGameSprite* /*pSprite*/)
{
    delete m_pCharacters;
    m_pCharacters = new CStringList(10);
    m_nCharacterSelection = -1;
    UpdateCharacterList(pPanel, 2, -1);
    if (CUIControlEdit* pEdit = dynamic_cast<CUIControlEdit*>(pPanel->GetControl(7))) {
        pEdit->SetText(CString(""));
    }
}

void CScreenCreateChar::UpdateExportPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetKitPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }

void CScreenCreateChar::UpdateKitPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::UpdateCharacterList(CUIPanel* pPanel, DWORD nTextControl, INT nSelection)
{
    if (m_pCharacters == NULL || pPanel == NULL) {
        return;
    }
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nTextControl));
    TESSEL_ASSERT(pText != NULL);
    if (pText == NULL) {
        return;
    }
    pText->RemoveAll();
    pText->m_rgbHighlightColor = 47103;
    pText->m_nMaxStrings = 32767;
    INT n = 0;
    POSITION pos = m_pCharacters->GetHeadPosition();
    while (pos != NULL) {
        const CString& sName = m_pCharacters->GetNext(pos);
        pText->DisplayString(CString(""), sName, pText->m_rgbNameColor,
            n == nSelection ? static_cast<COLORREF>(26367) : pText->m_rgbTextColor, n, FALSE);
        n++;
    }
}

// ----- Starting experience -----

void CScreenCreateChar::GrantStartingExperience(CGameSprite* pSprite, DWORD dwExperience)
{
    CCreatureFileHeader& header = pSprite->m_baseStats;
    // 1. The snapshot: taken once, restored by every later pass.
    if (m_pOldBaseStats != NULL || m_pOldDerivedStats != NULL) {
        TESSEL_ASSERT((m_pOldBaseStats != NULL) && (m_pOldDerivedStats != NULL));
        if (m_pOldBaseStats != NULL && m_pOldDerivedStats != NULL) {
            memcpy(&header, m_pOldBaseStats, CCreatureFileHeader::SIZE);
            pSprite->m_derivedStats = *m_pOldDerivedStats;
            pSprite->m_nConHPBonus = static_cast<LONG>(m_nOldCreatureValue);
        }
    } else {
        m_pOldBaseStats = new CCreatureFileHeader();
        memset(static_cast<void*>(m_pOldBaseStats), 0, CCreatureFileHeader::SIZE);
        memcpy(static_cast<void*>(m_pOldBaseStats), &header, CCreatureFileHeader::SIZE);
        m_pOldDerivedStats = new CDerivedStats();
        *m_pOldDerivedStats = pSprite->m_derivedStats;
        m_nOldCreatureValue = static_cast<DWORD>(pSprite->m_nConHPBonus);
    }
    // 2. The experience: an imported class change brings its earlier class's share.
    if (m_nImportedMaxHP != 0 && m_nDualClass != 0) {
        const CAIObjectType& type = pSprite->m_typeAI;
        BYTE nFirst = 0;
        BYTE nSecond = 0;
        type.GetClasses(nFirst, nSecond);
        const DWORD nShare = pSprite->m_derivedStats.GetClassXP(type.GetClass(), nFirst, nSecond, nSecond);
        dwExperience = nShare < dwExperience ? dwExperience - nShare : 0;
    }
    if (header.m_xp < dwExperience) {
        header.m_xp = dwExperience;
    }
    // 3. The main panel resumes the remaining choices at its next refresh: at once here, in place
    // of the record screen's level-up pass.
    m_bResumeAfterLevelUp = 1;
    UpdateMainPanel(pSprite);
}

void CScreenCreateChar::RestoreSnapshot(CGameSprite* pSprite)
{
    if (m_nImportedMaxHP != 0) {
        // An imported character is imported anew.
        const LONG nOld = m_nCharacterId;
        ReleaseCharacterAccess(nOld, TRUE, CGameObjectArray::THREAD_ASYNCH);
        m_nImportedMaxHP = 0;
        RestoreSnapshot(pSprite);
        DeleteCharacter();
        ImportCharacter(m_sImportedCharacter);
        const LONG nNew = m_nCharacterId;
        CGameSprite* pNew = GetCharacterAccess(nNew, TRUE, CGameObjectArray::THREAD_ASYNCH);
        if (pNew != NULL) {
            UpdateMainPanel(pNew);
        }
        return;
    }
    if (m_pOldBaseStats == NULL || m_pOldDerivedStats == NULL) {
        return;
    }
    memcpy(static_cast<void*>(&pSprite->m_baseStats), m_pOldBaseStats, CCreatureFileHeader::SIZE);
    pSprite->m_derivedStats = *m_pOldDerivedStats;
    pSprite->m_nConHPBonus = static_cast<LONG>(m_nOldCreatureValue);
    delete m_pOldBaseStats;
    m_pOldBaseStats = NULL;
    delete m_pOldDerivedStats;
    m_pOldDerivedStats = NULL;
    CDerivedStats zero;
    zero = pSprite->m_derivedStats;
    zero.m_nLevel1 = 0;
    zero.m_nLevel2 = 0;
    zero.m_nLevel3 = 0;
    pSprite->RemoveLevelAbilities(zero);
    pSprite->ClearSpellsMage();
    pSprite->ClearSpellsPriest();
}

// ----- Import and automatic spells -----

void CScreenCreateChar::ImportCharacter(const CString& sName)
{
    CStandInLog::Add("CScreenCreateChar::ImportCharacter %s", static_cast<const char*>(sName));
}

BYTE CScreenCreateChar::GetImportExperienceBand(
    const CAIObjectType& /*type*/, CDerivedStats* /*pStats*/, CRuleTables* /*pRules*/)
{
    return 16;
}

void CScreenCreateChar::RevertDualClass(CGameSprite* pSprite)
{
    CStandInLog::Add("CScreenCreateChar::RevertDualClass %ld", static_cast<long>(pSprite->m_id));
}

void CScreenCreateChar::AutoPickMageSpells()
{
    CStandInLog::Add("CScreenCreateChar::AutoPickMageSpells");
}

BOOL CScreenCreateChar::HasSchoolSpell(BYTE /*nSpellLevel*/, CGameSprite* /*pSprite*/)
{
    return FALSE;
}
