// The console's cheats on the console's test world: the creatures they make, the items they give,
// the gold, the group's jump order and the missing-resource messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CAIGroup.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CLUACheats.h"
#include "CMessageExploreArea.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "LuaTestWorld.h"
#include "RecordSetBuilder.h"

namespace {

using LUACheatsTexts = std::vector<std::string>;

class CLUACheatsTest : public ::testing::Test {
protected:
    void Build()
    {
        m_world.Build();
        ASSERT_FALSE(HasFatalFailure());
        CAIGroup::ClearRecordedOrders();
    }

    CLUACheats& k() { return *CLUACheats::GetInstance(); }
    COmnGame& Game() { return m_world.Game(); }

    std::vector<CGameSprite*> SpritesOf(const char* szName) { return m_world.SpritesOf(szName); }
    // The personal-inventory items of a creature, by resref, in slot order.
    LUACheatsTexts Inventory(LONG id)
    {
        LUACheatsTexts a;
        for (int n = LuaTestWorld::FIRST_INVENTORY_SLOT; n <= LuaTestWorld::LAST_INVENTORY_SLOT; n++) {
            CItem* pItem = m_world.Slot(id, n);
            if (pItem != nullptr && pItem->GetResRef() != CResRef("ITEM1")) {
                a.push_back(static_cast<const char*>(pItem->GetResRef().GetResRefStr()));
            }
        }
        return a;
    }
    CItem* Find(LONG id, const char* szName)
    {
        for (int n = LuaTestWorld::FIRST_INVENTORY_SLOT; n <= LuaTestWorld::LAST_INVENTORY_SLOT; n++) {
            CItem* pItem = m_world.Slot(id, n);
            if (pItem != nullptr && pItem->GetResRef() == CResRef(szName)) {
                return pItem;
            }
        }
        return nullptr;
    }

    LuaTestWorld m_world;
};

// The creature cheats make their creature near the view centre: Vorlan's two, and ten of
// TheGreatZambo's, each in the area on an open cell of its own search.
TEST_F(CLUACheatsTest, CreatureCheats)
{
    Build();
    k().VorlanAttacks();
    k().VorlanDefends();
    ASSERT_EQ(SpritesOf("VORLAATT").size(), 1u);
    ASSERT_EQ(SpritesOf("VORLADEF").size(), 1u);
    EXPECT_EQ(SpritesOf("VORLAATT")[0]->GetArea(), &m_world.Area());

    k().TheGreatZambo();
    const std::vector<CGameSprite*> aChickens = SpritesOf("CHICKDEF");
    EXPECT_EQ(aChickens.size(), 10u);
    std::set<std::pair<LONG, LONG>> places;
    for (CGameSprite* p : aChickens) {
        EXPECT_EQ(p->GetArea(), &m_world.Area());
        // Cell-aligned, around the centre cell (26, 21), each on a cell of its own search.
        EXPECT_EQ(p->GetPos().x % 16, 0);
        EXPECT_EQ(p->GetPos().y % 12, 0);
        EXPECT_LE(std::abs(p->GetPos().x / 16 - 26), 8);
        EXPECT_LE(std::abs(p->GetPos().y / 12 - 21), 8);
        places.insert({ p->GetPos().x, p->GetPos().y });
    }
    EXPECT_EQ(places.size(), 10u);
    EXPECT_EQ(m_world.Shown(), LUACheatsTexts {});
}

// Midas adds 500 gold.
TEST_F(CLUACheatsTest, MidasAdds500Gold)
{
    Build();
    k().Midas();
    EXPECT_EQ(Game().m_gameSave.m_nPartyGold, 700u);
}

// The item cheats: each item is its own procedure, so the items spread over the members with
// room; uses as the cheat gives them.
TEST_F(CLUACheatsTest, ItemCheats)
{
    Build();
    const LONG p1 = m_world.Party(0);
    const LONG p2 = m_world.Party(1);

    // CowKill: SCRLZZ (1, 0, 0) to P1.
    k().CowKill();
    CItem* pScroll = Find(p1, "SCRLZZ");
    ASSERT_NE(pScroll, nullptr);
    EXPECT_EQ(pScroll->m_useCount1, 1);
    EXPECT_EQ(pScroll->m_useCount2, 0);
    EXPECT_EQ(pScroll->m_useCount3, 0);

    // CriticalItems: P1 with one free slot, P2 with five.
    m_world.FillInventory(p1, { 20 });
    m_world.FillInventory(p2, { 18, 19, 20, 21, 22 });
    k().CriticalItems();
    EXPECT_EQ(Inventory(p1), (LUACheatsTexts { "MISC78" }));
    EXPECT_EQ(Inventory(p2), (LUACheatsTexts { "SCRL2K", "SCRL3F" }));

    // FirstAid: P1 with exactly two free slots, the others full.
    for (int n = 0; n < LuaTestWorld::PARTY_SIZE; n++) {
        m_world.FillInventory(m_world.Party(n));
    }
    m_world.FillInventory(p1, { 30, 33 });
    k().FirstAid();
    EXPECT_EQ(Inventory(p1), (LUACheatsTexts { "POTN08", "POTN20" }));
    EXPECT_EQ(Find(p1, "POTN08")->m_useCount1, 5);
    EXPECT_EQ(Find(p1, "POTN20")->m_useCount1, 5);
    for (int n = 1; n < LuaTestWorld::PARTY_SIZE; n++) {
        EXPECT_EQ(Find(m_world.Party(n), "SCRLPET"), nullptr);
    }
    EXPECT_EQ(m_world.Shown(), LUACheatsTexts {});
}

// A missing item of CriticalItems is shown, and the others are still given.
TEST_F(CLUACheatsTest, MissingItemIsShownAndTheOthersGiven)
{
    Build();
    // SCRL2K taken out of the key table.
    g_pTessel->cDimm.GetKeyTable()->RemoveKey(CResRef("SCRL2K"), 1005);
    k().CriticalItems();
    EXPECT_EQ(Inventory(m_world.Party(0)), (LUACheatsTexts { "MISC78", "SCRL3F" }));
    EXPECT_EQ(m_world.Shown(), (LUACheatsTexts { "Error File scrl2k does not exist\n" }));

    g_pTessel->cDimm.GetKeyTable()->RemoveKey(CResRef("VORLAATT"), 1009);
    m_world.ClearShown();
    k().VorlanAttacks();
    EXPECT_EQ(m_world.Shown(), (LUACheatsTexts { "Error File vorlaatt does not exist\n" }));
    EXPECT_TRUE(SpritesOf("VORLAATT").empty());
}

// Vorm: the selection group jumps (action 48) to the pointer point, numbers 0, -1, 0, queued
// actions cleared, no first-member action; outside the viewport the point is (-1, -1).
TEST_F(CLUACheatsTest, VormOrdersTheGroupToThePointer)
{
    Build();
    struct Case {
        LONG nPointerX;
        CPoint ptDest;
    } aCases[] = { { 200, CPoint(300, 210) }, { 700, CPoint(-1, -1) } };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.nPointerX);
        CAIGroup::ClearRecordedOrders();
        LuaTestWorld::SetPointer(c.nPointerX, 150);
        k().Vorm();
        const std::vector<CAIGroup::RecordedOrder> aOrders = CAIGroup::GetRecordedOrders();
        ASSERT_EQ(aOrders.size(), 1u);
        const CAIAction& action = aOrders[0].action;
        EXPECT_EQ(action.m_actionID, 48);
        EXPECT_EQ(action.m_dest.x, c.ptDest.x);
        EXPECT_EQ(action.m_dest.y, c.ptDest.y);
        EXPECT_EQ(action.m_specificID, 0);
        EXPECT_EQ(action.m_specificID2, -1);
        EXPECT_EQ(action.m_specificID3, 0);
        EXPECT_TRUE(aOrders[0].bClearActions);
        EXPECT_FALSE(aOrders[0].bFirstMemberAction);
    }
}

// ExploreArea is the console's: one explore message for the visible area, not local only.
TEST_F(CLUACheatsTest, ExploreAreaSendsTheMessage)
{
    Build();
    CMessageHandler& handler = g_pTavrelTessel->m_cMessageHandler;
    const size_t nBefore = handler.m_lMessages.size();
    k().ExploreArea();
    ASSERT_EQ(handler.m_lMessages.size(), nBefore + 1);
    auto* pMessage = dynamic_cast<CMessageExploreArea*>(handler.m_lMessages.back().get());
    ASSERT_NE(pMessage, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(pMessage->m_sAreaName)), "AR0100");
}

} // namespace
