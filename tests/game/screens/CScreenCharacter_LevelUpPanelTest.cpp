// The level-up popup's display: the thief-skill lines and their buttons by class, the Done and
// abilities buttons, the creation-mode labels and the proficiency lines. The popup is the top of
// the popup stack (the Done test reads it); the level-up's own state is set by hand.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "CScreenCharacter.h"
#include "RecordTextsFixture.h"

namespace {

class CScreenCharacterLevelUpPanelTest : public RecordTextsFixture {
protected:
    void SetUp() override
    {
        RecordTextsFixture::SetUp();
        m_pScreen->m_lPopupStack.AddTail(m_pLevelUp);
    }

    // The buttons of the skill lines that are active.
    std::set<DWORD> ActiveSkillButtons()
    {
        std::set<DWORD> aActive;
        for (DWORD nId = 17; nId <= 24; nId++) {
            if (Active(m_pLevelUp, nId)) {
                aActive.insert(nId);
            }
        }
        for (DWORD nId = 120; nId <= 123; nId++) {
            if (Active(m_pLevelUp, nId)) {
                aActive.insert(nId);
            }
        }
        return aActive;
    }
};

// The skill lines by class: the skill names shown, whether a value is shown, the buttons made
// active and the first skill line the screen settles on.
TEST_F(CScreenCharacterLevelUpPanelTest, SkillLinesByClass)
{
    struct SRow {
        const char* szName;
        BYTE nClass;
        DWORD dwFlags; // creature flags (the dual-class split)
        WORD nLevel1;
        WORD nLevel2;
        BYTE nSkillRow;
        BYTE nMaxSkillRow;
        std::vector<std::string> aNames;
        std::set<DWORD> aButtons;
        BYTE nSkillRowAfter;
    };
    const std::set<DWORD> ALL = { 17, 18, 19, 20, 21, 22, 23, 24, 120, 121, 122, 123 };
    const std::vector<SRow> aRows = {
        { "fighter: no skill line", 2, 0, 3, 0, 0, 0, { "", "", "", "" }, {}, 0 },
        { "bard: pick pockets only", 5, 0, 3, 0, 0, 0, { "#9463", "", "", "" }, { 120 }, 0 },
        { "ranger: stealth", 12, 0, 3, 0, 0, 0, { "#34137", "", "", "" }, { 120 }, 7 },
        { "cleric-ranger: stealth", 18, 0, 3, 3, 0, 0, { "#34137", "", "", "" }, { 120 }, 7 },
        { "monk: from find traps", 20, 0, 3, 0, 0, 0, { "#9462", "#9461", "#34120", "" },
            { 17, 18, 19, 20, 21, 22, 120, 121, 122 }, 2 },
        { "thief: the first four skills", 4, 0, 3, 0, 0, 3, { "#9463", "#9460", "#9462", "#9461" }, ALL, 0 },
        { "thief scrolled past the last row: the last four", 4, 0, 3, 0, 5, 3,
            { "#9461", "#34120", "#34121", "#34122" }, ALL, 3 },
        { "fighter/thief dual-classed from thief: values without buttons", 9, 0x40, 6, 5, 0, 3,
            { "#9463", "#9460", "#9462", "#9461" }, {}, 0 },
        { "fighter/thief dual-classed from fighter: the thief's buttons", 9, 0x8, 6, 5, 0, 3,
            { "#9463", "#9460", "#9462", "#9461" }, ALL, 0 },
    };
    for (const SRow& row : aRows) {
        SCOPED_TRACE(row.szName);
        m_pGame->m_nCharacters = 0;
        CGameSprite* pSprite = AddMember(row.nClass);
        pSprite->m_baseStats.m_flags |= row.dwFlags;
        pSprite->GetActiveStats()->m_nLevel1 = row.nLevel1;
        pSprite->GetActiveStats()->m_nLevel2 = row.nLevel2;
        m_pScreen->m_nSkillRow = row.nSkillRow;
        m_pScreen->m_nMaxSkillRow = row.nMaxSkillRow;
        m_pScreen->UpdateLevelUpPanel(pSprite);
        for (DWORD nLine = 0; nLine < 4; nLine++) {
            EXPECT_EQ(Label(m_pLevelUp, 0x10000020 + nLine), row.aNames[nLine]) << "line " << nLine;
            const std::string sValue = Label(m_pLevelUp, 0x1000002B + nLine);
            if (row.aNames[nLine].empty()) {
                EXPECT_EQ(sValue, "") << "line " << nLine;
            } else {
                EXPECT_TRUE(!sValue.empty() && sValue.back() == '%') << "line " << nLine << ": " << sValue;
            }
        }
        EXPECT_EQ(ActiveSkillButtons(), row.aButtons);
        EXPECT_EQ(m_pScreen->m_nSkillRow, row.nSkillRowAfter);
    }
}

// Done and the abilities button (control 126): Done once every slot and point is spent and no
// ability waits to be picked (creation mode picks later); the abilities button exactly when only
// an ability is left, never in creation mode (the same control is the import button there); the
// heading labels give way to the creation label in creation mode.
TEST_F(CScreenCharacterLevelUpPanelTest, DoneAndAbilitiesButtons)
{
    struct SRow {
        const char* szName;
        INT nSlots;
        INT nPoints;
        BOOL bAbilitiesChosen;
        BYTE bCreationMode;
        BOOL bDone;
        BOOL bAbilitiesEnabled;
    };
    const SRow aRows[] = {
        { "a slot left", 1, 0, TRUE, FALSE, FALSE, FALSE },
        { "points left", 0, 5, TRUE, FALSE, FALSE, FALSE },
        { "all spent and chosen", 0, 0, TRUE, FALSE, TRUE, FALSE },
        { "an ability left", 0, 0, FALSE, FALSE, FALSE, TRUE },
        { "an ability left, points too", 0, 2, FALSE, FALSE, FALSE, FALSE },
        { "creation mode, an ability left", 0, 0, FALSE, TRUE, TRUE, FALSE },
        { "creation mode, a slot left", 2, 0, FALSE, TRUE, FALSE, FALSE },
    };
    CGameSprite* pSprite = AddMember(2);
    for (const SRow& row : aRows) {
        SCOPED_TRACE(row.szName);
        m_pScreen->m_nProficiencySlots = row.nSlots;
        m_pScreen->m_nSkillPoints = row.nPoints;
        m_pScreen->m_bAbilitiesChosen = row.bAbilitiesChosen;
        m_pScreen->m_bCreationMode = row.bCreationMode;
        m_pScreen->UpdateLevelUpPanel(pSprite);
        EXPECT_EQ(Enabled(m_pLevelUp, 0), row.bDone);
        // A disabled button is drawn inactive.
        EXPECT_EQ(Enabled(m_pLevelUp, 126), row.bAbilitiesEnabled);
        EXPECT_TRUE(m_pLevelUp->GetControl(126)->IsVisible());
        EXPECT_EQ(Label(m_pLevelUp, 0x10000024), std::to_string(row.nSlots));
        EXPECT_EQ(Label(m_pLevelUp, 0x10000025), std::to_string(row.nPoints));
        EXPECT_EQ(Active(m_pLevelUp, 0x1000007E), row.bCreationMode != 0);
        EXPECT_EQ(Active(m_pLevelUp, 0x1000005A), row.bCreationMode == 0);
        if (!row.bCreationMode) {
            EXPECT_EQ(Label(m_pLevelUp, 0x1000005A), "#100");
        }
    }
    EXPECT_EQ(m_pScreen->m_pControlWheelFocus, m_pLevelUp->GetControl(108));
}

// The seven proficiency lines start at row 8 at the least and at row 25 at the most; a row the
// table lacks is an empty line without buttons; a line's buttons are active when the class may
// put a star into its proficiency.
TEST_F(CScreenCharacterLevelUpPanelTest, ProficiencyLines)
{
    CGameSprite* pSprite = AddMember(2);
    m_pScreen->m_nProficiencyRow = 3;
    m_pScreen->UpdateLevelUpPanel(pSprite);
    EXPECT_EQ(m_pScreen->m_nProficiencyRow, 8);
    // Rows 8 and 9 of the 10: the class columns read 8 % 3 = 2 and 9 % 3 = 0.
    EXPECT_EQ(Label(m_pLevelUp, 0x10000018), "#208");
    EXPECT_EQ(Label(m_pLevelUp, 0x10000019), "#209");
    EXPECT_EQ(Label(m_pLevelUp, 0x1000001A), "");
    EXPECT_TRUE(Active(m_pLevelUp, 1));
    EXPECT_TRUE(Active(m_pLevelUp, 2));
    for (DWORD nId = 3; nId <= 14; nId++) {
        EXPECT_FALSE(Active(m_pLevelUp, nId)) << nId;
    }
    m_pScreen->m_nProficiencyRow = 40;
    m_pScreen->UpdateLevelUpPanel(pSprite);
    EXPECT_EQ(m_pScreen->m_nProficiencyRow, 25);
    EXPECT_EQ(Label(m_pLevelUp, 0x10000018), "");
    EXPECT_FALSE(Active(m_pLevelUp, 1));
}

} // namespace
