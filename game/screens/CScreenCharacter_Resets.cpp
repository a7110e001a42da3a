// CScreenCharacter: the biography, class-description, proficiency and hated-race resets, and the
// resets and refreshes of the dual-class popup (panel 5), the choice of the new class (6), the
// thief skills (7), the export name (13), the proficiencies of the new class (15) and the hated
// race (16). The refreshes show the state the popup's controls and Done handling change and
// enable the buttons; a layout without a control gives one log line and that control is skipped.
#include "CScreenCharacter.h"

#include <algorithm>

#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCharacterControls.h"
#include "CUIControlButton.h"
#include "CUIControlButtonHotArea.h"
#include "CScreenCharacterControls.h"
#include "CScreenCreateCharControls.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"

using ScreenStoreSupport::Game;

namespace {

constexpr STRREF STRREF_ORIGINAL_CLASS = 35063;
constexpr STRREF STRREF_PROFICIENCY_HELP = 9588;
constexpr STRREF STRREF_HATED_RACE_HELP = 17256;
constexpr STRREF STRREF_DUAL_CLASS_BACK = 15416;
constexpr STRREF STRREF_DUAL_CLASS_TEXT = 10811;
constexpr STRREF STRREF_CLASS_CHOICE_HELP = 10949;
constexpr STRREF STRREF_THIEF_SKILL_HELP = 17248;

// The creature's biography is entry 74 of its sound set.
constexpr INT SOUND_ENTRY_BIOGRAPHY = 74;
constexpr BYTE CLASS_MAGE = 1;
constexpr BYTE CLASS_RANGER = 12;
constexpr BYTE HATED_RACE_NONE = 255;
// The two-weapon style, which a ranger starts with two stars in.
constexpr LONG PROFICIENCY_TWO_WEAPONS = 114;
constexpr BYTE RANGER_TWO_WEAPON_STARS = 2;
// The weapon-proficiency rows, the first listed one, and the lines shown at once.
constexpr INT NUM_PROFICIENCY_ROWS = 32;
constexpr INT FIRST_LISTED_PROFICIENCY_ROW = 8;
constexpr INT PROFICIENCY_LINES = 8;
constexpr INT HATED_RACE_LINES = 6;
constexpr INT NUM_THIEF_SKILLS = 7;
constexpr INT THIEF_SKILL_LINES = 4;
// A character dual-classing into a class with thief skills gets this many points.
constexpr INT DUAL_CLASS_SKILL_POINTS = 20;

CRuleTables& Rules()
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    return pGame->GetRuleTables();
}

// The most stars the new class may put into the proficiency of a weapon-proficiency row: 0 for a
// row past the table (its id names no proficiency, and the rule query takes an unknown id for a
// broken invariant) and without a combined class.
WORD MaxStarsOfRow(
    CRuleTables& rules, INT nRow, BOOL bCombined, BYTE nCombined, BYTE nNewClass, BYTE nClass, DWORD nKit)
{
    if (!bCombined || nRow < 0 || nRow >= rules.m_tWeapProf.GetHeight()) {
        return 0;
    }
    return rules.GetMaxWeaponProficiency(
        nCombined, nNewClass, nClass, FALSE, rules.GetWeaponProfId(nRow), nKit);
}

// Shows one text as a paragraph of its own in an emptied text display.
void ShowParagraph(CUIControlTextDisplay* pText, const CString& sText)
{
    pText->RemoveAll();
    pText->DisplayString(CString(""), sText, pText->m_rgbNameColor, pText->m_rgbTextColor, -1, FALSE);
}

// The description text of a class with a kit.
CString ClassDescription(BYTE nClass, DWORD nKit)
{
    CString sText;
    Rules().GetClassDescription(nClass, nKit, 0, &sText, NULL);
    return sText;
}

} // namespace

// ----- Biography (panel 12) and class description (panel 24) -----

void CScreenCharacter::ResetBiographyPanel(CGameSprite* pSprite)
{
    if (auto* pText = GetControlLogged<CUIControlTextDisplay>(PANEL_BIOGRAPHY, 0)) {
        ShowParagraph(pText, FetchString(pSprite->m_baseStats.m_soundSet[SOUND_ENTRY_BIOGRAPHY]));
    }
}

void CScreenCharacter::ResetClassDescriptionPanel(CGameSprite* pSprite)
{
    auto* pText = GetControlLogged<CUIControlTextDisplay>(PANEL_CLASS_DESCRIPTION, 0);
    if (pText == NULL) {
        return;
    }
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    pSprite->GetAIType().GetClasses(nFirst, nSecond);
    const DWORD nKit = pSprite->m_baseStats.GetKit();
    CString sText;
    if (nFirst == nSecond) {
        sText = ClassDescription(nFirst, nKit);
    } else {
        // A dual-classed character: the class it follows now, then the one it left, marked as the
        // original class while it does not count again.
        const BYTE nClass = pSprite->GetAIType().GetClass();
        sText = ClassDescription(nFirst, nKit) + "\n\n";
        if (pSprite->m_derivedStats.GetClassLevel(nClass, nFirst)
            <= pSprite->m_derivedStats.GetClassLevel(nClass, nSecond)) {
            sText += "(" + FetchString(STRREF_ORIGINAL_CLASS) + ")\n";
        }
        sText += ClassDescription(nSecond, nKit);
    }
    ShowParagraph(pText, sText);
}

// ----- Proficiencies of a new class (panel 15) -----

void CScreenCharacter::ResetProficiencyPanel(CGameSprite* pSprite)
{
    if (GetPanelLogged(PANEL_PROFICIENCIES) == NULL) {
        return;
    }
    CRuleTables& rules = Rules();
    // A row past the table names no proficiency (its id would read as the table's default).
    const INT nRows = std::min<INT>(NUM_PROFICIENCY_ROWS, rules.m_tWeapProf.GetHeight());
    for (INT nRow = 0; nRow < nRows; nRow++) {
        pSprite->SetOriginalClassProficiency(rules.GetWeaponProfId(nRow), 0, TRUE);
    }
    m_nProficiencySlots = rules.GetClassProficiencySlotsGained(m_nDualClass, 0, 1);
    const CString sLabel = rules.GetClassString(m_nDualClass, CRuleTables::KIT_NONE);
    m_nMaxProficiencyStars = CRuleTables::CellInt(rules.m_tProfsMax.GetAt(CRuleTables::FIRST_LEVEL, sLabel));
    CString sSlots;
    sSlots.Format("%d", m_nProficiencySlots);
    CRuleTables::SetToken("number", sSlots);
    UpdateHelp(PANEL_PROFICIENCIES, 74, STRREF_PROFICIENCY_HELP);
    if (m_nDualClass == CLASS_RANGER) {
        pSprite->SetOriginalClassProficiency(PROFICIENCY_TWO_WEAPONS, RANGER_TWO_WEAPON_STARS, TRUE);
    }
    // The first listed row the new class may take, 32 when there is none.
    const BYTE nClass = pSprite->GetAIType().GetClass();
    BYTE nCombined = 0;
    const BOOL bCombined = rules.GetCombinedClass(nClass, m_nDualClass, &nCombined);
    m_nProficiencyRow = FIRST_LISTED_PROFICIENCY_ROW;
    while (m_nProficiencyRow < NUM_PROFICIENCY_ROWS
        && MaxStarsOfRow(
               rules, m_nProficiencyRow, bCombined, nCombined, m_nDualClass, nClass, pSprite->GetKit())
            == 0) {
        m_nProficiencyRow++;
    }
}

void CScreenCharacter::UpdateProficiencyPanel(CGameSprite* pSprite)
{
    CUIPanel* pPanel = GetPanelLogged(PANEL_PROFICIENCIES);
    if (pPanel == NULL) {
        return;
    }
    CUIControlScrollBar* pScroll = GetControlLogged<CUIControlScrollBar>(PANEL_PROFICIENCIES, 78);
    m_pControlWheelFocus = pScroll;
    SetLabelLogged(PANEL_PROFICIENCIES, 0x10000028, "%d", m_nProficiencySlots);
    m_nProficiencyRow = static_cast<WORD>(std::clamp<INT>(
        m_nProficiencyRow, FIRST_LISTED_PROFICIENCY_ROW, NUM_PROFICIENCY_ROWS - PROFICIENCY_LINES));
    CRuleTables& rules = Rules();
    const BYTE nClass = pSprite->GetAIType().GetClass();
    BYTE nCombined = 0;
    const BOOL bSuccess = rules.GetCombinedClass(nClass, m_nDualClass, &nCombined);
    // No combined class (a popup opened without a valid new class) offers no proficiency.
    TESSEL_WARNING(bSuccess);
    for (INT nLine = 0; nLine < PROFICIENCY_LINES; nLine++) {
        const INT nProficiency = rules.GetWeaponProfId(m_nProficiencyRow + nLine);
        SetLabelLogged(PANEL_PROFICIENCIES, 0x10000029 + nLine, "%s",
            static_cast<const char*>(FetchString(rules.GetWeaponProfStrRef(nProficiency))));
        const WORD nMax = MaxStarsOfRow(
            rules, m_nProficiencyRow + nLine, bSuccess, nCombined, m_nDualClass, nClass, pSprite->GetKit());
        for (DWORD nButton : { 50u + 2 * nLine, 51u + 2 * nLine }) {
            CUIControlBase* pButton = pPanel->GetControl(nButton);
            if (pButton == NULL) {
                TESSEL_WARNING(pButton != NULL);
                continue;
            }
            pButton->SetActive((nMax & 0xFF) != 0);
            pButton->SetInactiveRender(nMax != 0);
        }
    }
    if (CUIControlButton* pDone = GetControlLogged<CUIControlButton>(PANEL_PROFICIENCIES, 76)) {
        pDone->SetEnabled(IsDoneButtonClickable(pSprite));
    }
    if (auto* pRows = dynamic_cast<CUIControlScrollBarCharacterRows*>(pScroll)) {
        pRows->UpdateScrollBar();
    }
    pPanel->InvalidateRect(NULL);
}

// ----- Hated race (panel 16) -----

void CScreenCharacter::ResetHatedRacePanel(CGameSprite* pSprite)
{
    pSprite->m_baseStats.m_value241 = HATED_RACE_NONE;
    m_nNumHatedRaces = std::max<SHORT>(Rules().m_tHateRace.GetHeight(), 0);
    SetTopHatedRace(0);
    UpdateHelp(PANEL_HATED_RACE, 8, STRREF_HATED_RACE_HELP);
}

void CScreenCharacter::UpdateHatedRacePanel(CGameSprite* pSprite)
{
    if (GetPanelLogged(PANEL_HATED_RACE) == NULL) {
        return;
    }
    CUIControlScrollBar* pScroll = GetControlLogged<CUIControlScrollBar>(PANEL_HATED_RACE, 1);
    m_pControlWheelFocus = pScroll;
    CRuleTables& rules = Rules();
    for (INT i = 0; i < HATED_RACE_LINES; i++) {
        auto* pButton = GetControlLogged<CUIControlButton3State>(PANEL_HATED_RACE, 2 + i);
        if (pButton == NULL) {
            continue;
        }
        const SHORT nRow = static_cast<SHORT>(m_nTopHatedRace + i);
        pButton->SetText(FetchString(rules.GetHatedRaceStrRef(nRow)));
        pButton->SetSelected(rules.GetHatedRaceId(nRow) == pSprite->m_baseStats.m_value241);
    }
    if (pScroll != NULL) {
        pScroll->AdjustScrollBar(m_nTopHatedRace, m_nNumHatedRaces, HATED_RACE_LINES);
    }
    if (CUIControlButton* pDone = GetControlLogged<CUIControlButton>(PANEL_HATED_RACE, 10)) {
        pDone->SetEnabled(IsDoneButtonClickable(pSprite));
    }
}

// ----- Dual class (panel 5) -----

void CScreenCharacter::ResetDualClassPanel(CGameSprite* /*pSprite*/)
{
    m_nChosenOption = 0;
    if (CUIControlButton* pBack = GetControlLogged<CUIControlButton>(PANEL_DUALCLASS, 5)) {
        pBack->SetText(FetchString(STRREF_DUAL_CLASS_BACK));
    }
}

void CScreenCharacter::UpdateDualClassPanel(CGameSprite* pSprite)
{
    CUIPanel* pPanel = GetPanelLogged(PANEL_DUALCLASS);
    if (pPanel == NULL) {
        return;
    }
    m_pControlWheelFocus = GetControlLogged<CUIControlScrollBar>(PANEL_DUALCLASS, 8);
    const CCreatureFileHeader& base = pSprite->m_baseStats;
    const CString sName
        = base.m_name == static_cast<STRREF>(-1) ? pSprite->m_sName : FetchString(base.m_name);
    SetLabelLogged(PANEL_DUALCLASS, 0x10000008, "%s", static_cast<const char*>(sName));
    CString sClass;
    Rules().GetClassDescription(
        pSprite->GetAIType().GetClass(), pSprite->GetKit(), base.m_flags, &sClass, pSprite);
    SetLabelLogged(PANEL_DUALCLASS, 0x10000009, "%s", static_cast<const char*>(sClass));
    for (DWORD nStep : { 3u, 4u }) {
        if (CUIControlButton* pButton = GetControlLogged<CUIControlButton>(PANEL_DUALCLASS, nStep)) {
            pButton->SetEnabled(m_nChosenOption == static_cast<INT>(nStep) - 3);
            pButton->InvalidateRect();
        }
    }
    // The picture control shows a portrait only when it is one that draws a picture.
    if (auto* pPortrait = dynamic_cast<CUIControlButtonCharGenPortrait*>(pPanel->GetControl(6))) {
        pPortrait->SetPortrait(CResRef(base.m_portraitLarge));
    }
    UpdateHelp(PANEL_DUALCLASS, 7, STRREF_DUAL_CLASS_TEXT);
    if (CUIControlButton* pDone = GetControlLogged<CUIControlButton>(PANEL_DUALCLASS, 2)) {
        pDone->SetEnabled(IsDoneButtonClickable(pSprite));
    }
}

// ----- New class (panel 6) -----

void CScreenCharacter::ResetClassChoicePanel(CGameSprite* /*pSprite*/)
{
    m_nDualClass = 0;
    m_nDualClassKit = static_cast<WORD>(CRuleTables::KIT_NONE);
    UpdateHelp(PANEL_CLASS_CHOICE, 9, STRREF_CLASS_CHOICE_HELP);
}

void CScreenCharacter::UpdateClassChoicePanel(CGameSprite* pSprite)
{
    if (GetPanelLogged(PANEL_CLASS_CHOICE) == NULL) {
        return;
    }
    m_pControlWheelFocus = GetControlLogged<CUIControlScrollBar>(PANEL_CLASS_CHOICE, 10);
    for (DWORD nButton = 1; nButton <= 6; nButton++) {
        auto* pButton = GetControlLogged<CUIControlButton3State>(PANEL_CLASS_CHOICE, nButton);
        if (pButton == NULL) {
            continue;
        }
        const BYTE nClass = GetClassChoiceClass(nButton);
        pButton->SetSelected(nClass == m_nDualClass
            && (nClass != CLASS_MAGE || m_nDualClassKit == static_cast<WORD>(CRuleTables::KIT_NONE)));
        pButton->SetEnabled(IsDualClassTargetAllowed(pSprite, nClass));
    }
    if (CUIControlButton* pDone = GetControlLogged<CUIControlButton>(PANEL_CLASS_CHOICE, 8)) {
        pDone->SetEnabled(IsDoneButtonClickable(pSprite));
    }
}

BYTE CScreenCharacter::GetClassChoiceClass(DWORD nButton)
{
    BYTE nClass = 0;
    STRREF strHelp = 0;
    return CUIControlButtonCharacterDualClassChoice::GetChoice(nButton, nClass, strHelp) ? nClass : 0;
}

// ----- Thief skills of a new class (panel 7) -----

void CScreenCharacter::ResetThiefSkillPanel(CGameSprite* pSprite)
{
    pSprite->m_bRefreshStats = TRUE;
    pSprite->UpdateEffectsAndStats();
    CCreatureFileHeader& base = pSprite->m_baseStats;
    BYTE* aSkills[NUM_THIEF_SKILLS] = { &base.m_pickPocket, &base.m_lockPicking, &base.m_findTraps,
        &base.m_stealth, &base.m_hideInShadows, &base.m_detectIllusion, &base.m_setTraps };
    Rules().GetBaseThiefSkills(pSprite->GetAIType(), pSprite->m_derivedStats, aSkills[0], aSkills[1],
        aSkills[2], aSkills[3], aSkills[4], aSkills[5], aSkills[6]);
    m_nSkillPoints = DUAL_CLASS_SKILL_POINTS;
    for (INT i = 0; i < NUM_THIEF_SKILLS; i++) {
        m_nSkillFloor[i] = *aSkills[i];
    }
    m_nSkillRow = 0;
    CString sPoints;
    sPoints.Format("%d", DUAL_CLASS_SKILL_POINTS);
    CRuleTables::SetToken("number", sPoints);
    UpdateHelp(PANEL_THIEF_SKILLS, 22, STRREF_THIEF_SKILL_HELP);
}

void CScreenCharacter::UpdateThiefSkillPanel(CGameSprite* pSprite)
{
    CUIPanel* pPanel = GetPanelLogged(PANEL_THIEF_SKILLS);
    if (pPanel == NULL) {
        return;
    }
    CUIControlScrollBar* pScroll = GetControlLogged<CUIControlScrollBar>(PANEL_THIEF_SKILLS, 26);
    m_pControlWheelFocus = pScroll;
    pSprite->m_bRefreshStats = TRUE;
    pSprite->UpdateEffectsAndStats();
    SetLabelLogged(PANEL_THIEF_SKILLS, 0x10000008, "%d", m_nSkillPoints);
    m_nSkillRow = static_cast<BYTE>(std::clamp<INT>(m_nSkillRow, 0, NUM_THIEF_SKILLS - THIEF_SKILL_LINES));
    for (INT nLine = 0; nLine < THIEF_SKILL_LINES; nLine++) {
        const BYTE nSkill = static_cast<BYTE>(m_nSkillRow + nLine);
        SetLabelLogged(PANEL_THIEF_SKILLS, 0x10000009 + nLine, "%d%%",
            pSprite->GetThiefSkill(nSkill, m_nDualClass, FALSE));
        SetLabelLogged(PANEL_THIEF_SKILLS, 0x10000000 + nLine, "%s",
            static_cast<const char*>(FetchString(GetThiefSkillNameRef(nSkill))));
    }
    if (CUIControlButton* pDone = GetControlLogged<CUIControlButton>(PANEL_THIEF_SKILLS, 25)) {
        pDone->SetEnabled(IsDoneButtonClickable(pSprite));
    }
    if (auto* pRows = dynamic_cast<CUIControlScrollBarCharacterRows*>(pScroll)) {
        pRows->UpdateScrollBar();
    }
}

// ----- Export name (panel 13) -----

void CScreenCharacter::UpdateExportPanel(CGameSprite* pSprite)
{
    if (GetPanelLogged(PANEL_EXPORT) == NULL) {
        return;
    }
    m_pControlWheelFocus = GetControlLogged<CUIControlScrollBar>(PANEL_EXPORT, 1);
    if (CUIControlButton* pDone = GetControlLogged<CUIControlButton>(PANEL_EXPORT, 4)) {
        pDone->SetEnabled(IsDoneButtonClickable(pSprite));
    }
}
