// Choosing what a creature wields and wears: the best melee weapon, a ranged attack, the
// ammunition of a launcher, and a worn slot filled from the backpack (action 258).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "ItemHandlersBed.h"

using ItemHandlersBed::At;
using ItemHandlersBed::Put;

namespace {

struct SChosenItem {
    int nSlot;
    const char* szItem;
    WORD nCount;
};

class CGameSpriteChooseWeaponTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ItemHandlersBed::RecordItems(m_bed);
        m_bed.Build();
    }
    // A creature at a point of its own carrying the items (the party's when bParty).
    CGameSprite* Carrying(const std::vector<SChosenItem>& aItems, BOOL bParty = FALSE)
    {
        const CPoint pt(40 + 24 * (m_nCreatures % 20), 40 + 24 * (m_nCreatures / 20));
        m_nCreatures++;
        const CCreWriter::SCreature cre = CreatureTestBed::Creature(ItemHandlersBed::ANIMATION);
        CGameSprite* p = bParty ? m_bed.AddPartyMember(cre, pt) : m_bed.AddCreature(cre, pt);
        if (p != nullptr) {
            for (const SChosenItem& item : aItems) {
                Put(*p, item.nSlot, item.szItem, item.nCount);
            }
        }
        return p;
    }
    static std::pair<int, int> Wielded(CGameSprite* p)
    {
        return { p->m_equipment.m_selectedWeapon, p->m_equipment.m_selectedWeaponAbility };
    }

    CreatureTestBed m_bed;
    int m_nCreatures = 0;
};

} // namespace

// The melee choice: the largest dice count x sides + bonus, ties to the later ability and slot, a
// negative value never, the fist without a melee weapon, nothing while slot 34 holds a weapon.
TEST_F(CGameSpriteChooseWeaponTest, BestMeleeWeapon)
{
    const struct {
        const char* szCase;
        std::vector<SChosenItem> aItems;
        SHORT nResult;
        std::pair<int, int> wielded;
    } cases[] = {
        { "a tie of three values of 10: the later ability of the later slot",
            { { 35, "ZZSWORD", 1 }, { 36, "ZZTWIN", 1 } }, CGameAIBase::ACTION_DONE, { 36, 1 } },
        { "the same, the twin first: the sword of the later slot",
            { { 35, "ZZTWIN", 1 }, { 37, "ZZSWORD", 1 } }, CGameAIBase::ACTION_DONE, { 37, 0 } },
        { "a negative value does not count: the fist", { { 35, "ZZWEAK", 1 } }, CGameAIBase::ACTION_DONE,
            { 10, 0 } },
        { "no weapon with a melee ability: the fist", { { 35, "ZZBOW", 1 } }, CGameAIBase::ACTION_DONE,
            { 10, 0 } },
        { "a created weapon in slot 34 stays", { { 34, "ZZSWORD", 1 }, { 35, "ZZTWIN", 1 } },
            CGameAIBase::ACTION_FAILED, { 10, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite* p = Carrying(c.aItems);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(ItemHandlersBed::Run(*p, 149), c.nResult);
        EXPECT_EQ(Wielded(p), c.wielded);
    }
}

// The ranged choice: the first quiver stack with a launcher at hand, else a weapon slot that
// shoots; only slings beside a shield; a party member already shooting keeps its choice; with
// nothing to shoot the best melee weapon; the created weapon and an off-hand weapon refuse.
TEST_F(CGameSpriteChooseWeaponTest, RangedWeapon)
{
    const struct {
        const char* szCase;
        std::vector<SChosenItem> aItems;
        BOOL bParty;
        int nStart; // wielded first (-1: as built)
        SHORT nResult;
        std::pair<int, int> wielded;
        int nButtonSlot; // the slot the bow's quick-weapon button names (-1: untouched)
    } cases[] = {
        { "arrows for the bow in the quiver", { { 35, "ZZBOW", 1 }, { 12, "ZZARROW", 20 } }, FALSE, -1,
            CGameAIBase::ACTION_DONE, { 12, 0 }, 12 },
        { "a party member already shooting keeps its stack",
            { { 35, "ZZBOW", 1 }, { 11, "ZZARROW", 20 }, { 12, "ZZARROW", 20 } }, TRUE, 12,
            CGameAIBase::ACTION_DONE, { 12, 0 }, -1 },
        { "a creature outside the party chooses again",
            { { 35, "ZZBOW", 1 }, { 11, "ZZARROW", 20 }, { 12, "ZZARROW", 20 } }, FALSE, 12,
            CGameAIBase::ACTION_DONE, { 11, 0 }, 11 },
        { "beside a shield only the sling's bullets",
            { { 9, "ZZSHLD", 1 }, { 35, "ZZBOW", 1 }, { 36, "ZZSLING", 1 }, { 11, "ZZARROW", 20 },
                { 13, "ZZBULLT", 20 } },
            FALSE, -1, CGameAIBase::ACTION_DONE, { 13, 0 }, -1 },
        { "beside a shield arrows do not shoot: the sword",
            { { 9, "ZZSHLD", 1 }, { 35, "ZZBOW", 1 }, { 36, "ZZSWORD", 1 }, { 11, "ZZARROW", 20 } }, FALSE,
            -1, CGameAIBase::ACTION_DONE, { 36, 0 }, -1 },
        { "darts in the quiver need no launcher: wielded, no button touched", { { 11, "ZZDART", 5 } }, FALSE,
            -1, CGameAIBase::ACTION_DONE, { 11, 0 }, -1 },
        { "arrows without a bow: the dart of a weapon slot", { { 37, "ZZDART", 5 }, { 11, "ZZARROW", 20 } },
            FALSE, -1, CGameAIBase::ACTION_DONE, { 37, 0 }, -1 },
        { "nothing that shoots: the fist", { { 11, "ZZARROW", 20 } }, FALSE, -1, CGameAIBase::ACTION_DONE,
            { 10, 0 }, -1 },
        { "a created weapon in slot 34", { { 34, "ZZSWORD", 1 }, { 35, "ZZBOW", 1 }, { 11, "ZZARROW", 20 } },
            FALSE, -1, CGameAIBase::ACTION_FAILED, { 10, 0 }, -1 },
        { "a sword in the shield slot", { { 9, "ZZSWORD", 1 }, { 35, "ZZBOW", 1 }, { 11, "ZZARROW", 20 } },
            FALSE, -1, CGameAIBase::ACTION_FAILED, { 10, 0 }, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite* p = Carrying(c.aItems, c.bParty);
        ASSERT_NE(p, nullptr);
        if (c.nStart != -1) {
            p->SelectWeaponAbility(static_cast<BYTE>(c.nStart), 0, FALSE, TRUE);
            ASSERT_EQ(Wielded(p).first, c.nStart);
        }
        p->m_quickWeapons[0] = CButtonData();
        EXPECT_EQ(ItemHandlersBed::Run(*p, 174), c.nResult);
        EXPECT_EQ(Wielded(p), c.wielded);
        EXPECT_EQ(p->m_quickWeapons[0].m_abilityId.m_slot, c.nButtonSlot);
    }
}

// The launcher's ammunition: the largest stack it fires, the first of equal ones, never an empty
// one; the best melee weapon when none fits. Ammunition of two usable abilities (its list has two
// entries) gives the bow's button the first, with one log line.
TEST_F(CGameSpriteChooseWeaponTest, AmmunitionForALauncher)
{
    const struct {
        const char* szCase;
        std::vector<SChosenItem> aItems;
        std::pair<int, int> wielded;
        int nButtonSlot;
        int nLogLines;
    } cases[] = {
        { "two stacks of 20: the first", { { 35, "ZZBOW", 1 }, { 12, "ZZARROW", 20 }, { 13, "ZZARROW", 20 } },
            { 12, 0 }, 12, 0 },
        { "the larger stack", { { 35, "ZZBOW", 1 }, { 11, "ZZARROW", 3 }, { 14, "ZZARROW", 9 } }, { 14, 0 },
            14, 0 },
        { "a stack of 0 is never taken", { { 35, "ZZBOW", 1 }, { 11, "ZZARROW", 0 }, { 12, "ZZARROW", 5 } },
            { 12, 0 }, 12, 0 },
        { "bullets do not fit the bow: the sword",
            { { 35, "ZZBOW", 1 }, { 36, "ZZSWORD", 1 }, { 11, "ZZBULLT", 9 } }, { 36, 0 }, -1, 0 },
        { "a two-entry quiver list: its first entry", { { 35, "ZZBOW", 1 }, { 11, "ZZARRW2", 9 } }, { 11, 0 },
            11, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite* p = Carrying(c.aItems);
        ASSERT_NE(p, nullptr);
        p->m_quickWeapons[0] = CButtonData();
        ErrLogCapture log;
        EXPECT_EQ(p->EquipAmmoForLauncher(p->m_equipment.m_items[35]), CGameAIBase::ACTION_DONE);
        EXPECT_EQ(Wielded(p), c.wielded);
        EXPECT_EQ(p->m_quickWeapons[0].m_abilityId.m_slot, c.nButtonSlot);
        EXPECT_EQ(p->m_quickWeapons[0].m_abilityId.m_ability, c.nButtonSlot == -1 ? -1 : 0);
        EXPECT_EQ(log.NewLines(), c.nLogLines);
    }
}

// Action 258: every backpack item that the slot check lets into the slot is swapped in as it is
// met, so the last one found ends there and the others keep a slot each (none lost, none held
// twice); a party member's candidates are slots 18-33 only; a slot outside 0-38 changes nothing.
TEST_F(CGameSpriteChooseWeaponTest, FillSlotFromInventory)
{
    const struct {
        const char* szCase;
        BOOL bParty;
        LONG nTarget;
        std::vector<int> aRings; // slots of the rings, in order
        std::vector<std::pair<int, int>> aMoves; // (slot, index in aRings of the ring it ends with; -1 none)
        int nLogLines;
    } cases[] = {
        { "three fitting rings: the last found is worn", FALSE, 7, { 7, 20, 25 },
            { { 7, 2 }, { 20, 0 }, { 25, 1 } }, 0 },
        { "an empty ring slot: the last ring, the first one's slot emptied", FALSE, 8, { 16, 30 },
            { { 8, 1 }, { 16, -1 }, { 30, 0 } }, 0 },
        { "a party member does not look at slots 15-17 and 34", TRUE, 7, { 15, 34, 19 },
            { { 7, 2 }, { 15, 0 }, { 34, 1 }, { 19, -1 } }, 0 },
        { "slot 40 changes nothing", FALSE, 40, { 7, 20 }, { { 7, 0 }, { 20, 1 } }, 1 },
        { "slot -1 changes nothing", FALSE, -1, { 7, 20 }, { { 7, 0 }, { 20, 1 } }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite* p = Carrying({ { 22, "ZZSWORD", 1 } }, c.bParty);
        ASSERT_NE(p, nullptr);
        std::vector<CItem*> aRings;
        for (int nSlot : c.aRings) {
            aRings.push_back(Put(*p, nSlot, "ZZRING"));
        }
        ErrLogCapture log;
        EXPECT_EQ(ItemHandlersBed::Run(*p, 258, c.nTarget), CGameAIBase::ACTION_DONE);
        for (const auto& move : c.aMoves) {
            EXPECT_EQ(p->m_equipment.m_items[move.first], move.second == -1 ? nullptr : aRings[move.second])
                << "slot " << move.first;
        }
        EXPECT_EQ(At(*p, 22), "ZZSWORD") << "an item that does not fit stays";
        for (CItem* pRing : aRings) {
            EXPECT_EQ(
                std::count(std::begin(p->m_equipment.m_items), std::end(p->m_equipment.m_items), pRing), 1);
        }
        EXPECT_EQ(log.NewLines(), c.nLogLines);
    }
}
