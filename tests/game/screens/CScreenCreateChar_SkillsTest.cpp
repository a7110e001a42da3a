// The character generation screen's skills step: the thief-skill and proficiency popups (their
// points, first rows, labels and buttons), the rows' plus, minus and scroll controls, and the
// starting experience with its snapshot and the hand-over to the record screen's level-up pass.
// On the interface test bed with a layout and rule tables of our own; texts read "#n".
#include "CScreenCreateChar.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CAIObjectType.h"
#include "CCreatureFileHeader.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenCharacter.h"
#include "CScreenCreateCharControls.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "CreBuilder.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"

namespace {

// Taken from the screen's own enumeration, so the layout built below and the popups the tests
// summon go by the same panel number.
constexpr DWORD PANEL_SKILLS = CScreenCreateChar::PANEL_THIEF_SKILLS;
constexpr DWORD PANEL_PROFS = CScreenCreateChar::PANEL_PROFICIENCIES;

// "GUICG" panels 0, 6 and 9 with every control of their rows.
std::vector<BYTE> SkillsLayout()
{
    CHU_BUTTON_DESC button;
    button.sBam = "CGBTN";
    button.nFrameNormal = 0;
    button.nFramePressed = 1;
    button.nFrameDisabled = 3;
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = UiFonts::MONO12;
    text.rgbText = 0xE0E0E0;
    CHU_LABEL_DESC label;
    label.sFont = UiFonts::MONO12;
    label.rgbText = 0xE0E0E0;
    CHU_SCROLLBAR_DESC scroll;
    scroll.sBam = "CGBTN";
    ChuBuilder chu;
    chu.Panel(0, 0, 0, 640, 480);
    // Number 9 is missing from the list because the text display of this panel takes that id.
    for (DWORD n : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 15, 16 }) {
        chu.Button(n, 20, static_cast<WORD>(20 + 30 * n), 100, 20, button);
    }
    chu.TextDisplay(9, 300, 20, 300, 400, text);
    chu.Panel(PANEL_SKILLS, 0, 0, 640, 480);
    chu.Button(0, 10, 440, 100, 30, button);
    // Four rows of two buttons: the odd id raises a row and the even id lowers it, so row r has 11
    // + 2r and 12 + 2r. With seven skills and four rows the highest first row is 7 - 4 = 3.
    for (DWORD n = 11; n <= 18; n++) {
        chu.Button(n, static_cast<WORD>(200 + 20 * (n % 2)), static_cast<WORD>(20 * n), 18, 18, button);
    }
    for (DWORD n = 21; n <= 24; n++) {
        chu.Button(n, 10, static_cast<WORD>(20 * n), 150, 18, button);
    }
    chu.TextDisplay(19, 10, 300, 300, 100, text);
    chu.ScrollBar(26, 400, 20, 12, 100, scroll);
    // Label 0 is the title, 1 to 4 the values of the four rows, 5 the points left and 6 to 9 the
    // names. The first row thus reads its value from 0x10000001 and its name from 0x10000006.
    for (DWORD n = 0; n <= 9; n++) {
        chu.Label(0x10000000 + n, 450, static_cast<WORD>(20 * n), 150, 18, label);
    }
    chu.Panel(PANEL_PROFS, 0, 0, 640, 480);
    chu.Button(0, 10, 440, 100, 30, button);
    // Ids 11 to 26 are the plus and minus pairs of eight rows, and 27 to 66 are their stars, five
    // to a row. Id 68 is left out because the text display below takes it. The controls may
    // overlap: the tests call them directly and don't aim at a position.
    for (DWORD n = 11; n <= 76; n++) {
        if (n != 67 && n != 68) {
            chu.Button(n, static_cast<WORD>(8 * (n % 60)), static_cast<WORD>(6 * n % 400), 8, 6, button);
        }
    }
    chu.TextDisplay(68, 10, 300, 300, 100, text);
    chu.ScrollBar(78, 400, 20, 12, 100, scroll);
    // Here the title is followed by eight row names in labels 1 to 8, and label 9 holds the slots
    // left.
    for (DWORD n = 0; n <= 9; n++) {
        chu.Label(0x10000000 + n, 450, static_cast<WORD>(20 * n), 150, 18, label);
    }
    return chu.Bytes();
}

// Adds the signature line, so a body starts with the table's default value, then the column names,
// then the rows. A cell the table doesn't have reads as that default, which lets a body without
// rows stand for "no bonus at all".
void ParseSkillTable(C2DArray& table, const std::string& sBody)
{
    const std::string sText = "2DA V1.0\n" + sBody;
    table.Parse(sText.c_str(), static_cast<int>(sText.size()), FALSE);
}

// "WeapProf" with 32 rows, ids 100 + row (row 14 is 114, the two-weapon style), names 500 + row;
// the fighter (and ranger) may put nStars into the rows listed.
std::string WeaponProficiencyTable(const std::vector<int>& aRows, int nStars)
{
    // The two star columns must stay in step with this header: after the id, name and description
    // come MAGE, FIGHTER and so on to RANGER. With row 8 listed and two stars the line is "ROW8
    // 108 508 608 0 2 0 0 0 0 0 2".
    std::string s = "0\n ID NAME DESCRIPTION MAGE FIGHTER CLERIC THIEF BARD PALADIN DRUID RANGER\n";
    for (int r = 0; r < 32; r++) {
        const bool bListed = std::find(aRows.begin(), aRows.end(), r) != aRows.end();
        const std::string sStars = bListed ? std::to_string(nStars) : "0";
        s += "ROW" + std::to_string(r) + " " + std::to_string(100 + r) + " " + std::to_string(500 + r) + " "
            + std::to_string(600 + r) + " 0 " + sStars + " 0 0 0 0 0 " + sStars + "\n";
    }
    return s;
}

// Each test gets a fresh bed, game and pair of screens, but the cases inside one test share a
// single creature. A case must therefore set every field it depends on, since values left by the
// case before it are still there.
class CScreenCreateCharSkillsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pBed = std::make_unique<UiTestBed>();
        m_pBed->Override("GUICG.CHU", SkillsLayout());
        m_pBed->Override("CGBTN.BAM", UiArt::Button(100, 30).Bam());
        m_pBed->Override("GUIPFC.BAM", UiArt::Button(8, 6).Bam());
        m_pBed->Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        m_pBed->Override("CHARBASE.CRE", CreBuilder().Identity(2, 1, 1, 2, 0, 1, 17).Bytes());
        // Each string reads as its own number, so a label or help text that compares equal to
        // "#2351" proves which string the screen chose.
        for (DWORD n : { 2350, 2351, 9588, 11964, 11983, 14841, 14842, 15986, 17248, 35032, 35033, 9460, 9461,
                 9462, 9463, 34120, 34121, 34122, 9597 }) {
            m_pBed->Text(n, "#" + std::to_string(n));
        }
        // The proficiency names and descriptions.
        for (DWORD n = 500; n < 532; n++) {
            m_pBed->Text(n, "#" + std::to_string(n));
            m_pBed->Text(n + 100, "#" + std::to_string(n + 100));
        }
        m_pBed->Start(640);
        m_pRecord = std::make_unique<CScreenCharacter>();
        m_pScreen = std::make_unique<CScreenCreateChar>();
        // The application gets bare pointers while the fixture keeps the ownership, so TearDown
        // has to clear them before the screens are destroyed.
        g_pTavrelTessel->m_pEngineCharacter = m_pRecord.get();
        g_pTavrelTessel->m_pEngineCreateChar = m_pScreen.get();
        m_pScreen->EngineInitialized();
        m_pScreen->StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
        CRuleTables& rules = Game().GetRuleTables();
        // The fighter may have two stars in rows 8, 9 and 14, and FIRST_LEVEL below gives the 4, 3
        // and 2 slots that the tests expect for fighter, ranger and thief. Tests that need other
        // limits parse the table again.
        ParseSkillTable(rules.m_tWeapProf, WeaponProficiencyTable({ 8, 9, 14 }, 2));
        ParseSkillTable(rules.m_tProfs, "0\n FIRST_LEVEL RATE\nFIGHTER 4 3\nTHIEF 2 4\nRANGER 3 3\nCLERIC 2 4\n");
        ParseSkillTable(rules.m_tSKillRac,
            "0\n PICK_POCKETS OPEN_LOCKS FIND_TRAPS MOVE_SILENTLY HIDE_IN_SHADOWS "
            "DETECT_ILLUSION SET_TRAPS\nHUMAN 0 0 0 0 0 0 0\n");
        // No dexterity rows at all, so together with the zero race row a skill's total equals its
        // base byte until a test changes the race bonus.
        ParseSkillTable(rules.m_tSkillDex,
            "0\n PICK_POCKETS OPEN_LOCKS FIND_TRAPS MOVE_SILENTLY HIDE_IN_SHADOWS "
            "DETECT_ILLUSION SET_TRAPS\n");
    }

    // Takes things apart from the outside in: first the references to the screens and their
    // panels, then the screens, and last the bed that supplies the game they work on.
    void TearDown() override
    {
        CTavrelTessel& app = *g_pTavrelTessel;
        // GrantStartingExperience leaves the record screen as the active engine, and the
        // application must not keep a pointer to a screen that is about to be destroyed.
        if (app.m_pActiveEngine == m_pScreen.get() || app.m_pActiveEngine == m_pRecord.get()) {
            app.m_pActiveEngine = NULL;
        }
        m_pRecord->m_bCreationMode = FALSE;
        // The stack holds pointers to panels of the interface manager, so it is emptied before
        // UnInit.
        m_pScreen->m_lPopupStack.RemoveAll();
        m_pScreen->m_cUIManager.UnInit();
        app.m_pEngineCreateChar = NULL;
        app.m_pEngineCharacter = NULL;
        m_pScreen.reset();
        m_pRecord.reset();
        m_pBed.reset();
    }

    COmnGame& Game() { return m_pBed->Game(); }
    CScreenCreateChar& Screen() { return *m_pScreen; }
    CUIPanel* Panel(DWORD nId) { return Screen().m_cUIManager.GetPanel(nId); }
    // Looks the creature up by the screen's present id at each call, so it also finds a creature
    // that replaced an earlier one. The share is given back before the return: the caller gets a
    // plain pointer and holds no access. NULL means that the id has no object to share.
    CGameSprite* Sprite()
    {
        CGameObject* pObject = NULL;
        const LONG nId = Screen().m_nCharacterId;
        if (Game().m_cObjectArray.GetShare(nId, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
            return NULL;
        }
        Game().m_cObjectArray.ReleaseShare(nId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return static_cast<CGameSprite*>(pObject);
    }
    // The creature as a class with the derived levels.
    CGameSprite* Creature(BYTE nClass, WORD nLevel1, WORD nLevel2 = 0, DWORD nFlags = 0)
    {
        CGameSprite* pSprite = Sprite();
        pSprite->m_typeAI.m_class = nClass;
        pSprite->m_typeAIPersistent.m_class = nClass;
        pSprite->m_baseStats.m_flags = nFlags;
        pSprite->m_baseStats.m_level1 = static_cast<BYTE>(nLevel1);
        pSprite->m_baseStats.m_level2 = static_cast<BYTE>(nLevel2);
        pSprite->m_derivedStats.m_nLevel1 = nLevel1;
        pSprite->m_derivedStats.m_nLevel2 = nLevel2;
        pSprite->m_typeAI.m_instanceId = pSprite->m_id;
        return pSprite;
    }
    // The proficiency messages the creature sent itself are run, and its statistics rebuilt.
    void Settle(CGameSprite* pSprite)
    {
        g_pTavrelTessel->m_cMessageHandler.RunQueuedMessages();
        pSprite->m_bRefreshStats = 1;
        pSprite->UpdateEffectsAndStats();
    }
    // Opens a popup as the screen does: its reset, then its update.
    void Open(DWORD nPanel)
    {
        Screen().m_lPopupStack.RemoveAll();
        Screen().SummonPopup(nPanel, Sprite());
    }
    // A missing control or one of another type gives "no label", which fails the comparison with a
    // readable message.
    std::string Label(DWORD nPanel, DWORD nId)
    {
        auto* pLabel = dynamic_cast<CUIControlLabel*>(Panel(nPanel)->GetControl(nId));
        return pLabel != nullptr ? std::string(static_cast<const char*>(pLabel->m_sText)) : "no label";
    }
    // Joins the text of all entries and drops their names. An exact match with one string
    // therefore also shows that the help was replaced and not appended to. Without a text display
    // the result is empty.
    std::string Help(DWORD nPanel, DWORD nText)
    {
        auto* pText = dynamic_cast<CUIControlTextDisplay*>(Panel(nPanel)->GetControl(nText));
        CString sName;
        CString sText;
        std::string sAll;
        for (int n = 0; pText != nullptr && pText->GetItemStrings(n, sName, sText); n++) {
            sAll += static_cast<const char*>(sText);
        }
        return sAll;
    }
    // A left press on a control of a panel, as the manager hands it over.
    void PressControl(DWORD nPanel, DWORD nId)
    {
        CUIControlBase* pControl = Panel(nPanel)->GetControl(nId);
        ASSERT_NE(pControl, nullptr);
        pControl->OnLButtonDown(0, 0);
        pControl->OnLButtonUp(0, 0);
    }
    // Control 0 is the Done button in both popups. A control that is missing or not a button
    // counts as disabled.
    BOOL DoneEnabled(DWORD nPanel)
    {
        auto* pDone = dynamic_cast<CUIControlButton*>(Panel(nPanel)->GetControl(0));
        return pDone != nullptr && pDone->GetEnabled();
    }

    // Declared with the bed first, because members are destroyed in reverse order: the screens
    // would go before the bed even without the explicit resets in TearDown.
    std::unique_ptr<UiTestBed> m_pBed;
    std::unique_ptr<CScreenCharacter> m_pRecord;
    std::unique_ptr<CScreenCreateChar> m_pScreen;
};

// A thief starts with 40 points. In a class change past the first level of the new class, each
// thief level adds 25, or 20 and 15 with the two special kits: for level 5 that is 40 + 125 = 165,
// 40 + 100 = 140 and 40 + 75 = 115.
TEST_F(CScreenCreateCharSkillsTest, ThiefSkillPointsByClassChangeLevelAndKit)
{
    struct Case {
        const char* szWhat;
        BYTE nDualClass;
        WORD nFighterLevel;
        WORD nThiefLevel;
        DWORD nKit;
        INT nPoints;
    };
    // Class 9 (fighter and thief): the fighter level first, the thief level second.
    const Case aCases[] = {
        { "no class change", 0, 3, 5, 0x4000, 40 },
        { "new class at level 1", 2, 1, 5, 0x4000, 40 },
        { "ordinary kit", 2, 3, 5, 0x4000, 165 },
        { "kit 0x80000", 2, 3, 5, 0x80000, 140 },
        { "kit 0x40000", 2, 3, 5, 0x40000, 115 },
        { "thief level 50", 2, 3, 50, 0x4000, 1290 },
    };
    for (const Case& c : aCases) {
        CGameSprite* pSprite = Creature(9, c.nFighterLevel, c.nThiefLevel);
        pSprite->SetKit(c.nKit);
        Screen().m_nDualClass = c.nDualClass;
        Open(PANEL_SKILLS);
        EXPECT_EQ(Screen().m_nThiefSkillPoints, c.nPoints) << c.szWhat;
        EXPECT_EQ(Label(PANEL_SKILLS, 0x10000005), std::to_string(c.nPoints)) << c.szWhat;
        EXPECT_EQ(Label(PANEL_SKILLS, 0x10000000), c.nDualClass != 0 ? "#2351" : "#11983") << c.szWhat;
        EXPECT_EQ(Help(PANEL_SKILLS, 19), c.nDualClass != 0 ? "#35032" : "#17248") << c.szWhat;
        // Done stays disabled as long as there are points to spend, and each case opens with at
        // least 40.
        EXPECT_FALSE(DoneEnabled(PANEL_SKILLS)) << c.szWhat;
    }
    // The level part is at most the room the seven skills have below 250 (a byte past 250 has
    // none): 6 x 50 here.
    CGameSprite* pSprite = Creature(9, 3, 50);
    pSprite->SetKit(0x4000);
    CCreatureFileHeader& base = pSprite->m_baseStats;
    for (BYTE* p : { &base.m_pickPocket, &base.m_lockPicking, &base.m_findTraps, &base.m_stealth,
             &base.m_hideInShadows, &base.m_detectIllusion }) {
        *p = 200;
    }
    // 250 - 255 would be -5; the skill has to count as 0 and not take room away from the other
    // six. The 50 levels would give 1250 points, of which 300 remain.
    base.m_setTraps = 255;
    Screen().m_nDualClass = 2;
    // Asked directly and not through a popup, so the stored point count and the labels play no
    // part in this check.
    EXPECT_EQ(Screen().GetThiefSkillPointsForClassChange(pSprite), 300 + 40);
}

TEST_F(CScreenCreateCharSkillsTest, SkillRowsShowDigitsAndTheLastRowsPastTheTop)
{
    CGameSprite* pSprite = Creature(4, 1);
    Screen().m_nDualClass = 0;
    Open(PANEL_SKILLS);
    // Written straight into the base record after the popup was opened, so the update has to be
    // called by hand to bring the value into the labels.
    pSprite->m_baseStats.m_pickPocket = 35;
    Screen().m_nTopThiefSkill = 0;
    Screen().UpdatePopupPanel(PANEL_SKILLS, pSprite);
    EXPECT_EQ(Label(PANEL_SKILLS, 0x10000001), "35");
    EXPECT_EQ(Label(PANEL_SKILLS, 0x10000006), "#9463");
    // A first row of 5 is shown as 3: the last row is set traps.
    Screen().m_nTopThiefSkill = 5;
    Screen().UpdatePopupPanel(PANEL_SKILLS, pSprite);
    EXPECT_EQ(Screen().m_nTopThiefSkill, 3);
    EXPECT_EQ(Label(PANEL_SKILLS, 0x10000009), "#34122");
    // The thumb past three sevenths of the track already shows the last rows.
    struct Knob {
        INT nPos;
        INT nRange;
        INT nTop;
    };
    for (const Knob& k : { Knob { 0, 70, 0 }, Knob { -5, 70, 0 }, Knob { 29, 70, 2 }, Knob { 30, 70, 3 },
             Knob { 70, 70, 7 } }) {
        EXPECT_EQ(CUIControlScrollBarCharGenSkill::TopForKnob(k.nPos, k.nRange), k.nTop) << k.nPos;
    }
    // The proficiency list starts at row 8 and its last first row is 32 - 8 = 24, so the track
    // covers 16 steps: half way is 8 + 8 = 16.
    for (const Knob& k : { Knob { 0, 100, 8 }, Knob { 50, 100, 16 }, Knob { 100, 100, 24 } }) {
        EXPECT_EQ(CUIControlScrollBarCharGenProficiency::TopForKnob(k.nPos, k.nRange), k.nTop) << k.nPos;
    }
    // A drag to the end comes back within the list at the next update.
    auto* pScroll = dynamic_cast<CUIControlScrollBarCharGenSkill*>(Panel(PANEL_SKILLS)->GetControl(26));
    ASSERT_NE(pScroll, nullptr);
    // The end of the track stands for row 7, which the update brings back to 3. From there one
    // line up gives 2, and a page of 10 rows stops at 0 instead of going negative.
    pScroll->m_nKnobPos = pScroll->m_nKnobRange;
    pScroll->OnKnobMoved();
    EXPECT_EQ(Screen().m_nTopThiefSkill, 3);
    pScroll->OnLineUp();
    EXPECT_EQ(Screen().m_nTopThiefSkill, 2);
    pScroll->OnPageUp(10);
    EXPECT_EQ(Screen().m_nTopThiefSkill, 0);
}

// The bounds apply to two different numbers: the total with the race bonus must stay within 250,
// and the base must stay within its byte. Each refusal leaves both the skill and the points as
// they were.
TEST_F(CScreenCreateCharSkillsTest, SkillButtonsMoveOnePointWithinTheBounds)
{
    struct Case {
        const char* szWhat;
        DWORD nButton; // row 0: 11 raises, 12 lowers
        BYTE nBase;
        INT nPoints;
        INT nRaceBonus;
        BYTE nBaseAfter;
        INT nPointsAfter;
        const char* szHelp; // "" keeps the row's help
    };
    // The totals decide the refusals: 240 + 10 is already 250, and 10 - 20 = -10 lies below the
    // base of 10, so it can't be lowered. With 255 - 20 = 235 the total would allow a raise, but
    // one more would wrap the base byte to 0.
    const Case aCases[] = {
        { "raise", 11, 10, 5, 0, 11, 4, "" },
        { "no points: nothing, silently", 11, 10, 0, 0, 10, 0, "" },
        { "total at 250", 11, 240, 5, 10, 240, 5, "#14841" },
        { "base at 255 with a negative bonus", 11, 255, 5, -20, 255, 5, "#14841" },
        { "lower", 12, 10, 0, 0, 9, 1, "" },
        { "base 0 cannot be lowered", 12, 0, 3, 0, 0, 3, "#14842" },
        { "total below the base", 12, 10, 3, -20, 10, 3, "#14842" },
    };
    CRuleTables& rules = Game().GetRuleTables();
    for (const Case& c : aCases) {
        ParseSkillTable(rules.m_tSKillRac,
            "0\n PICK_POCKETS OPEN_LOCKS FIND_TRAPS MOVE_SILENTLY HIDE_IN_SHADOWS "
            "DETECT_ILLUSION SET_TRAPS\nHUMAN "
                + std::to_string(c.nRaceBonus) + " 0 0 0 0 0 0\n");
        // The race row was just replaced, so the skill rows are resolved again before the popup
        // works out totals with the new bonus.
        rules.ResolveThiefSkillRows();
        CGameSprite* pSprite = Creature(4, 1);
        Screen().m_nDualClass = 0;
        Open(PANEL_SKILLS);
        // Base and points are set after Open because the reset would put its own 40 points over
        // them.
        pSprite->m_baseStats.m_pickPocket = c.nBase;
        Screen().m_nThiefSkillPoints = c.nPoints;
        PressControl(PANEL_SKILLS, c.nButton);
        EXPECT_EQ(pSprite->m_baseStats.m_pickPocket, c.nBaseAfter) << c.szWhat;
        EXPECT_EQ(Screen().m_nThiefSkillPoints, c.nPointsAfter) << c.szWhat;
        if (c.szHelp[0] != '\0') {
            EXPECT_EQ(Help(PANEL_SKILLS, 19), c.szHelp) << c.szWhat;
        } else {
            EXPECT_EQ(Help(PANEL_SKILLS, 19), "#9597") << c.szWhat;
        }
        // Done needs a press that changed something and no points left. The row that starts with
        // no points expects it disabled too: the count was written into the field directly, and
        // the refused press didn't enable the button.
        EXPECT_EQ(DoneEnabled(PANEL_SKILLS), c.nBaseAfter != c.nBase && c.nPointsAfter == 0) << c.szWhat;
    }
}

// Runs the reset and the update apart, since the reset may leave a first row past the end of the
// list and the update corrects it. With row 30 as the first usable one, 30 becomes 24 so that
// eight rows are still filled; with none usable the search ends at 32 and also becomes 24.
TEST_F(CScreenCreateCharSkillsTest, ProficiencyPanelFirstRowsAndSlots)
{
    struct Case {
        const char* szWhat;
        std::vector<int> aRows;
        BYTE nClass;
        DWORD nFlags;
        BYTE nDualClass;
        WORD nTopAfterReset;
        WORD nTopShown;
        INT nSlots;
        LONG nTwoWeaponsChange;
    };
    const std::vector<Case> aCases = {
        { "fighter from row 8", { 8, 9, 14 }, 2, 0, 0, 8, 8, 4, 0 },
        { "first row 30", { 30 }, 2, 0, 0, 30, 24, 4, 0 },
        { "no row with a maximum", {}, 2, 0, 0, 32, 24, 4, 0 },
        // Cleric and ranger whose second class is the ranger: the change keeps two-weapon style.
        { "class pair ranger second", { 8, 14 }, 18, 0x100, 12, 8, 8, 3, 2 },
    };
    CRuleTables& rules = Game().GetRuleTables();
    for (const Case& c : aCases) {
        ParseSkillTable(rules.m_tWeapProf, WeaponProficiencyTable(c.aRows, 2));
        CGameSprite* pSprite = Creature(c.nClass, 1, 1, c.nFlags);
        Screen().m_nDualClass = c.nDualClass;
        Screen().m_lPopupStack.RemoveAll();
        // Stands in for SummonPopup, which would run the update at once and hide the first row
        // that the reset chose.
        Screen().m_lPopupStack.AddTail(Panel(PANEL_PROFS));
        Screen().ResetPopupPanel(PANEL_PROFS, pSprite);
        Settle(pSprite);
        EXPECT_EQ(Screen().m_nTopProficiency, c.nTopAfterReset) << c.szWhat;
        Screen().UpdatePopupPanel(PANEL_PROFS, pSprite);
        EXPECT_EQ(Screen().m_nTopProficiency, c.nTopShown) << c.szWhat;
        // The eight name labels run from the first row shown to seven rows further: with 24 on top
        // they go from "#524" to "#531", the last row of the table.
        EXPECT_EQ(Label(PANEL_PROFS, 0x10000001), "#" + std::to_string(500 + c.nTopShown)) << c.szWhat;
        EXPECT_EQ(Label(PANEL_PROFS, 0x10000008), "#" + std::to_string(507 + c.nTopShown)) << c.szWhat;
        EXPECT_EQ(Screen().m_nProficiencySlots, c.nSlots) << c.szWhat;
        EXPECT_EQ(Label(PANEL_PROFS, 0x10000009), std::to_string(c.nSlots)) << c.szWhat;
        EXPECT_EQ(pSprite->GetOriginalClassProficiency(114), c.nTwoWeaponsChange) << c.szWhat;
        // A row without a maximum has no buttons.
        for (INT r = 0; r < 8; r++) {
            const bool bListed = std::find(c.aRows.begin(), c.aRows.end(), c.nTopShown + r) != c.aRows.end();
            // Checked on the plus button of each row. With row 30 listed and 24 on top, r is 6 and
            // the one active button is 23.
            EXPECT_EQ(Panel(PANEL_PROFS)->GetControl(11 + 2 * r)->m_bActive, bListed ? TRUE : FALSE)
                << c.szWhat << " row " << r;
        }
    }
}

// A raise costs one slot and a lower gives one back, between 0 and the table's maximum of 3. In a
// change of class to ranger, two-weapon style has a floor of 2 stars instead of 0: from 3 it goes
// down to 2 and frees a slot, from 2 it stays.
TEST_F(CScreenCreateCharSkillsTest, ProficiencyButtonsMoveOneStarWithinTheBounds)
{
    struct Case {
        const char* szWhat;
        DWORD nButton; // row 0: 11 raises, 12 lowers
        BYTE nDualClass;
        LONG nId;
        LONG nValue;
        INT nSlots;
        LONG nValueAfter;
        INT nSlotsAfter;
        const char* szHelp;
    };
    const Case aCases[] = {
        { "raise", 11, 0, 108, 0, 2, 1, 1, "#608" },
        { "at the maximum", 11, 0, 108, 3, 2, 3, 2, "#15986" },
        { "no slots: nothing, silently", 11, 0, 108, 0, 0, 0, 0, "#608" },
        { "lower", 12, 0, 108, 2, 0, 1, 1, "#608" },
        { "lower at 0", 12, 0, 108, 0, 1, 0, 1, "#608" },
        { "ranger change at 2 stars", 12, 12, 114, 2, 0, 2, 0, "#614" },
        { "ranger change at 3 stars", 12, 12, 114, 3, 0, 2, 1, "#614" },
    };
    CRuleTables& rules = Game().GetRuleTables();
    for (const Case& c : aCases) {
        ParseSkillTable(rules.m_tWeapProf, WeaponProficiencyTable({ 8, 14 }, 3));
        CGameSprite* pSprite = Creature(2, 1);
        // Opened as if there were no change of class, so that the reset doesn't hand out the
        // ranger's stars itself; the case's own class is set afterwards.
        Screen().m_nDualClass = 0;
        Open(PANEL_PROFS);
        Screen().m_nDualClass = c.nDualClass;
        // Brings the proficiency under test into row 0, whose buttons are 11 and 12. Id 114 is row
        // 14, and its help is "#614".
        Screen().m_nTopProficiency = static_cast<WORD>(c.nId - 100);
        // During a change of class the popup works on the proficiencies of the original-class
        // slot, so the starting value and the result are both taken from there.
        if (c.nDualClass != 0) {
            pSprite->SetOriginalClassProficiency(c.nId, c.nValue, TRUE);
        } else {
            pSprite->SetProficiency(c.nId, c.nValue, TRUE);
        }
        Settle(pSprite);
        Screen().m_nProficiencySlots = c.nSlots;
        PressControl(PANEL_PROFS, c.nButton);
        Settle(pSprite);
        const LONG nAfter = c.nDualClass != 0 ? pSprite->GetOriginalClassProficiency(c.nId)
                                              : pSprite->GetProficiency(c.nId);
        EXPECT_EQ(nAfter, c.nValueAfter) << c.szWhat;
        EXPECT_EQ(Screen().m_nProficiencySlots, c.nSlotsAfter) << c.szWhat;
        EXPECT_EQ(Help(PANEL_PROFS, 68), c.szHelp) << c.szWhat;
    }
}

// The stars of a row have places 0 to 4, and a star is lit when the value is greater than its
// place. Ids 27 and 31 are the ends of the first row, 32 begins the second and 66 ends the eighth:
// (66 - 27) % 5 = 4, so it takes five stars to light it.
TEST_F(CScreenCreateCharSkillsTest, StarsLightBelowTheValue)
{
    Open(PANEL_PROFS);
    for (DWORD nId : { 27u, 31u, 32u, 66u }) {
        auto* pStar
            = dynamic_cast<CUIControlButtonCharGenProficiencyStar*>(Panel(PANEL_PROFS)->GetControl(nId));
        ASSERT_NE(pStar, nullptr) << nId;
        const LONG nPlace = static_cast<LONG>((nId - 27) % 5);
        EXPECT_FALSE(pStar->IsLit(nPlace)) << nId;
        EXPECT_TRUE(pStar->IsLit(nPlace + 1)) << nId;
    }
}

// A score byte of 0xFF and a negative point count both mean "nothing stored". Recall leaves the
// caller's variable alone for such a value, and the store counts as empty when all seven scores
// and the points are of that kind.
TEST_F(CScreenCreateCharSkillsTest, StoredAbilitiesRoundTrip)
{
    struct Case {
        const char* szWhat;
        BYTE nStrength;
        INT nPoints;
        BOOL bEmpty;
        BYTE nRecalled;
        INT nPointsRecalled;
    };
    const Case aCases[] = {
        { "a roll", 14, 3, FALSE, 14, 3 },
        { "0xFF bytes keep the present score", 0xFF, 2, FALSE, 9, 2 },
        { "a negative count keeps the points", 12, -1, FALSE, 12, 7 },
        { "0xFF bytes and a negative count: nothing stored", 0xFF, -1, TRUE, 9, 7 },
    };
    for (const Case& c : aCases) {
        Screen().StoreAbilities(c.nStrength, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, c.nPoints);
        EXPECT_EQ(Screen().IsStoredAbilitiesEmpty(), c.bEmpty) << c.szWhat;
        // The present scores and the 7 points below differ from the stored numbers, so each result
        // tells whether it was recalled or left as it was.
        BYTE aScores[7] = { 9, 0, 9, 9, 9, 9, 9 };
        INT nPoints = 7;
        Screen().RecallAbilities(&aScores[0], &aScores[1], &aScores[2], &aScores[3], &aScores[4], &aScores[5],
            &aScores[6], &nPoints);
        EXPECT_EQ(aScores[0], c.nRecalled) << c.szWhat;
        EXPECT_EQ(aScores[2], 9) << c.szWhat;
        EXPECT_EQ(nPoints, c.nPointsRecalled) << c.szWhat;
    }
}

// GrantStartingExperience raises the experience to the starting amount, clears the proficiencies,
// hands out first-level slots and points, and passes control to the record screen. It first keeps
// a copy of the creature, which a repeated pass and RestoreSnapshot both go back to.
TEST_F(CScreenCreateCharSkillsTest, StartingExperienceAndItsSnapshot)
{
    struct Case {
        const char* szWhat;
        BYTE nClass;
        DWORD nExperienceBefore;
        DWORD nExperienceAfter;
        INT nSlots;
        INT nSkillPoints;
        LONG nTwoWeapons;
    };
    const Case aCases[] = {
        { "fighter", 2, 0, 89000, 4, 0, 0 },
        { "thief", 4, 0, 89000, 2, 40, 0 },
        { "ranger", 12, 0, 89000, 3, 0, 2 },
        { "more experience is kept", 2, 120000, 120000, 4, 0, 0 },
    };
    for (const Case& c : aCases) {
        CGameSprite* pSprite = Creature(c.nClass, 0);
        pSprite->m_baseStats.m_xp = c.nExperienceBefore;
        pSprite->m_baseStats.m_hitPoints = 7;
        pSprite->m_baseStats.m_pickPocket = 3;
        pSprite->SetProficiency(108, 2, TRUE);
        // A snapshot still held would be put back into the creature by the next pass and overwrite
        // the values this case has just set. The screen owns both copies, so the pointers are
        // cleared along with them; deleting a null pointer does nothing.
        delete Screen().m_pOldBaseStats;
        delete Screen().m_pOldDerivedStats;
        Screen().m_pOldBaseStats = NULL;
        Screen().m_pOldDerivedStats = NULL;
        Screen().GrantStartingExperience(pSprite, CScreenCreateChar::STARTING_EXPERIENCE);
        EXPECT_EQ(pSprite->m_baseStats.m_xp, c.nExperienceAfter) << c.szWhat;
        // The slots are those of the first level (Profs FIRST_LEVEL).
        EXPECT_EQ(Screen().m_nProficiencySlots, c.nSlots) << c.szWhat;
        EXPECT_EQ(Screen().m_nThiefSkillPoints, c.nSkillPoints) << c.szWhat;
        EXPECT_EQ(pSprite->GetProficiency(108), 0) << c.szWhat;
        EXPECT_EQ(pSprite->GetProficiency(114), c.nTwoWeapons) << c.szWhat;
        // The thief's skills start again from 0, because their points are handed out anew. For the
        // other classes the value of 3 stays.
        EXPECT_EQ(pSprite->m_baseStats.m_pickPocket, c.nClass == 4 ? 0 : 3) << c.szWhat;
        // The record screen's creation-mode members take the pass.
        EXPECT_TRUE(m_pRecord->m_bCreationMode) << c.szWhat;
        EXPECT_EQ(m_pRecord->m_nCreationProficiencySlots, c.nSlots) << c.szWhat;
        EXPECT_EQ(m_pRecord->m_nCreationSkillPoints, c.nSkillPoints) << c.szWhat;
        EXPECT_TRUE(Screen().m_bResumeAfterLevelUp) << c.szWhat;
        EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, m_pRecord.get()) << c.szWhat;

        // A second pass starts from the creature of before the first.
        pSprite->m_baseStats.m_xp = 500000;
        pSprite->m_baseStats.m_hitPoints = 40;
        Screen().GrantStartingExperience(pSprite, CScreenCreateChar::STARTING_EXPERIENCE);
        EXPECT_EQ(pSprite->m_baseStats.m_xp, c.nExperienceAfter) << c.szWhat;
        EXPECT_EQ(pSprite->m_baseStats.m_hitPoints, 7) << c.szWhat;

        // Back undoes the pass and consumes the snapshot.
        Screen().RestoreSnapshot(pSprite);
        EXPECT_EQ(pSprite->m_baseStats.m_xp, c.nExperienceBefore) << c.szWhat;
        EXPECT_EQ(pSprite->GetProficiency(108), 2) << c.szWhat;
        EXPECT_EQ(Screen().m_pOldBaseStats, nullptr) << c.szWhat;
        EXPECT_EQ(Screen().m_pOldDerivedStats, nullptr) << c.szWhat;
        // Cleared so that the next case sees the flag set by its own pass.
        m_pRecord->m_bCreationMode = FALSE;
    }
}

// A maximum of hit points above 0 marks the creature as imported. Going back then restores the
// snapshot and reads the character file again, which can leave the screen with another creature
// than the one it started with.
TEST_F(CScreenCreateCharSkillsTest, BackFromAnImportedCharacterImportsItAgain)
{
    CGameSprite* pSprite = Creature(2, 0);
    Screen().m_nImportedMaxHP = 30;
    Screen().m_nImportKind = 16;
    Screen().m_sImportedCharacter = "NOFILE";
    Screen().GrantStartingExperience(pSprite, CScreenCreateChar::STARTING_EXPERIENCE);
    // An import starts the pass with one hit point.
    EXPECT_EQ(pSprite->m_baseStats.m_hitPoints, 1);
    EXPECT_EQ(pSprite->m_baseStats.m_maxHitPoints, 1);
    const LONG nId = Screen().m_nCharacterId;
    CGameObject* pObject = NULL;
    // RestoreSnapshot is called here with deny access held on the creature, and the release
    // further down has to match it.
    ASSERT_EQ(Game().m_cObjectArray.GetDeny(nId, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
        CGameObjectArray::SUCCESS);
    Screen().RestoreSnapshot(pSprite);
    // The snapshot went back into the creature before the file was read again.
    EXPECT_EQ(Screen().m_nImportedMaxHP, 0);
    EXPECT_EQ(Screen().m_pOldBaseStats, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(Screen().m_sImportedCharacter)), "NOFILE");
    // The access the caller gives back is that of the creature the screen holds now.
    Game().m_cObjectArray.ReleaseDeny(Screen().m_nCharacterId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    EXPECT_NE(Sprite(), nullptr);
}

} // namespace

namespace {

// The main thread draws the skill and proficiency popups (their labels, and the stars, which read
// the creature) every frame while the game loop, here the test's thread, presses the rows' plus
// and minus buttons and scrolls both lists: every write the drawing reads is made under the render
// lock.
TEST_F(CScreenCreateCharSkillsTest, DrawingWhileTheRowsChange)
{
    CGameSprite* pSprite = Creature(4, 1);
    Screen().m_nDualClass = 0;
    Open(PANEL_SKILLS);
    Screen().SummonPopup(PANEL_PROFS, pSprite);
    // Shows the skills panel again beside the popup summoned after it, so that each frame draws
    // both.
    Screen().ShowPanel(PANEL_SKILLS, TRUE);
    // The two values that the threads exchange directly. They are captured by reference, so the
    // thread has to be joined before they go out of scope.
    std::atomic<BOOL> bStop { FALSE };
    std::atomic<LONG> nFrames { 0 };
    std::thread render([&] {
        while (!bStop.load()) {
            // Marks everything as changed; otherwise a frame could skip controls and read nothing
            // of what the other thread writes.
            Screen().m_cUIManager.InvalidateRect(NULL);
            Screen().m_cUIManager.Render();
            nFrames++;
        }
    });
    auto* pSkills = dynamic_cast<CUIControlScrollBarCharGenSkill*>(Panel(PANEL_SKILLS)->GetControl(26));
    auto* pProfs = dynamic_cast<CUIControlScrollBarCharGenProficiency*>(Panel(PANEL_PROFS)->GetControl(78));
    ASSERT_NE(pSkills, nullptr);
    ASSERT_NE(pProfs, nullptr);
    // At least 40 rounds, and more until 20 frames were drawn, so that drawing and pressing really
    // overlap even if the thread starts late. The upper limit ends the loop if no frames come.
    for (int nRound = 0; nRound < 40 || (nFrames.load() < 20 && nRound < 100000); nRound++) {
        Screen().m_nThiefSkillPoints = 2;
        Screen().m_nProficiencySlots = 2;
        // Plus and minus go to the same row, as the scrolling comes after both: 2 points become 1
        // and then 2 again. One line down and a page of three up bring the skill list back to its
        // top for the next round.
        PressControl(PANEL_SKILLS, 11);
        PressControl(PANEL_SKILLS, 12);
        PressControl(PANEL_PROFS, 11);
        PressControl(PANEL_PROFS, 12);
        pSkills->OnLineDown();
        pProfs->OnPageDown(3);
        pSkills->OnPageUp(3);
        pProfs->OnLineUp();
    }
    bStop = TRUE;
    // Joined before the final checks, so that no frame is being drawn while the counts are
    // compared and the fixture is taken apart.
    render.join();
    EXPECT_EQ(Screen().m_nThiefSkillPoints, 2);
    EXPECT_EQ(Screen().m_nProficiencySlots, 2);
}

} // namespace
