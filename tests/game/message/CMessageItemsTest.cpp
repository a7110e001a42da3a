// The item and equipment messages: body sizes, the round trip of each class from a sending object to
// a receiving one, what each run does to the receiving creature, the bodies from a peer that are
// refused, and the party gold kept within its 32 bits.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../creature/ItemHandlersBed.h"
#include "CGameContainer.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageDisplayText.h"
#include "CMessageGiveItem.h"
#include "CMessageHandler.h"
#include "CMessageMoveItemToQuickSlot.h"
#include "CMessagePartyGold.h"
#include "CMessagePlaySoundSet.h"
#include "CMessageRemoveItem.h"
#include "CMessageReplaceItem.h"
#include "CMessageSetEquipment.h"
#include "CMessageUseItemCharge.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "MessageFamilyBed.h"

namespace {

using ItemHandlersBed::At;
using ItemHandlersBed::Put;

// Both ends belong to the inventory, so 18 to 33 makes 16 slots. The full-inventory cases depend
// on this range matching the slots a given item may go to: one slot left out would be free and
// take the item.
constexpr int INVENTORY_FIRST = 18;
constexpr int INVENTORY_LAST = 33;

// The fixture plays both machines in one process. A message is built with the sender's id,
// marshalled to bytes and read back, and the remote id in those bytes resolves to the receiver. So
// a change made through a carried message shows on m_pReceiver, while the sender's own items stay
// as the test put them.
class CMessageItemsTest : public ::testing::Test {
protected:
    // The item records are passed in the constructor because m_bed is a member and takes the
    // callback when it is built. The ZZ names used by the tests, such as ZZSWORD, refer to these
    // records.
    CMessageItemsTest()
        : m_bed([](CreatureTestBed& bed) { ItemHandlersBed::RecordItems(bed); })
    {
    }

    void SetUp() override
    {
        // All three creatures come from the same creature template and differ in position, so a
        // difference in their slots comes from what a test puts there or a message does.
        m_pSender = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(100, 100));
        m_pReceiver = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 100));
        m_pFirst = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(300, 100));
        ASSERT_NE(m_pSender, nullptr);
        ASSERT_NE(m_pReceiver, nullptr);
        ASSERT_NE(m_pFirst, nullptr);
        // Ties remote id 1000 to the receiver. A message aimed at the sender carries 1000 in its
        // bytes, and the reading side looks it up and gets the receiver's id. Without this the
        // target would arrive as -1.
        m_bed.Map(*m_pSender, 1000, m_pReceiver->m_id);
        // Drops whatever the set-up queued, so that the counts taken through Handed start from
        // zero.
        Handler().m_lMessages.clear();
    }

    static CMessageHandler& Handler() { return g_pTavrelTessel->m_cMessageHandler; }

    // The messages of the class handed to the handler so far.
    template <class T> static std::vector<T*> Handed()
    {
        // The pointers are borrowed from the handler's list, which still owns the messages. They
        // must not be deleted or kept past a clear of m_lMessages. The order is that of the queue,
        // which the tests use when they read entry 0 or 1.
        std::vector<T*> found;
        for (auto& p : Handler().m_lMessages) {
            if (auto* pT = dynamic_cast<T*>(p.get())) {
                found.push_back(pT);
            }
        }
        return found;
    }

    // An item of the name as a sender holds it.
    static CItem Item(const char* szName, WORD nCount = 1, DWORD dwFlags = 0)
    {
        // The item is built with the given count and flags and then taken over through Set. The
        // flags that result can hold more than dwFlags: RoundTrips passes 0x8 and finds the
        // identified flag set as well.
        CItem item;
        CItem built(CResRef(szName), nCount, 0, 0, 0, dwFlags);
        item.Set(built);
        return item;
    }

    // The received form of the message marshalled on the sending machine.
    template <class T> static std::unique_ptr<T> Received(CMessage& message)
    {
        // Packet marshals the message to bytes and Receive builds a new object from them, so
        // nothing is shared with the original. Null comes back when the bytes were refused or when
        // they produced another class.
        std::unique_ptr<CMessage> p = MessageFamilyBed::Receive(MessageFamilyBed::Packet(message));
        T* pT = dynamic_cast<T*>(p.get());
        if (pT == nullptr) {
            return nullptr;
        }
        // Released after the cast has succeeded, so the object has one owner at a time. On a
        // failed cast p still holds the message and deletes it on return.
        p.release();
        return std::unique_ptr<T>(pT);
    }

    void FillInventory(CGameSprite& sprite, const char* szName, DWORD dwOwnFlags = 0)
    {
        // The upper bound is inclusive; stopping before slot 33 would leave one free slot, and a
        // given item would land there instead of forcing another one out.
        for (int n = INVENTORY_FIRST; n <= INVENTORY_LAST; n++) {
            Put(sprite, n, szName, 1, dwOwnFlags);
        }
    }

    // Declared ahead of the creature pointers, which point at creatures made through this bed. The
    // fixture does not delete them itself.
    MessageFamilyBed m_bed;
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
    CGameSprite* m_pFirst = nullptr;
};

TEST_F(CMessageItemsTest, BodySizes)
{
    // One id serves as caller and target in most rows. The sender is mapped to a remote id, so its
    // reference can be marshalled; 9999 stands for a target that no longer exists.
    const LONG id = m_pSender->m_id;
    // Each row makes its message through a function, so it is built when its turn comes. The sizes
    // add up from the parts: remove is 8 bytes of references and 2 of slot, 10 in all, and a
    // charge adds 2 for the amount and 2 for the ability, 14. An item name is sent at its real
    // length, so 21 grows to 28 with 7 characters. Replace adds the old name in a fixed 8 bytes,
    // 21 + 8 = 29.
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        size_t nSize;
    } rows[] = {
        { "give, empty name", [&] { return new CMessageGiveItem(CItem(), id, id); }, 21 },
        { "give, 7 characters", [&] { return new CMessageGiveItem(Item("ZZSWORD"), id, id); }, 28 },
        { "remove", [&] { return new CMessageRemoveItem(20, id, id); }, 10 },
        { "use a charge", [&] { return new CMessageUseItemCharge(20, 1, 0, id, id); }, 14 },
        { "replace, empty name", [&] { return new CMessageReplaceItem(CItem(), CResRef("ZZSWORD"), id, id); },
            29 },
        { "replace, 6 characters", [&] { return new CMessageReplaceItem(Item("ZZTWIN"), CResRef(), id, id); },
            35 },
        { "equipment, none", [&] { return new CMessageSetEquipment(nullptr, id, id); }, 13 },
        { "gold", [&] { return new CMessagePartyGold(1, 1, 40, -1, -1); }, 6 },
        { "give, target gone", [&] { return new CMessageGiveItem(Item("ZZSWORD"), id, 9999); }, 0 },
        { "equipment, target gone", [&] { return new CMessageSetEquipment(nullptr, id, 9999); }, 0 },
    };
    for (const auto& row : rows) {
        // The unique_ptr takes over the raw pointer from the factory, so the message is deleted at
        // the end of each pass, also when the size check fails.
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Body(*p).size(), row.nSize) << row.szWhat;
    }
    // Two more of the creature's items: entries of 15 + 7 and 15 + 6 bytes.
    CMessageSetEquipment before(m_pSender, id, id);
    // Measured before the two items are added, because the creature already has something equipped
    // and that entry is in the body too. Comparing the growth, 22 + 21 = 43 bytes, keeps the check
    // independent of what the template brings along.
    const size_t nBefore = MessageFamilyBed::Body(before).size();
    Put(*m_pSender, 36, "ZZSWORD");
    Put(*m_pSender, 7, "ZZRING");
    // A second message is needed: the first was built from the creature's items before the two
    // were put on.
    CMessageSetEquipment equipment(m_pSender, id, id);
    EXPECT_EQ(MessageFamilyBed::Body(equipment).size(), nBefore + 22u + 21u);
    // The older name is the same class.
    CMessageMoveItemToQuickSlot older(Item("ZZSWORD"), CResRef("ZZTWIN"), id, id);
    // 99 is the same subtype under which RefusedBodies sends the replace body, so a peer reads
    // both names as one message.
    EXPECT_EQ(older.GetMsgSubType(), 99);
}

// Every class from the sender's object to the receiver's, then run on the receiving machine.
TEST_F(CMessageItemsTest, RoundTrips)
{
    // The blocks below share one receiver and run in order. What one leaves behind is still there
    // for the next, and the equipment block near the end relies on that.
    const LONG id = m_pSender->m_id;
    COmnGame& game = m_bed.Game();

    CGameSprite& r = *m_pReceiver;
    {
        // The flag 0x8 is set on purpose: it has to survive the trip next to the identified flag,
        // which shows that the flags are sent and not rebuilt from the item's record.
        CMessageGiveItem give(Item("ZZSWORD", 1, 0x8), id, id);
        auto p = Received<CMessageGiveItem>(give);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_targetId, r.m_id);
        EXPECT_EQ(p->m_item.GetResRef(), CResRef("ZZSWORD"));
        // Built as an item read from a creature file: identified, its lore value being 0.
        EXPECT_EQ(p->m_item.GetFlags(), 0x8u | CItem::FLAG_IDENTIFIED);
        p->Run();
        EXPECT_EQ(At(r, INVENTORY_FIRST), "ZZSWORD");
        // Giving an item changes the slots, so Run queues an equipment message for the creature
        // that got it. The count of exactly 1 holds because this is the first block to run a
        // message after the list was cleared.
        ASSERT_EQ(Handed<CMessageSetEquipment>().size(), 1u);
        EXPECT_EQ(Handed<CMessageSetEquipment>()[0]->m_targetId, r.m_id);
    }
    {
        // The item is put on the receiver directly; the message carries a slot number and no item.
        // Taking it from slot 20 leaves the receiver's other slots alone.
        Put(r, 20, "ZZSTAY");
        CMessageRemoveItem remove(20, id, id);
        auto p = Received<CMessageRemoveItem>(remove);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_nSlot, 20);
        p->Run();
        EXPECT_EQ(At(r, 20), "");
    }
    {
        // Three charges less an amount of 1 leaves 2, and because some are left the wand stays in
        // its slot. The used-up case is in EdgeCases.
        Put(r, 21, "ZZWAND", 3);
        CMessageUseItemCharge use(21, 1, 0, id, id);
        auto p = Received<CMessageUseItemCharge>(use);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_nSlot, 21);
        EXPECT_EQ(p->m_nAmount, 1);
        EXPECT_EQ(p->m_nAbility, 0);
        p->Run();
        ASSERT_EQ(At(r, 21), "ZZWAND");
        EXPECT_EQ(r.m_equipment.m_items[21]->GetUsageCount(0), 2);
    }
    {
        Put(r, 36, "ZZBOW");
        // Binds a quick weapon button to the slot that is about to change. After the replacement
        // the button must read -1, so that it does not go on pointing at an item that has been
        // exchanged.
        r.m_quickWeapons[1].m_abilityId.m_slot = 36;
        // The first argument is the new item, the second the name to look for. The receiver holds
        // ZZBOW in slot 36, so the search ends there and ZZTWIN takes that same slot.
        CMessageReplaceItem replace(Item("ZZTWIN"), CResRef("ZZBOW"), id, id);
        auto p = Received<CMessageReplaceItem>(replace);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_item.GetResRef(), CResRef("ZZTWIN"));
        EXPECT_EQ(p->m_resRef, CResRef("ZZBOW"));
        p->Run();
        EXPECT_EQ(At(r, 36), "ZZTWIN");
        EXPECT_EQ(r.m_quickWeapons[1].m_abilityId.m_slot, -1);
    }
    {
        // Three kinds of content are covered: a ring, a stack whose count of 12 must travel, and a
        // weapon.
        ItemHandlersBed::Put(*m_pSender, 7, "ZZRING");
        ItemHandlersBed::Put(*m_pSender, 11, "ZZARROW", 12);
        ItemHandlersBed::Put(*m_pSender, 37, "ZZSWORD");
        CMessageSetEquipment equipment(m_pSender, id, id);
        auto p = Received<CMessageSetEquipment>(equipment);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->m_equipment.m_items[11], nullptr);
        // The received message must hold items of its own. Were the pointers equal, two owners
        // would share one item, and deleting it through one would leave the other with a dangling
        // pointer.
        EXPECT_NE(p->m_equipment.m_items[11], m_pSender->m_equipment.m_items[11]);
        EXPECT_EQ(p->m_equipment.m_items[11]->m_useCount1, 12);
        p->Run();
        // Comparing all slots also proves the clearing. The earlier blocks left a wand in slot 21
        // and ZZTWIN in slot 36 of the receiver, and the sender was given nothing there, so both
        // must be gone.
        for (int n = 0; n < CGameSpriteEquipment::NUM_SLOTS; n++) {
            EXPECT_EQ(At(r, n), At(*m_pSender, n)) << n;
        }
        EXPECT_EQ(r.m_equipment.m_items[11]->m_useCount1, 12);
    }
    {
        // Mode 1 adds the amount: 100 and -40 give 60.
        game.m_gameSave.m_nPartyGold = 100;
        // The ids 5 and 5 are there to show that they are not sent. The body is 6 bytes of mode,
        // feedback and amount, and the receiving side sets both ids to -1.
        CMessagePartyGold gold(1, 1, -40, 5, 5);
        auto p = Received<CMessagePartyGold>(gold);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_nAmount, -40);
        EXPECT_EQ(p->m_nMode, 1);
        EXPECT_EQ(p->m_bFeedback, 1);
        EXPECT_EQ(p->m_targetId, -1);
        EXPECT_EQ(p->m_callerId, -1);
        p->Run();
        EXPECT_EQ(game.m_gameSave.m_nPartyGold, 60u);
    }
}

// The edge cases of the item messages, each on a fresh receiver.
TEST_F(CMessageItemsTest, EdgeCases)
{
    COmnGame& game = m_bed.Game();
    // Each row gets a creature of its own from the loop below, but the sender, the game object and
    // the portraits are shared. A row that changes one of those puts it back at its end. An ASSERT
    // that fails inside a row returns from that function, and the next row still runs.
    const struct {
        const char* szWhat;
        std::function<void(CGameSprite&)> check;
    } rows[] = {
        { "no items empties every slot, worn ones unequipped",
            [&](CGameSprite& r) {
                // Slot 1 stands for something worn and slot 20 for something carried; the two
                // leave the creature in different ways, since a worn item is also unequipped.
                Put(r, 1, "ZZRING");
                Put(r, 20, "ZZSTAY");
                // A null creature gives a message with no entries. The receiver reads that as an
                // order to empty its slots, not as nothing to do.
                CMessageSetEquipment none(nullptr, m_pSender->m_id, m_pSender->m_id);
                ASSERT_TRUE(MessageFamilyBed::Carry(none));
                EXPECT_EQ(At(r, 1), "");
                EXPECT_EQ(At(r, 20), "");
            } },
        { "equal items change nothing",
            [&](CGameSprite& r) {
                Put(*m_pSender, 20, "ZZSTAY");
                CMessageSetEquipment first(m_pSender, m_pSender->m_id, m_pSender->m_id);
                ASSERT_TRUE(MessageFamilyBed::Carry(first));
                // The pointer is remembered because the name alone would not tell whether the item
                // was kept or deleted and built again. Equal content must leave the very same
                // object in the slot.
                CItem* pKept = r.m_equipment.m_items[20];
                ASSERT_NE(pKept, nullptr);
                CMessageSetEquipment same(m_pSender, m_pSender->m_id, m_pSender->m_id);
                ASSERT_TRUE(MessageFamilyBed::Carry(same));
                EXPECT_EQ(r.m_equipment.m_items[20], pKept);
                // A null name empties the slot, so that this item does not travel with the
                // equipment messages of later rows.
                Put(*m_pSender, 20, nullptr);
            } },
        { "a stackable item with count 0 arrives with 1",
            [&](CGameSprite& r) {
                // The sender really holds a stack of 0. The receiver must not end up with an empty
                // stack, so the count is raised to 1.
                Put(*m_pSender, 11, "ZZARROW", 0);
                CMessageSetEquipment arrows(m_pSender, m_pSender->m_id, m_pSender->m_id);
                ASSERT_TRUE(MessageFamilyBed::Carry(arrows));
                ASSERT_EQ(At(r, 11), "ZZARROW");
                EXPECT_EQ(r.m_equipment.m_items[11]->m_useCount1, 1);
                Put(*m_pSender, 11, nullptr);
            } },
        { "more charges used than held: 0, the used-up item handled",
            [&](CGameSprite& r) {
                // One charge less 5 would be -4; the count stops at 0 instead. Reaching 0 starts
                // the handling of a used-up item, which for ZZMORPH puts ZZEMPTY in its place.
                Put(r, 22, "ZZMORPH", 1);
                CMessageUseItemCharge use(22, 5, 0, m_pSender->m_id, m_pSender->m_id);
                ASSERT_TRUE(MessageFamilyBed::Carry(use));
                EXPECT_EQ(At(r, 22), "ZZEMPTY");
            } },
        { "amount 0 keeps the count",
            [&](CGameSprite& r) {
                Put(r, 22, "ZZWAND", 3);
                // With amount 0 the count stays 3, yet the run still goes through to its end and
                // queues the equipment message.
                CMessageUseItemCharge use(22, 0, 0, m_pSender->m_id, m_pSender->m_id);
                ASSERT_TRUE(MessageFamilyBed::Carry(use));
                EXPECT_EQ(r.m_equipment.m_items[22]->GetUsageCount(0), 3);
                EXPECT_EQ(Handed<CMessageSetEquipment>().size(), 1u);
            } },
        { "a slot outside 0-38 does not reach the creature",
            [&](CGameSprite& r) {
                // Run directly with the receiver's own id, without the trip through bytes. The
                // target does exist, so the missing equipment message can only come from the slot:
                // 38 is the last valid one and 39 the first beyond it.
                CMessageUseItemCharge use(39, 1, 0, r.m_id, r.m_id);
                use.Run();
                EXPECT_TRUE(Handed<CMessageSetEquipment>().empty());
            } },
        { "removing from an empty slot still announces the equipment",
            [&](CGameSprite& /*r*/) {
                // Slot 25 was never filled on this new creature. The message is queued whether or
                // not something was removed, so other machines still get the current state.
                CMessageRemoveItem remove(25, m_pSender->m_id, m_pSender->m_id);
                ASSERT_TRUE(MessageFamilyBed::Carry(remove));
                EXPECT_EQ(Handed<CMessageSetEquipment>().size(), 1u);
            } },
        { "removing the wielded weapon wields the best melee weapon",
            [&](CGameSprite& r) {
                // Two melee weapons, so that one is left to fall back on. Slot 37 has to be
                // selected first, and the ASSERT after it makes sure the change to 35 comes from
                // the removal.
                Put(r, 35, "ZZTWIN");
                Put(r, 37, "ZZSWORD");
                r.SelectWeaponAbility(37, 0, FALSE, FALSE);
                ASSERT_EQ(r.m_equipment.m_selectedWeapon, 37);
                CMessageRemoveItem remove(37, m_pSender->m_id, m_pSender->m_id);
                ASSERT_TRUE(MessageFamilyBed::Carry(remove));
                EXPECT_EQ(r.m_equipment.m_selectedWeapon, 35);
            } },
        { "a familiar's item is given to the first character as well",
            [&](CGameSprite& r) {
                // The list stores creature ids cast to pointers, not addresses. The entry must not
                // be dereferenced, and the cast goes through intptr_t so that the integer has the
                // width of a pointer.
                game.m_lstFamiliars.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(r.m_id)));
                // Portrait 0 names the first character, to whom the second gift is sent.
                game.m_characterPortraits[0] = m_pFirst->m_id;
                CMessageGiveItem give(Item("ZZRING"), m_pSender->m_id, m_pSender->m_id);
                ASSERT_TRUE(MessageFamilyBed::Carry(give));
                // Taken out again before the checks, so that no later creature is treated as a
                // familiar if a check fails.
                game.m_lstFamiliars.RemoveAll();
                EXPECT_EQ(At(r, INVENTORY_FIRST), "ZZRING");
                const auto gifts = Handed<CMessageGiveItem>();
                // The second gift is found in the queue and is not run here, so the test reads its
                // target and caller instead of looking in the first character's slots.
                ASSERT_EQ(gifts.size(), 1u);
                EXPECT_EQ(gifts[0]->m_targetId, m_pFirst->m_id);
                EXPECT_EQ(gifts[0]->m_callerId, r.m_id);
                EXPECT_EQ(gifts[0]->m_item.GetResRef(), CResRef("ZZRING"));
                game.m_characterPortraits[0] = -1;
            } },
        { "a full inventory: slot 18 taken, its item to the ground, no equipment message",
            [&](CGameSprite& r) {
                FillInventory(r, "ZZSTAY");
                // Makes the receiver a party member. That adds the second sound message; the row
                // after this one has a full inventory too, but no portrait, and gets a single one.
                game.m_characterPortraits[0] = r.m_id;
                CMessageGiveItem give(Item("ZZRING"), m_pSender->m_id, m_pSender->m_id);
                ASSERT_TRUE(MessageFamilyBed::Carry(give));
                game.m_characterPortraits[0] = -1;
                // The new item goes to slot 18 and slot 19 keeps its old one, so exactly one item
                // is forced out. That no equipment message follows is part of the expected result.
                EXPECT_EQ(At(r, INVENTORY_FIRST), "ZZRING");
                EXPECT_EQ(At(r, INVENTORY_FIRST + 1), "ZZSTAY");
                EXPECT_TRUE(Handed<CMessageSetEquipment>().empty());
                // The feedback's own line, and the party member's.
                ASSERT_EQ(Handed<CMessagePlaySoundSet>().size(), 2u);
                EXPECT_EQ(Handed<CMessagePlaySoundSet>()[1]->m_nSoundType, 40);
            } },
        { "a full inventory and an item with ITM flag 1: the first slot without it",
            [&](CGameSprite& r) {
                // The inventory is filled with items that have the flag, apart from slot 25. The
                // search has to pass over 18 to 24 and take 25, whose ZZMOVE lacks it.
                FillInventory(r, "ZZMOVE1");
                Put(r, 25, "ZZMOVE");
                CMessageGiveItem give(Item("ZZMOVE1"), m_pSender->m_id, m_pSender->m_id);
                ASSERT_TRUE(MessageFamilyBed::Carry(give));
                EXPECT_EQ(At(r, 25), "ZZMOVE1");
                EXPECT_EQ(Handed<CMessagePlaySoundSet>().size(), 1u);
            } },
        { "replacing a name not carried: the first free inventory slot",
            [&](CGameSprite& r) {
                // Slot 18 is blocked so that the result can be told from a fixed slot: the first
                // free one is now 19.
                Put(r, INVENTORY_FIRST, "ZZSTAY");
                CMessageReplaceItem replace(
                    Item("ZZTWIN"), CResRef("ZZNONE"), m_pSender->m_id, m_pSender->m_id);
                ASSERT_TRUE(MessageFamilyBed::Carry(replace));
                EXPECT_EQ(At(r, INVENTORY_FIRST + 1), "ZZTWIN");
                EXPECT_EQ(Handed<CMessageSetEquipment>().size(), 1u);
            } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szWhat);
        // The new creature starts without the slots, selections and buttons that earlier rows
        // changed, so the order of the rows does not matter for it.
        CGameSprite* p = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(400, 100));
        ASSERT_NE(p, nullptr);
        // The remote id is derived from the creature's id, so no two rows share one: a creature
        // with id 12 is entered as 2012.
        m_bed.Game().m_cRemoteObjectArray.Add(
            MessageFamilyBed::SENDER_PLAYER, 2000 + p->m_id, p->m_id, FALSE);
        // Points the sender at the new entry. Without this line its messages would still reach the
        // creature of the row before.
        m_pSender->m_remoteObjectId = 2000 + p->m_id;
        // Clears what the previous row and the making of this creature queued, so the counts in
        // the row start from zero.
        Handler().m_lMessages.clear();
        row.check(*p);
    }
}

// Gold: added and set in 64 bits and kept within 0 ... 0xFFFFFFFF; the feedback line only outside
// a session or on the host; only this machine in arena mode.
TEST_F(CMessageItemsTest, PartyGold)
{
    COmnGame& game = m_bed.Game();
    // Mode 1 adds, the others set. 300 - 500 is -200 and becomes 0; 0xFFFFFF00 + 0x7FFFFFFF does
    // not fit in 32 bits and stops at 0xFFFFFFFF. Mode 2 with -5 ends at 0, where adding would
    // have given 10 - 5 = 5. The last row lies above the signed range and must pass unchanged, as
    // 0xFFFFFF10.
    const struct {
        DWORD nBefore;
        BYTE nMode;
        LONG nAmount;
        DWORD nAfter;
    } rows[] = {
        { 300, 1, -500, 0 },
        { 300, 0, 750, 750 },
        { 0xFFFFFF00u, 1, 0x7FFFFFFF, 0xFFFFFFFFu },
        { 10, 1, INT32_MIN, 0 },
        { 10, 2, -5, 0 },
        { 0xFFFFFF00u, 1, 0x10, 0xFFFFFF10u },
    };
    for (const auto& row : rows) {
        game.m_gameSave.m_nPartyGold = row.nBefore;
        // Feedback is off here, so the loop is about the sum alone. The ids are -1 because the
        // gold belongs to the party and needs no target.
        CMessagePartyGold gold(0, row.nMode, row.nAmount, -1, -1);
        gold.Run();
        EXPECT_EQ(game.m_gameSave.m_nPartyGold, row.nAfter) << row.nAmount;
    }
    // Covers a machine alone, a host and a client. The client changes its gold but adds no line of
    // its own.
    const struct {
        BOOL bSession;
        BOOL bHost;
        size_t nLines;
    } feedback[] = { { FALSE, FALSE, 1 }, { TRUE, TRUE, 1 }, { TRUE, FALSE, 0 } };
    for (const auto& row : feedback) {
        m_bed.OpenSession(row.bSession);
        m_bed.SetHosting(row.bHost);
        // Must come before each run, as the lines of the earlier passes would otherwise be counted
        // again.
        Handler().m_lMessages.clear();
        CMessagePartyGold gold(1, 1, 25, -1, -1);
        gold.Run();
        EXPECT_EQ(Handed<CMessageDisplayText>().size(), row.nLines) << row.bSession << row.bHost;
    }
    // Leaves the session, so that the type below is asked for outside one.
    m_bed.OpenSession(FALSE);
    CMessagePartyGold gold(1, 1, 25, -1, -1);
    EXPECT_EQ(gold.GetCommType(), 4);
    // The same message object answers 4 and then 6, so the type follows the arena flag at the
    // moment of the call and is not fixed when the message is built.
    game.m_gameSave.m_bArenaMode = 1;
    EXPECT_EQ(gold.GetCommType(), 6);
    game.m_gameSave.m_bArenaMode = 0;
}

// Bodies from a peer that are refused with one log line and change nothing.
TEST_F(CMessageItemsTest, RefusedBodies)
{
    // One valid body is made per class first. A row then damages a copy in one respect, and the
    // valid originals are sent unchanged at the end.
    const LONG id = m_pSender->m_id;
    CMessageGiveItem giveMessage(Item("ZZSWORD"), id, id);
    const std::vector<BYTE> give = MessageFamilyBed::Body(giveMessage);
    CMessageRemoveItem removeMessage(20, id, id);
    const std::vector<BYTE> remove = MessageFamilyBed::Body(removeMessage);
    // Ability 2 is accepted in the last loop and 3 is refused in the table, so the two together
    // mark the upper limit.
    CMessageUseItemCharge useMessage(20, 1, 2, id, id);
    const std::vector<BYTE> use = MessageFamilyBed::Body(useMessage);
    CMessageReplaceItem replaceMessage(Item("ZZTWIN"), CResRef("ZZSWORD"), id, id);
    const std::vector<BYTE> replace = MessageFamilyBed::Body(replaceMessage);
    // These items give the equipment body entries whose places are known: slot 7 first, slot 20
    // last, and slot 10 between them.
    Put(*m_pSender, 7, "ZZRING");
    Put(*m_pSender, 20, "ZZSTAY");
    CMessageSetEquipment equipmentMessage(m_pSender, id, id);
    const std::vector<BYTE> equipment = MessageFamilyBed::Body(equipmentMessage);
    // Offsets in the equipment body: the count, the weapon slot, the first and second entries
    // (slot 7, then the creature's fist in slot 10).
    const size_t nCount = 8;
    const size_t nWeapon = 10;
    const size_t nFirst = 13;
    // An entry is 15 bytes plus its name, and ZZRING has 6 characters: 13 + 15 + 6 = 34.
    const size_t nSecond = nFirst + 15 + 6;
    // Checks the computed offset before it is used. If the creature came with other items, the
    // rows below would damage the wrong bytes and prove nothing.
    ASSERT_EQ(equipment[nSecond], 10);
    CMessagePartyGold goldMessage(1, 1, 5, -1, -1);
    const std::vector<BYTE> gold = MessageFamilyBed::Body(goldMessage);

    const struct {
        const char* szWhat;
        BYTE nSubtype;
        const std::vector<BYTE>& body;
        std::function<void(std::vector<BYTE>&)> spoil;
    } rows[] = {
        { "item name of 9", 2, give,
            [](std::vector<BYTE>& b) {
                // The two references take bytes 0 to 7, so byte 8 is the length of the item's
                // name. A resource name has at most 8 characters.
                b[8] = 9;
                b.insert(b.begin() + 9, 'Q');
            } },
        { "give trailing", 2, give, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "give short", 2, give, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "remove slot 39", 34, remove, [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 8, 39); } },
        { "remove slot -1", 34, remove, [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 8, 0xFFFF); } },
        { "ability 3", 88, use, [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 12, 3); } },
        { "ability -1", 88, use, [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 12, 0xFFFF); } },
        { "use trailing", 88, use, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "replace name of 9", 99, replace,
            [](std::vector<BYTE>& b) {
                b[8] = 9;
                b.insert(b.begin() + 9, 'Q');
            } },
        { "replace without its name", 99, replace, [](std::vector<BYTE>& b) { b.resize(b.size() - 8); } },
        { "equipment count 40", 55, equipment,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nCount, 40); } },
        { "equipment count -1", 55, equipment,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nCount, 0xFFFF); } },
        { "equipment count past the entries", 55, equipment,
            [&](std::vector<BYTE>& b) {
                // Announces one entry more than the body holds, so reading runs out of bytes at
                // the last one. The low byte is enough, as the count is far below 255.
                MessageFamilyBed::Put16(b, nCount, static_cast<WORD>(b[nCount] + 1));
            } },
        { "weapon slot 39", 55, equipment, [&](std::vector<BYTE>& b) { b[nWeapon] = 39; } },
        { "slot 39", 55, equipment, [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nSecond, 39); } },
        { "slot -1", 55, equipment,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nFirst, 0xFFFF); } },
        { "slot given twice", 55, equipment,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nSecond, 7); } },
        { "slots falling", 55, equipment,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, nSecond, 3); } },
        { "equipment item name of 9", 55, equipment,
            [&](std::vector<BYTE>& b) {
                // Within an entry the slot takes 2 bytes, so the length of the name is at offset
                // 2.
                b[nFirst + 2] = 9;
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(nFirst) + 3, 'Q');
            } },
        { "equipment trailing", 55, equipment, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "gold short", 31, gold, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "gold trailing", 31, gold, [](std::vector<BYTE>& b) { b.push_back(0); } },
    };
    for (const auto& row : rows) {
        // A copy, because several rows start from the same body and the last loop needs it
        // undamaged.
        std::vector<BYTE> body = row.body;
        row.spoil(body);
        // Made anew for each row, so the lines counted below belong to this body alone.
        ErrLogCapture log;
        EXPECT_EQ(MessageFamilyBed::Receive(MessageFamilyBed::Packet(row.nSubtype, body)), nullptr)
            << row.szWhat;
        const std::string sLog = log.LogText();
        size_t nLines = 0;
        // Counts the matches instead of asking whether there is one: a body reported twice, by a
        // class and again by its base for instance, would fail here.
        for (size_t n = sLog.find("::Unmarshal:"); n != std::string::npos;
             n = sLog.find("::Unmarshal:", n + 1)) {
            nLines++;
        }
        EXPECT_EQ(nLines, 1u) << row.szWhat << "\n" << sLog;
    }
    // The counterpart to the table: the same bodies undamaged must be accepted. Otherwise a wrong
    // subtype or reference could cause all the refusals above.
    for (const std::pair<BYTE, const std::vector<BYTE>*>& ok :
        std::vector<std::pair<BYTE, const std::vector<BYTE>*>> { { 2, &give }, { 34, &remove }, { 88, &use },
            { 99, &replace }, { 55, &equipment }, { 31, &gold } }) {
        EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(ok.first, *ok.second)), nullptr)
            << int(ok.first);
    }
}

// A received equipment whose target is unknown here or gone at its run changes nothing and keeps
// nothing (the sanitizer build finds a leaked item).
TEST_F(CMessageItemsTest, EquipmentForNoCreatureIsDeleted)
{
    Put(*m_pSender, 20, "ZZSTAY");
    // 4242 is entered nowhere, so the target arrives as -1. The body is still accepted and its
    // items are read, which leaves the message as their owner when Run finds no creature.
    m_pSender->m_remoteObjectId = 4242;
    CMessageSetEquipment unknown(m_pSender, m_pSender->m_id, m_pSender->m_id);
    auto p = Received<CMessageSetEquipment>(unknown);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_targetId, -1);
    ASSERT_NE(p->m_equipment.m_items[20], nullptr);
    EXPECT_FALSE(p->Run());
    EXPECT_EQ(At(*m_pReceiver, 20), "");

    m_pSender->m_remoteObjectId = 1000;
    CMessageSetEquipment gone(m_pSender, m_pSender->m_id, m_pSender->m_id);
    auto q = Received<CMessageSetEquipment>(gone);
    ASSERT_NE(q, nullptr);
    // Changed after the receipt to act out a creature that disappears while its message waits in
    // the queue.
    q->m_targetId = 9999;
    EXPECT_FALSE(q->Run());

    // A reference that names an object of another kind (a peer's bytes may): nothing happens.
    CGameContainer* pPile = CGameContainer::CreatePile(&m_bed.Bed().Area(), CRect(400, 100, 417, 113));
    ASSERT_NE(pPile, nullptr);
    // The message named gone is marshalled a second time, which works because marshalling leaves
    // its items in place.
    auto r = Received<CMessageSetEquipment>(gone);
    ASSERT_NE(r, nullptr);
    // The id is valid but belongs to a pile. Run has to check the kind of the object before it
    // treats it as a creature; the pile must stay empty.
    r->m_targetId = pPile->GetId();
    EXPECT_FALSE(r->Run());
    EXPECT_TRUE(pPile->m_lstItems.IsEmpty());

    // The sending machine's message points at the creature's own items and never runs there.
    CMessageSetEquipment own(m_pSender, m_pSender->m_id, m_pSender->m_id);
    // The target exists here, so Run must refuse because the message does not own its items.
    // Installing them would set the creature's slots from the very pointers being replaced.
    EXPECT_FALSE(own.Run());
    EXPECT_EQ(At(*m_pSender, 20), "ZZSTAY");
}

} // namespace
