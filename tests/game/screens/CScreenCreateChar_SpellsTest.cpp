// The character generation screen's spell learning popup (panel 7): the picks of a level, the
// spells offered and their order, the buttons a kit enables and frames, the learn clicks with the
// specialist's own-school rule, Done's text, and the automatic choice of every remaining level.
// A layout of our own ("GUICG" with the main panel and panel 7 made by the control factory), spell
// files and tables written by the test.
#include "CScreenCreateChar.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CCreatureFileKnownSpell.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCreateCharControls.h"
#include "CSplWriter.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "CreBuilder.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"
#include "afx/CSingleLock.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD LEARN_KIT_SCHOOL_1 = 0x40; // the specialist of school 1
constexpr DWORD LEARN_KIT_NONE = 0x4000; // the generalist
constexpr DWORD LEARN_KIT_WILD = 0x80000000;

constexpr STRREF LEARN_TEXT_NEXT_LEVEL = 2610;
constexpr STRREF LEARN_TEXT_DONE = 11973;
constexpr STRREF LEARN_TEXT_OWN_SCHOOL_FIRST = 33381;
constexpr STRREF LEARN_TEXT_PANEL_HELP = 17250;

// A spell file: resource, name text, header level, school, exclusion flags.
struct SLearnSpell {
    std::string sName;
    STRREF nName;
    WORD nLevel;
    BYTE nSchool;
    DWORD nExclusion;
};

std::vector<SLearnSpell> LearnPopupSpells()
{
    std::vector<SLearnSpell> a = {
        // Level 1, by name: Amber (105), Cinder (102, then 104: equal names by resource number),
        // Dusk (103), Echo (106), Fable (107), Mote (101).
        { "SPWI101", 301, 1, 1, 0 },
        { "SPWI102", 302, 1, 2, 0 },
        { "SPWI103", 303, 1, 3, LEARN_KIT_SCHOOL_1 }, // excluded for the school-1 specialist
        { "SPWI104", 302, 1, 4, 0 },
        { "SPWI105", 300, 1, 5, LEARN_KIT_NONE }, // no generalist or bard may learn it
        { "SPWI106", 304, 1, 2, 0 },
        { "SPWI107", 305, 1, 1, 0 },
        // Level 2: nothing of school 1; the first says it is of level 3.
        { "SPWI201", 310, 3, 3, 0 },
        { "SPWI202", 311, 2, 2, 0 },
        { "SPWI203", 312, 2, 3, 0 },
        { "SPWI301", 320, 3, 1, 0 },
        // Never offered, whatever their files say.
        { "SPWI401", 330, 4, 2, 0 },
        { "SPWI402", 331, 4, 1, 0 },
        { "SPWI801", 340, 8, 2, 0 },
        { "SPWI802", 341, 8, 1, 0 },
    };
    // Level 5: 26 spells whose names run backwards against their numbers.
    for (int n = 1; n <= 26; n++) {
        char szName[9];
        std::snprintf(szName, sizeof(szName), "SPWI5%02d", n);
        a.push_back({ szName, static_cast<STRREF>(400 + 27 - n), 5, 2, 0 });
    }
    return a;
}

std::vector<BYTE> LearnPopupSpellFile(const SLearnSpell& s)
{
    SSplFile spell;
    spell.nName = s.nName;
    spell.nDescription = s.nName + 1000;
    spell.nLevel = s.nLevel;
    spell.nSchool = s.nSchool;
    spell.nExclusionFlags = s.nExclusion;
    spell.sIcon = s.sName + "C";
    std::vector<BYTE> aBytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, aBytes, sError)) << sError;
    return aBytes;
}

std::vector<BYTE> LearnPopupTable(const std::string& sText)
{
    return std::vector<BYTE>(sText.begin(), sText.end());
}

// The main panel the screen refreshes, panel 7 with its 24 spell buttons, help display, labels,
// Done and the automatic button, and a Done on every other popup.
std::vector<BYTE> LearnPopupLayout()
{
    CHU_BUTTON_DESC button;
    button.sBam = "CGBTN";
    button.nFrameNormal = 0;
    button.nFramePressed = 1;
    button.nFrameDisabled = 3;
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = UiFonts::MONO12;
    CHU_LABEL_DESC label;
    label.sFont = UiFonts::MONO12;
    ChuBuilder chu;
    chu.Panel(0, 0, 0, 640, 480, "CGBACK");
    for (DWORD n : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 15, 16 }) {
        chu.Button(n, 10, static_cast<WORD>(10 + 24 * n), 60, 20, button);
    }
    chu.TextDisplay(9, 300, 20, 300, 400, text);
    for (DWORD nPanel = 1; nPanel <= 24; nPanel++) {
        chu.Panel(nPanel, 100, 60, 440, 360, "CGBACK");
        chu.Button(0, 20, 320, 100, 30, button);
        if (nPanel != CScreenCreateChar::PANEL_LEARN_MAGE_SPELLS) {
            continue;
        }
        for (DWORD n = 2; n <= 25; n++) {
            chu.Button(n, static_cast<WORD>(10 + 40 * ((n - 2) % 8)), static_cast<WORD>(10 + 40 * ((n - 2) / 8)), 36,
                36, button);
        }
        chu.TextDisplay(27, 20, 200, 300, 100, text);
        chu.Button(30, 200, 320, 100, 30, button);
        chu.Label(0x10000000, 20, 140, 300, 20, label);
        chu.Label(0x1000001B, 20, 170, 60, 20, label);
    }
    return chu.Bytes();
}

class CScreenCreateCharSpellsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pBed = std::make_unique<UiTestBed>();
        m_pBed->Override("GUICG.CHU", LearnPopupLayout());
        m_pBed->Override("CGBTN.BAM", UiArt::Button(60, 20).Bam());
        m_pBed->Override("CGBACK.MOS", UiArt::Mos(640, 480, 0x203040).Bytes());
        m_pBed->Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        // The buttons' font, so that Done shows its text.
        m_pBed->Override("STONESML.BAM", UiFonts::Mono12().Bam());
        m_pBed->Override("CHARBASE.CRE", CreBuilder().Identity(2, 1, 1, 1, 0, 1, 17).Bytes());
        for (const SLearnSpell& s : LearnPopupSpells()) {
            m_pBed->Override(s.sName + ".SPL", LearnPopupSpellFile(s));
        }
        // A sorcerer of level 1 learns 3 first-level spells and one of levels 2 and 3.
        m_pBed->Override("SPLSRCKN.2DA",
            LearnPopupTable("2DA V1.0\n9\n    1  2  3\n1   3  1  1\n2   4  2  1\n"));
        // The automatic order of levels 1 to 3; its last cell of level 1 names nothing learnable.
        m_pBed->Override("SPLAUTOP.2DA",
            LearnPopupTable("2DA V1.0\n****\n   1        2        3\n"
                      "0  SPWI105  SPWI203  SPWI301\n"
                      "1  SPWI103  SPWI202  SPWI301\n"
                      "2  SPWI102  SPWI201  SPWI301\n"
                      "3  SPWI104  SPWI202  SPWI301\n"
                      "4  NONE     SPWI203  SPWI301\n"));
        const char* aNames[] = { "Amber", "Mote", "Cinder", "Dusk", "Echo", "Fable" };
        for (STRREF n = 0; n < 6; n++) {
            m_pBed->Text(300 + n, aNames[n]);
        }
        for (STRREF n = 1; n <= 26; n++) {
            m_pBed->Text(400 + n, "Fifth " + std::string(n < 10 ? "0" : "") + std::to_string(n));
        }
        m_pBed->Text(1302, "Cinder's description");
        m_pBed->Text(1301, "Mote's description");
        m_pBed->Text(11989, "Spells");
        m_pBed->Text(7192, "level");
        m_pBed->Text(LEARN_TEXT_NEXT_LEVEL, "Next");
        m_pBed->Text(LEARN_TEXT_DONE, "Done");
        m_pBed->Text(LEARN_TEXT_OWN_SCHOOL_FIRST, "Own school first");
        m_pBed->Text(LEARN_TEXT_PANEL_HELP, "Choose");
        m_pBed->Start(640);
        m_pScreen = std::make_unique<CScreenCreateChar>();
        g_pTavrelTessel->m_pEngineCreateChar = m_pScreen.get();
        m_pScreen->EngineInitialized();
        m_pScreen->StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
        m_pSprite = Sprite();
        ASSERT_NE(m_pSprite, nullptr);
        CTestCallLog::Clear();
    }

    void TearDown() override
    {
        m_pScreen->m_lPopupStack.RemoveAll();
        m_pScreen->m_cUIManager.UnInit();
        g_pTavrelTessel->m_pEngineCreateChar = NULL;
        m_pScreen.reset();
        m_pBed.reset();
    }

    CGameSprite* Sprite()
    {
        CGameObject* pObject = NULL;
        COmnGame& game = m_pBed->Game();
        const LONG nId = m_pScreen->m_nCharacterId;
        if (game.m_cObjectArray.GetShare(nId, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
            return NULL;
        }
        game.m_cObjectArray.ReleaseShare(nId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return static_cast<CGameSprite*>(pObject);
    }

    // Opens panel 7 at the level for the class and kit.
    void Open(BYTE nClass, DWORD nKit, BYTE nLevel, BYTE nMaxLevel)
    {
        m_pSprite->m_typeAI.m_class = nClass;
        m_pSprite->SetKit(nKit);
        m_pScreen->m_nCurrentSpellLevel = nLevel;
        m_pScreen->m_nMaxSpellLevel = nMaxLevel;
        m_pScreen->SummonPopup(CScreenCreateChar::PANEL_LEARN_MAGE_SPELLS, m_pSprite);
    }

    CUIPanel* Popup() { return m_pScreen->m_cUIManager.GetPanel(CScreenCreateChar::PANEL_LEARN_MAGE_SPELLS); }
    CUIControlButtonCharGenSpellLearn* Button(DWORD nId)
    {
        return dynamic_cast<CUIControlButtonCharGenSpellLearn*>(Popup()->GetControl(nId));
    }
    // The learn button that shows the spell (null when none does).
    CUIControlButtonCharGenSpellLearn* ButtonOf(const char* szSpell)
    {
        for (DWORD n = 2; n <= 25; n++) {
            if (Button(n)->GetSpell() == CResRef(szSpell)) {
                return Button(n);
            }
        }
        return nullptr;
    }

    std::vector<std::string> Offered()
    {
        std::vector<std::string> a;
        for (POSITION pos = m_pScreen->m_lMageSpellChoices.GetHeadPosition(); pos != NULL;) {
            a.emplace_back(m_pScreen->m_lMageSpellChoices.GetNext(pos)->GetResRefStr());
        }
        return a;
    }
    std::vector<std::string> Known(BYTE nLevel)
    {
        std::vector<std::string> a;
        for (INT n = 0; CCreatureFileKnownSpell* p = m_pSprite->GetKnownSpellMage(nLevel - 1, n); n++) {
            a.emplace_back(p->m_knownSpellId.GetResRefStr());
        }
        return a;
    }
    std::string Label(DWORD nId)
    {
        auto* pLabel = dynamic_cast<CUIControlLabel*>(Popup()->GetControl(nId));
        return pLabel != nullptr ? std::string(static_cast<const char*>(pLabel->m_sText)) : "no label";
    }
    std::string Help()
    {
        auto* pText = dynamic_cast<CUIControlTextDisplay*>(Popup()->GetControl(27));
        std::string s;
        CString sName;
        CString sText;
        for (int n = 0; pText->GetItemStrings(n, sName, sText); n++) {
            s += static_cast<const char*>(sText);
        }
        return s;
    }
    std::string DoneText()
    {
        auto* pDone = dynamic_cast<CUIControlButton*>(Popup()->GetControl(0));
        return pDone->m_nTextLines > 0 ? std::string(static_cast<const char*>(pDone->m_pText[0])) : "";
    }
    DWORD TopPopup()
    {
        CUIPanel* pTop = m_pScreen->GetTopPopup();
        return pTop != nullptr ? pTop->m_nID : 0xFFFFFFFF;
    }

    std::unique_ptr<UiTestBed> m_pBed;
    std::unique_ptr<CScreenCreateChar> m_pScreen;
    CGameSprite* m_pSprite = nullptr;
};

// Picks by class and kit; the offered spells, their order and the first 24 on the buttons; the
// reserved and mislabelled spells nowhere; the title and Done's text by level.
TEST_F(CScreenCreateCharSpellsTest, ResetOffersTheLevelsSpellsByName)
{
    const std::vector<std::string> aLevel1
        = { "SPWI105", "SPWI102", "SPWI104", "SPWI103", "SPWI106", "SPWI107", "SPWI101" };
    std::vector<std::string> aLevel5;
    for (int n = 26; n >= 1; n--) {
        aLevel5.push_back("SPWI5" + std::string(n < 10 ? "0" : "") + std::to_string(n));
    }
    struct Case {
        const char* szWhat;
        BYTE nClass;
        DWORD nKit;
        BYTE nSorcererLevel;
        BYTE nLevel;
        BYTE nMaxLevel;
        INT nPicks;
        std::vector<std::string> aOffered;
        const char* szDone;
    };
    const Case aCases[] = {
        { "a specialist", 1, LEARN_KIT_SCHOOL_1, 0, 1, 3, 8, aLevel1, "Next" },
        { "a wild mage", 1, LEARN_KIT_WILD, 0, 1, 1, 8, aLevel1, "Done" },
        { "a generalist", 1, LEARN_KIT_NONE, 0, 1, 3, 7, aLevel1, "Next" },
        { "a bard", 5, LEARN_KIT_NONE, 0, 1, 3, 6, aLevel1, "Next" },
        { "a sorcerer of level 1: the first cell", 19, LEARN_KIT_NONE, 1, 1, 3, 3, aLevel1, "Next" },
        { "a sorcerer past the table: its default", 19, LEARN_KIT_NONE, 7, 1, 3, 9, aLevel1, "Next" },
        { "level 2: the spell saying level 3 is not offered", 1, LEARN_KIT_NONE, 0, 2, 3, 6,
            { "SPWI202", "SPWI203" }, "Next" },
        { "level 3: nor is it here", 1, LEARN_KIT_NONE, 0, 3, 3, 5, { "SPWI301" }, "Done" },
        { "level 4 without spwi402", 1, LEARN_KIT_NONE, 0, 4, 4, 5, { "SPWI401" }, "Done" },
        { "level 8 without spwi802", 1, LEARN_KIT_NONE, 0, 8, 9, 2, { "SPWI801" }, "Next" },
        { "26 spells of level 5", 1, LEARN_KIT_NONE, 0, 5, 9, 4, aLevel5, "Next" },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        m_pScreen->m_lPopupStack.RemoveAll();
        m_pSprite->m_derivedStats.SetClassLevel(19, 19, c.nSorcererLevel);
        Open(c.nClass, c.nKit, c.nLevel, c.nMaxLevel);
        EXPECT_EQ(m_pScreen->m_nSpellsToLearn, c.nPicks);
        EXPECT_EQ(Label(0x1000001B), std::to_string(c.nPicks));
        EXPECT_EQ(Label(0x10000000), "Spells: level " + std::to_string(c.nLevel));
        EXPECT_EQ(Offered(), c.aOffered);
        EXPECT_EQ(DoneText(), c.szDone);
        EXPECT_EQ(Help(), "Choose");
        // The buttons show the list from its head; entries past the 24th are shown nowhere.
        for (DWORD n = 2; n <= 25; n++) {
            const size_t i = n - 2;
            const std::string sShown = static_cast<const char*>(Button(n)->GetSpell().GetResRefStr());
            EXPECT_EQ(sShown, i < c.aOffered.size() ? c.aOffered[i] : "") << "button " << n;
            if (i >= c.aOffered.size()) {
                EXPECT_FALSE(Button(n)->GetEnabled()) << "button " << n;
                EXPECT_EQ(Button(n)->GetToolTipStrRef(), static_cast<STRREF>(-1));
            }
        }
    }
    // A button's icon is the spell's with its last letter 'B', its tooltip the spell's name.
    EXPECT_EQ(std::string(static_cast<const char*>(ButtonOf("SPWI526")->GetIcon().GetResRefStr())), "SPWI526B");
    EXPECT_EQ(ButtonOf("SPWI526")->GetToolTipStrRef(), static_cast<STRREF>(401));
}

// Which buttons a kit enables and marks as its own school, and the frame an own-school spell shows.
TEST_F(CScreenCreateCharSpellsTest, UpdateEnablesAndFramesByKit)
{
    struct Case {
        const char* szWhat;
        BYTE nClass;
        DWORD nKit;
        std::vector<std::string> aDisabled;
        std::vector<std::string> aOwnSchool;
    };
    const Case aCases[] = {
        { "the school-1 specialist", 1, LEARN_KIT_SCHOOL_1, { "SPWI103" }, { "SPWI101", "SPWI107" } },
        { "a generalist", 1, LEARN_KIT_NONE, { "SPWI105" }, {} },
        { "a bard", 5, LEARN_KIT_NONE, { "SPWI105" }, {} },
        { "a kit of no school is tested as a generalist", 2, 0x100000, { "SPWI105" }, {} },
        { "a wild mage: the generalists' spell is its own", 1, LEARN_KIT_WILD, {}, { "SPWI105" } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        m_pScreen->m_lPopupStack.RemoveAll();
        Open(c.nClass, c.nKit, 1, 1);
        for (const std::string& sSpell : Offered()) {
            CUIControlButtonCharGenSpellLearn* pButton = ButtonOf(sSpell.c_str());
            ASSERT_NE(pButton, nullptr);
            const BOOL bDisabled = std::find(c.aDisabled.begin(), c.aDisabled.end(), sSpell) != c.aDisabled.end();
            const BOOL bOwn = std::find(c.aOwnSchool.begin(), c.aOwnSchool.end(), sSpell) != c.aOwnSchool.end();
            EXPECT_EQ(pButton->GetEnabled(), !bDisabled) << sSpell;
            EXPECT_EQ(pButton->GetOwnSchool(), bOwn) << sSpell;
            EXPECT_EQ(pButton->GetUnselectedFrameShown(), bOwn ? 3 : pButton->m_nNormalFrame.load()) << sSpell;
        }
    }
    // Selected, an own-school spell shows the normal frames again.
    ButtonOf("SPWI105")->SetSelected(TRUE);
    EXPECT_EQ(ButtonOf("SPWI105")->GetUnselectedFrameShown(), ButtonOf("SPWI105")->m_nNormalFrame.load());
}

// Learn clicks: the specialist's last pick waits for its school, is free once the school is
// taken, and a deselection gives the pick back; a generalist is never refused; a level without a
// school spell counts every spell as the school's; an excluded spell shows its text only.
TEST_F(CScreenCreateCharSpellsTest, LearnClicksKeepTheOwnSchoolRule)
{
    struct Step {
        const char* szSpell;
        BOOL bSelected;
        INT nPicksLeft;
        WORD nSchoolSpells;
        const char* szHelp;
        BOOL bDone;
    };
    struct Case {
        const char* szWhat;
        DWORD nKit;
        BYTE nLevel;
        INT nPicks; // picks left when the clicks begin
        std::vector<Step> aSteps;
        std::vector<std::string> aKnown;
    };
    const Case aCases[] = {
        { "a specialist with one pick left", LEARN_KIT_SCHOOL_1, 1, 2,
            {
                { "SPWI102", TRUE, 1, 0, "Cinder's description", FALSE },
                { "SPWI104", FALSE, 1, 0, "Own school first", FALSE },
                { "SPWI101", TRUE, 0, 1, "Mote's description", TRUE },
                // Deselecting gives the pick back with none left.
                { "SPWI102", FALSE, 1, 1, "Cinder's description", FALSE },
                { "SPWI104", TRUE, 0, 1, "", TRUE },
            },
            { "SPWI104", "SPWI101" } },
        { "the school taken first frees the last pick", LEARN_KIT_SCHOOL_1, 1, 2,
            {
                { "SPWI107", TRUE, 1, 1, "", FALSE },
                { "SPWI102", TRUE, 0, 1, "Cinder's description", TRUE },
                { "SPWI106", FALSE, 0, 1, "", TRUE }, // no pick left
            },
            { "SPWI102", "SPWI107" } },
        { "an excluded spell", LEARN_KIT_SCHOOL_1, 1, 2, { { "SPWI103", FALSE, 2, 0, "", FALSE } }, {} },
        { "a generalist", LEARN_KIT_NONE, 1, 1, { { "SPWI102", TRUE, 0, 1, "Cinder's description", TRUE } },
            { "SPWI102" } },
        { "no spell of the school at level 2", LEARN_KIT_SCHOOL_1, 2, 2,
            {
                { "SPWI202", TRUE, 1, 1, "", FALSE },
                { "SPWI203", TRUE, 0, 2, "", TRUE },
                { "SPWI203", FALSE, 1, 1, "", FALSE },
            },
            { "SPWI202" } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        m_pScreen->m_lPopupStack.RemoveAll();
        m_pSprite->ClearSpellsMage();
        Open(1, c.nKit, c.nLevel, 3);
        m_pScreen->m_nSpellsToLearn = c.nPicks;
        for (const Step& s : c.aSteps) {
            SCOPED_TRACE(s.szSpell);
            CUIControlButtonCharGenSpellLearn* pButton = ButtonOf(s.szSpell);
            ASSERT_NE(pButton, nullptr);
            pButton->OnLButtonClick(0, 0);
            EXPECT_EQ(pButton->GetSelected(), s.bSelected);
            EXPECT_EQ(m_pScreen->m_nSpellsToLearn, s.nPicksLeft);
            EXPECT_EQ(m_pScreen->m_nSchoolSpellsLearned, s.nSchoolSpells);
            EXPECT_EQ(Label(0x1000001B), std::to_string(s.nPicksLeft));
            if (*s.szHelp != '\0') {
                EXPECT_EQ(Help(), s.szHelp);
            }
            EXPECT_EQ(dynamic_cast<CUIControlButton*>(Popup()->GetControl(0))->GetEnabled(), s.bDone);
        }
        EXPECT_EQ(Known(c.nLevel), c.aKnown);
    }
    // After a deselection the popup's help is its own again.
    EXPECT_EQ(m_pScreen->m_nPanelHelpStrRef, LEARN_TEXT_PANEL_HELP);
}

// A hover shows the spell's description once; the screen shows the popup's help when no button
// took the move.
TEST_F(CScreenCreateCharSpellsTest, HoverShowsTheDescription)
{
    Open(1, LEARN_KIT_SCHOOL_1, 1, 1);
    CUIControlButtonCharGenSpellLearn* pButton = ButtonOf("SPWI101");
    ASSERT_NE(pButton, nullptr);
    pButton->OnMouseMove(0, 0);
    EXPECT_EQ(Help(), "Mote's description");
    EXPECT_EQ(m_pScreen->m_nShownHelpStrRef, static_cast<STRREF>(1301));
    EXPECT_TRUE(m_pScreen->m_bHoverHandled);
    m_pScreen->OnMouseMove(5, 470);
    EXPECT_EQ(Help(), "Choose");
}

// The automatic choice: the own-school guarantee, the table's order, every remaining level and the
// completed popup; a table that runs out leaves its picks to the player.
TEST_F(CScreenCreateCharSpellsTest, AutomaticChoiceFillsEveryRemainingLevel)
{
    struct Case {
        const char* szWhat;
        BYTE nClass;
        DWORD nKit;
        BYTE nLevel;
        BYTE nMaxLevel;
        std::vector<std::string> aKnownBefore; // at the first level
        INT nPicks; // picks left at the first level
        std::vector<std::vector<std::string>> aKnown; // per level from the first; "SCHOOL" any of 101, 107
        BOOL bCompleted;
    };
    const Case aCases[] = {
        { "a generalist gets no random spell", 1, LEARN_KIT_NONE, 1, 1, {}, 2, { { "SPWI102", "SPWI103" } }, TRUE },
        { "a specialist who knows a school spell", 1, LEARN_KIT_SCHOOL_1, 1, 1, { "SPWI107" }, 2,
            { { "SPWI105", "SPWI102", "SPWI107" } }, TRUE },
        { "no pick left: index 1 makes room for the school", 1, LEARN_KIT_SCHOOL_1, 1, 1, { "SPWI102", "SPWI104" }, 0,
            { { "SPWI104", "SCHOOL" } }, TRUE },
        { "a specialist's pick goes to its school first", 1, LEARN_KIT_SCHOOL_1, 1, 1, {}, 2,
            { { "SPWI105", "SCHOOL" } }, TRUE },
        { "levels 2 and 3 of 3", 19, LEARN_KIT_NONE, 2, 3, {}, 1, { { "SPWI203" }, { "SPWI301" } }, TRUE },
        // Past level 9 no school spell is owed: Done completes the popup.
        { "a specialist's last level 9", 1, LEARN_KIT_SCHOOL_1, 9, 9, {}, 0, { {} }, TRUE },
        { "the table runs out: the picks stay", 1, LEARN_KIT_NONE, 1, 1, {}, 7,
            { { "SPWI102", "SPWI104", "SPWI103" } }, FALSE },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        std::srand(7);
        m_pScreen->m_lPopupStack.RemoveAll();
        m_pScreen->m_nCurrentStep = 5;
        m_pSprite->ClearSpellsMage();
        m_pSprite->m_derivedStats.SetClassLevel(19, 19, 1);
        for (const std::string& sSpell : c.aKnownBefore) {
            ASSERT_TRUE(m_pSprite->AddKnownSpellMage(CResRef(sSpell.c_str()), c.nLevel - 1));
        }
        Open(c.nClass, c.nKit, c.nLevel, c.nMaxLevel);
        m_pScreen->m_nSpellsToLearn = c.nPicks;
        m_pScreen->AutoPickMageSpells();
        for (size_t i = 0; i < c.aKnown.size(); i++) {
            const BYTE nLevel = static_cast<BYTE>(c.nLevel + i);
            std::vector<std::string> aKnown = Known(nLevel);
            std::vector<std::string> aExpected = c.aKnown[i];
            for (size_t k = 0; k < aExpected.size() && k < aKnown.size(); k++) {
                if (aExpected[k] == "SCHOOL" && (aKnown[k] == "SPWI101" || aKnown[k] == "SPWI107")) {
                    aExpected[k] = aKnown[k];
                }
            }
            std::sort(aKnown.begin(), aKnown.end());
            std::sort(aExpected.begin(), aExpected.end());
            EXPECT_EQ(aKnown, aExpected) << "level " << int(nLevel);
        }
        if (c.bCompleted) {
            EXPECT_EQ(TopPopup(), 0xFFFFFFFFu);
            EXPECT_EQ(m_pScreen->m_nCurrentStep, 6);
            EXPECT_GT(m_pScreen->m_nCurrentSpellLevel, c.nMaxLevel);
        } else {
            EXPECT_EQ(TopPopup(), CScreenCreateChar::PANEL_LEARN_MAGE_SPELLS);
            EXPECT_EQ(m_pScreen->m_nCurrentSpellLevel, c.nLevel);
            EXPECT_EQ(m_pScreen->m_nSpellsToLearn, 4);
            EXPECT_EQ(Label(0x1000001B), "4");
            // The spells learnt show as chosen, and a deselection gives its pick back.
            EXPECT_EQ(m_pScreen->m_nSchoolSpellsLearned, 3);
            for (const char* szSpell : { "SPWI102", "SPWI104", "SPWI103" }) {
                EXPECT_TRUE(ButtonOf(szSpell)->GetSelected()) << szSpell;
            }
            EXPECT_FALSE(ButtonOf("SPWI106")->GetSelected());
            ButtonOf("SPWI102")->OnLButtonClick(0, 0);
            EXPECT_EQ(m_pScreen->m_nSpellsToLearn, 5);
            EXPECT_EQ(Known(c.nLevel), (std::vector<std::string> { "SPWI104", "SPWI103" }));
        }
    }
}

// The school's spells at a level; a random school spell whose candidates are all refused ends
// without one (they are drawn without putting back).
TEST_F(CScreenCreateCharSpellsTest, SchoolSpellsAndTheRefusedDraw)
{
    m_pSprite->SetKit(LEARN_KIT_SCHOOL_1);
    EXPECT_TRUE(m_pScreen->HasSchoolSpell(1, m_pSprite));
    EXPECT_FALSE(m_pScreen->HasSchoolSpell(2, m_pSprite));
    EXPECT_TRUE(m_pScreen->HasSchoolSpell(4, m_pSprite)); // spwi402 counts here
    EXPECT_FALSE(m_pScreen->HasSchoolSpell(6, m_pSprite)); // no spell of the level loads
    m_pSprite->SetKit(LEARN_KIT_WILD);
    EXPECT_TRUE(m_pScreen->HasSchoolSpell(1, m_pSprite)); // the generalists' spell
    EXPECT_FALSE(m_pScreen->HasSchoolSpell(3, m_pSprite));

    m_pSprite->SetKit(LEARN_KIT_SCHOOL_1);
    m_pSprite->ClearSpellsMage();
    ASSERT_TRUE(m_pSprite->AddKnownSpellMage(CResRef("SPWI101"), 0));
    ASSERT_TRUE(m_pSprite->AddKnownSpellMage(CResRef("SPWI107"), 0));
    m_pScreen->m_nSpellsToLearn = 3;
    m_pScreen->LearnRandomSchoolSpell(m_pSprite, 1);
    EXPECT_EQ(Known(1), (std::vector<std::string> { "SPWI107", "SPWI101" }));
    EXPECT_EQ(m_pScreen->m_nSpellsToLearn, 3);
}

// The popup drawn frame after frame, as the main thread does, while the game loop opens it, hovers,
// learns and forgets spells and picks the rest automatically: every change the render reads is
// made under the render lock.
TEST_F(CScreenCreateCharSpellsTest, PopupIsDrawnWhileTheGameLoopPicksSpells)
{
    std::atomic<BOOL> bDone { FALSE };
    std::thread draw([&] {
        BOOL bLast = FALSE;
        while (!bLast) {
            bLast = bDone.load();
            m_pScreen->m_cUIManager.Render();
        }
    });
    for (int nRound = 0; nRound < 8; nRound++) {
        {
            CSingleLock lock(&m_pScreen->m_cUIManager.m_csRender, TRUE);
            while (m_pScreen->GetTopPopup() != NULL) {
                m_pScreen->DismissPopup(m_pSprite);
            }
            m_pSprite->ClearSpellsMage();
            Open(1, nRound % 2 == 0 ? LEARN_KIT_SCHOOL_1 : LEARN_KIT_NONE, 1, 2);
        }
        for (const char* szSpell : { "SPWI102", "SPWI101", "SPWI102", "SPWI107", "SPWI104" }) {
            if (CUIControlButtonCharGenSpellLearn* pButton = ButtonOf(szSpell)) {
                pButton->OnMouseMove(0, 0);
                pButton->OnLButtonClick(0, 0);
            }
        }
        m_pScreen->OnMouseMove(5, 470);
        m_pScreen->AutoPickMageSpells();
    }
    bDone = TRUE;
    draw.join();
    EXPECT_FALSE(Known(1).empty());
}

} // namespace
