// The record screen's command buttons: the factory builds each class at its place of "GUIREC",
// each click calls the screen's operation of its role, the level-up popup's Cancel-position
// button toggles its text outside creation mode, a message-popup button answers with its own id,
// and a key in the export name clears the list's selection.
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CScreenCharacter.h"
#include "CScreenCharacterControls.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "RecordScreenFixture.h"
#include "afx/CStringList.h"

namespace {

// The controls here come from the screen's own panels through m_fx, so a click runs the real
// button class and then the screen's operation. The tests read the result mostly from the popup
// stack, bottom first.
class CScreenCharacterControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The member must exist before SelectCharacter(0) can choose it.
        m_fx.Start();
        m_pHero = m_fx.AddMember();
        Screen().SelectCharacter(0);
    }
    void TearDown() override { m_fx.Stop(); }

    CScreenCharacter& Screen() { return m_fx.Screen(); }
    CUIControlButton* Button(DWORD nPanel, DWORD nControl)
    {
        // The cast gives null both for a control that is absent and for one that isn't a button;
        // Click reports either with its panel and control number.
        return dynamic_cast<CUIControlButton*>(m_fx.Control(nPanel, nControl));
    }
    void Click(DWORD nPanel, DWORD nControl)
    {
        CUIControlButton* pButton = Button(nPanel, nControl);
        // A failed ASSERT leaves only this helper, so the calling test goes on to its next line.
        ASSERT_NE(pButton, nullptr) << nPanel << ":" << nControl;
        pButton->OnLButtonClick(0, 0);
    }

    RecordScreenFixture m_fx;
    CGameSprite* m_pHero = nullptr;
};

TEST_F(CScreenCharacterControlsTest, TheFactoryBuildsEachButtonAtItsPlace)
{
    struct SCase {
        DWORD nPanel;
        DWORD nControl;
        // typeid objects live until the program ends, so the rows can hold references to them.
        const std::type_info& type;
    };
    const SCase aCases[] = {
        { 2, 1, typeid(CUIControlButtonCharacterInformation) },
        { 2, 36, typeid(CUIControlButtonCharacterExport) },
        { 2, 37, typeid(CUIControlButtonCharacterLevelUp) },
        { 2, 51, typeid(CUIControlButtonCharacterWorldReturn) },
        { 2, 52, typeid(CUIControlButtonCharacterTextView) },
        { 3, 0, typeid(CUIControlButtonCharacterLevelUpDone) },
        { 3, 125, typeid(CUIControlButtonCharacterCancel) },
        { 4, 24, typeid(CUIControlButtonCharacterInformationDone) },
        { 4, 26, typeid(CUIControlButtonCharacterBiography) },
        { 9, 0, typeid(CUIControlButtonCharacterErrorButton) },
        { 10, 1, typeid(CUIControlButtonCharacterErrorButton) },
        { 13, 6, typeid(CUIControlEditCharacterExportName) },
    };
    for (const SCase& c : aCases) {
        CUIControlBase* pControl = m_fx.Control(c.nPanel, c.nControl);
        ASSERT_NE(pControl, nullptr) << c.nPanel << ":" << c.nControl;
        // typeid on the dereferenced pointer compares the exact dynamic class, so a derived class
        // would fail here where a dynamic_cast would pass.
        EXPECT_EQ(typeid(*pControl), c.type) << c.nPanel << ":" << c.nControl;
    }
    for (const RecordScreenFixture::SPopupButtons& b : RecordScreenFixture::PopupButtons()) {
        // A negative number means the popup has no such button. Popups 3 and 4 are left out
        // because their Done buttons have classes of their own, checked in the table above.
        if (b.nDone >= 0 && b.nPanel != 3 && b.nPanel != 4) {
            CUIControlBase* pDone = m_fx.Control(b.nPanel, static_cast<DWORD>(b.nDone));
            ASSERT_NE(pDone, nullptr) << b.nPanel;
            EXPECT_EQ(typeid(*pDone), typeid(CUIControlButtonCharacterDone)) << b.nPanel;
        }
        if (b.nCancel >= 0) {
            CUIControlBase* pCancel = m_fx.Control(b.nPanel, static_cast<DWORD>(b.nCancel));
            ASSERT_NE(pCancel, nullptr) << b.nPanel;
            EXPECT_EQ(typeid(*pCancel), typeid(CUIControlButtonCharacterCancel)) << b.nPanel;
        }
    }
}

// The buttons that open or close a popup.
TEST_F(CScreenCharacterControlsTest, EachClickCallsItsOperation)
{
    // Each click starts from the stack the previous one left: 4 opens, 12 opens over it, then they
    // close in reverse order. Changing one step changes what the later ones act on.
    Click(2, 1);
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 4 }));
    Click(4, 26);
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 4, 12 }));
    Click(12, 2);
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 4 }));
    Click(4, 24);
    EXPECT_TRUE(m_fx.Stack().empty());
    Click(2, 52);
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 24 }));
    Click(24, 2);
    EXPECT_TRUE(m_fx.Stack().empty());

    Screen().m_nDualClass = 4;
    Screen().SummonPopup(6, m_pHero);
    Click(6, 7);
    EXPECT_TRUE(m_fx.Stack().empty()) << "Cancel";

    Screen().m_nErrorState = 1;
    Screen().SummonPopup(10, m_pHero);
    Click(10, 1);
    EXPECT_TRUE(m_fx.Stack().empty()) << "the question's second answer";
}

// The level-up popup's Cancel-position button outside creation mode toggles the text and leaves
// the popup up.
TEST_F(CScreenCharacterControlsTest, TheLevelUpPopupsCancelPlaceTogglesItsText)
{
    // The panel is pushed directly, without SummonPopup, so the last line empties the stack by
    // hand as well.
    Screen().m_lPopupStack.AddTail(m_fx.Panel(3));
    // The starting value is read, not assumed: the first click must differ from it and the second
    // must return to it.
    const BOOL bShown = Screen().m_bLevelUpSummaryShown;
    Click(3, 125);
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 3 }));
    EXPECT_NE(Screen().m_bLevelUpSummaryShown, bShown);
    Click(3, 125);
    EXPECT_EQ(Screen().m_bLevelUpSummaryShown, bShown);
    Screen().m_lPopupStack.RemoveAll();
}

// A key in the export name clears the list's selection.
TEST_F(CScreenCharacterControlsTest, AKeyInTheExportNameClearsThePickedRow)
{
    Screen().SummonPopup(13, m_pHero);
    // The list may already exist after the summoning, so it is created only when absent. The 10 is
    // the block size by which it grows, not a number of rows.
    if (Screen().m_pCharacters == NULL) {
        Screen().m_pCharacters = new CStringList(10);
    }
    Screen().m_pCharacters->AddTail(CString("OLDHERO"));
    auto* pList = dynamic_cast<CUIControlTextDisplay*>(m_fx.Control(13, 0));
    ASSERT_NE(pList, nullptr);
    pList->DisplayString(CString(""), CString("OLDHERO"), pList->m_rgbNameColor, pList->m_rgbTextColor, -1, FALSE);
    // This comes after the summoning so that the popup's opening can't overwrite it. 0 stands for
    // a picked row and -1 for none, so the key press has something to clear.
    Screen().m_nCharacterIndex = 0;
    auto* pEdit = dynamic_cast<CUIControlEditCharacterExportName*>(m_fx.Control(13, 6));
    ASSERT_NE(pEdit, nullptr);
    pEdit->OnKeyDown('A');
    EXPECT_EQ(Screen().m_nCharacterIndex, -1);
    // Closing the popup through the screen leaves the stack empty before TearDown.
    Screen().OnCancelButtonClick();
    EXPECT_TRUE(m_fx.Stack().empty());
}

} // namespace
