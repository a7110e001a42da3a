// CScreenCreateChar: the gender (1), race (8), class (2), multi-class (10), alignment (3), mage
// school (12) and hated race (15) popups.
//
// A reset clears the popup's own choice and shows its help text; an update selects the button
// whose value is the creature's, enables only what the creature's other choices allow and enables
// Done by the Done test. The buttons' own clicks are in CScreenCreateChar_IdentityControls.cpp.
#include "CScreenCreateChar.h"

#include <algorithm>

#include "CCreatureFileHeader.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCreateCharControls.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"
#include "CUIPanel.h"
#include "TsAssert.h"

namespace {

// Can be NULL; the callers test the result before they use the rule tables.
COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// Race ids (153 counts as an elf).
constexpr BYTE RACE_HUMAN = 1;
constexpr BYTE RACE_ELF = 2;
// No race button carries 153; the two tables below give it the same row as 2.
constexpr BYTE RACE_ELF_OTHER = 153;
constexpr BYTE RACE_HALF_ELF = 3;
constexpr BYTE RACE_DWARF = 4;
constexpr BYTE RACE_HALFLING = 5;
constexpr BYTE RACE_GNOME = 6;
constexpr BYTE RACE_HALFORC = 7;

// Stands for "no hated race chosen" in the creature's stats byte.
constexpr BYTE HATED_RACE_NONE = 255;
// Rows shown at a time, on controls 6 to 16; longer lists are reached by moving m_nTopHatedRace.
constexpr INT HATED_RACE_ROWS = 11;
constexpr DWORD HATED_RACE_FIRST_BUTTON = 6;

// A choice button's control id and the value it stands for.
struct SChoice {
    // Values are DWORDs because kits such as 0x80000000 need all 32 bits; race, class and
    // alignment bytes widen when compared.
    DWORD nControl;
    DWORD nValue;
};

// The click handlers write their values from tables of their own (GENDERS, RACES and so on). Both
// sets must pair the same control with the same value, or a click stores a value that lights
// another button or none.
const SChoice GENDER_CHOICES[] = { { 2, 1 }, { 3, 2 } };
// Control order is not id order: button 5 stands for race 6 and button 7 for race 4, so a value
// can't be computed from the control id.
const SChoice RACE_CHOICES[] = { { 2, 1 }, { 3, 2 }, { 4, 3 }, { 5, 6 }, { 6, 5 }, { 7, 4 }, { 8, 7 } };
// Value 2 appears twice, on buttons 2 and 17, so this table needs the kit as well and can't go
// through SelectChoice.
const SChoice CLASS_CHOICES[] = { { 2, 2 }, { 3, 12 }, { 4, 6 }, { 5, 3 }, { 6, 11 }, { 7, 1 }, { 8, 4 },
    { 9, 5 }, { 15, 19 }, { 16, 20 }, { 17, 2 } };
const SChoice MULTICLASS_CHOICES[] = { { 2, 9 }, { 3, 8 }, { 4, 7 }, { 5, 13 }, { 6, 14 }, { 7, 15 },
    { 8, 16 }, { 9, 18 }, { 10, 10 }, { 11, 17 } };
const SChoice ALIGNMENT_CHOICES[]
    = { { 2, 17 }, { 3, 33 }, { 4, 49 }, { 5, 18 }, { 6, 34 }, { 7, 50 }, { 8, 19 }, { 9, 35 }, { 10, 51 } };
// The school buttons but 13 (no kit), which is selected when none of these is.
const SChoice SCHOOL_CHOICES[] = { { 2, 0x40 }, { 3, 0x80 }, { 4, 0x100 }, { 5, 0x200 }, { 6, 0x400 },
    { 7, 0x800 }, { 8, 0x1000 }, { 9, 0x2000 }, { 14, 0x80000000 } };
constexpr DWORD SCHOOL_NONE_BUTTON = 13;
// Must stay the button that SCHOOL_CHOICES pairs with KIT_GNOME_SCHOOL.
constexpr DWORD SCHOOL_GNOME_BUTTON = 6;
constexpr DWORD KIT_GNOME_SCHOOL = 0x400;

// The fighter kit of class button 17.
constexpr DWORD KIT_FIGHTER_BUTTON = 0x40000000;
// Not in CLASS_CHOICES since it stands for no class value; UpdateClassPanel enables it separately.
constexpr DWORD CLASS_MULTICLASS_BUTTON = 10;

// The class panel's buttons that each race enables (bit n: control id n).
DWORD ClassButtonsOfRace(BYTE nRace, BOOL& bKnown)
{
    // Packs control ids into a mask, so ids must stay below 32. For { 2, 5, 8, 17 } the result is
    // 0x4 + 0x20 + 0x100 + 0x20000 = 0x20124.
    auto bits = [](std::initializer_list<DWORD> ids) {
        DWORD nBits = 0;
        for (DWORD nId : ids) {
            nBits |= 1u << nId;
        }
        return nBits;
    };
    bKnown = TRUE;
    switch (nRace) {
    case RACE_HUMAN:
        return bits({ 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17 });
    case RACE_ELF:
    case RACE_ELF_OTHER:
        return bits({ 2, 3, 5, 7, 8, 15, 17 });
    case RACE_HALF_ELF:
        return bits({ 2, 3, 5, 6, 7, 8, 9, 15, 17 });
    case RACE_DWARF:
    case RACE_HALFLING:
    case RACE_HALFORC:
        return bits({ 2, 5, 8, 17 });
    case RACE_GNOME:
        return bits({ 2, 5, 7, 8, 17 });
    default:
        // With an empty mask the caller disables all the choice buttons; the flag lets it tell an
        // unknown race from a row that enables nothing.
        bKnown = FALSE;
        return 0;
    }
}

// The multi-classes each race may take (bit n: class id n); FALSE for a race without a row.
BOOL MultiClassesOfRace(BYTE nRace, DWORD& nClasses)
{
    // Here the bits are class ids, not control ids: { 8, 9 } gives 0x300. Mixing up the two masks
    // would enable the wrong buttons.
    auto bits = [](std::initializer_list<DWORD> classes) {
        DWORD nBits = 0;
        for (DWORD nClass : classes) {
            nBits |= 1u << nClass;
        }
        return nBits;
    };
    switch (nRace) {
    case RACE_HUMAN:
        // A known race with an empty row, hence TRUE: the caller reports it differently from a
        // race without a row.
        nClasses = 0;
        return TRUE;
    case RACE_ELF:
    case RACE_ELF_OTHER:
        nClasses = bits({ 7, 9, 10, 13 });
        return TRUE;
    case RACE_HALF_ELF:
        nClasses = bits({ 7, 8, 9, 10, 13, 14, 16, 17, 18 });
        return TRUE;
    case RACE_DWARF:
        nClasses = bits({ 8, 9 });
        return TRUE;
    case RACE_HALFLING:
        nClasses = bits({ 9 });
        return TRUE;
    case RACE_GNOME:
        nClasses = bits({ 7, 8, 9, 13, 14, 15 });
        return TRUE;
    case RACE_HALFORC:
        nClasses = bits({ 8, 9, 15 });
        return TRUE;
    default:
        nClasses = 0;
        return FALSE;
    }
}

CUIControlButton3State* ChoiceButton(CUIPanel* pPanel, DWORD nControl)
{
    // NULL both for a missing control and for one of another type, so callers need a single test.
    return dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(nControl));
}

// Selects the choice buttons whose value is nValue and deselects the others.
template <size_t N> void SelectChoice(CUIPanel* pPanel, const SChoice (&aChoices)[N], DWORD nValue)
{
    for (const SChoice& choice : aChoices) {
        if (CUIControlButton3State* pButton = ChoiceButton(pPanel, choice.nControl)) {
            // Deselecting matters as much as selecting, because the click has already toggled its
            // own button. A value in no entry, such as the 0 a reset writes, leaves the whole
            // group off.
            pButton->SetSelected(choice.nValue == nValue);
        }
    }
}

// Writes one byte of the creature's object type. The choice is the creature's own: every
// statistics rebuild puts the current type back from the kept one, so the byte goes into the
// current, original and kept types alike.
void SetTypeByte(CGameSprite* pSprite, BYTE CAIObjectType::*pByte, BYTE nValue)
{
    // The pointer to member lets one function serve gender, race, class and alignment.
    for (CAIObjectType* pType : { &pSprite->GetAIType(), &pSprite->m_typeAIOriginal, &pSprite->m_typeAIPersistent }) {
        pType->*pByte = nValue;
    }
}

void SetWheelFocus(CScreenCreateChar* pScreen, CUIPanel* pPanel, DWORD nControl)
{
    // Becomes NULL if the control is not a scroll bar, which also drops the previous popup's bar.
    pScreen->m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(nControl));
}

} // namespace

BOOL CScreenCreateChar::CountsAsMage(const CAIObjectType& type)
{
    const BYTE nClass = type.GetClass();
    // These two ids are accepted as they stand; other ids are split into their component classes
    // below.
    if (nClass == 1 || nClass == 19) {
        return TRUE;
    }
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    type.GetClasses(nFirst, nSecond);
    return nFirst == 1 || nSecond == 1;
}

void CScreenCreateChar::UpdateDoneButton(CUIPanel* pPanel, CGameSprite* pSprite)
{
    // Popups not named in the switch have their Done button at control 0.
    DWORD nDone = 0;
    switch (pPanel->m_nID) {
    case PANEL_HATED_RACE:
        nDone = 5;
        break;
    case PANEL_CUSTOM_PORTRAIT:
        nDone = 6;
        break;
    case PANEL_KIT:
        nDone = 7;
        break;
    case PANEL_BIOGRAPHY:
        nDone = 1;
        break;
    default:
        break;
    }
    CUIControlButton* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(nDone));
    // A popup can lie under another, as the class popup does under the school or kit popup;
    // updating a covered one leaves its Done button as it was.
    if (pDone != NULL && GetTopPopup() == pPanel) {
        pDone->SetEnabled(IsDoneButtonActive(pSprite));
    }
}

// ----- Gender (1) -----

void CScreenCreateChar::ResetGenderPanel(CUIPanel* /*pPanel*/, CGameSprite* pSprite)
{
    // 0 matches no entry of GENDER_CHOICES, so the next update shows neither button selected.
    SetTypeByte(pSprite, &CAIObjectType::m_gender, 0);
    // Display 5 is the one the gender click writes to as well (HELP_GENDER); the other resets pair
    // with their HELP_ constants in the same way.
    UpdateHelp(PANEL_GENDER, 5, 17236);
}

void CScreenCreateChar::UpdateGenderPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    SetWheelFocus(this, pPanel, 4);
    for (const SChoice& choice : GENDER_CHOICES) {
        CUIControlButton3State* pGender = ChoiceButton(pPanel, choice.nControl);
        // Unlike SelectChoice, which skips a missing button silently, this popup reports it.
        TESSEL_ASSERT(pGender != NULL);
        if (pGender != NULL) {
            pGender->SetSelected(choice.nValue == pSprite->GetAIType().GetGender());
        }
    }
    UpdateDoneButton(pPanel, pSprite);
}

// ----- Race (8) -----

void CScreenCreateChar::ResetRacePanel(CUIPanel* /*pPanel*/, CGameSprite* pSprite)
{
    SetTypeByte(pSprite, &CAIObjectType::m_race, 0);
    UpdateHelp(PANEL_RACE, 12, 17237);
}

void CScreenCreateChar::UpdateRacePanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    SetWheelFocus(this, pPanel, 13);
    SelectChoice(pPanel, RACE_CHOICES, pSprite->GetAIType().GetRace());
    UpdateDoneButton(pPanel, pSprite);
}

// ----- Class (2) -----

void CScreenCreateChar::ResetClassPanel(CUIPanel* /*pPanel*/, CGameSprite* pSprite)
{
    SetTypeByte(pSprite, &CAIObjectType::m_class, 0);
    // The kit goes with the class: a fighter kit left behind would make button 17 light up instead
    // of 2 once class 2 is set again.
    pSprite->SetKit(0);
    UpdateHelp(PANEL_CLASS, 13, 17242);
}

void CScreenCreateChar::UpdateClassPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    SetWheelFocus(this, pPanel, 12);
    const CAIObjectType& type = pSprite->GetAIType();
    const BYTE nClass = type.GetClass();
    const BYTE nRace = type.GetRace();
    const BOOL bFighterKit = pSprite->GetKit() == KIT_FIGHTER_BUTTON;
    BOOL bKnownRace = TRUE;
    const DWORD nEnabled = ClassButtonsOfRace(nRace, bKnownRace);
    for (const SChoice& choice : CLASS_CHOICES) {
        CUIControlButton3State* pButton = ChoiceButton(pPanel, choice.nControl);
        if (pButton == NULL) {
            continue;
        }
        // Buttons 2 and 17 share the fighter class: the kit tells them apart.
        BOOL bSelected = choice.nValue == nClass;
        // With class 2 and kit 0x40000000, button 2 goes off and 17 on; with class 2 and another
        // kit it is the reverse. For other classes both stay off.
        if (choice.nControl == 2 && bFighterKit) {
            bSelected = FALSE;
        } else if (choice.nControl == 17) {
            bSelected = bSelected && bFighterKit;
        }
        pButton->SetSelected(bSelected);
        if (!bKnownRace) {
            WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
        }
        // For race 4 the mask is 0x20124: button 5 tests 0x20 and is enabled, button 7 tests 0x80
        // and is disabled.
        pButton->SetEnabled((nEnabled & (1u << choice.nControl)) != 0);
    }
    if (CUIControlButton* pMulti = dynamic_cast<CUIControlButton*>(pPanel->GetControl(CLASS_MULTICLASS_BUTTON))) {
        // Agrees with MultiClassesOfRace, where the human row is empty.
        pMulti->SetEnabled(nRace != RACE_HUMAN);
    }
    UpdateDoneButton(pPanel, pSprite);
}

// ----- Multi-class (10) -----

void CScreenCreateChar::ResetMultiClassPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    // This reset leaves class and kit alone and relabels the buttons instead. The labels are made
    // here, not in the button's constructor, because they depend on the creature's race, which is
    // not settled when the control is built.
    COmnGame* pGame = Game();
    if (pGame != NULL) {
        const DWORD nKit = pSprite->GetAIType().GetRace() == RACE_GNOME ? KIT_GNOME_SCHOOL : NO_KIT;
        for (const SChoice& choice : MULTICLASS_CHOICES) {
            if (CUIControlButton* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(choice.nControl))) {
                CString sText;
                pGame->GetRuleTables().GetClassDescription(
                    static_cast<BYTE>(choice.nValue), nKit, 0, &sText, pSprite);
                pButton->SetText(sText);
            }
        }
    }
    UpdateHelp(PANEL_MULTICLASS, 12, 17244);
}

void CScreenCreateChar::UpdateMultiClassPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    SetWheelFocus(this, pPanel, 13);
    const CAIObjectType& type = pSprite->GetAIType();
    SelectChoice(pPanel, MULTICLASS_CHOICES, type.GetClass());
    DWORD nClasses = 0;
    if (!MultiClassesOfRace(type.GetRace(), nClasses)) {
        // In both reported cases nClasses is 0, so the loop below disables all the multi-class
        // buttons.
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    } else if (type.GetRace() == RACE_HUMAN) {
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    for (const SChoice& choice : MULTICLASS_CHOICES) {
        if (CUIControlButton3State* pButton = ChoiceButton(pPanel, choice.nControl)) {
            // Shifts by the class id, not the control id: for race 4 (0x300) buttons 2 and 3,
            // classes 9 and 8, are enabled, while button 4, class 7, is not.
            pButton->SetEnabled((nClasses & (1u << choice.nValue)) != 0);
        }
    }
    UpdateDoneButton(pPanel, pSprite);
}

// ----- Alignment (3) -----

void CScreenCreateChar::ResetAlignmentPanel(CUIPanel* /*pPanel*/, CGameSprite* pSprite)
{
    SetTypeByte(pSprite, &CAIObjectType::m_align, 0);
    UpdateHelp(PANEL_ALIGNMENT, 11, 9602);
}

void CScreenCreateChar::UpdateAlignmentPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    SetWheelFocus(this, pPanel, 12);
    const CAIObjectType& type = pSprite->GetAIType();
    SelectChoice(pPanel, ALIGNMENT_CHOICES, type.GetAlignment());
    COmnGame* pGame = Game();
    for (const SChoice& choice : ALIGNMENT_CHOICES) {
        CUIControlButton3State* pButton = ChoiceButton(pPanel, choice.nControl);
        if (pButton != NULL && pGame != NULL) {
            // Class and kit both take part, so a change to either needs a new update of this
            // popup. Without a game the buttons keep their enabled state.
            pButton->SetEnabled(pGame->GetRuleTables().IsAlignmentAllowed(
                type.GetClass(), static_cast<BYTE>(choice.nValue), pSprite->GetKit()));
        }
    }
    UpdateDoneButton(pPanel, pSprite);
}

// ----- Mage school (12) -----

void CScreenCreateChar::ResetMageSchoolPanel(CUIPanel* /*pPanel*/, CGameSprite* pSprite)
{
    // NO_KIT rather than the class popup's 0. It is not in SCHOOL_CHOICES, so a mage's next update
    // selects button 13.
    pSprite->SetKit(NO_KIT);
    UpdateHelp(PANEL_MAGE_SCHOOL, 11, 17245);
}

void CScreenCreateChar::UpdateMageSchoolPanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    SetWheelFocus(this, pPanel, 10);
    COmnGame* pGame = Game();
    // Leaves before the Done button is touched, as its state would rest on choices that couldn't
    // be refreshed.
    if (pGame == NULL) {
        return;
    }
    const CRuleTables& rules = pGame->GetRuleTables();
    const CAIObjectType& type = pSprite->GetAIType();
    const BYTE nRace = type.GetRace();
    const BOOL bMage = CountsAsMage(type);
    const DWORD nKit = pSprite->GetKit();
    BOOL bSchool = FALSE;
    for (const SChoice& choice : SCHOOL_CHOICES) {
        CUIControlButton3State* pButton = ChoiceButton(pPanel, choice.nControl);
        if (pButton == NULL) {
            continue;
        }
        // Without the mage test, a kit belonging to another class could light a school button.
        const BOOL bSelected = bMage && nKit == choice.nValue;
        bSchool = bSchool || bSelected;
        pButton->SetSelected(bSelected);
        pButton->SetEnabled(rules.IsKitAllowed(choice.nValue, nRace));
    }
    if (CUIControlButton3State* pNone = ChoiceButton(pPanel, SCHOOL_NONE_BUTTON)) {
        // Any kit outside the table counts as no school for a mage; for a non-mage this button
        // stays off too.
        pNone->SetSelected(bMage && !bSchool);
        pNone->SetEnabled(rules.IsKitAllowed(NO_KIT, nRace));
    }
    // A gnome mage is always of the gnomes' school.
    if (nRace == RACE_GNOME) {
        if (CUIControlButton3State* pGnome = ChoiceButton(pPanel, SCHOOL_GNOME_BUTTON)) {
            pGnome->SetSelected(TRUE);
        }
        // An update that changes the creature, not just the buttons. It must come before
        // UpdateDoneButton, so that the Done test is handed the final kit.
        pSprite->SetKit(KIT_GNOME_SCHOOL);
    }
    UpdateDoneButton(pPanel, pSprite);
}

// ----- Hated race (15) -----

void CScreenCreateChar::ResetHatedRacePanel(CUIPanel* /*pPanel*/, CGameSprite* pSprite)
{
    // An imported character keeps the hated race it brought.
    if (m_nImportedMaxHP == 0) {
        // A max HP of 0 marks a character that was not imported.
        pSprite->m_baseStats.m_value241 = HATED_RACE_NONE;
    }
    SetTopHatedRace(0);
    COmnGame* pGame = Game();
    // The clamp comes before the cast: a height of -1 would otherwise turn into 65535 rows.
    m_nNumHatedRaces
        = pGame != NULL ? static_cast<WORD>(std::max<SHORT>(pGame->GetRuleTables().m_tHateRace.GetHeight(), 0)) : 0;
    UpdateHelp(PANEL_HATED_RACE, 2, 17256);
}

void CScreenCreateChar::UpdateHatedRacePanel(CUIPanel* pPanel, CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    const CRuleTables& rules = pGame->GetRuleTables();
    CUIControlScrollBarCharGenHatedRace* pScrollBar
        = dynamic_cast<CUIControlScrollBarCharGenHatedRace*>(pPanel->GetControl(1));
    TESSEL_ASSERT(pScrollBar != NULL);
    m_pControlWheelFocus = pScrollBar;
    // A reference, so that giving up the choice below writes straight into the creature's base
    // stats.
    BYTE& nHatedRace = pSprite->m_baseStats.m_value241;
    BOOL bShown = FALSE;
    for (INT i = 0; i < HATED_RACE_ROWS; i++) {
        CUIControlButton3State* pButton = ChoiceButton(pPanel, HATED_RACE_FIRST_BUTTON + static_cast<DWORD>(i));
        TESSEL_ASSERT(pButton != NULL);
        if (pButton == NULL) {
            continue;
        }
        // Table row shown by button 6 + i: with m_nTopHatedRace at 4, button 8 (i = 2) shows row
        // 6.
        const SHORT nRow = static_cast<SHORT>(m_nTopHatedRace + i);
        pButton->SetText(FetchString(rules.GetHatedRaceStrRef(nRow)));
        const BOOL bSelected = rules.GetHatedRaceId(nRow) == nHatedRace;
        pButton->SetSelected(bSelected);
        bShown = bShown || bSelected;
    }
    // A choice scrolled out of view is given up.
    if (!bShown) {
        // With the choice in row 3 and the top moved from 0 to 4, the window covers rows 4 to 14,
        // nothing matches and the choice is lost; scrolling back does not restore it. This
        // precedes UpdateDoneButton so that Done reflects the loss.
        nHatedRace = HATED_RACE_NONE;
    }
    if (pScrollBar != NULL) {
        pScrollBar->UpdateScrollBar();
    }
    UpdateDoneButton(pPanel, pSprite);
}
