// The generation screen's identity popups and their buttons: which classes and multi-classes a
// race may take, what each choice button writes (class, kit words) and where it leads, the
// gnome's school, the kit rows and the hated-race list with its scroll bar.
#include "CScreenCreateChar.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CCreatureFileHeader.h"
#include "CScreenCreateCharControls.h"
#include "CreateCharIdentityLayout.h"
#include "afx/CSingleLock.h"

#include <gtest/gtest.h>

namespace {

using CreateCharIdentityLayout::ParseTable;

class CScreenCreateCharIdentityTest : public CreateCharPopupTest {
protected:
    // The ids of the panel's buttons among aIds that are enabled.
    std::set<DWORD> Enabled(DWORD nPanel, std::initializer_list<DWORD> aIds)
    {
        std::set<DWORD> aEnabled;
        for (DWORD nId : aIds) {
            CUIControlButton* pButton = Control(nPanel, nId);
            if (pButton != nullptr && pButton->m_bEnabled) {
                aEnabled.insert(nId);
            }
        }
        return aEnabled;
    }
    BOOL Selected(DWORD nPanel, DWORD nId)
    {
        CUIControlButton3State* pButton = Control<CUIControlButton3State>(nPanel, nId);
        return pButton != nullptr && pButton->GetSelected();
    }
    void Click(DWORD nPanel, DWORD nId)
    {
        CUIControlButton* pButton = Control(nPanel, nId);
        ASSERT_NE(pButton, nullptr) << "panel " << nPanel << " control " << nId;
        pButton->OnLButtonClick(0, 0);
    }
};

TEST_F(CScreenCreateCharIdentityTest, ClassesAndMultiClassesEnabledByRace)
{
    struct Case {
        BYTE nRace;
        std::set<DWORD> aClassButtons; // panel 2: 2-9 (F R P C D M T B), 15-17, 10 (multi-class)
        std::set<DWORD> aMultiClassButtons; // panel 10: 2-11
    };
    const Case aCases[] = {
        { 1, { 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17 }, {} },
        { 2, { 2, 3, 5, 7, 8, 15, 17, 10 }, { 2, 4, 5, 10 } },
        { 153, { 2, 3, 5, 7, 8, 15, 17, 10 }, { 2, 4, 5, 10 } },
        { 3, { 2, 3, 5, 6, 7, 8, 9, 15, 17, 10 }, { 2, 3, 4, 5, 6, 8, 9, 10, 11 } },
        // A dwarf's multi-class panel: fighter/cleric and fighter/thief.
        { 4, { 2, 5, 8, 17, 10 }, { 3, 2 } },
        { 5, { 2, 5, 8, 17, 10 }, { 2 } },
        { 6, { 2, 5, 7, 8, 17, 10 }, { 2, 3, 4, 5, 6, 7 } },
        { 7, { 2, 5, 8, 17, 10 }, { 2, 3, 7 } },
    };
    Screen().SummonPopup(CScreenCreateChar::PANEL_CLASS, Sprite());
    for (const Case& c : aCases) {
        SCOPED_TRACE("race " + std::to_string(c.nRace));
        Identity(c.nRace, 0, 0);
        Screen().UpdatePopupPanel(CScreenCreateChar::PANEL_CLASS, Sprite());
        EXPECT_EQ(Enabled(2, { 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17 }), c.aClassButtons);
        Screen().UpdatePopupPanel(CScreenCreateChar::PANEL_MULTICLASS, Sprite());
        EXPECT_EQ(Enabled(10, { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }), c.aMultiClassButtons);
    }
}

TEST_F(CScreenCreateCharIdentityTest, ChoiceButtonsWriteTheirValuesAndLeadOn)
{
    struct Case {
        const char* szWhat;
        DWORD nPanel;
        BYTE nRace, nClass;
        DWORD nKit; // before the click
        DWORD nButton;
        BYTE nClassAfter;
        WORD nKitHigh, nKitLow; // the two kit words after the click
        DWORD nTop; // the top popup after the click
        const char* szClassHelp; // panel 2's help display; nullptr: not looked at
    };
    const Case aCases[] = {
        { "sorcerer: help and refresh", 2, 1, 0, 0, 15, 19, 0, 0x4000, 2, "Sorcerer help" },
        { "a class after a kit resets the kit", 2, 1, 2, 0x4005, 16, 20, 0, 0x4000, 2, nullptr },
        { "button 17: the fighter with the kit words swapped", 2, 1, 0, 0, 17, 2, 0x4000, 0, 2, "Fighter kit help" },
        { "fighter: the kit popup, the help under it", 2, 1, 0, 0, 2, 2, 0, 0x4000, 22, "Fighter help" },
        { "mage: the school popup at once", 2, 1, 0, 0, 7, 1, 0, 0x4000, 12, "" },
        { "a gnome's fighter/mage takes the gnomes' school", 10, 6, 0, 0, 4, 7, 0, 0x400, 10, nullptr },
        { "a gnome's fighter/thief takes no kit", 10, 6, 0, 0x400, 2, 9, 0, 0x4000, 10, nullptr },
        { "an elf's fighter/mage takes no kit", 10, 2, 0, 0, 4, 7, 0, 0x4000, 10, nullptr },
        { "a school sets only the kit", 12, 1, 1, 0x4000, 3, 1, 0, 0x80, 12, nullptr },
        { "the wild school", 12, 1, 1, 0x4000, 14, 1, 0x8000, 0, 12, nullptr },
        { "a gnome mage of any school ends in the gnomes'", 12, 6, 1, 0x4000, 2, 1, 0, 0x400, 12, nullptr },
        { "a gnome mage without a school too", 12, 6, 1, 0x4000, 13, 1, 0, 0x400, 12, nullptr },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        Screen().SummonPopup(c.nPanel, Sprite());
        Identity(c.nRace, c.nClass, c.nKit);
        Screen().UpdatePopupPanel(c.nPanel, Sprite());
        // The class popup's update would enable button 2 for a human: the mage's click must not
        // refresh the class popup.
        Control(2, 2)->SetEnabled(FALSE);
        Screen().UpdateHelp(2, 13, static_cast<STRREF>(-1));
        Click(c.nPanel, c.nButton);
        CGameSprite* pSprite = Sprite();
        EXPECT_EQ(pSprite->GetAIType().GetClass(), c.nClassAfter);
        EXPECT_EQ(pSprite->m_typeAIPersistent.GetClass(), c.nClassAfter) << "the kept type too";
        EXPECT_EQ(pSprite->m_baseStats.m_kitHigh, c.nKitHigh);
        EXPECT_EQ(pSprite->m_baseStats.m_kitLow, c.nKitLow);
        EXPECT_EQ(Top(), c.nTop);
        if (c.szClassHelp != nullptr) {
            EXPECT_EQ(Help(2, 13), c.szClassHelp);
        }
        if (c.nPanel == 2 && c.nTop == 2) {
            EXPECT_TRUE(Control(2, 2)->m_bEnabled) << "the class popup was refreshed";
        } else if (c.nPanel == 2) {
            EXPECT_FALSE(Control(2, 2)->m_bEnabled) << "the class popup was not refreshed";
        }
        if (c.nButton == 17) {
            EXPECT_TRUE(Selected(2, 17));
            EXPECT_FALSE(Selected(2, 2));
        }
        Screen().m_lPopupStack.RemoveAll();
    }
    // A gnome mage ends with the gnomes' school whichever school button is clicked.
    Screen().SummonPopup(CScreenCreateChar::PANEL_MAGE_SCHOOL, Sprite());
    Identity(6, 1, 0x4000);
    for (DWORD nButton : { 2, 3, 4, 5, 6, 7, 8, 9, 13, 14 }) {
        Click(12, nButton);
        EXPECT_EQ(Sprite()->GetKit(), 0x400u) << "school button " << nButton;
        EXPECT_TRUE(Selected(12, 6)) << "school button " << nButton;
    }
}

// The kit rows: ids 1-4 and 9-14 are rows 0-9 of the kit options; a row's number k gives the
// kit (0, 0x4000 | k) and the kit list's help, the first row (k = 0) the base class's help.
TEST_F(CScreenCreateCharIdentityTest, KitRowsGiveTheirKitAndHelp)
{
    ParseTable(Screen().m_tKitOptions, "0\nKIT\nR0 0\nR1 5\nR2 2\nR3 3\nR4 7\n");
    ParseTable(Rules().m_tKitList, "0\nLABEL NAME TEXT HELP\n0 A 0 0 0\n1 B 0 0 0\n2 C 0 0 0\n3 D 0 0 0\n4 E 0 0 0\n"
                                   "5 F 0 0 9556\n6 G 0 0 0\n7 H 0 0 45866\n");
    struct Case {
        DWORD nButton;
        WORD nKitLow;
        const char* szHelp;
    };
    const Case aCases[] = {
        { 1, 0x4000, "Fighter help" }, // k = 0: the fighter's own help
        { 2, 0x4005, "Fighter help" }, // kit list row 5's help
        { 9, 0x4007, "Sorcerer help" }, // row 4: kit list row 7's help
        { 12, 0x4000, "Fighter help" }, // row 7 is missing: the default 0
    };
    Identity(1, 2, 0x4000);
    Screen().SummonPopup(CScreenCreateChar::PANEL_KIT, Sprite());
    for (const Case& c : aCases) {
        SCOPED_TRACE("kit button " + std::to_string(c.nButton));
        Screen().UpdateHelp(22, 5, static_cast<STRREF>(-1));
        Click(22, c.nButton);
        EXPECT_EQ(Sprite()->m_baseStats.m_kitHigh, 0);
        EXPECT_EQ(Sprite()->m_baseStats.m_kitLow, c.nKitLow);
        EXPECT_EQ(Help(22, 5), c.szHelp);
    }
    EXPECT_EQ(CUIControlButtonCharGenKitSelection::GetRow(4), 3);
    EXPECT_EQ(CUIControlButtonCharGenKitSelection::GetRow(14), 9);
    EXPECT_EQ(CUIControlButtonCharGenKitSelection::GetRow(5), -1);
}

// The hated-race list: a row click chooses its race; scrolling the choice out of the eleven rows
// gives it up; the scroll steps stay within the list; reopening keeps an imported character's
// choice and clears a new one's.
TEST_F(CScreenCreateCharIdentityTest, HatedRaceListScrollsAndKeepsOrClearsTheChoice)
{
    std::string sRows = "0\nNAME RACE HELP\n";
    for (int n = 0; n < 14; n++) {
        sRows += "R" + std::to_string(n) + " " + std::to_string(70000 + n) + " " + std::to_string(100 + n) + " "
            + std::to_string(n == 2 ? 17256 : 71000 + n) + "\n";
    }
    ParseTable(Rules().m_tHateRace, sRows);
    BYTE& nHated = Sprite()->m_baseStats.m_value241;
    nHated = 107;
    Screen().SummonPopup(CScreenCreateChar::PANEL_HATED_RACE, Sprite());
    EXPECT_EQ(nHated, 255) << "a new character's choice is cleared";
    EXPECT_EQ(Screen().GetNumHatedRaces(), 14);
    EXPECT_EQ(Help(15, 2), "Hated race help");
    auto* pBar = Control<CUIControlScrollBarCharGenHatedRace>(15, 1);
    ASSERT_NE(pBar, nullptr);

    Screen().UpdateHelp(15, 2, static_cast<STRREF>(-1));
    Click(15, 8);
    EXPECT_EQ(nHated, 102);
    EXPECT_TRUE(Selected(15, 8));
    EXPECT_EQ(Help(15, 2), "Hated race help") << "row 2's help";

    struct Step {
        const char* szWhat;
        std::function<void()> scroll;
        INT nTop;
        BYTE nHated;
    };
    const Step aSteps[] = {
        { "line up at the top does nothing", [&] { pBar->OnLineUp(); }, 0, 102 },
        { "line down: the choice is still shown", [&] { pBar->OnLineDown(); }, 1, 102 },
        { "page down stops at the last top row", [&] { pBar->OnPageDown(10); }, 3, 255 },
        { "line down at the last row does nothing", [&] { pBar->OnLineDown(); }, 3, 255 },
        { "page up by 10 stops at 0", [&] { pBar->OnPageUp(10); }, 0, 255 },
        { "the thumb at the bottom shows the last rows",
            [&] {
                pBar->m_nKnobPos = pBar->m_nKnobRange;
                pBar->OnKnobMoved();
            },
            3, 255 },
    };
    for (const Step& step : aSteps) {
        SCOPED_TRACE(step.szWhat);
        step.scroll();
        EXPECT_EQ(Screen().m_nTopHatedRace, step.nTop);
        EXPECT_EQ(nHated, step.nHated);
    }
    // Row 13 chosen at the bottom of the list, then scrolled away by one line: cleared.
    Click(15, 16);
    EXPECT_EQ(nHated, 113);
    pBar->OnLineUp();
    EXPECT_EQ(nHated, 255);

    // Reopened for an imported character: its choice stays.
    Screen().m_lPopupStack.RemoveAll();
    Screen().m_nImportedMaxHP = 20;
    nHated = 104;
    Screen().SummonPopup(CScreenCreateChar::PANEL_HATED_RACE, Sprite());
    EXPECT_EQ(nHated, 104);
    EXPECT_EQ(Screen().m_nTopHatedRace, 0);
    EXPECT_TRUE(Selected(15, 10));
    Screen().m_nImportedMaxHP = 0;

    // Eleven rows or fewer never scroll.
    ParseTable(Rules().m_tHateRace, "0\nNAME RACE HELP\nA 1 100 1\nB 2 101 2\n");
    Screen().m_lPopupStack.RemoveAll();
    Screen().SummonPopup(CScreenCreateChar::PANEL_HATED_RACE, Sprite());
    pBar->OnLineDown();
    pBar->OnPageDown(10);
    EXPECT_EQ(Screen().m_nTopHatedRace, 0);
}

// The main thread draws the hated-race popup while the game loop scrolls its list and picks rows,
// and the class popup while the class buttons are clicked.
TEST_F(CScreenCreateCharIdentityTest, DrawnWhileTheListScrollsAndTheChoicesChange)
{
    std::string sRows = "0\nNAME RACE HELP\n";
    for (int n = 0; n < 20; n++) {
        sRows += "R" + std::to_string(n) + " 0 " + std::to_string(100 + n) + " 0\n";
    }
    ParseTable(Rules().m_tHateRace, sRows);
    {
        CSingleLock lock(&Screen().GetRenderLock(), TRUE);
        Screen().SummonPopup(CScreenCreateChar::PANEL_HATED_RACE, Sprite());
    }
    auto* pBar = Control<CUIControlScrollBarCharGenHatedRace>(15, 1);
    ASSERT_NE(pBar, nullptr);
    const int nFrames = WhileDrawn([&] {
        for (int n = 0; n < 30; n++) {
            pBar->OnLineDown();
            Click(15, 6 + n % 11);
            pBar->OnPageDown(4);
            pBar->OnPageUp(7);
            pBar->m_nKnobPos = n % 3;
            pBar->OnKnobMoved();
            RequestFrame();
        }
        {
            CSingleLock lock(&Screen().GetRenderLock(), TRUE);
            Screen().m_lPopupStack.RemoveAll();
            Screen().SummonPopup(CScreenCreateChar::PANEL_CLASS, Sprite());
        }
        for (DWORD nButton : { 15, 16, 17, 15 }) {
            Click(2, nButton);
            RequestFrame();
        }
    });
    EXPECT_GT(nFrames, 0);
    EXPECT_EQ(Sprite()->GetAIType().GetClass(), 19);
}

} // namespace
