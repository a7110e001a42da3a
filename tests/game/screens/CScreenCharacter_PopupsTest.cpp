// The record screen's popups: the stack (a popup over another is not reset, the last dismiss gives
// the record back with its sound), the Done test of every popup, the Done and Cancel of the
// popups whose completion is only closing, CleanUp, the creation-mode Done, the character's
// status in a session and the return to the world.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenCharacter.h"
#include "CAIScript.h"
#include "CTestCallLog.h"
#include "CTavrelEngine.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIPanel.h"
#include "RecordScreenFixture.h"
#include "afx/CStringList.h"
#include "win32/VirtualKeys.h"

namespace {

// Puts the record screen's popups on its stack, closes them by Done, Cancel, Enter, Escape or
// CleanUp, and compares the stack, the panels and the hero's data afterwards. Most tests go
// through SummonPopup, which also resets the panel; the table of the Done test places panels on
// the stack itself to keep the values it sets. The interface sounds are gathered here by a static
// hook without captures, so the vector has to be global, and SetUp empties it for each test. The
// last two tests set session, permission and area state by hand and read the answers that depend
// on it.
std::vector<std::string> s_aSounds;

// Each test starts with a party of two, the hero selected and no sound recorded. m_pHero is a
// plain pointer used only between Start and Stop. m_pArea stays null except in the test of the
// return to the world, where the game borrows the area.
class CScreenCharacterPopupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_fx.Text(501, "First message");
        m_fx.Text(502, "Second message");
        m_fx.Start();
        m_pHero = m_fx.AddMember();
        m_fx.AddMember();
        Screen().SelectCharacter(0);
        // Cleared after the party is set up and before the hook goes in, so that a test sees just
        // the sounds it causes itself.
        s_aSounds.clear();
        CTavrelEngine::s_pfnGUISoundHook
            = [](const CResRef& sound) { s_aSounds.push_back(static_cast<const char*>(sound.GetResRefStr())); };
        CTestCallLog::Clear();
    }
    void TearDown() override
    {
        // The hook and the session flags outlive the fixture. They are put back here because
        // TearDown also runs when an ASSERT has ended the test early.
        CTavrelEngine::s_pfnGUISoundHook = NULL;
        CTavrelTessel& app = *g_pTavrelTessel;
        app.cNetwork.m_bSessionOpen = FALSE;
        app.cNetwork.m_bSessionHosting = FALSE;
        // The game's array holds a plain pointer to an area that m_pArea owns. The slot is emptied
        // before Stop, so that the shutdown finds no area of the test in it.
        if (m_pArea != nullptr) {
            m_fx.Game().m_gameAreas[0] = nullptr;
        }
        m_fx.Stop();
    }

    CScreenCharacter& Screen() { return m_fx.Screen(); }
    void Summon(DWORD nPanel) { Screen().SummonPopup(nPanel, m_pHero); }

    // An open list of one name (the popups' resets fill their own; these tests only close them).
    static void Ensure(CStringList*& pList)
    {
        // A list that the popup's reset made is kept, since overwriting the pointer would leak it.
        // After the call the pointer is never null, which is what gives the later null checks
        // their meaning.
        if (pList == NULL) {
            pList = new CStringList(10);
            pList->AddTail(CString("ONE"));
        }
    }

    RecordScreenFixture m_fx;
    CGameSprite* m_pHero = nullptr;
    std::unique_ptr<CGameArea> m_pArea;
};

TEST_F(CScreenCharacterPopupsTest, APopupOverAnotherHidesItWithoutAResetAndTheLastDismissGivesTheRecordBack)
{
    CUIPanel* pRecord = m_fx.Panel(2);
    // The message, its state and the button's caption are set before the summon, because the popup
    // takes its text when it opens.
    Screen().m_strErrorText = 501;
    Screen().m_nErrorState = 0;
    Screen().SetErrorButtonText(0, 11973);
    Summon(9);
    EXPECT_FALSE(pRecord->IsActive());
    EXPECT_FALSE(m_fx.Panel(0)->IsActive());
    EXPECT_FALSE(m_fx.Panel(1)->IsActive());
    EXPECT_EQ(m_fx.Lines(9, 3), (std::vector<std::string> { "First message" }));
    EXPECT_EQ(s_aSounds, (std::vector<std::string> { "GAM_03" }));

    // The text changes while panel 9 is covered. Once uncovered, the panel must still show the
    // first message; a second reset would bring up the new one.
    Screen().m_strErrorText = 502;
    Summon(4);
    EXPECT_FALSE(m_fx.Panel(9)->IsActive()) << "the lower popup takes no input";
    EXPECT_TRUE(m_fx.Panel(9)->m_bInactiveRender) << "but is still drawn";
    EXPECT_TRUE(m_fx.Panel(4)->IsActive());

    // Emptied before each dismiss, so that the comparison sees that dismiss's sound alone.
    s_aSounds.clear();
    Screen().DismissPopup(m_pHero);
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 9 }));
    EXPECT_TRUE(m_fx.Panel(9)->IsActive());
    EXPECT_EQ(m_fx.Lines(9, 3), (std::vector<std::string> { "First message" })) << "refreshed, not reset";
    EXPECT_FALSE(pRecord->IsActive());
    EXPECT_EQ(s_aSounds, (std::vector<std::string> { "GAM_03" }));

    s_aSounds.clear();
    Screen().DismissPopup(m_pHero);
    EXPECT_TRUE(m_fx.Stack().empty());
    EXPECT_TRUE(pRecord->IsActive());
    EXPECT_TRUE(m_fx.Panel(0)->IsActive());
    EXPECT_TRUE(m_fx.Panel(1)->IsActive());
    EXPECT_FALSE(m_fx.Panel(9)->m_bInactiveRender);
    // The dismiss that empties the stack plays GAM_04; the one before it, which only uncovered
    // panel 9, played GAM_03.
    EXPECT_EQ(s_aSounds, (std::vector<std::string> { "GAM_04" }));
}

// The Done test, by the top popup and the members it reads.
TEST_F(CScreenCharacterPopupsTest, DoneIsClickableByEachPopupsRule)
{
    CScreenCharacter& s = Screen();
    struct SCase {
        const char* szWhat;
        DWORD nPanel;
        std::function<void()> set;
        BOOL bClickable;
    };
    // The base for each row: nothing left to spend, nothing chosen, the list indexes at -1. A row
    // then changes only what its rule reads. The edit text, the spell buttons and m_value241 are
    // not part of the base, so the rows that depend on them set them themselves.
    const auto reset = [&s] {
        s.m_nProficiencySlots = 0;
        s.m_nSkillPoints = 0;
        s.m_nChosenOption = 0;
        s.m_nDualClass = 0;
        s.m_nSpellPanelMode = 0;
        s.m_nSpellChoices = 0;
        s.m_nSpellsChosen = 0;
        s.m_nSpellLevel = 1;
        s.m_nAbilitiesToChoose = 0;
        s.m_nScriptIndex = -1;
        s.m_nSmallPortraitIndex = -1;
        s.m_nLargePortraitIndex = -1;
        s.m_nSoundIndex = -1;
    };
    const auto editText = [this](const char* szText) {
        // The inner lambda keeps the pointer, not a copy of the text, and runs only in the loop
        // below. That holds because the callers pass string literals, which live as long as the
        // program.
        return [this, szText] {
            auto* pEdit = dynamic_cast<CUIControlEdit*>(m_fx.Control(13, 6));
            ASSERT_NE(pEdit, nullptr);
            pEdit->SetText(CString(szText));
        };
    };
    const auto spellButton = [this](DWORD nButton, BOOL bEnabled, BOOL bSelected) {
        auto* pButton = dynamic_cast<CUIControlButton3State*>(m_fx.Control(8, nButton));
        // ASSERT_NE returns from this lambda only, which must therefore return void; the test
        // itself goes on with the failure recorded.
        ASSERT_NE(pButton, nullptr);
        pButton->SetEnabled(bEnabled);
        pButton->SetSelected(bSelected);
    };
    // Brings buttons 0 to 23 to one state, so that a button set afterwards is the single
    // exception.
    const auto allSpellButtons = [spellButton](BOOL bEnabled, BOOL bSelected) {
        for (DWORD n = 0; n < 24; n++) {
            spellButton(n, bEnabled, bSelected);
        }
    };
    const SCase aCases[] = {
        { "level-up, all spent", 3, [] {}, TRUE },
        { "level-up, a slot left", 3, [&s] { s.m_nProficiencySlots = 1; }, FALSE },
        { "level-up, a point left", 3, [&s] { s.m_nSkillPoints = 1; }, FALSE },
        { "statistics", 4, [] {}, TRUE },
        { "dual-class, one step", 5, [&s] { s.m_nChosenOption = 1; }, FALSE },
        { "dual-class, both steps", 5, [&s] { s.m_nChosenOption = 2; }, TRUE },
        { "class choice, none", 6, [] {}, FALSE },
        { "class choice, chosen", 6, [&s] { s.m_nDualClass = 4; }, TRUE },
        { "thief skills, points left", 7, [&s] { s.m_nSkillPoints = 5; }, FALSE },
        { "thief skills, spent", 7, [] {}, TRUE },
        { "spells, one to choose", 8, [&s] { s.m_nSpellChoices = 1; }, FALSE },
        { "spells, none chosen on level 1", 8, [] {}, FALSE },
        { "spells, one chosen", 8, [&s] { s.m_nSpellsChosen = 1; }, TRUE },
        { "spells, none chosen on level 10", 8, [&s] { s.m_nSpellLevel = 10; }, TRUE },
        { "abilities, an enabled button not picked", 8,
            [&s, allSpellButtons, spellButton] {
                s.m_nSpellPanelMode = 1;
                s.m_nAbilitiesToChoose = 1;
                // With the other 23 buttons off, button 5 alone decides: it is enabled but not
                // selected, so Done is refused.
                allSpellButtons(FALSE, FALSE);
                spellButton(5, TRUE, FALSE);
            },
            FALSE },
        { "abilities, every enabled one picked", 8,
            [&s, allSpellButtons, spellButton] {
                s.m_nSpellPanelMode = 1;
                s.m_nAbilitiesToChoose = 1;
                allSpellButtons(FALSE, FALSE);
                // The same button, now selected, lets Done through although m_nAbilitiesToChoose
                // is still 1: when no enabled button is left unpicked, the remaining count does
                // not hold the player up.
                spellButton(5, TRUE, TRUE);
            },
            TRUE },
        { "abilities, none left to pick", 8,
            [&s, allSpellButtons] {
                // m_nAbilitiesToChoose keeps the base's 0 here, so 24 enabled and unpicked buttons
                // do not matter.
                s.m_nSpellPanelMode = 1;
                allSpellButtons(TRUE, FALSE);
            },
            TRUE },
        { "scripts, none", 11, [] {}, FALSE },
        { "scripts, one", 11, [&s] { s.m_nScriptIndex = 0; }, TRUE },
        { "biography", 12, [] {}, TRUE },
        { "export, blanks", 13, editText("   "), FALSE },
        { "export, a name", 13, editText(" my hero "), TRUE },
        { "proficiencies, a slot left", 15, [&s] { s.m_nProficiencySlots = 2; }, FALSE },
        { "proficiencies, spent", 15, [] {}, TRUE },
        { "hated race, none", 16, [this] { m_pHero->m_baseStats.m_value241 = 255; }, FALSE },
        { "hated race, chosen", 16, [this] { m_pHero->m_baseStats.m_value241 = 3; }, TRUE },
        { "customise", 17, [] {}, TRUE },
        { "appearance", 18, [] {}, TRUE },
        { "portraits, one list", 19, [&s] { s.m_nSmallPortraitIndex = 0; }, FALSE },
        { "portraits, both", 19,
            [&s] {
                s.m_nSmallPortraitIndex = 0;
                s.m_nLargePortraitIndex = 2;
            },
            TRUE },
        { "sounds, none", 20, [] {}, FALSE },
        { "sounds, one", 20, [&s] { s.m_nSoundIndex = 0; }, TRUE },
        { "colours", 21, [] {}, TRUE },
        { "colour choice", 22, [] {}, TRUE },
        { "biography editor", 23, [] {}, TRUE },
        { "class description", 24, [] {}, TRUE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        s.m_lPopupStack.RemoveAll();
        // Placed on the stack without SummonPopup, whose reset of the panel would overwrite the
        // values under test.
        s.m_lPopupStack.AddTail(m_fx.Panel(c.nPanel));
        // The base has to come before the row's own change, or it would wipe it out; it also
        // removes what the previous row left.
        reset();
        c.set();
        EXPECT_EQ(s.IsDoneButtonClickable(m_pHero), c.bClickable);
    }
    // These panels were never summoned, so the list is emptied by hand instead of dismissing them.
    s.m_lPopupStack.RemoveAll();
    reset();
}

// Done of the popups that only close, and Cancel of those whose lists or originals go with them;
// a Done whose test fails changes nothing.
TEST_F(CScreenCharacterPopupsTest, DoneAndCancelCloseThePopupAndFreeWhatItHeld)
{
    // These popups ask for no choice, so Done works straight after the summon.
    for (DWORD nPanel : { 4u, 12u, 18u, 21u, 22u, 24u }) {
        SCOPED_TRACE(nPanel);
        Summon(nPanel);
        Screen().OnDoneButtonClick();
        EXPECT_TRUE(m_fx.Stack().empty());
    }
    for (DWORD nPanel : { 6u, 7u, 16u }) {
        SCOPED_TRACE(nPanel);
        Summon(nPanel);
        // Each step's choice made (their resets start from none).
        Screen().m_nDualClass = 4;
        // All three choices are made for each panel, although its Done reads only its own: 6 the
        // class, 7 the points, 16 the hated race.
        Screen().m_nSkillPoints = 0;
        m_pHero->m_baseStats.m_value241 = 3;
        // Set to 0 after the summon, so that the 1 expected below is the step counted by this
        // Done.
        Screen().m_nChosenOption = 0;
        Screen().OnDoneButtonClick();
        EXPECT_TRUE(m_fx.Stack().empty());
        EXPECT_EQ(Screen().m_nChosenOption, 1) << "one more step of the dual-class";
    }

    Summon(7);
    Screen().m_nSkillPoints = 3;
    Screen().OnDoneButtonClick();
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 7 })) << "points left: Done does nothing";
    Screen().m_nSkillPoints = 0;
    // The refused Done left panel 7 open. It has to go before the table below starts, or it would
    // lie under every popup there and the checks for an empty stack would fail.
    Screen().OnCancelButtonClick();

    // Which of the remembered portraits, sound set, colours and script each Cancel gives back.
    struct SCase {
        DWORD nPanel;
        BOOL bPortraits, bSoundSet, bColors, bScript;
    };
    // Panel 17 gives back all four, panels 18, 20 and 21 just their own part. The remaining rows
    // expect the new values to stay, so a Cancel that restores too much fails as well.
    const SCase aCases[] = {
        { 17, TRUE, TRUE, TRUE, TRUE },
        { 18, TRUE, FALSE, FALSE, FALSE },
        { 20, FALSE, TRUE, FALSE, FALSE },
        { 21, FALSE, FALSE, TRUE, FALSE },
        { 19, FALSE, FALSE, FALSE, FALSE },
        { 11, FALSE, FALSE, FALSE, FALSE },
        { 13, FALSE, FALSE, FALSE, FALSE },
        { 4, FALSE, FALSE, FALSE, FALSE },
        { 24, FALSE, FALSE, FALSE, FALSE },
    };
    auto ownScript = [this]() {
        // Reads script slot 4, the one the loop fills; an empty slot gives an empty string, which
        // fails the comparison instead of crashing.
        CAIScript* pScript = m_pHero->GetScript(4);
        return pScript != nullptr ? std::string(static_cast<const char*>(pScript->GetResRef().GetResRefStr())) : std::string();
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nPanel);
        Summon(c.nPanel);
        // All four lists exist before the Cancel, whichever panel is open. A null afterwards
        // therefore shows which list it freed, and that it left the other three alone.
        Ensure(Screen().m_pPortraits);
        Ensure(Screen().m_pSounds);
        Ensure(Screen().m_pScripts);
        Ensure(Screen().m_pCharacters);
        // Remembered values, and the character's changed ones.
        Screen().m_resRefOriginalSmallPortrait = CResRef("OLDS");
        Screen().m_resRefOriginalLargePortrait = CResRef("OLDM");
        Screen().m_resRefOriginalSoundSet = CResRef("OLDSND");
        for (BYTE& nColor : Screen().m_nOriginalColors) {
            nColor = 7;
        }
        Screen().m_sOriginalScript = "OLDSCR";
        // Each current value differs from its remembered one and is written after the summon, so
        // that a restore can be told from no change: a colour reads 7 when given back and 3 when
        // kept.
        CResRef("NEWS").CopyToBytes(m_pHero->m_baseStats.m_portraitSmall);
        CResRef("NEWM").CopyToBytes(m_pHero->m_baseStats.m_portraitLarge);
        m_pHero->m_resRefSoundPrefix = CResRef("NEWSND");
        for (BYTE& nColor : m_pHero->m_baseStats.m_colors) {
            nColor = 3;
        }
        // A new script for each row, because the Cancel of panel 17 puts OLDSCR into the slot and
        // the later rows must not find it there.
        auto* pScript = new CAIScript();
        pScript->m_cResRef = CResRef("NEWSCR");
        m_pHero->SetScript(4, pScript);
        Screen().OnCancelButtonClick();
        EXPECT_TRUE(m_fx.Stack().empty());
        EXPECT_EQ(CResRef(m_pHero->m_baseStats.m_portraitSmall) == CResRef("OLDS"), c.bPortraits);
        EXPECT_EQ(CResRef(m_pHero->m_baseStats.m_portraitLarge) == CResRef("OLDM"), c.bPortraits);
        EXPECT_EQ(m_pHero->m_resRefSoundPrefix == CResRef("OLDSND"), c.bSoundSet);
        // One entry stands for the whole array, as the loops above gave every entry the same
        // value.
        EXPECT_EQ(m_pHero->m_baseStats.m_colors[6], c.bColors ? 7 : 3);
        EXPECT_EQ(ownScript(), c.bScript ? "OLDSCR" : "NEWSCR");
        EXPECT_EQ(Screen().m_pPortraits == NULL, c.nPanel == 19);
        EXPECT_EQ(Screen().m_pSounds == NULL, c.nPanel == 20);
        EXPECT_EQ(Screen().m_pScripts == NULL, c.nPanel == 11);
        EXPECT_EQ(Screen().m_pCharacters == NULL, c.nPanel == 13);
        // A Cancel frees one list at most, so the rest are freed here. Deleting a null pointer
        // does nothing, and the null left behind makes Ensure build a new list for the next row.
        for (CStringList** ppList :
            { &Screen().m_pPortraits, &Screen().m_pSounds, &Screen().m_pScripts, &Screen().m_pCharacters }) {
            delete *ppList;
            *ppList = NULL;
        }
    }
}

// CleanUp closes a stack of three popups, each through its own Cancel.
TEST_F(CScreenCharacterPopupsTest, CleanUpCancelsEveryPopupInTurn)
{
    Summon(13);
    Ensure(Screen().m_pCharacters);
    Summon(19);
    Ensure(Screen().m_pPortraits);
    Summon(20);
    Ensure(Screen().m_pSounds);
    Screen().m_resRefOriginalSoundSet = CResRef("OLDSND");
    m_pHero->m_resRefSoundPrefix = CResRef("NEWSND");
    // Dropping the three panels from the stack would not be enough: the lists would stay allocated
    // and the prefix would still be NEWSND. The checks below thus show that the Cancel of each
    // popup ran.
    Screen().CleanUp();
    EXPECT_TRUE(m_fx.Stack().empty());
    EXPECT_EQ(Screen().m_pCharacters, nullptr);
    EXPECT_EQ(Screen().m_pPortraits, nullptr);
    EXPECT_EQ(Screen().m_pSounds, nullptr);
    EXPECT_TRUE(m_pHero->m_resRefSoundPrefix == CResRef("OLDSND")) << "the sound picker's Cancel";
    EXPECT_TRUE(m_fx.Panel(2)->IsActive());
}

// Enter on a message popup is its button 0 and leaves the popup under it alone.
TEST_F(CScreenCharacterPopupsTest, EnterOnAMessagePopupIsItsFirstButton)
{
    // The statistics lie underneath on purpose: Enter closes them when they are on top, so a key
    // press handled twice would leave the stack empty instead of at 4.
    Summon(4);
    Screen().m_nErrorState = 3;
    Screen().m_strErrorText = 501;
    Screen().SetErrorButtonText(0, 13727);
    Summon(9);
    m_fx.Keys({ VK_RETURN });
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 4 }));

    // The same key on panel 10, whose second button has a caption too: Enter still takes button 0,
    // and panel 4 stays.
    Screen().m_nErrorState = 7;
    Screen().SetErrorButtonText(1, 13913);
    Summon(10);
    m_fx.Keys({ VK_RETURN });
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 4 })) << "no pending spell: nothing opens";
    // Closes the statistics, the last popup left.
    Screen().OnCancelButtonClick();
}

// Creation mode: the level-up popup's Done with points left does nothing; generation's creature is
// the one the popups work on.
TEST_F(CScreenCharacterPopupsTest, CreationModeDoneWaitsForEveryPoint)
{
    CGameSprite* pNew = m_fx.MakeCreature(CreBuilder().Identity(2, 1, 1, 4, 0, 1, 17).Bytes());
    ASSERT_NE(pNew, nullptr);
    // The id has to be in place before the activation, which opens panel 3 on the creature it
    // names.
    m_fx.CreateChar().m_nCharacterId = pNew->m_id;
    Screen().m_bCreationMode = TRUE;
    Screen().EngineActivated();
    ASSERT_EQ(m_fx.Stack(), (std::vector<DWORD> { 3 }));
    // With 40 points unspent the Done test fails, so both the popup and the mode must stay as they
    // are.
    Screen().m_nSkillPoints = 40;
    Screen().OnDoneButtonClick();
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 3 }));
    EXPECT_TRUE(Screen().m_bCreationMode);
    // The mode is switched off by hand and the popup dismissed directly, so the test ends without
    // the way back to generation that a successful Done takes.
    Screen().m_nSkillPoints = 0;
    Screen().m_bCreationMode = FALSE;
    Screen().DismissPopup(pNew);
}

// Creation mode: the level-up popup's Cancel (Escape) goes back to generation once the creature
// is released (generation's activation reads it) and leaves the mode set for generation's resume.
TEST_F(CScreenCharacterPopupsTest, CreationModeCancelGoesBackToGenerationWithTheModeKept)
{
    CGameSprite* pNew = m_fx.MakeCreature(CreBuilder().Identity(2, 1, 1, 2, 0, 1, 17).Bytes());
    ASSERT_NE(pNew, nullptr);
    m_fx.CreateChar().m_nCharacterId = pNew->m_id;
    Screen().m_bCreationMode = TRUE;
    Screen().EngineActivated();
    ASSERT_EQ(m_fx.Stack(), (std::vector<DWORD> { 3 }));
    // Escape stands for the popup's Cancel. Unlike a Done that succeeds, it must not clear
    // m_bCreationMode.
    m_fx.Keys({ VK_ESCAPE });
    EXPECT_TRUE(m_fx.Stack().empty());
    EXPECT_TRUE(Screen().m_bCreationMode);
    EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, &m_fx.CreateChar());
    // Cancel left the mode set, so the test clears it before the fixture stops.
    Screen().m_bCreationMode = FALSE;
}

// The character's status: another player's character in a session is valid for the host or a
// player with permission 6 or 3, never in an arena game.
TEST_F(CScreenCharacterPopupsTest, AnotherPlayersCharacterIsValidOnlyWithTheRightToSeeIt)
{
    CTavrelTessel& app = *g_pTavrelTessel;
    COmnGame& game = m_fx.Game();
    struct SCase {
        const char* szWhat;
        BOOL bSession, bHost, bOwn;
        INT nPermission; // granted to this machine's player, -1 none
        BOOL bArena;
        BOOL bValid;
    };
    // The client rows differ only in the permission granted: none and 7 are refused, 6 and 3 are
    // enough. The last row repeats the host with arena mode on, which overrides the host's right.
    const SCase aCases[] = {
        { "no session", FALSE, FALSE, FALSE, -1, FALSE, TRUE },
        { "own character", TRUE, FALSE, TRUE, -1, FALSE, TRUE },
        { "host", TRUE, TRUE, FALSE, -1, FALSE, TRUE },
        { "client without the right", TRUE, FALSE, FALSE, -1, FALSE, FALSE },
        { "client, leader", TRUE, FALSE, FALSE, 6, FALSE, TRUE },
        { "client, view characters", TRUE, FALSE, FALSE, 3, FALSE, TRUE },
        { "client, modify characters", TRUE, FALSE, FALSE, 7, FALSE, FALSE },
        { "host, arena", TRUE, TRUE, FALSE, -1, TRUE, FALSE },
    };
    // This machine is player 7, so a hero with remote player 7 is its own and one with 9 belongs
    // to somebody else.
    app.cNetwork.m_idPlayer = 7;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        app.cNetwork.m_bSessionOpen = c.bSession;
        app.cNetwork.m_bSessionHosting = c.bHost;
        m_pHero->m_remotePlayerId = c.bOwn ? 7 : 9;
        // Cleared for each row, or a right granted earlier would last: the row with permission 7
        // would pass on the 6 or 3 of the rows before it.
        game.m_singlePlayerPermissions.SetAllPermissions(0);
        if (c.nPermission >= 0) {
            game.m_singlePlayerPermissions.SetPermission(c.nPermission, 1);
        }
        game.m_gameSave.m_bArenaMode = c.bArena;
        Screen().UpdateCharacterStatus();
        EXPECT_EQ(Screen().m_bCharacterValid, c.bValid);
    }
    // TearDown puts back the session flags but not these three, so the test does it: all
    // permissions granted, arena mode off, player id 0.
    game.m_singlePlayerPermissions.SetAllPermissions(1);
    game.m_gameSave.m_bArenaMode = 0;
    app.cNetwork.m_idPlayer = 0;
}

// The return to the world: not from an area that forbids it, nor for an invalid character, nor
// for a client without the leader's permission.
TEST_F(CScreenCharacterPopupsTest, TheWorldIsReachedBackByTheAreaAndTheSession)
{
    CTavrelTessel& app = *g_pTavrelTessel;
    COmnGame& game = m_fx.Game();
    m_pArea = std::make_unique<CGameArea>(0);
    // The area goes into slot 0 and index 0 is made the visible one, so that the flags set in the
    // loop are the ones consulted. The game gets a borrowed pointer, which TearDown removes.
    game.m_gameAreas[0] = m_pArea.get();
    game.m_nVisibleArea = 0;
    struct SCase {
        const char* szWhat;
        DWORD nAreaFlags;
        BOOL bValid, bSession, bHost, bLeader;
        BOOL bCan;
    };
    // Bits 0x1 and 0x2 each forbid the return by themselves, while 0x4 does not. The other rows
    // leave the flags at 0, so that only the character or the session decides.
    const SCase aCases[] = {
        { "alone", 0, TRUE, FALSE, FALSE, FALSE, TRUE },
        { "an area without saving", 0x1, TRUE, FALSE, FALSE, FALSE, FALSE },
        { "an area of bit 2", 0x2, TRUE, FALSE, FALSE, FALSE, FALSE },
        { "another area bit", 0x4, TRUE, FALSE, FALSE, FALSE, TRUE },
        { "no valid character", 0, FALSE, FALSE, FALSE, FALSE, FALSE },
        { "host", 0, TRUE, TRUE, TRUE, FALSE, TRUE },
        { "client", 0, TRUE, TRUE, FALSE, FALSE, FALSE },
        { "client, leader", 0, TRUE, TRUE, FALSE, TRUE, TRUE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        m_pArea->m_header.m_flags = c.nAreaFlags;
        // Written directly rather than through UpdateCharacterStatus, which would work it out from
        // the session and blur the two rules.
        Screen().m_bCharacterValid = c.bValid;
        app.cNetwork.m_bSessionOpen = c.bSession;
        app.cNetwork.m_bSessionHosting = c.bHost;
        // Here the right comes from the default permission in the multiplayer settings, not from
        // m_singlePlayerPermissions as in the status test. It is written as 1 or 0 for each row,
        // so a leader's right does not carry over.
        game.m_multiplayerSettings.m_cDefaultPermission.SetPermission(6, c.bLeader ? 1 : 0);
        EXPECT_EQ(Screen().CanReturnToWorld(), c.bCan);
    }
}

} // namespace
