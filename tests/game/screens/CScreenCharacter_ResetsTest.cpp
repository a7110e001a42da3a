// The record screen's popup resets and refreshes: biography and class description, the
// proficiencies and hated race of a new class, the dual-class steps, the choice of the new class
// and the thief skills of a new class.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CGameEffect.h"
#include "CMessageAddEffect.h"
#include "CRuleTables.h"
#include "CScreenCharacter.h"
#include "RecordPopupFixture.h"

namespace {

// A three-state button that keeps the caption last set (the drawn lines depend on the font).
class CCaptionButton : public CUIControlButton3State {
public:
    CCaptionButton(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pRecord)
        : CUIControlButton3State(pPanel, pRecord, MOUSE_LBUTTON, 0)
    {
    }
    void SetText(CString sText) override
    {
        // Copied before the base call, so the recorded caption is the argument as it was passed,
        // whatever the base class then does with it for drawing.
        m_sCaption = static_cast<const char*>(sText);
        CUIControlButton3State::SetText(sText);
    }
    std::string m_sCaption;
};

// Adds a recording button to the panel under the given id. The button comes from new and is handed
// to the panel; callers keep the returned pointer just to read the caption and the selected state.
// The record is a local, valid while the constructor runs.
CCaptionButton* Caption(CUIPanel* pPanel, DWORD nId)
{
    const CHU_CONTROL_BUTTON record = RecordPopupFixture::Record<CHU_CONTROL_BUTTON>(nId);
    auto* pButton = new CCaptionButton(pPanel, &record);
    pPanel->AddControl(pButton);
    return pButton;
}

// The tests add to a panel, by hand, the controls the screen looks up by id, put old values into
// the sprite and the screen, call a Reset or Update method and read back fields, labels and button
// states. The expected numbers come from the small tables below, which the tests share, so a
// changed cell can alter the result of several of them.
class CScreenCharacterResetsTest : public RecordPopupFixture {
protected:
    void Tables(RuleSetBuilder& set) override
    {
        // Weapon proficiencies: row 0 a header byte (3), rows 1 to 11 statistics 89 to 98 and the
        // two-weapon style 114. Only the ranger may take a listed row (from row 8 on): rows 10, 11.
        const std::vector<std::string> aColumns = { "ID", "NAME_REF", "DESC_REF", "MAGE", "FIGHTER", "CLERIC",
            "THIEF", "BARD", "PALADIN", "DRUID", "RANGER" };
        // A row is its label followed by one cell per column, in the order of aColumns: the ID,
        // the name reference 700 + r, a description of 0, then the class cells from MAGE to
        // RANGER.
        std::vector<std::vector<std::string>> aRows;
        const int aIds[12] = { 3, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 114 };
        for (int r = 0; r < 12; r++) {
            // Row 1 also holds a 1 for the ranger, but it lies before row 8, so a search that
            // wrongly starts at the top of the table would stop there instead of at row 10. The
            // mage's ones are in rows 0 to 7, which leaves it without a listed row.
            const std::string sRanger = r >= 10 ? "2" : r == 1 ? "1" : "0";
            aRows.push_back({ "P" + std::to_string(r), std::to_string(aIds[r]), std::to_string(700 + r), "0",
                r < 8 ? "1" : "0", "1", "1", "0", "0", "0", "0", sRanger });
        }
        set.Table("WeapProf", "0", aColumns, aRows);
        // FIRST_LEVEL is what the proficiency test expects as free slots: 2 for the ranger, 1 for
        // the mage. RATE holds other numbers, so reading the wrong column would show.
        set.Table("Profs", "0", { "FIRST_LEVEL", "RATE" }, { { "RANGER", "2", "3" }, { "MAGE", "1", "6" } });
        // The ranger's two limits differ (2 and 5), which proves that the first-level one is used.
        // The mage's are both 1 and cannot tell the columns apart.
        set.Table("ProfsMax", "0", { "FIRST_LEVEL", "OTHER_LEVELS" },
            { { "RANGER", "2", "5" }, { "MAGE", "1", "1" } });
        // The IDs 3, 7 and 9 differ from the row numbers 0, 1 and 2, so a race looked up by row
        // instead of by ID would select the wrong button.
        set.Table("HateRace", "0", { "NAME", "ID", "HELP" },
            { { "ORC", "901", "3", "951" }, { "OGRE", "902", "7", "952" }, { "TROLL", "903", "9", "953" } });
        // A mage (alignment N_N) may dual-class into fighter, cleric, thief and ranger; clerics are
        // not neutral; a thief needs 17 dexterity.
        set.Table("DualClas", "0", { "FIGHTER", "CLERIC", "MAGE", "THIEF", "DRUID", "RANGER" },
            { { "MAGE", "1", "1", "0", "1", "0", "1" } });
        // The N_N cell is the one that counts for the neutral mage of the class choice test: it
        // turns the cleric down although DualClas allows the step.
        set.Table("Alignmnt", "0", { "L_G", "N_N" },
            { { "FIGHTER", "1", "1" }, { "CLERIC", "1", "0" }, { "THIEF", "1", "1" },
                { "RANGER", "1", "1" } });
        // These minimums are compared with the base scores set in the class choice test. A 0 sets
        // no bar, as for the fighter's dexterity.
        set.Table("AbDCDsRq", "0", { "MIN_STR", "MIN_DEX", "MIN_CON", "MIN_INT", "MIN_WIS", "MIN_CHR" },
            { { "FIGHTER", "15", "0", "0", "0", "0", "0" }, { "THIEF", "0", "17", "0", "0", "0", "0" },
                { "RANGER", "13", "13", "14", "0", "14", "0" } });
    }

    CRuleTables& Rules() { return m_pGame->GetRuleTables(); }
    // The text expected for a string reference: 4711 gives "#4711".
    static std::string Tlk(STRREF strref) { return "#" + std::to_string(strref); }
    // Takes the expected text from the rule tables themselves, with the sprite's own kit. The test
    // thus checks which descriptions the panel joins and how, not their wording.
    std::string Description(BYTE nClass)
    {
        CString sText;
        Rules().GetClassDescription(nClass, m_pSprite->m_baseStats.GetKit(), 0, &sText, nullptr);
        return static_cast<const char*>(sText);
    }
    // Answers the text if the display holds exactly one paragraph. Otherwise it answers the count,
    // such as "(2 paragraphs)", so that the comparison fails with a message that tells why.
    std::string Shown(CUIControlTextDisplay* pText)
    {
        const std::vector<std::string> aRows = Rows(pText);
        return aRows.size() == 1 ? aRows[0] : "(" + std::to_string(aRows.size()) + " paragraphs)";
    }
};

TEST_F(CScreenCharacterResetsTest, BiographyAndClassDescriptionShowOneParagraph)
{
    CUIControlTextDisplay* pBiography = Text(Panel(CScreenCharacter::PANEL_BIOGRAPHY), 0);
    // Entry 74 of the sound set holds the string reference that the biography panel shows.
    m_pSprite->m_baseStats.m_soundSet[74] = 4711;
    m_pScreen->ResetBiographyPanel(m_pSprite);
    EXPECT_EQ(Shown(pBiography), Tlk(4711));

    CUIControlTextDisplay* pClass = Text(Panel(CScreenCharacter::PANEL_CLASS_DESCRIPTION), 0);
    struct Case {
        const char* szWhat;
        BYTE nClass;
        DWORD dwFlags;
        BYTE nFirstLevel;
        BYTE nSecondLevel;
        // Built while the table is initialised, before the loop changes the sprite's class and
        // flags.
        std::string sExpected;
    };
    // A fighter/mage whose flag 0x8 makes it a fighter who was a mage (now fighter, before mage).
    const Case aCases[] = {
        { "single class", 2, 0, 3, 0, Description(2) },
        { "dual-classed, first class higher", 7, 0x8, 9, 5, Description(1) + "\n\n" + Description(2) },
        { "dual-classed, first class not higher", 7, 0x8, 5, 5,
            Description(1) + "\n\n(" + Tlk(35063) + ")\n" + Description(2) },
    };
    // All cases write to the same display. The reset has to replace the text of the case before,
    // or Shown would answer a paragraph count.
    for (const Case& c : aCases) {
        m_pSprite->GetAIType().m_class = c.nClass;
        m_pSprite->m_baseStats.m_flags = c.dwFlags;
        BYTE nFirst = 0;
        BYTE nSecond = 0;
        m_pSprite->GetAIType().GetClasses(nFirst, nSecond);
        if (nFirst != nSecond) {
            m_pSprite->m_derivedStats.SetClassLevel(c.nClass, nFirst, c.nFirstLevel);
            m_pSprite->m_derivedStats.SetClassLevel(c.nClass, nSecond, c.nSecondLevel);
        }
        m_pScreen->ResetClassDescriptionPanel(m_pSprite);
        // The display gives a paragraph's lines joined by blanks.
        std::string sJoined = c.sExpected;
        // An empty line counts as a line too, so the "\n\n" between two descriptions becomes two
        // blanks, not one.
        std::replace(sJoined.begin(), sJoined.end(), '\n', ' ');
        EXPECT_EQ(Shown(pClass), sJoined) << c.szWhat;
    }
}

TEST_F(CScreenCharacterResetsTest, TheProficienciesOfANewClassStartFromItsFirstLevel)
{
    CUIPanel* pPanel = Panel(CScreenCharacter::PANEL_PROFICIENCIES);
    Text(pPanel, 74);
    struct Case {
        const char* szWhat;
        BYTE nClass;
        BYTE nNewClass;
        INT nSlots;
        INT nMaxStars;
        // The first row from 8 on that the new class may take: 10 for the ranger. With no such row
        // the expected value is 32, well past the twelve rows of the table.
        WORD nFirstRow;
        LONG nTwoWeaponStars; // -1: not written
    };
    const Case aCases[] = {
        { "cleric to ranger", 3, 12, 2, 2, 10, 2 },
        { "fighter to mage: no listed row qualifies", 2, 1, 1, 1, 32, -1 },
    };
    for (const Case& c : aCases) {
        m_pSprite->GetAIType().m_class = c.nClass;
        // 0x19 is 1 in the low three bits and 3 in the three bits above them. The reset clears the
        // upper field, so the byte has to be written again for the next case.
        m_pSprite->m_baseStats.m_proficiencies[3] = 0x19;
        // Without this the second case would still find the ranger's message for statistic 114 and
        // read 2 stars instead of -1.
        m_fx.ClearMessages();
        // The sprite keeps its old class while m_nDualClass names the new one, and the reset reads
        // the tables for the new one: a cleric (3) turning ranger (12) gets the ranger's 2 slots.
        m_pScreen->m_nDualClass = c.nNewClass;
        m_pScreen->ResetProficiencyPanel(m_pSprite);
        EXPECT_EQ(m_pScreen->m_nProficiencySlots, c.nSlots) << c.szWhat;
        EXPECT_EQ(m_pScreen->m_nMaxProficiencyStars, c.nMaxStars) << c.szWhat;
        EXPECT_EQ(m_pScreen->m_nProficiencyRow, c.nFirstRow) << c.szWhat;
        // The header proficiency keeps its current level, its first-class stars gone.
        EXPECT_EQ(m_pSprite->m_baseStats.m_proficiencies[3], 0x01) << c.szWhat;
        LONG nTwoWeapon = -1;
        // Statistic 114 is changed through an effect message, not in the base statistics, so the
        // queue is searched for it. The loop has no break: with several matches the last one would
        // count.
        for (CMessage* pMessage : m_fx.Messages()) {
            auto* pAdd = dynamic_cast<CMessageAddEffect*>(pMessage);
            if (pAdd != nullptr && pAdd->m_pEffect != nullptr && pAdd->m_pEffect->m_param2 == 114) {
                // The stars sit in bits 3 to 5, as in the proficiency byte above: a parameter of
                // 16 reads as 2 stars.
                nTwoWeapon = (pAdd->m_pEffect->m_param1 >> 3) & 7;
            }
        }
        EXPECT_EQ(nTwoWeapon, c.nTwoWeaponStars) << c.szWhat;
    }
}

TEST_F(CScreenCharacterResetsTest, TheProficiencyPopupShowsEightRowsTheNewClassMayTake)
{
    CUIPanel* pPanel = Panel(CScreenCharacter::PANEL_PROFICIENCIES);
    Label(pPanel, 0x10000028);
    // Line l has one label and a pair of buttons with neighbouring ids. The last line, l = 7,
    // takes label 0x10000030 and buttons 64 and 65.
    for (DWORD l = 0; l < 8; l++) {
        Label(pPanel, 0x10000029 + l);
        Button(pPanel, 50 + 2 * l);
        Button(pPanel, 51 + 2 * l);
    }
    Scroll(pPanel, 78);
    Button(pPanel, 76);
    OnTop(pPanel);
    m_pSprite->GetAIType().m_class = 3;
    m_pScreen->m_nDualClass = 12;
    // Set by hand because this test calls the refresh without the reset that would fill it.
    m_pScreen->m_nProficiencySlots = 2;
    // A first row beyond the end is pulled back to 24, the last one that leaves eight lines below
    // row 32.
    m_pScreen->m_nProficiencyRow = 30;
    m_pScreen->UpdateProficiencyPanel(m_pSprite);
    EXPECT_EQ(m_pScreen->m_nProficiencyRow, 24);
    m_pScreen->m_nProficiencyRow = 8;
    m_pScreen->UpdateProficiencyPanel(m_pSprite);
    EXPECT_EQ(LabelText(pPanel, 0x10000028), "2");
    EXPECT_EQ(m_pScreen->m_pControlWheelFocus, pPanel->GetControl(78));
    for (DWORD l = 0; l < 8; l++) {
        // Rows 8 to 15: rows 10 and 11 are the ranger's; rows past the table have no name.
        const bool bTaken = l == 2 || l == 3;
        // Line l shows row 8 + l, whose name reference is 700 plus the row: l = 3 is row 11 and
        // "#711". From l = 4 on the row would be 12 or more, which the table does not have.
        EXPECT_EQ(LabelText(pPanel, 0x10000029 + l), l < 4 ? Tlk(708 + l) : "") << l;
        EXPECT_EQ(pPanel->GetControl(50 + 2 * l)->m_bActive.load() != 0, bTaken) << l;
        EXPECT_EQ(pPanel->GetControl(51 + 2 * l)->m_bActive.load() != 0, bTaken) << l;
    }
}

TEST_F(CScreenCharacterResetsTest, TheHatedRaceStartsAsNoneAndShowsSixRows)
{
    CUIPanel* pPanel = Panel(CScreenCharacter::PANEL_HATED_RACE);
    Scroll(pPanel, 1);
    std::vector<CCaptionButton*> aButtons;
    // Ids 2 to 7 go to indexes 0 to 5, so aButtons[i] is the button of the i-th race shown.
    for (DWORD i = 0; i < 6; i++) {
        aButtons.push_back(Caption(pPanel, 2 + i));
    }
    Text(pPanel, 8);
    Button(pPanel, 10);
    OnTop(pPanel);
    // A race is set beforehand, so that the 255 for "none" can come from the reset alone.
    m_pSprite->m_baseStats.m_value241 = 7;
    m_pScreen->ResetHatedRacePanel(m_pSprite);
    EXPECT_EQ(m_pSprite->m_baseStats.m_value241, 255);
    EXPECT_EQ(m_pScreen->GetNumHatedRaces(), 3);
    EXPECT_EQ(m_pScreen->m_nTopHatedRace, 0);
    // The reset has just cleared the race. It is set again to see the refresh mark the button of
    // the race with ID 7, the second row.
    m_pSprite->m_baseStats.m_value241 = 7;
    m_pScreen->UpdateHatedRacePanel(m_pSprite);
    for (int i = 0; i < 6; i++) {
        // Three races fill the first three buttons. The others are not left with an old caption
        // but get string 0.
        EXPECT_EQ(aButtons[i]->m_sCaption, i < 3 ? Tlk(901 + i) : Tlk(0)) << i;
        EXPECT_EQ(aButtons[i]->GetSelected(), i == 1) << i;
    }
}

TEST_F(CScreenCharacterResetsTest, TheDualClassStepsAndTheNewClassButtons)
{
    // Panel 5: each step button only in its turn.
    CUIPanel* pDual = Panel(CScreenCharacter::PANEL_DUALCLASS);
    for (DWORD n : { 2u, 3u, 4u }) {
        Button(pDual, n);
    }
    // The recording kind of button, because the caption of this one is checked after the reset.
    CCaptionButton* pBack = Caption(pDual, 5);
    Picture(pDual, 6);
    Text(pDual, 7);
    Label(pDual, 0x10000008);
    Label(pDual, 0x10000009);
    OnTop(pDual);
    // With no string reference for the name (-1) the label has to fall back on m_sName.
    m_pSprite->m_baseStats.m_name = static_cast<STRREF>(-1);
    m_pSprite->m_sName = "Ysolde";
    // Starts at the last step, so that the 0 expected after the reset is a real change.
    m_pScreen->m_nChosenOption = 2;
    m_pScreen->ResetDualClassPanel(m_pSprite);
    EXPECT_EQ(m_pScreen->m_nChosenOption, 0);
    EXPECT_EQ(pBack->m_sCaption, Tlk(15416));
    // The option counts the steps taken: at 0 button 3 is open, at 1 button 4 and at 2 button 2,
    // with the other two closed each time.
    for (INT nOption = 0; nOption <= 2; nOption++) {
        m_pScreen->m_nChosenOption = nOption;
        m_pScreen->UpdateDualClassPanel(m_pSprite);
        EXPECT_EQ(static_cast<CUIControlButton*>(pDual->GetControl(3))->GetEnabled(), nOption == 0)
            << nOption;
        EXPECT_EQ(static_cast<CUIControlButton*>(pDual->GetControl(4))->GetEnabled(), nOption == 1)
            << nOption;
        // Done once both steps are taken.
        EXPECT_EQ(static_cast<CUIControlButton*>(pDual->GetControl(2))->GetEnabled(), nOption == 2)
            << nOption;
    }
    EXPECT_EQ(LabelText(pDual, 0x10000008), "Ysolde");

    // Panel 6: a neutral mage with strength 16, dexterity 15 and wisdom 12.
    CUIPanel* pChoice = Panel(CScreenCharacter::PANEL_CLASS_CHOICE);
    // Index 0 stays null, so that an index is also the control id. Loops over the buttons must
    // start at 1.
    std::vector<CUIControlButton3State*> aButtons(7, nullptr);
    for (DWORD n = 1; n <= 6; n++) {
        aButtons[n] = Button3State(pChoice, n);
    }
    Button(pChoice, 8);
    Text(pChoice, 9);
    OnTop(pChoice);
    m_pSprite->GetAIType().m_class = 1;
    m_pSprite->GetAIType().m_align = 0x22;
    CCreatureFileHeader& base = m_pSprite->m_baseStats;
    // Chosen around the minimums: strength 16 passes the fighter's 15, dexterity 15 misses the
    // thief's 17, constitution 14 just meets the ranger's 14 and wisdom 12 misses the ranger's 14.
    base.m_STRBase = 16;
    base.m_DEXBase = 15;
    base.m_CONBase = 14;
    base.m_INTBase = 17;
    base.m_WISBase = 12;
    base.m_CHRBase = 10;
    // A class left over from an earlier choice, which the reset must drop.
    m_pScreen->m_nDualClass = 4;
    m_pScreen->ResetClassChoicePanel(m_pSprite);
    EXPECT_EQ(m_pScreen->m_nDualClass, 0);
    EXPECT_EQ(m_pScreen->m_nDualClassKit, 0x4000);
    struct Case {
        BYTE nNewClass;
        WORD nKit;
        DWORD nSelected; // the button shown selected, 0 none
    };
    // The buttons stand in the order of the DualClas columns, so class 2 is button 1, class 1 is
    // button 3 and class 12 is button 6. The last case keeps class 1 but has the kit 0x40: then no
    // button is shown selected, although a class is chosen.
    const Case aCases[]
        = { { 0, 0x4000, 0 }, { 2, 0x4000, 1 }, { 12, 0x4000, 6 }, { 1, 0x4000, 3 }, { 1, 0x40, 0 } };
    // Selection follows the two screen fields and not what the mage may become: button 3 shows
    // selected for class 1 while it is disabled for this sprite.
    for (const Case& c : aCases) {
        m_pScreen->m_nDualClass = c.nNewClass;
        m_pScreen->m_nDualClassKit = c.nKit;
        m_pScreen->UpdateClassChoicePanel(m_pSprite);
        for (DWORD n = 1; n <= 6; n++) {
            EXPECT_EQ(aButtons[n]->GetSelected(), n == c.nSelected) << int(c.nNewClass) << " button " << n;
        }
        // Done depends on the class alone, so the case with kit 0x40 and no selected button leaves
        // it enabled.
        EXPECT_EQ(static_cast<CUIControlButton*>(pChoice->GetControl(8))->GetEnabled(), c.nNewClass != 0);
    }
    // Fighter yes; cleric not neutral; mage not from mage; thief short of dexterity; druid not
    // allowed; ranger short of constitution (14 needed: enough) and wisdom (14 needed: short).
    const BOOL aEnabled[7] = { FALSE, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE };
    // Read after the refresh of the last case above, with the scores still as first set.
    for (DWORD n = 1; n <= 6; n++) {
        EXPECT_EQ(aButtons[n]->GetEnabled(), aEnabled[n]) << "button " << n;
    }
    // Raised to exactly the ranger's minimum: a score equal to the minimum is enough.
    base.m_WISBase = 14;
    m_pScreen->UpdateClassChoicePanel(m_pSprite);
    EXPECT_TRUE(aButtons[6]->GetEnabled());
}

TEST_F(CScreenCharacterResetsTest, ANewThiefStartsWithTwentyPointsAndNoSkill)
{
    CUIPanel* pPanel = Panel(CScreenCharacter::PANEL_THIEF_SKILLS);
    for (DWORD n = 0; n < 4; n++) {
        Label(pPanel, 0x10000000 + n);
        Label(pPanel, 0x10000009 + n);
    }
    Label(pPanel, 0x10000008);
    Text(pPanel, 22);
    Button(pPanel, 25);
    Scroll(pPanel, 26);
    OnTop(pPanel);
    CCreatureFileHeader& base = m_pSprite->m_baseStats;
    // Old skills are put in first, so that a zero afterwards shows the reset at work.
    for (BYTE* p : { &base.m_pickPocket, &base.m_lockPicking, &base.m_findTraps, &base.m_stealth,
             &base.m_hideInShadows, &base.m_detectIllusion, &base.m_setTraps }) {
        *p = 35;
    }
    // A scrolled list and the new class 4. The reset has to scroll back to the first skill.
    m_pScreen->m_nSkillRow = 2;
    m_pScreen->m_nDualClass = 4;
    m_pScreen->ResetThiefSkillPanel(m_pSprite);
    EXPECT_EQ(m_pScreen->m_nSkillPoints, 20);
    EXPECT_EQ(m_pScreen->m_nSkillRow, 0);
    for (INT i = 0; i < 7; i++) {
        EXPECT_EQ(m_pScreen->m_nSkillFloor[i], 0) << i;
    }
    EXPECT_EQ(base.m_pickPocket, 0);
    EXPECT_EQ(base.m_setTraps, 0);
    // The four lines scroll over the seven skills: first line 0 to 3.
    base.m_setTraps = 15;
    // Seven skills on four lines leave 7 - 4 = 3 as the last first line, so 9 is cut to 3 and the
    // lines show skills 3 to 6.
    m_pScreen->m_nSkillRow = 9;
    m_pScreen->UpdateThiefSkillPanel(m_pSprite);
    EXPECT_EQ(m_pScreen->m_nSkillRow, 3);
    EXPECT_EQ(LabelText(pPanel, 0x10000008), "20");
    EXPECT_EQ(LabelText(pPanel, 0x10000000), Tlk(GetThiefSkillNameRef(3)));
    EXPECT_EQ(LabelText(pPanel, 0x10000003), Tlk(GetThiefSkillNameRef(6)));
    // The value on the fourth line, skill 6. The expected number is asked of the sprite for the
    // new class 4, so the test checks that the label shows that value with a percent sign.
    EXPECT_EQ(LabelText(pPanel, 0x1000000C), std::to_string(m_pSprite->GetThiefSkill(6, 4, FALSE)) + "%");
}

} // namespace
