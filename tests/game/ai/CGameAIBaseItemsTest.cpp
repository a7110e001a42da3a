// CGameAIBase: items made for an object or handed to a creature, where an item an object receives
// ends up, and the items taken from the party.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "StatusFamilyBed.h"

#include "CGameContainer.h"
#include "CGameObjectArrayTestHooks.h"
#include "CItem.h"
#include "CMessageGiveItem.h"
#include "CMessageMoveItemToQuickSlot.h"
#include "CMessageRemoveItem.h"
#include "CStoWriter.h"
#include "CTavrelTessel.h"
#include "CVariable.h"

using namespace StatusFamily;

namespace {

// A bag's contents as a store record.
std::vector<BYTE> BagStore(const std::vector<std::pair<const char*, DWORD>>& aItems)
{
    CStoWriter::SStore sto;
    sto.nType = 5;
    sto.nCapacity = 0;
    for (const auto& entry : aItems) {
        CStoWriter::SItem item;
        item.sName = entry.first;
        item.nCount = entry.second;
        item.nFlags = CItem::FLAG_IDENTIFIED;
        sto.aItems.push_back(item);
    }
    std::vector<BYTE> aBytes;
    std::string sError;
    EXPECT_TRUE(CStoWriter::Build(sto, aBytes, sError)) << sError;
    return aBytes;
}

// A table of item names (the first column), with a default value.
std::vector<BYTE> NameTable(const char* szDefault, const std::vector<const char*>& aNames)
{
    std::string s = "2DA V1.0\n";
    s += szDefault;
    s += "\n        ITEM\n";
    int n = 0;
    for (const char* szName : aNames) {
        s += "ROW" + std::to_string(n++) + "    " + szName + "\n";
    }
    return std::vector<BYTE>(s.begin(), s.end());
}

std::string Name(const CItem* pItem)
{
    return pItem != nullptr ? std::string(pItem->GetResRef().GetTerminated().c_str()) : std::string("-");
}

class CGameAIBaseItemsTest : public CBed {
protected:
    void SetUp() override
    {
        ItemPresets::RecordAll(m_bed.Set());
        const SItmFile bag = ItemPresets::Item("DMBAG");
        m_bed.Set().Record("ZZBAGA", "ITM", ItemPresets::Bytes(bag));
        m_bed.Set().Record("ZZBAGA", "STO", BagStore({ { "DMGEM", 2 } }));
        m_bed.Set().Record("ZZBAGB", "ITM", ItemPresets::Bytes(bag));
        m_bed.Set().Record("ZZBAGB", "STO", BagStore({ { "DMGEM", 1 } }));
        // Bags keep what is taken from them: each row of a table uses bags of its own.
        for (const char* szBag : { "ZZBAGC", "ZZBAGD" }) {
            m_bed.Set().Record(szBag, "ITM", ItemPresets::Bytes(bag));
            m_bed.Set().Record(szBag, "STO", BagStore({ { "DMGEM", 1 } }));
        }
        m_bed.Set().Record(
            "ZZTAKE", "2DA", NameTable("DMROCK", { "DMCOIN", "DMGEM", "DMRING", "DMSAGE", "DMFREE" }));
        m_bed.Set().Record("ZZNONE2", "2DA", NameTable("dmrock", { "DMPLAIN" }));
        m_bed.Build();
        m_bed.SetClock(FALSE);
        m_pFirst = Creature(CPoint(100, 100), 2, TRUE);
        m_pSecond = Creature(CPoint(400, 100), 2, TRUE);
        m_pTaker = Creature(CPoint(120, 100));
        const CPoint ptDoor(300, 300);
        m_pDoor = Object(CGameObject::TYPE_DOOR, &ptDoor);
        Messages().clear();
    }

    void TearDown() override { GameObjectArrayResetTestHooks(Game().m_cObjectArray); }

    static std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }
    static void RunMessages() { g_pTavrelTessel->m_cMessageHandler.AsynchronousUpdate(); }

    template <class T> static std::vector<const T*> Sent()
    {
        std::vector<const T*> a;
        for (const auto& pMessage : Messages()) {
            if (const auto* p = dynamic_cast<const T*>(pMessage.get())) {
                a.push_back(p);
            }
        }
        return a;
    }

    static SHORT Run(CGameAIBase* pObject, const CAIAction& action)
    {
        pObject->SetCurrAction(action);
        return pObject->ExecuteAction();
    }
    // The same with the object table answering nAnswer to the first request of the action.
    SHORT RunAnswering(CGameAIBase* pObject, const CAIAction& action, BYTE nAnswer)
    {
        pObject->SetCurrAction(action);
        GameObjectArrayInjectAnswers(Game().m_cObjectArray, { nAnswer });
        const SHORT nResult = pObject->ExecuteAction();
        GameObjectArrayResetTestHooks(Game().m_cObjectArray);
        return nResult;
    }
    static CAIAction Action(SHORT nId, LONG n, const char* sz1 = "", const char* sz2 = "")
    {
        CAIAction action(nId);
        action.m_specificID = n;
        action.m_string1 = sz1;
        action.m_string2 = sz2;
        return action;
    }

    static void Give(CGameSprite* pSprite, INT nSlot, const char* szItem, WORD nCount = 1)
    {
        delete pSprite->m_equipment.m_items[nSlot];
        pSprite->m_equipment.m_items[nSlot]
            = new CItem(CResRef(szItem), nCount, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    }
    static void Clear(CGameSprite* pSprite)
    {
        for (CItem*& pItem : pSprite->m_equipment.m_items) {
            delete pItem;
            pItem = nullptr;
        }
    }
    static std::string At(CGameSprite* pSprite, INT nSlot)
    {
        return Name(pSprite->m_equipment.m_items[nSlot]);
    }
    static WORD CountAt(CGameSprite* pSprite, INT nSlot)
    {
        CItem* pItem = pSprite->m_equipment.m_items[nSlot];
        return pItem != nullptr ? pItem->m_useCount1 : 0;
    }
    // The number of items of that name in every slot (stacks by their amount).
    static INT Holds(CGameSprite* pSprite, const char* szItem) { return pSprite->CountItem(CResRef(szItem)); }

    // The ground pile under a point, or null.
    CGameContainer* PileAt(const CPoint& pt)
    {
        const LONG id = m_bed.Area().GetPileAtPoint(pt);
        CGameObject* pObject = nullptr;
        if (id == CGameObjectArray::INVALID_INDEX
            || Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
                != CGameObjectArray::SUCCESS) {
            return nullptr;
        }
        Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        return dynamic_cast<CGameContainer*>(pObject);
    }

    void Variable(const char* szName, LONG nValue)
    {
        CVariable variable;
        memcpy(variable.m_name, szName, strlen(szName));
        variable.m_nValue = nValue;
        ASSERT_TRUE(Game().m_variables.AddKey(variable));
    }

    CGameSprite* m_pFirst = nullptr;
    CGameSprite* m_pSecond = nullptr;
    CGameSprite* m_pTaker = nullptr;
    CTestObject* m_pDoor = nullptr;
};

// 82 and 256 put a new item where the acting object keeps items.
TEST_F(CGameAIBaseItemsTest, CreatedItemsGoWhereTheObjectKeepsThem)
{
    // 256 with 70,000: a stack of 65,535 now, the rest (as an 82) on the next tick.
    Variable("ZZMANY", 70000);
    EXPECT_EQ(Run(m_pTaker, Action(256, 0, "GLOBALZZMANY", "DMARROW")), 0);
    EXPECT_EQ(At(m_pTaker, 34), "DMARROW") << "outside the party the slots fill from 34 down";
    EXPECT_EQ(CountAt(m_pTaker, 34), 65535);
    EXPECT_EQ(m_pTaker->m_curAction.m_actionID, 82);
    EXPECT_EQ(m_pTaker->m_curAction.m_specificID, 4465);
    EXPECT_EQ(m_pTaker->m_curAction.m_string1, CString("DMARROW"));
    EXPECT_EQ(m_pTaker->ExecuteAction(), -1);
    EXPECT_EQ(At(m_pTaker, 33), "DMARROW");
    EXPECT_EQ(CountAt(m_pTaker, 33), 4465);
    // A missing variable: a stack of 0.
    EXPECT_EQ(Run(m_pTaker, Action(256, 7, "GLOBALZZNOPE", "DMARROW")), -1);
    EXPECT_EQ(At(m_pTaker, 32), "DMARROW");
    EXPECT_EQ(CountAt(m_pTaker, 32), CItem(CResRef("DMARROW"), 0, 0, 0, 0, 0).m_useCount1)
        << "made with the count 0";
    // An unknown item makes nothing.
    EXPECT_EQ(Run(m_pTaker, Action(82, 1, "ZZNONE")), -2);
    EXPECT_EQ(At(m_pTaker, 31), "-");

    // A party member fills its inventory from slot 18 up.
    EXPECT_EQ(Run(m_pFirst, Action(82, 1, "DMGEM")), -1);
    EXPECT_EQ(Run(m_pFirst, Action(82, 1, "DMCOIN")), -1);
    EXPECT_EQ(At(m_pFirst, 18), "DMGEM");
    EXPECT_EQ(At(m_pFirst, 19), "DMCOIN");
    EXPECT_EQ(At(m_pFirst, 34), "-");

    // A full party member: the item lies in the ground pile at its feet, and the action fails.
    for (INT n = 18; n <= 33; n++) {
        Give(m_pSecond, n, "DMROCK");
    }
    EXPECT_EQ(Run(m_pSecond, Action(82, 1, "DMGEM")), -2);
    // A door drops the item into the ground pile at its position.
    EXPECT_EQ(Run(m_pDoor, Action(82, 1, "DMSAGE")), -1);
    RunMessages();
    CGameContainer* pMemberPile = PileAt(m_pSecond->GetPos());
    ASSERT_NE(pMemberPile, nullptr);
    EXPECT_NE(pMemberPile->FindItem(CResRef("DMGEM")), -1);
    CGameContainer* pDoorPile = PileAt(m_pDoor->GetPos());
    ASSERT_NE(pDoorPile, nullptr);
    EXPECT_NE(pDoorPile->FindItem(CResRef("DMSAGE")), -1);
    EXPECT_NE(pDoorPile, pMemberPile);
}

// Where AddItemToInventory puts the item and its copies.
TEST_F(CGameAIBaseItemsTest, ReceivedItemsAndTheirCopies)
{
    struct SRow {
        const char* szWhat;
        CGameSprite* pReceiver;
        BOOL bDirect;
        INT aSlots[3]; // the two copies, then the item itself
    };
    const SRow aRows[] = {
        { "outside the party, from 34 down", m_pTaker, TRUE, { 34, 33, 32 } },
        { "a party member, from 18 up", m_pFirst, TRUE, { 18, 19, 20 } },
        { "a party member under exclusive access", m_pSecond, FALSE, { 18, 19, 20 } },
    };
    for (const SRow& row : aRows) {
        SCOPED_TRACE(row.szWhat);
        CItem* pItem = new CItem(CResRef("DMGEM"), 1, 0, 0, 0, 0);
        EXPECT_TRUE(row.pReceiver->AddItemToInventory(pItem, row.bDirect, TRUE, 3, FALSE));
        for (INT nSlot : row.aSlots) {
            EXPECT_EQ(At(row.pReceiver, nSlot), "DMGEM") << nSlot;
            EXPECT_NE(row.pReceiver->m_equipment.m_items[nSlot]->GetFlags() & 0x2, 0u) << nSlot;
        }
        EXPECT_EQ(row.pReceiver->m_equipment.m_items[row.aSlots[2]], pItem) << "the copies come first";
        EXPECT_EQ(Holds(row.pReceiver, "DMGEM"), 3);
    }

    // The member cannot be had exclusively: nothing is stored, and the item is not left over.
    Clear(m_pSecond);
    GameObjectArrayInjectAnswers(Game().m_cObjectArray, { CGameObjectArray::BAD_INDEX });
    EXPECT_TRUE(m_pSecond->AddItemToInventory(new CItem(CResRef("DMGEM"), 1, 0, 0, 0, 0), FALSE, TRUE, 1, FALSE));
    GameObjectArrayResetTestHooks(Game().m_cObjectArray);
    EXPECT_EQ(Holds(m_pSecond, "DMGEM"), 0);

    // A familiar's item goes to the creature in character slot 0 (the message holds a copy).
    Game().m_lstFamiliars.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(m_pTaker->m_id)));
    Messages().clear();
    EXPECT_TRUE(
        m_pTaker->AddItemToInventory(new CItem(CResRef("DMSAGE"), 1, 0, 0, 0, 0), TRUE, TRUE, 1, FALSE));
    ASSERT_EQ(Sent<CMessageGiveItem>().size(), 1u);
    EXPECT_EQ(Sent<CMessageGiveItem>()[0]->m_targetId, Game().GetCharacterSlot(0));
    EXPECT_EQ(Holds(m_pTaker, "DMSAGE"), 0);
    RunMessages();
    EXPECT_EQ(At(m_pFirst, 21), "DMSAGE");
    Game().m_lstFamiliars.RemoveAll();

    // A full creature without dropping: FALSE, and the item is still the caller's.
    Clear(m_pTaker);
    for (INT n = 15; n <= 34; n++) {
        Give(m_pTaker, n, "DMROCK");
    }
    std::unique_ptr<CItem> pKept(new CItem(CResRef("DMGEM"), 1, 0, 0, 0, 0));
    EXPECT_FALSE(m_pTaker->AddItemToInventory(pKept.get(), TRUE, FALSE, 2, FALSE));
    EXPECT_EQ(Holds(m_pTaker, "DMGEM"), 0);

    // A bag's worth of copies for an object that keeps no items: each is dropped in turn, with
    // no call per copy on the stack and nothing left over.
    EXPECT_FALSE(
        m_pDoor->AddItemToInventory(new CItem(CResRef("DMGEM"), 1, 0, 0, 0, 0), TRUE, TRUE, 0x7FFF, TRUE));
}

// 140 and 278 hand a new item to a creature through a message.
TEST_F(CGameAIBaseItemsTest, NewItemsHandedToACreature)
{
    // A party position that names nobody: the creature in character slot 0 receives it.
    CAIAction give = Action(140, 1, "DMGEM");
    give.m_target = CAIObjectType(CAIObjectType::ANYONE);
    give.m_target.m_specialCase[0] = 26; // the sixth party member: the party has two
    // The handler resolves 140's target itself: it becomes current as it stands.
    m_pDoor->m_curAction = give;
    EXPECT_EQ(m_pDoor->ExecuteAction(), -1);
    ASSERT_EQ(Sent<CMessageGiveItem>().size(), 1u);
    EXPECT_EQ(Sent<CMessageGiveItem>()[0]->m_targetId, m_pFirst->m_id);
    RunMessages();
    EXPECT_EQ(At(m_pFirst, 18), "DMGEM");
    // An unknown item: nothing.
    give.m_string1 = "ZZNONE";
    Messages().clear();
    EXPECT_EQ(Run(m_pDoor, give), -2);
    EXPECT_TRUE(Sent<CMessageGiveItem>().empty());

    // 278 puts the new item where the named one was.
    Give(m_pSecond, 25, "DMROCK");
    CAIAction replace = Action(278, 1, "DMCOIN", "DMROCK");
    replace.m_target = Named(m_pSecond);
    EXPECT_EQ(Run(m_pDoor, replace), -1);
    ASSERT_EQ(Sent<CMessageMoveItemToQuickSlot>().size(), 1u);
    RunMessages();
    EXPECT_EQ(At(m_pSecond, 25), "DMCOIN");
    EXPECT_EQ(Holds(m_pSecond, "DMROCK"), 0);
}

// 116, 188, 193 and 204 take items of one name from the party members.
TEST_F(CGameAIBaseItemsTest, TakingItemsFromTheParty)
{
    struct SRow {
        const char* szWhat;
        SHORT nId;
        LONG n;
        std::function<void()> set; // the party's items
        SHORT nResult;
        INT nTaker; // gems the taker holds afterwards
        INT nFirst; // gems the first member holds afterwards (slots and bags)
        INT nSecond;
    };
    auto bag = [&](CGameSprite* pSprite, INT nSlot, const char* szBag) { Give(pSprite, nSlot, szBag); };
    const SRow aRows[] = {
        { "116: a bag item only, the action does not stop there and fails", 116, 0,
            [&] { bag(m_pFirst, 20, "ZZBAGB"); }, -2, 1, 0, 0 },
        { "116: the bag item, then a later member's slot item", 116, 0,
            [&] {
                bag(m_pFirst, 20, "ZZBAGC");
                Give(m_pSecond, 22, "DMGEM");
            },
            -1, 2, 0, 0 },
        { "188: every slot item of every member, one bag item in all", 188, 0,
            [&] {
                Give(m_pFirst, 21, "DMGEM");
                Give(m_pFirst, 24, "DMGEM");
                bag(m_pFirst, 20, "ZZBAGA");
                Give(m_pSecond, 22, "DMGEM");
                bag(m_pSecond, 23, "ZZBAGD");
            },
            -1, 4, 1, 1 },
    };
    for (const SRow& row : aRows) {
        SCOPED_TRACE(row.szWhat);
        for (CGameSprite* p : { m_pFirst, m_pSecond, m_pTaker }) {
            Clear(p);
        }
        row.set();
        Messages().clear();
        EXPECT_EQ(Run(m_pTaker, Action(row.nId, row.n, "DMGEM")), row.nResult);
        RunMessages();
        EXPECT_EQ(Holds(m_pTaker, "DMGEM"), row.nTaker);
        EXPECT_EQ(Holds(m_pFirst, "DMGEM") + m_pFirst->CountItemInBags(CResRef("DMGEM")), row.nFirst);
        EXPECT_EQ(Holds(m_pSecond, "DMGEM") + m_pSecond->CountItemInBags(CResRef("DMGEM")), row.nSecond);
    }
}

// 204 counts stacks by their amount; 193 takes only from members close by; a member that is gone
// is passed over.
TEST_F(CGameAIBaseItemsTest, CountedNearAndGoneMembers)
{
    // 204 with 3 against a stack of 5 arrows: 3 taken, 2 given back.
    Give(m_pFirst, 20, "DMARROW", 5);
    EXPECT_EQ(Run(m_pTaker, Action(204, 3, "DMARROW")), -1);
    ASSERT_EQ(Sent<CMessageRemoveItem>().size(), 1u);
    EXPECT_EQ(Sent<CMessageRemoveItem>()[0]->m_nSlot, 20);
    ASSERT_EQ(Sent<CMessageGiveItem>().size(), 1u);
    EXPECT_EQ(Sent<CMessageGiveItem>()[0]->m_item.m_useCount1, 2);
    EXPECT_EQ(Sent<CMessageGiveItem>()[0]->m_targetId, m_pFirst->m_id);
    RunMessages();
    EXPECT_EQ(Holds(m_pTaker, "DMARROW"), 3);
    EXPECT_EQ(Holds(m_pFirst, "DMARROW"), 2);

    // 193: 10 cells away horizontally still counts, 11 do not.
    struct SNear {
        LONG dx;
        SHORT nResult;
    };
    for (const SNear& c : { SNear { 10 * 16, -1 }, SNear { 11 * 16, -2 } }) {
        SCOPED_TRACE(c.dx);
        Clear(m_pFirst);
        Clear(m_pSecond);
        Give(m_pSecond, 22, "DMGEM");
        Messages().clear();
        m_pSecond->m_pos = CPoint(m_pTaker->GetPos().x + c.dx, m_pTaker->GetPos().y);
        EXPECT_EQ(Run(m_pTaker, Action(193, 0, "DMGEM")), c.nResult);
    }

    // 204 while the first member is gone (the table answers DELETED, then BAD_INDEX): passed over,
    // and the action ends instead of starting over on every tick.
    for (BYTE nAnswer : { CGameObjectArray::DELETED, CGameObjectArray::BAD_INDEX }) {
        SCOPED_TRACE(static_cast<int>(nAnswer));
        Clear(m_pFirst);
        Clear(m_pSecond);
        Messages().clear();
        Give(m_pFirst, 20, "DMARROW", 5);
        EXPECT_EQ(RunAnswering(m_pTaker, Action(204, 3, "DMARROW"), nAnswer), -2);
        EXPECT_TRUE(Sent<CMessageRemoveItem>().empty());
        Give(m_pSecond, 21, "DMARROW", 5);
        EXPECT_EQ(RunAnswering(m_pTaker, Action(204, 3, "DMARROW"), nAnswer), -1)
            << "the second member still pays";
        ASSERT_EQ(Sent<CMessageRemoveItem>().size(), 1u);
        EXPECT_EQ(Sent<CMessageRemoveItem>()[0]->m_targetId, m_pSecond->m_id);
    }
    // A member that is only out of reach for now: the action starts over on the next tick.
    EXPECT_EQ(RunAnswering(m_pTaker, Action(204, 3, "DMARROW"), CGameObjectArray::TIMED_OUT), 0);
}

// 220 and 226 take the items a table lists.
TEST_F(CGameAIBaseItemsTest, TakingTheItemsOfATable)
{
    struct SRow {
        const char* szWhat;
        SHORT nId;
        LONG n;
        const char* szTable;
        std::vector<const char*> aHeld; // one item per slot of the first member, from slot 20
        std::vector<const char*> aLeft; // left with the member
        std::vector<const char*> aTaken;
    };
    const SRow aRows[] = {
        { "226 with N = 2 ends after the second row that gave anything", 226, 2, "ZZTAKE",
            { "DMCOIN", "DMRING", "DMFREE" }, { "DMFREE" }, { "DMCOIN", "DMRING" } },
        { "220 takes every listed item", 220, 0, "ZZTAKE", { "DMCOIN", "DMRING", "DMFREE", "DMSWORD" },
            { "DMSWORD" }, { "DMCOIN", "DMRING", "DMFREE" } },
        { "226 when nothing is held gives the default value's item", 226, 2, "ZZNONE2", { "DMGEM" },
            { "DMGEM" }, { "DMROCK" } },
        { "a missing table takes nothing", 226, 2, "ZZMISS", { "DMGEM" }, { "DMGEM" }, {} },
    };
    for (const SRow& row : aRows) {
        SCOPED_TRACE(row.szWhat);
        Clear(m_pFirst);
        Clear(m_pTaker);
        INT nSlot = 20;
        for (const char* sz : row.aHeld) {
            Give(m_pFirst, nSlot++, sz);
        }
        Messages().clear();
        EXPECT_EQ(Run(m_pTaker, Action(row.nId, row.n, row.szTable)), -1);
        RunMessages();
        for (const char* sz : row.aLeft) {
            EXPECT_EQ(Holds(m_pFirst, sz), 1) << sz;
        }
        for (const char* sz : row.aTaken) {
            EXPECT_EQ(Holds(m_pTaker, sz), 1) << sz;
            EXPECT_EQ(Holds(m_pFirst, sz), 0) << sz;
        }
        INT nTaker = 0;
        for (CItem* pItem : m_pTaker->m_equipment.m_items) {
            nTaker += pItem != nullptr ? 1 : 0;
        }
        EXPECT_EQ(nTaker, static_cast<INT>(row.aTaken.size()));
    }
}

// 169: the caster's own item goes to the game's disposal list: from a slot (emptied), else one
// from its bags; none at all, or a caster that holds no items, fails.
TEST_F(CGameAIBaseItemsTest, DestroyItemTakesOneFromTheCaster)
{
    struct SRow {
        const char* szWhat;
        std::function<void()> set;
        CGameAIBase* pCaster;
        SHORT nResult;
        INT nLeft; // gems the first member holds afterwards (slots and bags)
        LONG nDisposed; // items added to the disposal list
    };
    const SRow aRows[] = {
        { "a slot item", [&] { Give(m_pFirst, 22, "DMGEM"); }, m_pFirst, -1, 0, 1 },
        { "one of two slot items", [&] {
             Give(m_pFirst, 22, "DMGEM");
             Give(m_pFirst, 23, "DMGEM");
         },
            m_pFirst, -1, 1, 1 },
        { "a bag item only: one fewer in the bags", [&] { Give(m_pFirst, 20, "ZZBAGA"); }, m_pFirst, -1, 1, 0 },
        { "none at all", [] {}, m_pFirst, -2, 0, 0 },
        { "a door holds no items", [] {}, m_pDoor, -2, 0, 0 },
    };
    for (const SRow& row : aRows) {
        SCOPED_TRACE(row.szWhat);
        Clear(m_pFirst);
        row.set();
        Messages().clear();
        const LONG nDisposedBefore = Game().m_nDisposableItems.load();
        EXPECT_EQ(Run(row.pCaster, Action(169, 0, "DMGEM")), row.nResult);
        EXPECT_EQ(Holds(m_pFirst, "DMGEM") + m_pFirst->CountItemInBags(CResRef("DMGEM")), row.nLeft);
        EXPECT_EQ(Game().m_nDisposableItems.load() - nDisposedBefore, row.nDisposed);
    }
    Game().DestroyDisposableItems();
}

} // namespace
