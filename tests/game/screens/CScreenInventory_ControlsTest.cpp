// The inventory's main-panel controls of their own: the ground pile's scroll bar (arrows, trough
// clicks and the knob over the pile's places) and the party portraits that take the cursor item.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "InventoryMovesFixture.h"

namespace {

class CScreenInventoryControlsTest : public InventoryMovesFixture {
protected:
    void FillPile(INT nItems)
    {
        CGameContainer* pPile = ShownPile();
        ASSERT_NE(pPile, nullptr);
        for (INT n = 0; n < nItems; n++) {
            pPile->m_lstItems.AddTail(NewItem("ZZHELM"));
        }
    }
    // A press and a release at a screen point, and a double click there (its own release after).
    void Click(LONG x, LONG y)
    {
        m_pInventory->OnLButtonDown(x, y);
        m_pInventory->OnLButtonUp(x, y);
    }
    void DoubleClick(LONG x, LONG y)
    {
        m_pInventory->OnLButtonDblClk(x, y);
        m_pInventory->OnLButtonUp(x, y);
    }
    static LONG PortraitY(INT n) { return PORTRAIT_HEIGHT * n + 20; }
};

// The ground scroll bar's steps over piles of 3 and 6 places (five visible, five lines more than
// places): where the top ends and where the knob stands (range 80).
TEST_F(CScreenInventoryControlsTest, GroundScrollBarStepsOverThePile)
{
    struct SStep {
        char cAction; // 'd' down arrow, 'u' up arrow, 'P' trough below the knob, 'p' above it,
                      // 'k' knob dragged to a position, '0' the knob without a range
        INT nKnob;
        INT nTop;
        INT nKnobAfter;
    };
    struct SCase {
        const char* szName;
        INT nItems;
        std::vector<SStep> aSteps;
    };
    const SCase aCases[] = {
        { "3 places: 8 lines, 5 visible, down stops at 3", 3,
            { { 'd', 0, 1, 26 }, { 'd', 0, 2, 53 }, { 'd', 0, 3, 80 }, { 'd', 0, 3, 80 },
                { 'u', 0, 2, 53 } } },
        { "up at the top stays there", 3, { { 'u', 0, 0, 0 } } },
        { "6 places: a trough click pages by 4, less at the end, and back", 6,
            { { 'P', 0, 4, 53 }, { 'P', 0, 6, 80 }, { 'P', 0, 6, 80 }, { 'p', 0, 2, 26 },
                { 'p', 0, 0, 0 } } },
        { "3 places: a trough click stops at the end", 3, { { 'P', 0, 3, 80 } } },
        { "the knob picks the place by its share of the range", 6,
            { { 'k', 40, 3, 40 }, { 'k', 80, 6, 80 } } },
        { "a knob without a range leaves the top", 6, { { 'd', 0, 1, 13 }, { '0', 40, 1, 40 } } },
        { "no place at all: down stops at 0", 0, { { 'd', 0, 0, 0 } } },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        ClearAll();
        FillPile(c.nItems);
        m_pGround->m_nKnobRange = 80;
        m_pGround->UpdateGroundScrollBar();
        EXPECT_EQ(m_pGround->m_nKnobPos.load(), 0);
        int nStep = 0;
        for (const SStep& s : c.aSteps) {
            SCOPED_TRACE(nStep++);
            const int xBar = m_pGround->m_nX + 2;
            switch (s.cAction) {
            case 'd':
                m_pGround->OnLineDown();
                break;
            case 'u':
                m_pGround->OnLineUp();
                break;
            case 'P':
                m_pGround->OnTroughClick(xBar, m_pGround->m_nY + m_pGround->m_nHeight - 1);
                break;
            case 'p':
                m_pGround->OnTroughClick(xBar, m_pGround->m_nY);
                break;
            case 'k':
                m_pGround->m_nKnobPos = s.nKnob;
                m_pGround->OnKnobMoved();
                break;
            default:
                m_pGround->m_nKnobRange = 0;
                m_pGround->m_nKnobPos = s.nKnob;
                m_pGround->OnKnobMoved();
                m_pGround->m_nKnobRange = 80;
                break;
            }
            EXPECT_EQ(m_pInventory->m_nGroundTop.load(), s.nTop);
            EXPECT_EQ(m_pGround->m_nKnobPos.load(), s.nKnobAfter);
        }
    }
}

// Without a ground pile (a dead member has none) the scroll bar does nothing.
TEST_F(CScreenInventoryControlsTest, GroundScrollBarWithoutAPileDoesNothing)
{
    ClearAll();
    FillPile(6);
    m_aMembers[SHOWN]->m_baseStats.m_hitPoints = 0;
    m_pInventory->ReleaseGroundPiles();
    m_pInventory->m_nGroundTop = 2;
    m_pGround->OnLineDown();
    m_pGround->OnLineUp();
    m_pGround->OnPageDown(0xFFFFFFFFu);
    m_pGround->m_nKnobPos = 80;
    m_pGround->OnKnobMoved();
    EXPECT_EQ(m_pInventory->m_nGroundTop.load(), 2);
    m_aMembers[SHOWN]->m_baseStats.m_hitPoints = 10;
}

// Clicks on the portraits: with an item in hand the first click gives it (the shown member
// stays) and the second of a double click selects the member it went to; without one a click
// selects.
TEST_F(CScreenInventoryControlsTest, PortraitsTakeTheItemThenSelect)
{
    struct SCase {
        const char* szName;
        const char* szInHand;
        std::vector<char> aClicks; // 'c' a click, 'd' a double click (after a click)
        INT nSelected;
        BOOL bGiven;
        BOOL bDropped;
    };
    const SCase aCases[] = {
        { "a click with an item gives it", "ZZPOTN", { 'c' }, SHOWN, TRUE, TRUE },
        { "a double click with an item gives it and then selects", "ZZPOTN", { 'c', 'd' }, NEAR, TRUE,
            FALSE },
        { "a click without an item selects", nullptr, { 'c' }, NEAR, FALSE, FALSE },
        { "a double click without an item selects once", nullptr, { 'c', 'd' }, NEAR, FALSE, FALSE },
        { "a member out of reach refuses the item and is not selected", "ZZPOTN", { 'c' }, SHOWN, FALSE,
            TRUE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        ClearAll();
        const INT nTarget = std::string(c.szName).find("out of reach") != std::string::npos ? FAR : NEAR;
        if (c.szInHand != nullptr) {
            m_pInventory->m_pTempItem = NewItem(c.szInHand);
            m_pInventory->m_nCursorItemPortrait = SHOWN;
        }
        auto* pPortrait = static_cast<CUIControlButtonInventoryPortrait*>(m_pRight->GetControl(nTarget));
        pPortrait->m_bItemDropped = FALSE;
        for (char cClick : c.aClicks) {
            if (cClick == 'c') {
                Click(RIGHT_PANEL_X + 20, PortraitY(nTarget));
            } else {
                DoubleClick(RIGHT_PANEL_X + 20, PortraitY(nTarget));
            }
        }
        EXPECT_EQ(m_pInventory->m_nSelectedCharacter, c.nSelected);
        EXPECT_EQ(Name(m_aMembers[nTarget]->m_equipment.m_items[18]), c.bGiven ? c.szInHand : "");
        EXPECT_EQ(m_pInventory->m_pTempItem == nullptr, c.szInHand == nullptr || c.bGiven);
        EXPECT_EQ(pPortrait->m_bItemDropped, c.bDropped);
    }
}

} // namespace
