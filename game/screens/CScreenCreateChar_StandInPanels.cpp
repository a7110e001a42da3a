// CScreenCreateChar: the popups' reset and update operations, the ability roll, the starting
// experience with its snapshot, the import and the automatic spell choice.
//
// TEMPORARY (the character-generation-completion issue: the identity, ability, skill, spell,
// appearance, import, export and kit panels, the starting experience): the least that lets the
// eight steps run. A reset clears the panel's own choice (gender, race, class with kit,
// alignment), shows the panel's help text and leaves the counters the Done test reads at 0; the
// sound-set reset offers the single set "Default", selected; the import and export resets offer an empty list. An update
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
// Built-in portraits of each gender.
constexpr INT PORTRAITS_MALE = 31;
constexpr INT PORTRAITS_FEMALE = 17;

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

CString ResRefBase(const BYTE* pName)
{
    size_t n = 0;
    while (n < 8 && pName[n] != 0) {
        n++;
    }
    CString sName(std::string(reinterpret_cast<const char*>(pName), n).c_str());
    return n > 0 ? sName.Left(static_cast<int>(n) - 1) : sName;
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

// ----- Appearance panels -----

void CScreenCreateChar::ResetNamePanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    // The name edit starts from the creature's name and takes the keys at once.
    CUIControlEdit* pEdit = dynamic_cast<CUIControlEdit*>(pPanel->GetControl(2));
    TESSEL_ASSERT(pEdit != NULL);
    if (pEdit != NULL) {
        pEdit->SetText(pSprite->GetName());
        m_cUIManager.SetCapture(pEdit, 2);
    }
}

void CScreenCreateChar::UpdateNamePanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetAppearancePanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }

void CScreenCreateChar::UpdateAppearancePanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    // The preview shows the portrait the previous and next buttons chose (the large one).
    CUIControlButtonCharGenPortrait* pPreview = dynamic_cast<CUIControlButtonCharGenPortrait*>(pPanel->GetControl(1));
    if (pPreview != NULL) {
        pPreview->SetPortrait(CResRef(pSprite->m_baseStats.m_portraitLarge));
    }
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetColorPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }

void CScreenCreateChar::UpdateColorPickerPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }

void CScreenCreateChar::ResetCustomPortraitPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/)
{
    if (m_pPortraits == NULL) {
        m_pPortraits = new CStringList(10);
    }
    m_nPortraitSmallSelection = -1;
    m_nPortraitMediumSelection = -1;
}

void CScreenCreateChar::UpdateCustomPortraitPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetSoundPanel(CUIPanel* pPanel, CGameSprite* /*pSprite*/)
{
    delete m_pSounds;
    m_pSounds = new CStringList(10);
    m_pSounds->AddTail(CString("Default"));
    m_nSoundSelection = 0;
    ResetSoundSample();
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(45));
    if (pText != NULL) {
        pText->RemoveAll();
        pText->DisplayString(CString(""), CString("Default"), pText->m_rgbNameColor, 26367, 0, FALSE);
    }
}

void CScreenCreateChar::UpdateSoundPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    EnableDone(this, pPanel, pSprite);
}

void CScreenCreateChar::ResetBiographyPanel(CUIPanel* /*pPanel*/, CGameSprite* /*pSprite*/) { }

void CScreenCreateChar::UpdatePortraitList(CUIPanel* pPanel, DWORD nTextControl, INT nSelection)
{
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nTextControl));
    if (pText == NULL || m_pPortraits == NULL) {
        return;
    }
    pText->RemoveAll();
    INT n = 0;
    POSITION pos = m_pPortraits->GetHeadPosition();
    while (pos != NULL) {
        const CString& sName = m_pPortraits->GetNext(pos);
        pText->DisplayString(CString(""), sName, pText->m_rgbNameColor,
            n == nSelection ? static_cast<COLORREF>(26367) : pText->m_rgbTextColor, n, FALSE);
        n++;
    }
}

CString CScreenCreateChar::GetPortraitBase(CGameSprite* pSprite)
{
    // The creature's own small portrait stands for the built-in tables.
    return ResRefBase(pSprite->m_baseStats.m_portraitSmall);
}

void CScreenCreateChar::NextPortrait(CGameSprite* pSprite)
{
    const BYTE nGender = pSprite->m_typeAI.GetGender();
    TESSEL_ASSERT(nGender == 1 || nGender == 2);
    const INT nCount = nGender == 2 ? PORTRAITS_FEMALE : PORTRAITS_MALE;
    m_nPortraitIndex = (m_nPortraitIndex + 1) % nCount;
}

void CScreenCreateChar::PreviousPortrait(CGameSprite* pSprite)
{
    const BYTE nGender = pSprite->m_typeAI.GetGender();
    TESSEL_ASSERT(nGender == 1 || nGender == 2);
    const INT nCount = nGender == 2 ? PORTRAITS_FEMALE : PORTRAITS_MALE;
    m_nPortraitIndex = (m_nPortraitIndex + nCount - 1) % nCount;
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

void CScreenCreateChar::AutoPickMageSpells()
{
    CStandInLog::Add("CScreenCreateChar::AutoPickMageSpells");
}

BOOL CScreenCreateChar::HasSchoolSpell(BYTE /*nSpellLevel*/, CGameSprite* /*pSprite*/)
{
    return FALSE;
}
