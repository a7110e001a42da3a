// The record screen's choice controls: the spell buttons of a level-up or a change into mage (a
// specialist's picks owed to the own school, the refusal 33381, a school without a spell at the
// level, an excluded spell, a pick given back), the ability buttons (the count of picks left, 24
// buttons at most), the hated races' scroll bar (stops at the count less six, pages of five for a
// trough click, no wrap below 0, a knob without room) and rows, the new class and mage school
// buttons, and the dual-class popup's steps and back button.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CLevelUpAbilityList.h"
#include "CScreenCharacter.h"
#include "CScreenCharacterControls.h"
#include "CScreenCreateChar.h"
#include "CTavrelTessel.h"
#include "RecordPopupFixture.h"

namespace {

constexpr DWORD KIT_ABJURER = 0x40; // school 1
constexpr DWORD KIT_SCHOOL_5 = 0x400;
constexpr DWORD KIT_NONE = 0x4000;

class CScreenCharacterControlsChoicesTest : public RecordPopupFixture {
protected:
    void Tables(RuleSetBuilder& set) override
    {
        // Level 1: the abjurer's own school (1), the opposition's (excluded for the abjurer),
        // another school (3) and a fourth school.
        WriteSpells(set,
            {
                { "SPWI101", 501, 1, 0, 1 },
                { "SPWI102", 502, 1, KIT_ABJURER, 2 },
                { "SPWI103", 503, 1, 0, 3 },
                { "SPWI104", 504, 1, 0, 4 },
            });
        std::vector<std::vector<std::string>> aRows;
        for (int n = 0; n < 10; n++) {
            aRows.push_back({ "RACE" + std::to_string(n), std::to_string(900 + n), std::to_string(20 + n),
                std::to_string(950 + n) });
        }
        set.Table("HateRace", "0", { "NAME", "ID", "HELP" }, aRows);
    }

    void SetUp() override
    {
        RecordPopupFixture::SetUp();
        g_pTavrelTessel->m_pEngineCharacter = m_pScreen.get();
        // The generation screen's test of a school's spells at a level.
        m_pCreateChar = std::make_unique<CScreenCreateChar>();
        g_pTavrelTessel->m_pEngineCreateChar = m_pCreateChar.get();
    }
    void TearDown() override
    {
        if (m_pScreen->m_pAbilities != nullptr) {
            m_pScreen->m_pAbilities->DeleteAll();
            delete m_pScreen->m_pAbilities;
            m_pScreen->m_pAbilities = nullptr;
        }
        g_pTavrelTessel->m_pEngineCharacter = nullptr;
        g_pTavrelTessel->m_pEngineCreateChar = nullptr;
        RecordPopupFixture::TearDown();
        m_pCreateChar.reset();
    }

    template <class T> T* Add(CUIPanel* pPanel, DWORD nId)
    {
        const CHU_CONTROL_BUTTON record = Record<CHU_CONTROL_BUTTON>(nId);
        auto* pControl = new T(pPanel, &record);
        pPanel->AddControl(pControl);
        return pControl;
    }
    static std::string HelpText(CUIPanel* pPanel, DWORD nId)
    {
        const std::vector<std::string> aRows
            = Rows(dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nId)));
        return aRows.empty() ? std::string() : aRows.back();
    }
    // Panel 8 with 24 spell buttons, its help text and Done.
    CUIPanel* SpellPanel()
    {
        CUIPanel* pPanel = Panel(CScreenCharacter::PANEL_SPELLS);
        for (DWORD n = 0; n < 24; n++) {
            m_aSpells.push_back(Add<CUIControlButtonCharacterSpellChoice>(pPanel, n));
        }
        Text(pPanel, 26);
        Button(pPanel, 29);
        OnTop(pPanel);
        return pPanel;
    }

    std::unique_ptr<CScreenCreateChar> m_pCreateChar;
    std::vector<CUIControlButtonCharacterSpellChoice*> m_aSpells;
};

// One click on a spell button, the state it starts from and the state it leaves.
struct SSpellClick {
    const char* szWhat;
    DWORD nKit;
    DWORD nButton; // spells SPWI101 ... SPWI104 on buttons 0 to 3
    BOOL bSelected;
    INT nLeft;
    SHORT nSchoolPicks;
    BOOL bSelectedAfter;
    INT nLeftAfter;
    SHORT nSchoolPicksAfter;
    BOOL bRefused; // help 33381
};

TEST_F(CScreenCharacterControlsChoicesTest, SpellPicksOweTheSchoolItsPickAndGiveItBack)
{
    CUIPanel* pPanel = SpellPanel();
    const char* aNames[] = { "SPWI101", "SPWI102", "SPWI103", "SPWI104" };
    // The offered spells: the popup's refresh gives them to the buttons.
    for (const char* szName : aNames) {
        m_pScreen->m_lSpellChoices.AddTail(new CResRef(szName));
    }
    m_pScreen->UpdatePopupPanel(CScreenCharacter::PANEL_SPELLS, m_pSprite);
    ASSERT_EQ(m_aSpells[3]->GetSpell(), CResRef("SPWI104"));
    m_pScreen->m_nSpellLevel = 1;
    const SSpellClick aClicks[] = {
        { "another school with two picks left", KIT_ABJURER, 2, FALSE, 2, 0, TRUE, 1, 0, FALSE },
        { "another school with the last pick owed", KIT_ABJURER, 3, FALSE, 1, 0, FALSE, 1, 0, TRUE },
        { "the own school", KIT_ABJURER, 0, FALSE, 1, 0, TRUE, 0, 1, FALSE },
        { "no pick left", KIT_ABJURER, 3, FALSE, 0, 1, FALSE, 0, 1, FALSE },
        { "the opposition's spell", KIT_ABJURER, 1, FALSE, 1, 0, FALSE, 1, 0, FALSE },
        { "the own school given back", KIT_ABJURER, 0, TRUE, 0, 1, FALSE, 1, 0, FALSE },
        { "another school given back", KIT_ABJURER, 2, TRUE, 0, 0, FALSE, 1, 0, FALSE },
        { "a school without a spell of the level", KIT_SCHOOL_5, 2, FALSE, 1, 0, TRUE, 0, 1, FALSE },
        { "no school", KIT_NONE, 3, FALSE, 1, 0, TRUE, 0, 1, FALSE },
    };
    for (const SSpellClick& c : aClicks) {
        SCOPED_TRACE(c.szWhat);
        m_pSprite->SetKit(c.nKit);
        const CResRef cResSpell(aNames[c.nButton]);
        m_pSprite->RemoveKnownSpellMage(cResSpell, 0);
        for (CScreenCharacter::CChosenSpell& chosen : m_pScreen->m_aChosenSpells) {
            chosen = CScreenCharacter::CChosenSpell();
        }
        if (c.bSelected) {
            m_pSprite->AddKnownSpellMage(cResSpell, 0);
            m_pScreen->AddChosenSpell(cResSpell, 0);
        }
        m_aSpells[c.nButton]->SetSelected(c.bSelected);
        m_pScreen->m_nSpellChoices = c.nLeft;
        m_pScreen->m_nSpellsChosen = c.nSchoolPicks;
        m_aSpells[c.nButton]->OnLButtonClick(0, 0);
        EXPECT_EQ(m_aSpells[c.nButton]->GetSelected(), c.bSelectedAfter);
        EXPECT_EQ(m_pScreen->m_nSpellChoices, c.nLeftAfter);
        EXPECT_EQ(m_pScreen->m_nSpellsChosen, c.nSchoolPicksAfter);
        EXPECT_EQ(m_pSprite->FindKnownSpellMage(cResSpell, 0) != -1, c.bSelectedAfter) << "the known spell";
        EXPECT_EQ(m_pScreen->m_aChosenSpells[0].m_resRef == cResSpell, c.bSelectedAfter) << "the chosen slot";
        EXPECT_EQ(HelpText(pPanel, 26) == "#33381", c.bRefused != FALSE);
        m_aSpells[c.nButton]->SetSelected(FALSE);
    }
    while (!m_pScreen->m_lSpellChoices.IsEmpty()) {
        delete m_pScreen->m_lSpellChoices.RemoveHead();
    }
}

// The nine chosen-spell slots: the first free one takes a spell, the first of its name gives it
// back; a tenth spell has no slot.
TEST_F(CScreenCharacterControlsChoicesTest, TheChosenSpellSlots)
{
    for (int n = 0; n < 10; n++) {
        m_pScreen->AddChosenSpell(
            CResRef(("SPWI9" + std::to_string(10 + n)).c_str()), static_cast<BYTE>(n % 9));
    }
    EXPECT_EQ(m_pScreen->m_aChosenSpells[8].m_resRef, CResRef("SPWI918"));
    m_pScreen->RemoveChosenSpell(CResRef("SPWI913"));
    EXPECT_TRUE(m_pScreen->m_aChosenSpells[3].m_resRef.IsEmpty());
    EXPECT_EQ(m_pScreen->m_aChosenSpells[3].m_nLevel, 0xFF);
    m_pScreen->RemoveChosenSpell(CResRef("SPWI919")); // never kept: nothing changes
    m_pScreen->AddChosenSpell(CResRef("SPWI999"), 4);
    EXPECT_EQ(m_pScreen->m_aChosenSpells[3].m_resRef, CResRef("SPWI999"));
    EXPECT_EQ(m_pScreen->m_aChosenSpells[3].m_nLevel, 4);
}

// In the ability mode every one of the 24 buttons may be picked while picks are left; with none
// left or disabled a button stays as it is; a pick given back returns its count.
TEST_F(CScreenCharacterControlsChoicesTest, AbilityPicksFollowTheCountLeft)
{
    SpellPanel();
    m_pScreen->m_nSpellPanelMode = 1;
    m_pScreen->m_nAbilityLevel = 1;
    m_pScreen->m_pAbilities = new CLevelUpAbilityList();
    for (int n = 0; n < 24; n++) {
        auto* pEntry = new CLevelUpAbilityEntry();
        pEntry->m_sLabel = n % 2 == 0 ? "GA_SPWI101" : "GA_SPWI103";
        pEntry->m_nSecond = 1;
        pEntry->m_nThird = 9;
        pEntry->m_nFourth = 99;
        pEntry->m_sText1 = pEntry->m_sText2 = pEntry->m_sText3 = "*";
        m_pScreen->m_pAbilities->Add(pEntry);
        m_aSpells[n]->SetSpell(CResRef(n % 2 == 0 ? "SPWI101" : "SPWI103"));
        m_aSpells[n]->SetEnabled(TRUE);
    }
    m_pScreen->m_nAbilitiesToChoose = 30;
    for (int n = 0; n < 24; n++) {
        m_aSpells[n]->OnLButtonClick(0, 0);
        ASSERT_TRUE(m_aSpells[n]->GetSelected()) << n;
    }
    EXPECT_EQ(m_pScreen->m_nSelectedAbilityInd, 24);
    EXPECT_EQ(m_pScreen->m_nAbilitiesToChoose, 6);
    EXPECT_EQ(m_pScreen->m_nSelectedAbilities[23], 23);

    struct SCase {
        const char* szWhat;
        DWORD nButton;
        BOOL bEnabled;
        INT nLeft;
        BOOL bSelectedAfter;
        INT nLeftAfter;
        INT nPicksAfter;
    };
    const SCase aCases[] = {
        { "a pick given back", 5, TRUE, 6, FALSE, 7, 23 },
        { "no pick left", 5, TRUE, 0, FALSE, 0, 23 },
        { "disabled", 5, FALSE, 3, FALSE, 3, 23 },
        { "picked again", 5, TRUE, 1, TRUE, 0, 24 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        m_aSpells[c.nButton]->SetEnabled(c.bEnabled);
        m_pScreen->m_nAbilitiesToChoose = c.nLeft;
        m_aSpells[c.nButton]->OnLButtonClick(0, 0);
        EXPECT_EQ(m_aSpells[c.nButton]->GetSelected(), c.bSelectedAfter);
        EXPECT_EQ(m_pScreen->m_nAbilitiesToChoose, c.nLeftAfter);
        EXPECT_EQ(m_pScreen->m_nSelectedAbilityInd, c.nPicksAfter);
    }
    EXPECT_EQ(m_pScreen->m_nSelectedAbilities[23], 5)
        << "the pick given back was taken out, the new one appended";
}

// The hated races' scroll bar keeps the first row within 0 and the count less six.
TEST_F(CScreenCharacterControlsChoicesTest, TheHatedRacesScrollWithinTheirPages)
{
    CUIPanel* pPanel = Panel(CScreenCharacter::PANEL_HATED_RACE);
    const CHU_CONTROL_SCROLLBAR record = Record<CHU_CONTROL_SCROLLBAR>(1);
    auto* pScroll = new CUIControlScrollBarCharacterHatedRace(pPanel, &record);
    pPanel->AddControl(pScroll);
    std::vector<CUIControlButtonCharacterHatedRace*> aRows;
    for (DWORD n = 2; n <= 7; n++) {
        aRows.push_back(Add<CUIControlButtonCharacterHatedRace>(pPanel, n));
    }
    Text(pPanel, 8);
    Button(pPanel, 10);
    OnTop(pPanel);
    struct SCase {
        const char* szWhat;
        SHORT nRaces;
        INT nTop;
        int nAction; // 0 line down, 1 line up, 2 page down, 3 page up, 4 knob
        DWORD nLines;
        INT nTopAfter;
    };
    const SCase aCases[] = {
        { "line down", 10, 0, 0, 0, 1 },
        { "line down at the last page", 10, 4, 0, 0, 4 },
        { "a trough click pages by five", 10, 0, 2, 0xFFFFFFFF, 4 },
        { "a page of three", 10, 0, 2, 3, 3 },
        { "line up at the first row", 10, 0, 1, 0, 0 },
        { "page up near the first row", 10, 2, 3, 0xFFFFFFFF, 0 },
        { "six races: nothing to scroll", 6, 0, 0, 0, 0 },
        { "four races: nothing to scroll", 4, 0, 2, 0xFFFFFFFF, 0 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        m_pScreen->m_nNumHatedRaces = c.nRaces;
        m_pScreen->m_nTopHatedRace = c.nTop;
        switch (c.nAction) {
        case 0:
            pScroll->OnLineDown();
            break;
        case 1:
            pScroll->OnLineUp();
            break;
        case 2:
            pScroll->OnPageDown(c.nLines);
            break;
        case 3:
            pScroll->OnPageUp(c.nLines);
            break;
        default:
            break;
        }
        EXPECT_EQ(m_pScreen->m_nTopHatedRace, c.nTopAfter);
    }

    // A knob without room to move leaves the list; with room it places the first row.
    m_pScreen->m_nNumHatedRaces = 10;
    m_pScreen->m_nTopHatedRace = 2;
    pScroll->m_nKnobRange = 0;
    pScroll->m_nKnobPos = 5;
    pScroll->OnKnobMoved();
    EXPECT_EQ(m_pScreen->m_nTopHatedRace, 2);
    pScroll->m_nKnobRange = 8;
    pScroll->m_nKnobPos = 8;
    pScroll->OnKnobMoved();
    EXPECT_EQ(m_pScreen->m_nTopHatedRace, 4);

    // A row gives the race of the table's row under it and shows its help.
    m_pScreen->m_nTopHatedRace = 3;
    aRows[2]->OnLButtonClick(0, 0);
    EXPECT_EQ(m_pSprite->m_baseStats.m_value241, 25);
    EXPECT_EQ(HelpText(pPanel, 8), "#955");
}

// The new class, the mage school and the dual-class steps.
TEST_F(CScreenCharacterControlsChoicesTest, ClassSchoolAndStepButtons)
{
    CUIPanel* pClass = Panel(CScreenCharacter::PANEL_CLASS_CHOICE);
    Text(pClass, 9);
    Button(pClass, 8);
    CUIPanel* pSchool = Panel(CScreenCharacter::PANEL_UNUSED);
    Text(pSchool, 9);
    struct SCase {
        CUIPanel* pPanel;
        DWORD nButton;
        BYTE nClass;
        WORD nKit;
        const char* szHelp;
    };
    const SCase aCases[] = {
        { pClass, 1, 2, 0x4000, "#9556" },
        { pClass, 3, 1, 0x4000, "#10940" },
        { pClass, 6, 12, 0x4000, "#9557" },
        { pSchool, 1, 1, 0x40, "#9564" },
        { pSchool, 5, 1, 0x400, "#9568" },
        { pSchool, 8, 1, 0x2000, "#9571" },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::to_string(c.pPanel->m_nID) + ":" + std::to_string(c.nButton));
        OnTop(c.pPanel);
        m_pScreen->m_nDualClass = 0;
        m_pScreen->m_nDualClassKit = 0;
        CUIControlButton* pButton = nullptr;
        if (c.pPanel == pClass) {
            pButton = Add<CUIControlButtonCharacterDualClassChoice>(pClass, c.nButton);
        } else {
            pButton = Add<CUIControlButtonCharacterMageSchool>(pSchool, c.nButton);
        }
        pButton->OnLButtonClick(0, 0);
        EXPECT_EQ(m_pScreen->m_nDualClass, c.nClass);
        EXPECT_EQ(m_pScreen->m_nDualClassKit, c.nKit);
        EXPECT_EQ(HelpText(c.pPanel, 9), c.szHelp);
    }

    // The steps open the class popup and the new class's proficiencies; back goes one step back,
    // never below the first.
    CUIPanel* pDual = Panel(CScreenCharacter::PANEL_DUALCLASS);
    Panel(CScreenCharacter::PANEL_PROFICIENCIES);
    auto* pClassStep = Add<CUIControlButtonCharacterDualClassStep>(pDual, 3);
    auto* pProficiencyStep = Add<CUIControlButtonCharacterDualClassStep>(pDual, 4);
    auto* pBack = Add<CUIControlButtonCharacterDualClassBack>(pDual, 5);
    OnTop(pDual);
    pClassStep->OnLButtonClick(0, 0);
    EXPECT_EQ(m_pScreen->GetTopPopup(), pClass);
    OnTop(pDual);
    pProficiencyStep->OnLButtonClick(0, 0);
    EXPECT_EQ(m_pScreen->GetTopPopup()->m_nID, static_cast<DWORD>(CScreenCharacter::PANEL_PROFICIENCIES));
    OnTop(pDual);
    for (const INT nStep : { 2, 1, 0 }) {
        m_pScreen->m_nChosenOption = nStep;
        pBack->OnLButtonClick(0, 0);
        EXPECT_EQ(m_pScreen->m_nChosenOption, nStep > 0 ? nStep - 1 : 0);
    }
}

} // namespace
