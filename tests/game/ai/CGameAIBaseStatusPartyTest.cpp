// CGameAIBase: the status triggers on the party, its items and the equipment and doors of one
// object.
#include "StatusFamilyBed.h"

#include "CAreaFile.h"
#include "CDerivedStats.h"
#include "CGameDoor.h"
#include "CItem.h"

using namespace StatusFamily;

namespace {

// Checks the status triggers on party membership, levels, carried items and door state, asked by a
// creature outside the party. SetUp adds two members; the tests change their state, fill their
// slots through Give or remove them from the party, then compare answers through RunTable and Ask.
// A type specifier such as ANYONE stands for the party as a whole, while Named picks one object.
// Some tests ask again after changing the same objects, so the order of steps within a test
// matters.
class CGameAIBaseStatusPartyTest : public CBed {
protected:
    void SetUp() override
    {
        CBed::SetUp();
        m_pAsker = Creature(CPoint(100, 100));
        m_pFirst = Creature(CPoint(140, 100), 2, TRUE);
        m_pSecond = Creature(CPoint(180, 100), 2, TRUE);
    }

    // Puts a new item into a slot and frees the one that was there. nSlot is used as an index
    // unchecked, so it must lie between 0 and NUM_SLOTS - 1. With dwFlags 1 the item is
    // identified, with 0 it is not.
    static void Give(CGameSprite* pSprite, INT nSlot, const char* szItem, WORD nCount = 1, DWORD dwFlags = 1)
    {
        // Deleting a null pointer does nothing, so an empty slot needs no test.
        delete pSprite->m_equipment.m_items[nSlot];
        pSprite->m_equipment.m_items[nSlot] = new CItem(CResRef(szItem), nCount, 0, 0, 0, dwFlags);
    }

    CGameSprite* m_pAsker = nullptr;
    CGameSprite* m_pFirst = nullptr;
    CGameSprite* m_pSecond = nullptr;
};

TEST_F(CGameAIBaseStatusPartyTest, MembershipSlotsAndLevels)
{
    // The dead member separates 0x4043, which wants a living one, from 0x40D3, which accepts the
    // dead as well.
    m_pSecond->GetActiveStats()->m_generalState |= CDerivedStats::STATE_DEAD;
    m_pFirst->GetActiveStats()->m_nLevel1 = 3;
    m_pSecond->GetActiveStats()->m_nLevel1 = 4;
    CAIObjectType pc(CAIObjectType::ANYONE);
    // Matches by allegiance 2 alone, so a living member can answer even though the other is dead.
    pc.m_ea = 2;
    // The slot is looked up and not assumed, so the row does not depend on the order in which
    // members were added.
    const LONG nFirstSlot = Game().GetCharacterSlotFromId(m_pFirst->GetId());
    // Levels 3 and 4 must come out as exactly 3: the 0x40D8 row, greater than 3, would answer TRUE
    // for a result of 3.5.
    RunTable({
        { "a dead member named: in the party, alive", m_pAsker, 0x4043, Named(m_pSecond), 0, 0, "", FALSE },
        { "a dead member named: in the party", m_pAsker, 0x40D3, Named(m_pSecond), 0, 0, "", TRUE },
        { "a living member by type", m_pAsker, 0x4043, pc, 0, 0, "", TRUE },
        { "a stranger", m_pAsker, 0x40D3, Named(m_pAsker), 0, 0, "", FALSE },
        { "character slot of a member", m_pAsker, 0x4090, Named(m_pFirst), nFirstSlot, 0, "", TRUE },
        { "slot 6 holds no one", m_pAsker, 0x4090, pc, 6, 0, "", FALSE },
        { "a negative slot holds no one", m_pAsker, 0x4090, pc, -1, 0, "", FALSE },
        { "one living member", m_pAsker, 0x40B8, pc, 1, 0, "", TRUE },
        { "levels 3 and 4 give 3", m_pAsker, 0x40D7, pc, 3, 0, "", TRUE },
        { "not above 3", m_pAsker, 0x40D8, pc, 3, 0, "", FALSE },
    });

    // A member who left the party still counts.
    BOOL bFromOverflow = FALSE;
    // Had the removal failed, the next expectation would hold for a plain member and prove
    // nothing.
    ASSERT_TRUE(Game().RemoveCharacterFromParty(m_pFirst->GetId(), &bFromOverflow));
    EXPECT_TRUE(Ask(m_pAsker, 0x4043, Named(m_pFirst), 0));
}

TEST_F(CGameAIBaseStatusPartyTest, AnEmptyPartysLevelIsZero)
{
    BOOL bFromOverflow = FALSE;
    ASSERT_TRUE(Game().RemoveCharacterFromParty(m_pFirst->GetId(), &bFromOverflow));
    ASSERT_TRUE(Game().RemoveCharacterFromParty(m_pSecond->GetId(), &bFromOverflow));
    // Confirms the precondition: with members left, a level of 0 would not be expected.
    ASSERT_EQ(Game().m_nCharacters, 0);
    const CAIObjectType anyone(CAIObjectType::ANYONE);
    EXPECT_TRUE(Ask(m_pAsker, 0x40D7, anyone, 0));
    // A level of 0 equals 0 but is not less than 0, so an empty party gives a real 0 and does not
    // pass every comparison.
    EXPECT_FALSE(Ask(m_pAsker, 0x40D9, anyone, 0));
}

TEST_F(CGameAIBaseStatusPartyTest, ItemsOfThePartyAndOfOneCreature)
{
    // Stacks add up by quantity over both members: 25 + 10 = 35. The two swords count 1 + 1 = 2.
    Give(m_pFirst, 20, "DMARROW", 25);
    Give(m_pSecond, 21, "DMARROW", 10);
    Give(m_pSecond, 22, "DMSWORD", 1, 0); // unidentified
    Give(m_pFirst, 35, "DMSWORD"); // identified, in a weapon slot
    // The sword lies in slot 35 while 36 is selected, so 0x407F finds it equipped and 0x40C2,
    // which wants the selected weapon, does not.
    m_pFirst->m_equipment.m_selectedWeapon = 36;
    const CAIObjectType anyone(CAIObjectType::ANYONE);
    const CAIObjectType first = Named(m_pFirst);
    RunTable({
        { "arrows by quantity", m_pAsker, 0x407A, anyone, 35, 0, "DMARROW", TRUE },
        { "swords one by one", m_pAsker, 0x407A, anyone, 2, 0, "dmsword", TRUE },
        { "the party has the item", m_pAsker, 0x4042, anyone, 0, 0, "DMARROW", TRUE },
        { "nobody has it", m_pAsker, 0x4042, anyone, 0, 0, "DMGEM", FALSE },
        { "the first carrier's copy is identified", m_pAsker, 0x40A9, anyone, 0, 0, "DMSWORD", TRUE },
        { "has item", m_pAsker, 0x4061, first, 0, 0, "DMARROW", TRUE },
        { "has it equipped: inventory does not count", m_pAsker, 0x407F, first, 0, 0, "DMARROW", FALSE },
        { "a weapon slot counts", m_pAsker, 0x407F, first, 0, 0, "DMSWORD", TRUE },
        { "only the wielded weapon", m_pAsker, 0x40C2, first, 0, 0, "DMSWORD", FALSE },
        { "item count", m_pAsker, 0x4077, first, 25, 0, "DMARROW", TRUE },
        { "slot occupied", m_pAsker, 0x40B2, first, 20, 0, "", TRUE },
        { "slot empty", m_pAsker, 0x40B2, first, 19, 0, "", FALSE },
        { "slot 39 lies outside", m_pAsker, 0x40B2, first, 39, 0, "", FALSE },
        { "a negative slot lies outside", m_pAsker, 0x40B2, first, -1, 0, "", FALSE },
        { "not every slot", m_pAsker, 0x40C1, first, 0, 0, "", FALSE },
        { "wields something", m_pAsker, 0x4064, first, 0, 0, "", TRUE },
        { "wields nothing", m_pAsker, 0x4064, Named(m_pSecond), 0, 0, "", FALSE },
    });

    // The first carrier decides: an unidentified copy there answers FALSE.
    delete m_pFirst->m_equipment.m_items[35];
    // Clears the freed pointer, so that later questions about m_pFirst do not read a deleted item.
    m_pFirst->m_equipment.m_items[35] = nullptr;
    Give(m_pFirst, 23, "DMSWORD", 1, 0);
    // Give frees the unidentified copy in slot 22 and puts an identified one there. A search for
    // just any identified copy would now answer TRUE, so the FALSE below shows that m_pFirst's
    // copy decides.
    Give(m_pSecond, 22, "DMSWORD", 1, 1);
    EXPECT_FALSE(Ask(m_pAsker, 0x40A9, anyone, 0, 0, "DMSWORD"));

    // Every slot filled, the fist and weapons included.
    for (INT nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
        // Occupied slots are kept; the question is whether a slot is filled, not with what.
        if (m_pSecond->m_equipment.m_items[nSlot] == nullptr) {
            Give(m_pSecond, nSlot, "DMGEM");
        }
    }
    EXPECT_TRUE(Ask(m_pAsker, 0x40C1, Named(m_pSecond), 0));
}

TEST_F(CGameAIBaseStatusPartyTest, DoorStateAndContainers)
{
    // The braces zero the whole record; just two bounds of the closed door are then filled in.
    CAreaFileDoor record {};
    record.m_closedRight = 100;
    record.m_closedBottom = 100;
    CGameDoor* pDoor = CGameDoor::CreateDoor(&m_bed.Area(), &record, nullptr, 0);
    // pDoor is dereferenced below, so a failed creation has to end the test here.
    ASSERT_NE(pDoor, nullptr);
    const CPoint ptChest(200, 200);
    CTestObject* pChest = Object(CGameObject::TYPE_CONTAINER, &ptChest);
    pDoor->m_dwFlags |= CGameDoor::FLAG_OPEN;
    // n is compared with the open state, 1 for open. The container answers FALSE to both 0 and 1,
    // so it is not taken for a closed door.
    RunTable({
        { "n = 0 on an open door", m_pAsker, 0x4076, Named(pDoor), 0, 0, "", FALSE },
        { "n = 1 on an open door", m_pAsker, 0x4076, Named(pDoor), 1, 0, "", TRUE },
        { "a container, n = 0", m_pAsker, 0x4076, Named(pChest), 0, 0, "", FALSE },
        { "a container, n = 1", m_pAsker, 0x4076, Named(pChest), 1, 0, "", FALSE },
    });
    // Clears the open bit alone, and the same n = 0 that failed above now holds.
    pDoor->m_dwFlags &= ~CGameDoor::FLAG_OPEN;
    EXPECT_TRUE(Ask(m_pAsker, 0x4076, Named(pDoor), 0));
}

} // namespace
