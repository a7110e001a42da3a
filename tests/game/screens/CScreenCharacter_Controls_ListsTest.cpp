// The record screen's list scroll bars and the level-up popup's row names: each step, page, drag
// and wheel notch moves the screen's row, and the popup's update (never its reset) bounds it and
// places the knob; up steps stop at 0 without wrapping the 16- and 8-bit rows; a knob without
// travel leaves the row; a character that cannot be reached leaves the row as the step made it;
// in creation mode the level-up and proficiency lists refresh the generation screen's creature.
// The row names show the help of their row.
#include <algorithm>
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

// The weapon-proficiency table: 32 rows, row r with id 100 + r, name 2000 + r and description
// 3000 + r, two stars for every class.
constexpr INT PROFICIENCY_ROWS = 32;
constexpr INT DESCRIPTION_BASE = 3000;
// No party member at this portrait: the refresh reaches no character.
constexpr LONG NOBODY = 5;

class CScreenCharacterControlsListsTest : public RecordPopupFixture {
protected:
    void Tables(RuleSetBuilder& set) override
    {
        std::vector<std::string> aColumns = { "ID", "NAME", "DESC" };
        for (int n = 3; n <= 54; n++) {
            aColumns.push_back("C" + std::to_string(n));
        }
        std::vector<std::vector<std::string>> aRows;
        for (int r = 0; r < PROFICIENCY_ROWS; r++) {
            std::vector<std::string> aRow = { "ROW" + std::to_string(r), std::to_string(100 + r),
                std::to_string(2000 + r), std::to_string(DESCRIPTION_BASE + r) };
            for (int n = 3; n <= 54; n++) {
                aRow.push_back("2");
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
        m_pSkills = Panel(CScreenCharacter::PANEL_THIEF_SKILLS);
        Text(m_pSkills, 22);
        m_pProficiencies = Panel(CScreenCharacter::PANEL_PROFICIENCIES);
        Text(m_pProficiencies, 74);
        Add<CUIControlScrollBarCharacterProficiency>(m_pLevelUp, 108);
        Add<CUIControlScrollBarCharacterSkill>(m_pLevelUp, 109);
        Add<CUIControlScrollBarCharacterDualSkill>(m_pSkills, 26);
        Add<CUIControlScrollBarCharacterDualProficiency>(m_pProficiencies, 78);
        // The level-up lets the thief-skill list scroll; the new class is a mage's.
        m_pScreen->m_nMaxSkillRow = 3;
        m_pScreen->m_nDualClass = 1;
    }

    void TearDown() override
    {
        g_pTavrelTessel->m_pEngineCharacter = nullptr;
        RecordPopupFixture::TearDown();
    }

    template <class T> T* Add(CUIPanel* pPanel, DWORD nId)
    {
        using TRecord = typename T::Record;
        const TRecord record = Record<TRecord>(nId);
        auto* pControl = new T(pPanel, &record);
        pPanel->AddControl(pControl);
        return pControl;
    }

    CUIPanel* m_pLevelUp = nullptr;
    CUIPanel* m_pSkills = nullptr;
    CUIPanel* m_pProficiencies = nullptr;
};

enum EStep { UP, DOWN, PAGE_UP, PAGE_DOWN, DRAG, WHEEL_DOWN };

struct SScroll {
    const char* szCase;
    DWORD nPanel;
    DWORD nBar;
    INT nRow; // the row before
    EStep step;
    INT nArg; // the page's lines (-1: a trough click), the knob position of a drag, the wheel's lines
    INT nKnobRange; // of a drag (-1: the bar's own)
    LONG nSelected; // the selected portrait
    BOOL bCreationMode;
    INT nRowAfter;
};

TEST_F(CScreenCharacterControlsListsTest, StepsPagesDragsAndTheRedrawsBounds)
{
    using S = CScreenCharacter;
    const SScroll aCases[] = {
        { "up at the top: the redraw puts 7 back to 8", S::PANEL_LEVELUP, 108, 8, UP, 0, -1, 0, FALSE, 8 },
        { "up at the top, not redrawn", S::PANEL_LEVELUP, 108, 8, UP, 0, -1, NOBODY, FALSE, 7 },
        { "drag to the bottom: 26, bounded to 25", S::PANEL_LEVELUP, 108, 8, DRAG, 10, 10, 0, FALSE, 25 },
        { "drag to the bottom, not redrawn", S::PANEL_LEVELUP, 108, 8, DRAG, 10, 10, NOBODY, FALSE, 26 },
        { "drag halfway", S::PANEL_LEVELUP, 108, 8, DRAG, 5, 10, 0, FALSE, 17 },
        { "a knob above its travel counts as 0", S::PANEL_LEVELUP, 108, 20, DRAG, -3, 10, NOBODY, FALSE, 8 },
        { "a knob without travel leaves the row", S::PANEL_LEVELUP, 108, 12, DRAG, 0, 0, NOBODY, FALSE, 12 },
        { "trough below: a page of 6", S::PANEL_LEVELUP, 108, 8, PAGE_DOWN, -1, -1, 0, FALSE, 14 },
        { "a page of 2 lines", S::PANEL_LEVELUP, 108, 8, PAGE_DOWN, 2, -1, 0, FALSE, 10 },
        { "a wheel notch of 3 lines", S::PANEL_LEVELUP, 108, 8, WHEEL_DOWN, 3, -1, 0, FALSE, 11 },
        { "page up stops at 0, no 16-bit wrap", S::PANEL_LEVELUP, 108, 3, PAGE_UP, -1, -1, NOBODY, FALSE, 0 },
        { "up at 0 stays 0", S::PANEL_LEVELUP, 108, 0, UP, 0, -1, NOBODY, FALSE, 0 },
        { "dual: drag to the bottom is the last row", S::PANEL_PROFICIENCIES, 78, 8, DRAG, 10, 10, 0, FALSE, 24 },
        { "dual: trough below, a page of 7", S::PANEL_PROFICIENCIES, 78, 8, PAGE_DOWN, -1, -1, 0, FALSE, 15 },
        { "dual: page up to the top", S::PANEL_PROFICIENCIES, 78, 12, PAGE_UP, -1, -1, 0, FALSE, 8 },
        { "skills: trough below, a page of 3", S::PANEL_LEVELUP, 109, 0, PAGE_DOWN, -1, -1, 0, FALSE, 3 },
        { "skills: drag to the bottom, not redrawn", S::PANEL_LEVELUP, 109, 0, DRAG, 10, 10, NOBODY, FALSE, 7 },
        { "skills: up at 0, no 8-bit wrap", S::PANEL_LEVELUP, 109, 0, UP, 0, -1, NOBODY, FALSE, 0 },
        { "skills: page up from 1 stops at 0", S::PANEL_LEVELUP, 109, 1, PAGE_UP, -1, -1, NOBODY, FALSE, 0 },
        { "dual skills: drag to the bottom: 7, bounded to 3", S::PANEL_THIEF_SKILLS, 26, 0, DRAG, 10, 10, 0, FALSE, 3 },
        { "dual skills: down at 255 does not wrap", S::PANEL_THIEF_SKILLS, 26, 255, DOWN, 0, -1, NOBODY, FALSE, 255 },
        { "creation mode: the level-up list refreshes the new creature (none here)", S::PANEL_LEVELUP, 108, 8, UP, 0,
            -1, 0, TRUE, 7 },
        { "creation mode: the proficiency popup likewise", S::PANEL_PROFICIENCIES, 78, 8, UP, 0, -1, 0, TRUE, 7 },
        { "creation mode: the dual skills refresh the selected member", S::PANEL_THIEF_SKILLS, 26, 0, DRAG, 10, 10, 0,
            TRUE, 3 },
    };
    for (const SScroll& c : aCases) {
        SCOPED_TRACE(c.szCase);
        CUIPanel* pPanel = m_pScreen->GetPanelLogged(c.nPanel);
        auto* pBar = dynamic_cast<CUIControlScrollBarCharacterRows*>(pPanel->GetControl(c.nBar));
        ASSERT_NE(pBar, nullptr);
        OnTop(pPanel);
        m_pScreen->m_nSelectedCharacter = c.nSelected;
        m_pScreen->m_bCreationMode = c.bCreationMode;
        if (pBar->m_list.bProficiency) {
            m_pScreen->m_nProficiencyRow = static_cast<WORD>(c.nRow);
        } else {
            m_pScreen->m_nSkillRow = static_cast<BYTE>(c.nRow);
        }
        switch (c.step) {
        case UP:
            pBar->OnLineUp();
            break;
        case DOWN:
            pBar->OnLineDown();
            break;
        case PAGE_UP:
            pBar->OnPageUp(static_cast<DWORD>(c.nArg));
            break;
        case PAGE_DOWN:
            pBar->OnPageDown(static_cast<DWORD>(c.nArg));
            break;
        case DRAG:
            pBar->m_nKnobRange = c.nKnobRange;
            pBar->m_nKnobPos = c.nArg;
            pBar->OnKnobMoved();
            break;
        case WHEEL_DOWN:
            // The popup's update gave the wheel to the list's bar.
            m_pScreen->UpdatePopupPanel(c.nPanel, m_pSprite);
            ASSERT_EQ(m_pScreen->m_pControlWheelFocus, pBar);
            m_pScreen->OnMouseWheel(FALSE, 1, c.nArg, 0);
            break;
        }
        const INT nRow = pBar->m_list.bProficiency ? m_pScreen->m_nProficiencyRow : m_pScreen->m_nSkillRow;
        EXPECT_EQ(nRow, c.nRowAfter);
        // The refresh is the popup's update: the level-up is never computed again.
        EXPECT_EQ(m_pScreen->m_pTempBaseStats, nullptr);
        if (c.nSelected != NOBODY && !c.bCreationMode) {
            // The knob for the bounded row (24 proficiency rows or 7 skills, a page of 8 or 4 shown;
            // the last row of the popups beyond the last full knob page puts it at the bottom).
            pBar->m_nKnobRange = 48;
            pBar->UpdateScrollBar();
            const INT nKnob = pBar->m_list.bProficiency ? 48 * (nRow - 8) / 16 : 48 * nRow / 3;
            EXPECT_EQ(pBar->m_nKnobPos.load(), std::min(nKnob, 48));
        }
    }
}

TEST_F(CScreenCharacterControlsListsTest, TheLevelUpRowNamesShowTheirRowsHelp)
{
    struct SName {
        const char* szCase;
        DWORD nControl;
        WORD nProficiencyRow;
        BYTE nSkillRow;
        BOOL bActive;
        std::string sHelp; // the help display's last line ("" when none)
    };
    const SName aCases[] = {
        { "the fourth proficiency row from row 10", 115, 10, 0, TRUE, "#" + std::to_string(DESCRIPTION_BASE + 13) },
        { "the first proficiency row", 112, 25, 0, TRUE, "#" + std::to_string(DESCRIPTION_BASE + 25) },
        { "the seventh proficiency row", 118, 25, 0, TRUE, "#" + std::to_string(DESCRIPTION_BASE + 31) },
        { "a row past the table has no help", 118, 30, 0, TRUE, "" },
        { "the second skill row from skill 2", 121, 8, 2, TRUE, "#" + std::to_string(GetThiefSkillHelpRef(3)) },
        { "an inactive row name takes no press", 120, 8, 0, FALSE, "" },
    };
    for (DWORD nId = 112; nId <= 123; nId++) {
        if (nId != 119) {
            Add<CUIControlButtonCharacterLevelUpName>(m_pLevelUp, nId);
        }
    }
    auto* pHelp = dynamic_cast<CUIControlTextDisplay*>(m_pLevelUp->GetControl(110));
    for (const SName& c : aCases) {
        SCOPED_TRACE(c.szCase);
        pHelp->RemoveAll();
        m_pScreen->m_nProficiencyRow = c.nProficiencyRow;
        m_pScreen->m_nSkillRow = c.nSkillRow;
        auto* pName = dynamic_cast<CUIControlButtonCharacterLevelUpName*>(m_pLevelUp->GetControl(c.nControl));
        pName->SetActive(c.bActive);
        EXPECT_EQ(pName->OnLButtonDown(0, 0), c.bActive);
        const std::vector<std::string> aRows = Rows(pHelp);
        EXPECT_EQ(aRows.empty() ? std::string() : aRows.back(), c.sHelp);
    }
}

} // namespace
