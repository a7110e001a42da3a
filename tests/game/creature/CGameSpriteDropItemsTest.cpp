// Items leaving a creature: dropped into the ground pile at its cell (with the options of the
// deaths and of opcode 211, the purse as gold stacks), handed to the party (a full party: onto the
// ground at the giver's cell) and one named item handed to another creature (out of a bag too).
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageGiveItem.h"
#include "CMessageSetEquipment.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "GroundPiles.h"
#include "ItemHandlersBed.h"

using ItemHandlersBed::At;
using ItemHandlersBed::Put;

namespace {

struct SDropItem {
    int nSlot;
    const char* szItem;
    DWORD dwOwnFlags;
};

class CGameSpriteDropItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ItemHandlersBed::RecordItems(m_bed);
        m_bed.Build();
    }
    CPoint NextPoint()
    {
        const CPoint pt(24 + 32 * (m_nCreatures % 18), 30 + 36 * (m_nCreatures / 18));
        m_nCreatures++;
        return pt;
    }
    CGameSprite* Carrying(const std::vector<SDropItem>& aItems, BOOL bInArea = TRUE)
    {
        const CCreWriter::SCreature cre = CreatureTestBed::Creature(ItemHandlersBed::ANIMATION);
        CGameSprite* p = bInArea ? m_bed.AddCreature(cre, NextPoint()) : m_bed.NewCreature(cre, NextPoint());
        if (p != nullptr) {
            for (const SDropItem& item : aItems) {
                Put(*p, item.nSlot, item.szItem, 1, item.dwOwnFlags);
            }
        }
        return p;
    }
    // The pile takes its items through the queued container messages: one update runs them.
    GroundPiles::Contents PileAt(CGameSprite* p)
    {
        m_bed.Tick(1);
        return GroundPiles::At(m_bed.Game(), m_bed.Area(), p->GetPos());
    }
    template <class T> static std::vector<T*> Sent()
    {
        std::vector<T*> out;
        for (auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            if (T* pMessage = dynamic_cast<T*>(p.get())) {
                out.push_back(pMessage);
            }
        }
        return out;
    }

    CreatureTestBed m_bed;
    int m_nCreatures = 0;
};

} // namespace

// Which items and how much gold go into the pile, what stays, and what the creature ends with.
TEST_F(CGameSpriteDropItemsTest, DropItemsByOption)
{
    const struct {
        const char* szCase;
        std::vector<SDropItem> aItems;
        DWORD nGold;
        BOOL bInArea, bOnlyFlag1, bOnlyMisc;
        SHORT nResult;
        std::vector<int> aKept; // slots that still hold their item
        GroundPiles::Contents pile;
        BOOL bButtonsEmptied;
    } cases[] = {
        { "only the fist, fixed items, an item kept by its own flag, no gold",
            { { 10, "ZZSWORD", 0 }, { 1, "ZZSTAY", 0 }, { 20, "ZZMOVE", 0x8 } }, 0, TRUE, FALSE, FALSE,
            CGameAIBase::ACTION_DONE, { 10, 1, 20 }, {}, FALSE },
        { "gold and no movable item: one gold stack", { { 1, "ZZSTAY", 0 } }, 120, TRUE, FALSE, FALSE,
            CGameAIBase::ACTION_DONE, { 1 }, { { "MISC07", 120 } }, TRUE },
        { "everything movable, in slot order",
            { { 1, "ZZMOVE", 0 }, { 11, "ZZARROW", 0 }, { 35, "ZZSWORD", 0 } }, 0, TRUE, FALSE, FALSE,
            CGameAIBase::ACTION_DONE, {}, { { "ZZMOVE", 1 }, { "ZZARROW", 1 }, { "ZZSWORD", 1 } }, TRUE },
        { "the miscellaneous slots only: worn, quiver and weapon stay",
            { { 1, "ZZMOVE", 0 }, { 11, "ZZARROW", 0 }, { 35, "ZZSWORD", 0 }, { 20, "ZZRING", 0 } }, 0, TRUE,
            FALSE, TRUE, CGameAIBase::ACTION_DONE, { 1, 11, 35 }, { { "ZZRING", 1 } }, TRUE },
        { "ITM flag 0x1 only", { { 1, "ZZMOVE", 0 }, { 21, "ZZMOVE1", 0 } }, 0, TRUE, TRUE, FALSE,
            CGameAIBase::ACTION_DONE, { 1 }, { { "ZZMOVE1", 1 } }, TRUE },
        { "outside any area everything stays, the gold too", { { 1, "ZZMOVE", 0 } }, 50, FALSE, FALSE, FALSE,
            CGameAIBase::ACTION_DONE, { 1 }, {}, FALSE },
        { "a purse of 200,000 gold: four stacks, none lost", {}, 200000, TRUE, FALSE, FALSE,
            CGameAIBase::ACTION_DONE, {},
            { { "MISC07", 65535 }, { "MISC07", 65535 }, { "MISC07", 65535 }, { "MISC07", 3395 } }, TRUE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite* p = Carrying(c.aItems, c.bInArea);
        ASSERT_NE(p, nullptr);
        p->m_baseStats.m_gold = c.nGold;
        p->m_quickWeapons[1].m_abilityId.m_slot = 36;
        p->m_quickItems[2].m_abilityId.m_slot = 16;
        CTestCallLog::Clear();

        EXPECT_EQ(p->DropItems(c.bOnlyFlag1, c.bOnlyMisc), c.nResult);

        for (const SDropItem& item : c.aItems) {
            const BOOL bKept = std::find(c.aKept.begin(), c.aKept.end(), item.nSlot) != c.aKept.end();
            EXPECT_EQ(At(*p, item.nSlot), bKept ? std::string(item.szItem) : std::string()) << item.nSlot;
        }
        EXPECT_EQ(p->m_baseStats.m_gold, c.bInArea ? 0u : c.nGold);
        if (c.bInArea) {
            EXPECT_EQ(PileAt(p), c.pile);
            EXPECT_EQ(p->m_equipment.m_selectedWeapon, CGameSprite::SLOT_FIST);
        } else {
            delete p;
            continue;
        }
        EXPECT_EQ(p->m_quickWeapons[1].m_abilityId.m_slot, c.bButtonsEmptied ? -1 : 36);
        EXPECT_EQ(p->m_quickItems[2].m_abilityId.m_slot, c.bButtonsEmptied ? -1 : 16);
        // Outside a session the other machines are told nothing.
        for (const auto& pMessage : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            EXPECT_EQ(dynamic_cast<const CMessageSetEquipment*>(pMessage.get()), nullptr);
        }
    }
}

// The same through the dispatch (action 119), and opcode 264's single drop.
TEST_F(CGameSpriteDropItemsTest, ActionAndSingleDrop)
{
    CGameSprite* p = Carrying({ { 1, "ZZMOVE", 0 }, { 2, "ZZMOVE1", 0 }, { 20, "ZZRING", 0 } });
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->DropItem(2), CGameAIBase::ACTION_FAILED) << "ITM flag 0x1 is not dropped alone";
    EXPECT_EQ(p->DropItem(10), CGameAIBase::ACTION_FAILED);
    EXPECT_EQ(p->DropItem(39), CGameAIBase::ACTION_FAILED);
    EXPECT_EQ(p->DropItem(1), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(PileAt(p), (GroundPiles::Contents { { "ZZMOVE", 1 } }));
    EXPECT_EQ(ItemHandlersBed::Run(*p, 119), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(PileAt(p), (GroundPiles::Contents { { "ZZMOVE", 1 }, { "ZZMOVE1", 1 }, { "ZZRING", 1 } }));
}

// Action 224: each movable item to the first party member with room, else onto the ground at the
// giver's cell; fixed items stay.
TEST_F(CGameSpriteDropItemsTest, GiveItemsToParty)
{
    const CCreWriter::SCreature cre = CreatureTestBed::Creature(ItemHandlersBed::ANIMATION);
    CGameSprite* pFirst = m_bed.AddPartyMember(cre, NextPoint());
    CGameSprite* pSecond = m_bed.AddPartyMember(cre, NextPoint());
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    for (int nSlot = 18; nSlot <= 33; nSlot++) {
        Put(*pFirst, nSlot, "ZZSTAY");
        Put(*pSecond, nSlot, "ZZSTAY");
    }
    // Full inventories: everything lands at the giver's feet.
    CGameSprite* pGiver = Carrying({ { 1, "ZZMOVE", 0 }, { 20, "ZZRING", 0 }, { 21, "ZZSTAY", 0 } });
    ASSERT_NE(pGiver, nullptr);
    EXPECT_EQ(ItemHandlersBed::Run(*pGiver, 224), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(PileAt(pGiver), (GroundPiles::Contents { { "ZZMOVE", 1 }, { "ZZRING", 1 } }));
    EXPECT_EQ(At(*pGiver, 1), "");
    EXPECT_EQ(At(*pGiver, 20), "");
    EXPECT_EQ(At(*pGiver, 21), "ZZSTAY");

    // Room in the second member's pack: the item goes there, nothing to the ground.
    Put(*pSecond, 25, nullptr);
    CGameSprite* pOther = Carrying({ { 20, "ZZRING", 0 } });
    ASSERT_NE(pOther, nullptr);
    EXPECT_EQ(pOther->GiveItemsToParty(), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(At(*pSecond, 25), "ZZRING");
    EXPECT_TRUE(PileAt(pOther).empty());
}

// Action 15: the named item from a slot, else out of a bag (no slot of the giver changes), as a
// message copy to the target; a missing or inactive target, or an item not carried, fails.
TEST_F(CGameSpriteDropItemsTest, GiveItem)
{
    const struct {
        const char* szCase;
        std::vector<SDropItem> aItems;
        const char* szItem;
        BOOL bTargetActive;
        SHORT nResult;
        std::vector<int> aKept;
    } cases[] = {
        { "from a slot", { { 22, "ZZRING", 0 }, { 20, "ZZBAG", 0 } }, "ZZRING", TRUE,
            CGameAIBase::ACTION_DONE, { 20 } },
        { "only in a bag: out of the bag", { { 20, "ZZBAG", 0 } }, "ZZMOVE", TRUE, CGameAIBase::ACTION_DONE,
            { 20 } },
        { "not carried", { { 20, "ZZBAG", 0 } }, "ZZSWORD", TRUE, CGameAIBase::ACTION_FAILED, { 20 } },
        { "an inactive target", { { 22, "ZZRING", 0 } }, "ZZRING", FALSE, CGameAIBase::ACTION_FAILED,
            { 22 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite* pGiver = Carrying(c.aItems);
        CGameSprite* pTarget = Carrying({});
        ASSERT_NE(pGiver, nullptr);
        ASSERT_NE(pTarget, nullptr);
        pTarget->m_bActive = c.bTargetActive;
        pGiver->m_curAction.m_string1 = c.szItem;
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();

        EXPECT_EQ(pGiver->GiveItem(pTarget), c.nResult);

        for (const SDropItem& item : c.aItems) {
            const BOOL bKept = std::find(c.aKept.begin(), c.aKept.end(), item.nSlot) != c.aKept.end();
            EXPECT_EQ(At(*pGiver, item.nSlot), bKept ? std::string(item.szItem) : std::string())
                << item.nSlot;
        }
        const std::vector<CMessageGiveItem*> gifts = Sent<CMessageGiveItem>();
        ASSERT_EQ(gifts.size(), c.nResult == CGameAIBase::ACTION_DONE ? 1u : 0u);
        if (!gifts.empty()) {
            EXPECT_EQ(gifts[0]->m_targetId, pTarget->m_id);
            EXPECT_EQ(gifts[0]->m_callerId, pGiver->m_id);
            EXPECT_EQ(gifts[0]->m_item.GetResRef(), CResRef(c.szItem));
        }
        EXPECT_EQ(pGiver->GiveItem(nullptr), CGameAIBase::ACTION_FAILED);
    }
}
