// The record's texts: the experience block, the race, alignment and sex labels and the line formats
// (one table), and the record panel's refresh: the strength label, the information text's lines
// and its scroll position. The talk table answers "#n" for entry n (RecordTextsFixture).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCharacter.h"
#include "RecordTextsFixture.h"

namespace {

// The tests add party members, write their active statistics, call the screen's methods and
// compare what arrives in the information text (as whole paragraphs) and in the labels of the
// record panel. Expected strings are built from "#n" entries, so they show which entry was chosen
// and which values were put into it.
class CScreenCharacterTextsTest : public RecordTextsFixture {
public:
    // The class title the experience paragraphs name (the rule tables' own text).
    std::string Title(BYTE nClass, CGameSprite* pSprite)
    {
        // Reads the sprite's kit and flags at the time of the call. A row that sets a flag such as
        // 0x8 must do so before it asks for the title, or the title may differ from the one the
        // screen wrote.
        CString sTitle;
        m_pGame->GetRuleTables().GetClassTitle(
            nClass, pSprite->m_baseStats.GetKit(), pSprite->m_baseStats.m_flags, &sTitle, pSprite);
        return static_cast<const char*>(sTitle);
    }

    // Sets a creature's three level fields and its experience.
    static void SetLevels(CGameSprite* pSprite, WORD nLevel1, WORD nLevel2, WORD nLevel3, DWORD nXP)
    {
        // Writes to the statistics active now, which the experience text reads. The experience is
        // the creature's total; sharing it among classes is left to the screen.
        CDerivedStats* pStats = pSprite->GetActiveStats();
        pStats->m_nLevel1 = nLevel1;
        pStats->m_nLevel2 = nLevel2;
        pStats->m_nLevel3 = nLevel3;
        pStats->m_nXP = nXP;
    }
};

// Every lookup and line format of the record texts, each row on a fresh text display: the
// paragraphs written, in order, and (for the label rows) the race, alignment and sex labels.
TEST_F(CScreenCharacterTextsTest, LookupsAndLineFormats)
{
    using Act = std::function<std::vector<std::string>(
        CScreenCharacterTextsTest&, CScreenCharacter&, CUIControlTextDisplay*)>;
    struct SRow {
        const char* szName;
        // Gets the test, the screen and the cleared display. The expected list is built inside,
        // after the screen's calls, because the titles in it need the sprite that the row itself
        // creates.
        Act act; // runs the lookups, answers the expected paragraphs
        std::vector<std::string> aLabels; // race, alignment, sex; empty: not checked
    };
    // The functions are merely stored here and run one by one in the loop below, so the members
    // they add do not mix between rows.
    const std::vector<SRow> aRows = {
        { "fighter/mage/thief: the multi-class header, then fighter, mage and thief",
            [](CScreenCharacterTextsTest& t, CScreenCharacter& s, CUIControlTextDisplay* p) {
                // The three classes share the total evenly: 6000 / 3 = 2000 in each paragraph.
                // After the title come level, experience and the next level's experience. Levels
                // 3, 2 and 4 belong to fighter, mage and thief in that order, and an empty
                // paragraph follows each block.
                CGameSprite* pSprite = t.AddMember(10);
                SetLevels(pSprite, 3, 2, 4, 6000);
                s.ShowExperience(p, pSprite);
                return std::vector<std::string> { "#19721", "",
                    "#16480 " + t.Title(2, pSprite) + "/3/2000/8000", "",
                    "#16480 " + t.Title(1, pSprite) + "/2/2000/5000", "",
                    "#16480 " + t.Title(4, pSprite) + "/4/2000/10000", "" };
            },
            {} },
        { "dual-classed fighter to mage above its fighter level: the fighter paragraph is 19720",
            [](CScreenCharacterTextsTest& t, CScreenCharacter& s, CUIControlTextDisplay* p) {
                CGameSprite* pSprite = t.AddMember(7);
                // The flag turns the two-class creature into a dual-classed one. Its 20000
                // experience is then not halved but shown whole for the new class, which comes
                // first.
                pSprite->m_baseStats.m_flags |= 0x8;
                // Level 6 as a mage is above level 5 as a fighter. The -1 in the mage's paragraph
                // stands where the next level's experience would be.
                SetLevels(pSprite, 5, 6, 0, 20000);
                s.ShowExperience(p, pSprite);
                return std::vector<std::string> { "#19722", "",
                    "#16480 " + t.Title(1, pSprite) + "/6/20000/-1", "", "#19720 " + t.Title(2, pSprite),
                    "" };
            },
            {} },
        { "dual-classed fighter to mage below its fighter level: the fighter paragraph is 19719",
            [](CScreenCharacterTextsTest& t, CScreenCharacter& s, CUIControlTextDisplay* p) {
                CGameSprite* pSprite = t.AddMember(7);
                pSprite->m_baseStats.m_flags |= 0x8;
                // The mage's level 3 is still below the fighter's 5, so the fighter paragraph
                // changes to 19719. Here the next level has a value, 10000.
                SetLevels(pSprite, 5, 3, 0, 20000);
                s.ShowExperience(p, pSprite);
                return std::vector<std::string> { "#19722", "",
                    "#16480 " + t.Title(1, pSprite) + "/3/20000/10000", "", "#19719 " + t.Title(2, pSprite),
                    "" };
            },
            {} },
        { "a level-drained fighter: 11293 and 57435 instead of the next level",
            [](CScreenCharacterTextsTest& t, CScreenCharacter& s, CUIControlTextDisplay* p) {
                CGameSprite* pSprite = t.AddMember(2, 4);
                // The effect alone causes the drained text: no level or experience is changed in
                // this row, and the usual 16480 paragraph does not appear.
                AddTimedEffect(pSprite, 216);
                s.ShowExperience(p, pSprite);
                return std::vector<std::string> { "#11293", "#57435", "" };
            },
            {} },
        { "proficiency bars of 0, 5, 19 and 20 stars",
            [](CScreenCharacterTextsTest&, CScreenCharacter& s, CUIControlTextDisplay* p) {
                // Four calls leave two paragraphs, since 0 and 20 write nothing at all. The
                // longest bar among these counts is 19 plus signs.
                for (INT n : { 0, 5, 19, 20 }) {
                    s.ShowProficiencyLine(p, n, 100);
                }
                return std::vector<std::string> { "#100 +++++", "#100 " + std::string(19, '+') };
            },
            {} },
        { "bonus lines of 0, -3 and 2",
            [](CScreenCharacterTextsTest&, CScreenCharacter& s, CUIControlTextDisplay* p) {
                // A positive bonus gets a plus sign, a negative one brings its own minus, and 0 is
                // written without a sign instead of being left out.
                for (INT n : { 0, -3, 2 }) {
                    s.ShowBonusLine(p, n, 101);
                }
                return std::vector<std::string> { "#101: 0", "#101: -3", "#101: +2" };
            },
            {} },
        { "statistic lines: no bracket when base and current agree",
            [](CScreenCharacterTextsTest&, CScreenCharacter& s, CUIControlTextDisplay* p) {
                // The arguments are base, then current. The line shows the current value and in
                // brackets current minus base: 5 and 7 give "7 (+2)", 7 and 5 give "5 (-2)".
                s.ShowStatLine(p, 102, 5, 5);
                s.ShowStatLine(p, 102, 5, 7);
                s.ShowStatLine(p, 102, 7, 5);
                return std::vector<std::string> { "#102: 5", "#102: 7 (+2)", "#102: 5 (-2)" };
            },
            {} },
        { "fighting styles: two weapons at 2 stars (two blanks before 0), two-handed, single weapon, "
          "and star counts outside a row",
            [](CScreenCharacterTextsTest&, CScreenCharacter& s, CUIControlTextDisplay* p) {
                // All the calls write to one display and the whole list is compared, so the order
                // of the lines counts and a line too many from a star count outside a row would
                // fail the test.
                s.ShowStyleBonuses(p, 114, 2);
                s.ShowStyleBonuses(p, 111, 1);
                s.ShowStyleBonuses(p, 113, 2);
                s.ShowStyleBonuses(p, 114, 4);
                s.ShowStyleBonuses(p, 112, 3);
                s.ShowStyleBonuses(p, 115, 1);
                return std::vector<std::string> { "#56911:  0", "#56910: -4", "#10336: +1", "#32140: +1",
                    "#32141: -2", "#32140: +1", "#10339: -2" };
            },
            {} },
        { "unknown race, alignment and sex set empty labels",
            [](CScreenCharacterTextsTest& t, CScreenCharacter& s, CUIControlTextDisplay*) {
                // Known values go in first. Otherwise the labels could be empty simply because
                // nothing had been written yet, and the test would not show that an unknown value
                // clears them.
                s.SetRaceLabel(t.m_pRecord, 1);
                s.SetAlignmentLabel(t.m_pRecord, 0x22);
                s.SetSexLabel(t.m_pRecord, 2);
                s.SetRaceLabel(t.m_pRecord, 99);
                s.SetAlignmentLabel(t.m_pRecord, 0x44);
                s.SetSexLabel(t.m_pRecord, 9);
                return std::vector<std::string> {};
            },
            { "", "", "" } },
        { "known race, alignment and sex",
            [](CScreenCharacterTextsTest& t, CScreenCharacter& s, CUIControlTextDisplay*) {
                s.SetRaceLabel(t.m_pRecord, 153);
                s.SetAlignmentLabel(t.m_pRecord, 0x22);
                s.SetSexLabel(t.m_pRecord, 2);
                return std::vector<std::string> {};
            },
            { "#8332", "#7185", "#7199" } },
    };
    for (const SRow& row : aRows) {
        SCOPED_TRACE(row.szName);
        // Empties the party and the text, so that a row sees just its own member and its own
        // paragraphs. Without it the exact comparison below would fail on lines from earlier rows.
        m_pGame->m_nCharacters = 0;
        m_pInformation->RemoveAll();
        const std::vector<std::string> aExpected = row.act(*this, *m_pScreen, m_pInformation);
        EXPECT_EQ(Paragraphs(m_pInformation), aExpected);
        // Three empty strings are not an empty list: the row with unknown values is checked, and
        // its labels must be blank.
        if (!row.aLabels.empty()) {
            EXPECT_EQ(Label(m_pRecord, 0x1000000F), row.aLabels[0]);
            EXPECT_EQ(Label(m_pRecord, 0x10000010), row.aLabels[1]);
            EXPECT_EQ(Label(m_pRecord, 0x10000011), row.aLabels[2]);
        }
    }
    EXPECT_EQ(CScreenCharacter::GetResistanceStrRef(18), 62146u);
    EXPECT_EQ(CScreenCharacter::GetResistanceStrRef(74), 32304u);
    // 25 lies between two known numbers and still has no text, so the lookup has gaps and is not a
    // plain range. Callers must expect -1.
    EXPECT_EQ(CScreenCharacter::GetResistanceStrRef(25), static_cast<STRREF>(-1));
}

// The record panel of one member: the strength label and the lines the information text must or
// must not hold.
TEST_F(CScreenCharacterTextsTest, RecordPanel)
{
    struct SRow {
        const char* szName;
        BYTE nClass;
        // Runs after the member is added and before the refresh, and may change both the creature
        // and its active statistics.
        std::function<void(CGameSprite*, CDerivedStats&)> setUp;
        std::string sStrength;
        std::vector<std::string> aPresent;
        std::vector<std::string> aAbsent;
    };
    // Writes the same score to the base and the active statistics, so the two agree. The values
    // are captured by copy because the returned function runs long after this call has ended.
    auto strength = [](SHORT nScore, SHORT nExtra) {
        return [=](CGameSprite* pSprite, CDerivedStats& stats) {
            stats.m_nSTR = nScore;
            stats.m_nSTRExtra = nExtra;
            pSprite->m_baseStats.m_STRBase = static_cast<BYTE>(nScore);
            pSprite->m_baseStats.m_STRExtraBase = static_cast<BYTE>(nExtra);
        };
    };
    // Attack counts are coded: 6 shows as 1/2, 7 as 3/2 and 2 as plain 2. Under state 0x8000 the
    // count 6 reads as 1. Strength is fixed at 10 so that the strength label has a known text in
    // these rows.
    auto attacks = [](SHORT nAttacks, DWORD dwState) {
        return [=](CGameSprite*, CDerivedStats& stats) {
            stats.m_nSTR = 10;
            stats.m_nNumberOfAttacks = nAttacks;
            stats.m_generalState |= dwState;
        };
    };
    const std::vector<SRow> aRows = {
        { "strength 18/100 shows 18/00", 2, strength(18, 100), "18/00", {}, {} },
        { "strength 18/0 shows 18", 2, strength(18, 0), "18", {}, {} },
        { "strength 18/76", 2, strength(18, 76), "18/76", {}, {} },
        { "6 attacks show 1/2", 2, attacks(6, 0), "10", { "#9458: 1/2" }, {} },
        { "7 attacks show 3/2", 2, attacks(7, 0), "10", { "#9458: 3/2" }, {} },
        { "2 attacks show 2", 2, attacks(2, 0), "10", { "#9458: 2" }, {} },
        { "6 attacks under state 0x8000 show 1", 2, attacks(6, 0x8000), "10", { "#9458: 1" }, {} },
        { "a thief-cleric shows the thief lines, backstab and turn undead", 15,
            [](CGameSprite*, CDerivedStats& stats) {
                // The four values differ, so the expected lines tell which field feeds which line:
                // 35 and 20 appear as percentages, 3 as the multiplier "x3" and 4 as a bare
                // number.
                stats.m_nSTR = 10;
                stats.m_nLockPicking = 35;
                stats.m_nSetTraps = 20;
                stats.m_nStat55 = 4;
                stats.m_nStat56 = 3;
            },
            "10", { "#9460: 35%", "#34122: 20%", "#12128: x3", "#12126: 4" }, {} },
        { "a fighter shows no thief or priest lines and no resistance", 2,
            [](CGameSprite*, CDerivedStats& stats) { stats.m_nSTR = 10; }, "10", { "#32204", "#61560" },
            { "#12128: x1", "#12126: 0", "#9460: 0%" } },
        { "a resistance replaces 61560", 2,
            [](CGameSprite*, CDerivedStats& stats) {
                stats.m_nSTR = 10;
                // One positive and one negative value: a resistance below 0 is listed too, and
                // 61560, the line shown when there is none, must go.
                stats.m_nResistFire = 20;
                stats.m_nResistMissile = -5;
            },
            "10", { "#32213: 20", "#11767: -5" }, { "#61560" } },
    };
    for (const SRow& row : aRows) {
        SCOPED_TRACE(row.szName);
        // With the count back at 0 the new member takes the first place, the one selected below.
        // Otherwise the screen would go on showing the member of the first row.
        m_pGame->m_nCharacters = 0;
        CGameSprite* pSprite = AddMember(row.nClass, 3);
        row.setUp(pSprite, *pSprite->GetActiveStats());
        m_pScreen->m_nSelectedCharacter = 0;
        m_pScreen->m_bCharacterValid = TRUE;
        m_pScreen->UpdateMainPanel(TRUE);
        EXPECT_EQ(Label(m_pRecord, 0x1000002F), row.sStrength);
        const std::vector<std::string> aText = Paragraphs(m_pInformation);
        for (const std::string& sLine : row.aPresent) {
            // Compares whole paragraphs, not parts of them: "#9458: 1" is not satisfied by "#9458:
            // 1/2".
            EXPECT_NE(std::find(aText.begin(), aText.end(), sLine), aText.end()) << sLine;
        }
        for (const std::string& sLine : row.aAbsent) {
            // Rules out the line with exactly this value; the same entry with another number would
            // not be noticed.
            EXPECT_EQ(std::find(aText.begin(), aText.end(), sLine), aText.end()) << sLine;
        }
    }
}

// A refresh with bTop FALSE keeps the text's top line; with TRUE it starts at the top. A member
// that is not valid shows empty value labels and no text.
TEST_F(CScreenCharacterTextsTest, RefreshKeepsTheScrollPosition)
{
    CGameSprite* pSprite = AddMember(4, 3);
    pSprite->GetActiveStats()->m_nSTR = 12;
    m_pScreen->m_nSelectedCharacter = 0;
    m_pScreen->m_bCharacterValid = TRUE;
    m_pScreen->UpdateMainPanel(TRUE);
    // The text must be more than three lines longer than the window. With a shorter one, scrolling
    // by 3 could stop early and the check of the kept position would prove nothing.
    ASSERT_GT(m_pInformation->GetLineCount(), m_pInformation->m_nVisibleLines + 3);
    m_pInformation->ScrollDown(3);
    ASSERT_EQ(m_pInformation->m_nTopString, 3);
    m_pScreen->UpdateMainPanel(FALSE);
    EXPECT_EQ(m_pInformation->m_nTopString, 3);
    // After a refresh the mouse wheel acts on control 46 of the record panel.
    EXPECT_EQ(m_pScreen->m_pControlWheelFocus, m_pRecord->GetControl(46));
    m_pScreen->UpdateMainPanel(TRUE);
    EXPECT_EQ(m_pInformation->m_nTopString, 0);

    m_pScreen->m_bCharacterValid = FALSE;
    // Asks to keep the position, yet the text must end up empty: a member that is not valid takes
    // precedence over the old scroll state.
    m_pScreen->UpdateMainPanel(FALSE);
    EXPECT_EQ(m_pInformation->GetLineCount(), 0);
    EXPECT_EQ(Label(m_pRecord, 0x1000002F), "");
    EXPECT_EQ(Label(m_pRecord, 0x1000000F), "");
    // This label is not a value of the member, so it keeps its text while the strength and race
    // labels are blanked.
    EXPECT_EQ(Label(m_pRecord, 0x1000000E), "#100");
}

} // namespace
