// Party portraits: the member's tooltip, drag to swap through the manager's capture, clicks,
// the right click's inventory, the other screens' selecting click, and the portrait drawing's
// arguments.
#include "CUIControlButtonPortrait.h"

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CGameObjectArrayTestHooks.h"
#include "MessageTrace.h"
#include "SharedControlsFixture.h"

namespace {

class CUIControlButtonPortraitTest : public SharedControlsFixture {
protected:
    // Six world portraits, 40 x 50 each, side by side at y 10 on panel 1.
    void MakePortraits(SHORT nParty)
    {
        m_pPanel = AddPanel(*m_pWorld, 1);
        for (DWORD n = 0; n < 6; n++) {
            m_apPortraits[n] = AddButton<CUIControlButtonWorldPortrait>(
                m_pPanel, n, static_cast<WORD>(10 + 50 * n), 10, 40, 50);
        }
        m_pGame->m_nCharacters = nParty;
        for (SHORT n = 0; n < nParty; n++) {
            m_pGame->m_characterPortraits[n] = 100 + n;
        }
        CTestCallLog::Clear();
    }
    static int X(int n) { return 30 + 50 * n; }

    CUIManager& Manager() { return m_pWorld->m_cUIManager; }

    CUIPanel* m_pPanel = nullptr;
    CUIControlButtonWorldPortrait* m_apPortraits[6] = {};
};

// The tooltip takes a share while the member exists and the portrait is within the party.
TEST_F(CUIControlButtonPortraitTest, TooltipShowsOnlyPortraitsOfThePartyWithRetriesWhileBusy)
{
    MakePortraits(4);
    CGameSprite sprite;
    LONG id = CGameObjectArray::INVALID_INDEX;
    ASSERT_EQ(m_pGame->GetObjectArray().Add(&id, &sprite, INFINITE), CGameObjectArray::SUCCESS);
    m_pGame->m_characterPortraits[1] = id;
    m_pGame->m_characterPortraits[2] = -1;
    m_pGame->m_characterPortraits[4] = id;
    sprite.m_baseStats.m_name = 1234;
    sprite.m_baseStats.m_hitPoints = 7;
    sprite.m_derivedStats.m_nMaxHitPoints = 9;
    sprite.m_tempStats.m_nMaxHitPoints = 9;
    GameObjectArrayInjectAnswers(m_pGame->GetObjectArray(), { CGameObjectArray::SHARED, CGameObjectArray::DENIED });
    GameObjectArrayCountCalls(m_pGame->GetObjectArray());

    for (DWORD n = 0; n < 6; n++) {
        m_apPortraits[n]->DisplayToolTip();
    }
    // The member's tooltip: its name with current and maximum hit points.
    EXPECT_EQ(Calls({ "COmnCursor::ShowToolTipText" }),
        std::vector<std::string> { "COmnCursor::ShowToolTipText 1234 7/9" });
    // Portrait 0 is retried through the two busy answers and then finds its id (100) stale;
    // portraits 1 and 3 take one call each; 2 (no member), 4 and 5 (beyond the party) none.
    EXPECT_EQ(GameObjectArrayGetShareCalls(m_pGame->GetObjectArray()), 3 + 1 + 1);
    GameObjectArrayResetTestHooks(m_pGame->GetObjectArray());
    EXPECT_EQ(m_pGame->GetObjectArray().Delete(id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE),
        CGameObjectArray::SUCCESS);
}

// Press on 2 and release on 0 swaps them; release on its own area clicks; out and back shows the
// dragging cursor, then the normal one, then clicks.
TEST_F(CUIControlButtonPortraitTest, DragSwapsAndReleaseOnItselfClicks)
{
    const MessageTrace::Scope trace(g_pTavrelTessel->m_cMessageHandler);
    MakePortraits(4);
    Manager().OnLButtonDown(X(2), 30);
    EXPECT_EQ(Manager().GetCapture(), m_apPortraits[2]);
    Manager().OnMouseMove(X(0), 30);
    EXPECT_TRUE(m_apPortraits[2]->m_bDragging);
    EXPECT_EQ(m_pGame->m_nIconIndex.load(std::memory_order_relaxed), 14);
    m_apPortraits[0]->m_nRenderCount = 0;
    Manager().OnLButtonUp(X(0), 30);
    // The exchange reaches the game (the new leader is asked for its line) and the group is
    // sorted again.
    EXPECT_EQ(Calls({ "CAIGroup::", "CMessageHandler::AddMessage" }),
        (std::vector<std::string> { "CMessageHandler::AddMessage 32 102 102 0", "CAIGroup::SortMembers" }));
    EXPECT_EQ(m_pGame->m_characterPortraits[0], 102);
    EXPECT_EQ(m_pGame->m_characterPortraits[2], 100);
    EXPECT_GT(m_apPortraits[0]->m_nRenderCount, 0);
    EXPECT_FALSE(m_apPortraits[2]->m_bDragging);
    EXPECT_FALSE(m_apPortraits[2]->m_bPressed);
    EXPECT_EQ(m_pGame->m_nIconIndex.load(std::memory_order_relaxed), 4);

    CTestCallLog::Clear();
    Manager().OnLButtonDown(X(2), 30);
    Manager().OnMouseMove(X(2) + 100, 30);
    EXPECT_EQ(m_pGame->m_nIconIndex.load(std::memory_order_relaxed), 14);
    EXPECT_FALSE(m_apPortraits[2]->m_bPressed);
    Manager().OnMouseMove(X(2), 30);
    EXPECT_EQ(m_pGame->m_nIconIndex.load(std::memory_order_relaxed), 4);
    EXPECT_TRUE(m_apPortraits[2]->m_bPressed);
    EXPECT_FALSE(m_apPortraits[2]->m_bDragging);
    // The click reaches the game, which looks at the member of portrait 2 once.
    GameObjectArrayCountCalls(m_pGame->GetObjectArray());
    Manager().OnLButtonUp(X(2), 30);
    EXPECT_EQ(GameObjectArrayGetShareCalls(m_pGame->GetObjectArray()), 1);
    GameObjectArrayResetTestHooks(m_pGame->GetObjectArray());
    EXPECT_TRUE(Calls({ "CAIGroup::", "CMessageHandler::" }).empty());

    // Released outside every portrait: nothing but the frame and the cursor.
    CTestCallLog::Clear();
    GameObjectArrayCountCalls(m_pGame->GetObjectArray());
    Manager().OnLButtonDown(X(2), 30);
    Manager().OnLButtonUp(X(2), 200);
    EXPECT_EQ(GameObjectArrayGetShareCalls(m_pGame->GetObjectArray()), 0);
    GameObjectArrayResetTestHooks(m_pGame->GetObjectArray());
    EXPECT_TRUE(Calls({ "CAIGroup::", "CMessageHandler::" }).empty());
}

// Only portrait numbers below the party count are looked at.
TEST_F(CUIControlButtonPortraitTest, ReleaseOverAPortraitBeyondThePartyDoesNothing)
{
    MakePortraits(5);
    Manager().OnLButtonDown(X(1), 30);
    Manager().OnLButtonUp(X(5), 30);
    EXPECT_EQ(m_pGame->m_characterPortraits[1], 101);
    EXPECT_TRUE(Calls({ "CAIGroup::", "CMessageHandler::" }).empty());
}

// A right click opens the member's inventory; a double click centres on the member.
TEST_F(CUIControlButtonPortraitTest, RightClickOpensTheInventoryAndDoubleClickCentres)
{
    MakePortraits(4);
    m_pApp->m_pActiveEngine = m_pWorld.get();
    Manager().OnRButtonDown(X(3), 30);
    Manager().OnRButtonUp(X(3), 30);
    EXPECT_EQ(m_pInventory->m_nSelectedCharacter, 3);
    EXPECT_EQ(m_pApp->m_pActiveEngine, m_pInventory.get());

    // The double click centres on member 1: the game looks it up once (its id is stale here, so
    // there is nothing to centre on).
    GameObjectArrayCountCalls(m_pGame->GetObjectArray());
    m_apPortraits[1]->OnLButtonDoubleClick(0, 0);
    EXPECT_EQ(GameObjectArrayGetShareCalls(m_pGame->GetObjectArray()), 1);
    GameObjectArrayResetTestHooks(m_pGame->GetObjectArray());
}

// A portrait of the other screens selects that member on the active screen; without an active
// screen the click does nothing.
TEST_F(CUIControlButtonPortraitTest, SelectPortraitClickSelectsOnTheActiveScreen)
{
    MakePortraits(4);
    CUIPanel* pPanel = AddPanel(*m_pInventory, 1);
    CUIControlButtonPortraitSelect* pPortrait
        = AddButton<CUIControlButtonPortraitSelect>(pPanel, 2, 10, 10, 40, 50);
    m_pApp->m_pActiveEngine = nullptr;
    pPortrait->OnLButtonClick(0, 0);
    m_pApp->m_pActiveEngine = m_pInventory.get();
    m_pInventory->m_nSelectedCharacter = 0;
    m_pInventory->m_cUIManager.OnLButtonDown(30, 30);
    m_pInventory->m_cUIManager.OnLButtonUp(30, 30);
    EXPECT_EQ(m_pInventory->m_nSelectedCharacter, 2);
}

} // namespace
