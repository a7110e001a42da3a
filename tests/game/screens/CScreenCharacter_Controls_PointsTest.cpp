// The record screen's point rows: the level-up popup's proficiency and thief-skill plus and
// minus (floors at the values when the popup opened, the class maximum, base 250, the value label
// with its percent sign, the refresh when the last point goes) and the dual-class popups' rows
// (total 250 and base 0 with their help texts, the new class's maximum with its help, 0 for a
// minus); a press refreshes through the popup's update, never its reset. The name buttons show
// the row's help, the stars light up to the row's value.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CScreenCharacter.h"
#include "CScreenCharacterControls.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "RecordPopupFixture.h"

namespace {

// The weapon-proficiency table's only weapon, at row 8 (the first row the popups show).
constexpr INT WEAPON = 8;
// Stars every class may put into it.
constexpr INT WEAPON_STARS = 3;

class CScreenCharacterControlsPointsTest : public RecordPopupFixture {
protected:
    void Tables(RuleSetBuilder& set) override
    {
        std::vector<std::string> aColumns = { "ID" };
        for (int n = 1; n <= 54; n++) {
            aColumns.push_back("C" + std::to_string(n));
        }
        std::vector<std::vector<std::string>> aRows;
        for (int r = 0; r <= WEAPON; r++) {
            std::vector<std::string> aRow = { "ROW" + std::to_string(r), std::to_string(r) };
            for (int n = 1; n <= 54; n++) {
                aRow.push_back(r == WEAPON ? std::to_string(WEAPON_STARS) : "0");
            }
            aRows.push_back(aRow);
        }
        set.Table("WeapProf", "0", aColumns, aRows);
    }

    void SetUp() override
    {
        RecordPopupFixture::SetUp();
        g_pTavrelTessel->m_pEngineCharacter = m_pScreen.get();
        m_pLevelUp = Panel(CScreenCharacter::PANEL_LEVELUP);
        Button(m_pLevelUp, 0);
        Text(m_pLevelUp, 110);
        Label(m_pLevelUp, 0x10000025);
        Label(m_pLevelUp, 0x1000002B);
        m_pSkills = Panel(CScreenCharacter::PANEL_THIEF_SKILLS);
        Text(m_pSkills, 22);
        m_pProficiencies = Panel(CScreenCharacter::PANEL_PROFICIENCIES);
        Text(m_pProficiencies, 74);
        m_pScreen->m_nProficiencyRow = WEAPON;
        m_pScreen->m_nSkillRow = 0;
    }

    void TearDown() override
    {
        g_pTavrelTessel->m_pEngineCharacter = nullptr;
        RecordPopupFixture::TearDown();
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
        const std::vector<std::string> aRows = Rows(dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nId)));
        return aRows.empty() ? std::string() : aRows.back();
    }

    // A thief, selected: the one the skill rows work on.
    void Thief()
    {
        PartyFixture::SCreature c;
        c.nClass = 4;
        m_pSprite = Member(c);
        m_pScreen->m_nSelectedCharacter = 1;
    }

    CUIPanel* m_pLevelUp = nullptr;
    CUIPanel* m_pSkills = nullptr;
    CUIPanel* m_pProficiencies = nullptr;
};

// One press: the button, the counter before, the value before; the value and counter after.
struct SPress {
    const char* szCase;
    DWORD nButton;
    INT nPoints;
    INT nValue;
    INT nValueAfter;
    INT nPointsAfter;
    const char* szHelp; // the help text display's last line afterwards ("" when none is asked)
};

TEST_F(CScreenCharacterControlsPointsTest, LevelUpProficiencyRowsKeepTheFloorAndTheMaximum)
{
    Add<CUIControlButtonCharacterProficiencyPlusMinus>(m_pLevelUp, 1);
    Add<CUIControlButtonCharacterProficiencyPlusMinus>(m_pLevelUp, 2);
    Add<CUIControlButtonCharacterProficiencyPlusMinus>(m_pLevelUp, 3);
    m_pScreen->m_aProficiencyFloor.SetFloor(WEAPON, 1);
    OnTop(m_pLevelUp);
    const SPress aPresses[] = {
        { "plus spends a slot", 1, 2, 1, 2, 1, "" },
        { "plus up to the maximum", 1, 1, 2, 3, 0, "" },
        { "no slot left", 1, 0, 2, 2, 0, "" },
        { "the maximum refuses silently", 1, 4, WEAPON_STARS, WEAPON_STARS, 4, "" },
        { "minus gives the slot back", 2, 0, 2, 1, 1, "" },
        { "minus stops at the value the popup opened with", 2, 1, 1, 1, 1, "" },
        { "a row past the table does nothing", 3, 2, 1, 1, 2, "" },
    };
    for (const SPress& p : aPresses) {
        SCOPED_TRACE(p.szCase);
        m_pSprite->SetProficiency(WEAPON, p.nValue, TRUE);
        m_pScreen->m_nProficiencySlots = p.nPoints;
        auto* pButton = dynamic_cast<CUIControlButtonPress*>(m_pLevelUp->GetControl(p.nButton));
        pButton->OnLButtonPressed();
        EXPECT_EQ(m_pSprite->GetProficiency(WEAPON), p.nValueAfter);
        EXPECT_EQ(m_pScreen->m_nProficiencySlots, p.nPointsAfter);
        // The refresh is the update: the level-up is not computed again (no undo copies made).
        EXPECT_EQ(m_pScreen->m_pTempBaseStats, nullptr);
    }
}

TEST_F(CScreenCharacterControlsPointsTest, LevelUpSkillRowsTheLimitsTheLabelAndTheLastPoint)
{
    Add<CUIControlButtonCharacterSkillPlusMinus>(m_pLevelUp, 17);
    Add<CUIControlButtonCharacterSkillPlusMinus>(m_pLevelUp, 18);
    Thief();
    m_pScreen->m_nSkillFloor[0] = 100;
    OnTop(m_pLevelUp);
    const SPress aPresses[] = {
        { "plus", 17, 5, 100, 101, 4, "" },
        { "plus stops at base 250", 17, 5, 250, 250, 5, "" },
        { "minus", 18, 0, 101, 100, 1, "" },
        { "minus stops at the floor", 18, 0, 100, 100, 0, "" },
    };
    for (const SPress& p : aPresses) {
        SCOPED_TRACE(p.szCase);
        m_pSprite->SetThiefSkill(0, static_cast<BYTE>(p.nValue));
        m_pScreen->m_nSkillPoints = p.nPoints;
        dynamic_cast<CUIControlButtonPress*>(m_pLevelUp->GetControl(p.nButton))->OnLButtonPressed();
        EXPECT_EQ(m_pSprite->GetThiefSkill(0, m_pScreen->m_nDualClass, TRUE), p.nValueAfter);
        EXPECT_EQ(m_pScreen->m_nSkillPoints, p.nPointsAfter);
        if (p.nValueAfter != p.nValue) {
            const INT nTotal = m_pSprite->GetThiefSkill(0, m_pScreen->m_nDualClass, FALSE);
            EXPECT_EQ(LabelText(m_pLevelUp, 0x1000002B), std::to_string(nTotal) + "%");
            EXPECT_EQ(LabelText(m_pLevelUp, 0x10000025), std::to_string(p.nPointsAfter));
        }
    }

    // Spending with points to spare leaves the rest of the popup as it was; the last point
    // refreshes it (Done, which waits for every point, is enabled then).
    m_pScreen->m_bAbilitiesChosen = TRUE;
    auto* pDone = dynamic_cast<CUIControlButton*>(m_pLevelUp->GetControl(0));
    m_pSprite->SetThiefSkill(0, 100);
    m_pScreen->m_nSkillPoints = 2;
    pDone->SetEnabled(FALSE);
    dynamic_cast<CUIControlButtonPress*>(m_pLevelUp->GetControl(17))->OnLButtonPressed();
    EXPECT_FALSE(pDone->GetEnabled()) << "two points before the press: no refresh";
    dynamic_cast<CUIControlButtonPress*>(m_pLevelUp->GetControl(17))->OnLButtonPressed();
    EXPECT_EQ(m_pScreen->m_nSkillPoints, 0);
    EXPECT_TRUE(pDone->GetEnabled()) << "the last point refreshes the popup";
}

TEST_F(CScreenCharacterControlsPointsTest, DualClassRowsAndTheirHelpTexts)
{
    for (DWORD n = 14; n <= 15; n++) {
        Add<CUIControlButtonCharacterDualSkillPlusMinus>(m_pSkills, n);
    }
    for (DWORD n = 50; n <= 51; n++) {
        Add<CUIControlButtonCharacterDualProficiencyPlusMinus>(m_pProficiencies, n);
    }
    struct SCase {
        SPress press;
        BOOL bSkill;
    };
    const SCase aCases[] = {
        { { "skill plus", 14, 2, 10, 11, 1, "" }, TRUE },
        { { "skill plus at total 250", 14, 2, 250, 250, 2, "#14841" }, TRUE },
        { { "skill plus without points", 14, 0, 10, 10, 0, "" }, TRUE },
        { { "skill minus", 15, 0, 10, 9, 1, "" }, TRUE },
        { { "skill minus at base 0", 15, 0, 0, 0, 0, "#14842" }, TRUE },
        { { "proficiency plus", 50, 1, 0, 1, 0, "" }, FALSE },
        { { "proficiency plus at the new class's maximum", 50, 1, WEAPON_STARS, WEAPON_STARS, 1, "#15986" }, FALSE },
        { { "proficiency minus", 51, 0, 1, 0, 1, "" }, FALSE },
        { { "proficiency minus stops at 0", 51, 0, 0, 0, 0, "" }, FALSE },
    };
    for (const SCase& c : aCases) {
        const SPress& p = c.press;
        SCOPED_TRACE(p.szCase);
        CUIPanel* pPanel = c.bSkill ? m_pSkills : m_pProficiencies;
        const DWORD nHelp = c.bSkill ? 22 : 74;
        dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nHelp))->RemoveAll();
        OnTop(pPanel);
        // A fighter takes up thieving (the skills) or magic (the proficiencies).
        m_pScreen->m_nDualClass = c.bSkill ? 4 : 1;
        if (c.bSkill) {
            m_pSprite->SetThiefSkill(0, static_cast<BYTE>(p.nValue));
            m_pScreen->m_nSkillPoints = p.nPoints;
        } else {
            m_pSprite->SetOriginalClassProficiency(WEAPON, p.nValue, TRUE);
            m_pScreen->m_nProficiencySlots = p.nPoints;
        }
        dynamic_cast<CUIControlButtonPress*>(pPanel->GetControl(p.nButton))->OnLButtonPressed();
        if (c.bSkill) {
            EXPECT_EQ(m_pSprite->GetThiefSkill(0, m_pScreen->m_nDualClass, TRUE), p.nValueAfter);
            EXPECT_EQ(m_pScreen->m_nSkillPoints, p.nPointsAfter);
        } else {
            EXPECT_EQ(m_pSprite->GetOriginalClassProficiency(WEAPON), p.nValueAfter);
            EXPECT_EQ(m_pScreen->m_nProficiencySlots, p.nPointsAfter);
        }
        EXPECT_EQ(HelpText(pPanel, nHelp), p.szHelp);
    }
}

// The name buttons and a press show the row's help; the help of a skill is its own text.
TEST_F(CScreenCharacterControlsPointsTest, NameButtonsShowTheRowsHelp)
{
    auto* pSkillName = Add<CUIControlButtonCharacterDualSkillName>(m_pSkills, 5);
    auto* pProficiencyName = Add<CUIControlButtonCharacterDualProficiencyName>(m_pProficiencies, 66);
    pSkillName->OnLButtonPressed(0, 0);
    EXPECT_EQ(HelpText(m_pSkills, 22), "#" + std::to_string(GetThiefSkillHelpRef(0)));
    pProficiencyName->OnLButtonPressed(0, 0);
    EXPECT_FALSE(HelpText(m_pProficiencies, 74).empty());
}

} // namespace
