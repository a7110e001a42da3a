// The record screen's command buttons of their own: the main panel's dual-class and customise
// buttons, the customisation menu's entries by control id, the level-up popup's Cancel in and out
// of creation mode, and the biography editor's Revert (the default text of the party slot) and
// Clear (an empty editor that keeps the keyboard).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CCreatureFileHeader.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "CScreenCharacter.h"
#include "CScreenCharacterControls.h"
#include "CScreenCreateChar.h"
#include "CTestCallLog.h"
#include "CUIControlEditMultiLine.h"
#include "CUIPanel.h"
#include "RecordScreenFixture.h"

namespace {

class CScreenCharacterControlsCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (DWORD n : { 33347u, 15882u, 2240u, 34881u, 11961u, 10647u, 10646u, 17111u, 18003u }) {
            m_fx.Text(n, "#" + std::to_string(n));
        }
        m_fx.Start();
        m_pHero = m_fx.AddMember();
        m_pSecond = m_fx.AddMember();
        Screen().SelectCharacter(0);
        CTestCallLog::Clear();
    }
    void TearDown() override
    {
        CTestCallLog::Clear();
        m_fx.Stop();
    }

    CScreenCharacter& Screen() { return m_fx.Screen(); }
    template <class T> T* Add(DWORD nPanel, DWORD nControl)
    {
        CHU_CONTROL_BUTTON record {};
        record.nId = nControl;
        record.x = static_cast<WORD>(300 + 20 * (nControl % 5));
        record.nWidth = 16;
        record.nHeight = 16;
        auto* pButton = new T(m_fx.Panel(nPanel), &record);
        m_fx.Panel(nPanel)->AddControl(pButton);
        return pButton;
    }
    CUIControlEditMultiLine* AddBiographyEdit()
    {
        CHU_CONTROL_EDIT record {};
        record.nId = 4;
        record.x = 20;
        record.y = 20;
        record.nWidth = 300;
        record.nHeight = 200;
        record.nMaxLength = 200;
        auto* pEdit = new CUIControlEditMultiLineNote(m_fx.Panel(23), &record);
        m_fx.Panel(23)->AddControl(pEdit);
        return pEdit;
    }

    RecordScreenFixture m_fx;
    CGameSprite* m_pHero = nullptr;
    CGameSprite* m_pSecond = nullptr;
};

TEST_F(CScreenCharacterControlsCommandsTest, EachMenuEntryAndMainButtonCallsItsOperation)
{
    auto* pDual = Add<CUIControlButtonCharacterDualClass>(2, 60);
    auto* pCustomize = Add<CUIControlButtonCharacterCustomize>(2, 61);
    pDual->OnLButtonClick(0, 0);
    EXPECT_TRUE(m_fx.Stack().empty()) << "a fighter of level 1 may not change class";
    pCustomize->OnLButtonClick(0, 0);
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 17 })) << "the customisation menu";

    struct SCase {
        DWORD nControl;
        LONG nOpened; // the popup the entry opens over the menu, -1 none
    };
    const SCase aCases[] = {
        { 0, 18 },
        { 1, 20 },
        { 2, 21 },
        { 3, 11 },
        { 9, 23 },
        // An id the menu lacks: no action (a warning).
        { 4, -1 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nControl);
        CHU_CONTROL_BUTTON record {};
        record.nId = c.nControl;
        record.nWidth = 16;
        record.nHeight = 16;
        CUIControlButtonCharacterCustomizeMenu entry(m_fx.Panel(17), &record);
        Screen().m_lPopupStack.RemoveAll();
        Screen().m_lPopupStack.AddTail(m_fx.Panel(17));
        entry.OnLButtonClick(0, 0);
        std::vector<DWORD> aExpected { 17 };
        if (c.nOpened >= 0) {
            aExpected.push_back(static_cast<DWORD>(c.nOpened));
        }
        EXPECT_EQ(m_fx.Stack(), aExpected);
        // The picker lists go with their popups.
        Screen().CleanUp();
    }
}

// Out of creation mode the level-up popup's Cancel toggles its text and the popup stays; in
// creation mode it undoes the level-up and closes the popup.
TEST_F(CScreenCharacterControlsCommandsTest, TheLevelUpCancelTogglesOrInCreationModeCancels)
{
    for (const BOOL bCreation : { FALSE, TRUE }) {
        SCOPED_TRACE(bCreation);
        Screen().m_lPopupStack.RemoveAll();
        Screen().m_lPopupStack.AddTail(m_fx.Panel(3));
        Screen().m_bCreationMode = static_cast<BYTE>(bCreation);
        m_fx.CreateChar().m_nCharacterId = m_pHero->m_id;
        Screen().m_pTempBaseStats = new CCreatureFileHeader(m_pHero->m_baseStats);
        Screen().m_pTempDerivedStats = new CDerivedStats(m_pHero->m_derivedStats);
        const BOOL bShown = Screen().m_bLevelUpSummaryShown;
        auto* pCancel = dynamic_cast<CUIControlButton*>(m_fx.Control(3, 125));
        ASSERT_NE(pCancel, nullptr);
        pCancel->OnLButtonClick(0, 0);
        if (bCreation) {
            EXPECT_TRUE(m_fx.Stack().empty());
            EXPECT_EQ(Screen().m_pTempBaseStats, nullptr) << "the undo ran";
        } else {
            EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 3 }));
            EXPECT_NE(Screen().m_bLevelUpSummaryShown, bShown);
            delete Screen().m_pTempBaseStats;
            Screen().m_pTempBaseStats = nullptr;
            delete Screen().m_pTempDerivedStats;
            Screen().m_pTempDerivedStats = nullptr;
        }
    }
    Screen().m_bCreationMode = FALSE;
    Screen().m_lPopupStack.RemoveAll();
}

// Revert closes the editor and stores the default biography of the character's party slot;
// disabled it does nothing. Clear empties the editor, which stays open with the keyboard.
TEST_F(CScreenCharacterControlsCommandsTest, RevertByPartySlotAndClearKeepsTheEditor)
{
    auto* pRevert = Add<CUIControlButtonCharacterBiographyRevert>(23, 3);
    auto* pClear = Add<CUIControlButtonCharacterBiographyClear>(23, 5);
    CUIControlEditMultiLine* pEdit = AddBiographyEdit();
    struct SCase {
        LONG nMember;
        BOOL bEnabled;
        STRREF strStored; // the member's biography afterwards
    };
    // The biography entry of a creature's sound set.
    constexpr INT BIOGRAPHY = 74;
    const SCase aCases[] = {
        { 0, TRUE, 33347 },
        { 1, TRUE, 15882 },
        { 0, FALSE, 1234 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nMember);
        CGameSprite* pMember = c.nMember == 0 ? m_pHero : m_pSecond;
        pMember->m_baseStats.m_soundSet[BIOGRAPHY] = 1234;
        Screen().SelectCharacter(c.nMember);
        Screen().m_lPopupStack.RemoveAll();
        Screen().m_lPopupStack.AddTail(m_fx.Panel(23));
        pRevert->SetEnabled(c.bEnabled);
        pRevert->OnLButtonClick(0, 0);
        if (c.bEnabled) {
            EXPECT_TRUE(m_fx.Stack().empty());
        } else {
            EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 23 }));
        }
        EXPECT_EQ(pMember->m_baseStats.m_soundSet[BIOGRAPHY], c.strStored);
    }

    Screen().m_lPopupStack.RemoveAll();
    Screen().m_lPopupStack.AddTail(m_fx.Panel(23));
    pEdit->SetText(CString("An old tale"));
    pClear->OnLButtonClick(0, 0);
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 23 }));
    EXPECT_EQ(std::string(static_cast<const char*>(pEdit->GetText())), "");
    EXPECT_EQ(Screen().m_cUIManager.m_pFocus, pEdit);
    Screen().m_lPopupStack.RemoveAll();
}

} // namespace
