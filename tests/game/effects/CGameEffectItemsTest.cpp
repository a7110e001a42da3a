// The item opcodes: create, destroy and replace items and weapons, remove curses, drop an item, and
// the three that only end or only last.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameEffect.h"
#include "CGameEffectOpcodes.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "GroundPiles.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"
#include "WalkBed.h"

namespace {

constexpr DWORD ITEMS_ITM_FIXED = 0x01;
constexpr DWORD ITEMS_ITM_DROPPABLE = 0x04;
constexpr DWORD ITEMS_ITM_CURSED = 0x10;

SItmAbility ItemsMelee(BYTE nSides)
{
    SItmAbility a;
    a.nType = 1;
    a.nRange = 1;
    a.nDamageDiceCount = 1;
    a.nDamageDiceSize = nSides;
    return a;
}

void ItemsRecords(RecordSetBuilder& set)
{
    auto add = [&set](const char* szName, WORD nType, DWORD nFlags, std::vector<SItmAbility> aAbilities) {
        SItmFile item;
        item.nItemType = nType;
        item.nFlags = nFlags;
        item.aAbilities = std::move(aAbilities);
        set.Record(szName, "ITM", ItemPresets::Bytes(item));
    };
    add("ZZBLADE", 20, 0, { ItemsMelee(6) });
    add("ZZSWORD", 20, 0, { ItemsMelee(8) });
    add("ZZGEM", 34, 0, {});
    add("ZZCURSE", 10, ITEMS_ITM_CURSED, {});
    add("ZZDROP", 34, ITEMS_ITM_DROPPABLE, {});
    add("ZZFIXED", 34, ITEMS_ITM_DROPPABLE | ITEMS_ITM_FIXED, {});
}

class CGameEffectItemsTest : public ::testing::Test {
protected:
    CGameEffectItemsTest()
        : m_bed({}, ItemsRecords)
    {
        CTestCallLog::Clear();
    }

    COmnGame& Game() { return m_bed.m_bed.Game(); }
    DWORD Now() { return Game().m_worldTime.m_gameTime; }
    CGameSprite& Add() { return m_bed.Add(CPoint(100, 90)); }
    static void Give(CGameSprite& c, INT nSlot, const char* szItem, DWORD dwInstanceFlags = 0)
    {
        delete c.m_equipment.m_items[nSlot];
        c.m_equipment.m_items[nSlot] = new CItem(CResRef(szItem), 1, 1, 1, 0, dwInstanceFlags);
    }
    static std::string At(CGameSprite& c, INT nSlot)
    {
        CItem* p = c.m_equipment.m_items[nSlot];
        return p == nullptr ? std::string() : std::string(p->GetResRef().GetTerminated().c_str());
    }
    // An effect of the id: the resource, parameter 1 and 2, and a timing: permanent, or running
    // until nSeconds from now.
    std::unique_ptr<CGameEffect> Effect(WORD nId, const char* szResource, LONG nParam1 = 0, LONG nParam2 = 0,
        BOOL bPermanent = FALSE, LONG nSeconds = 10)
    {
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, nId);
        record.param1 = nParam1;
        record.param2 = nParam2;
        for (size_t n = 0; szResource[n] != '\0' && n < 8; n++) {
            record.resource[n] = static_cast<BYTE>(szResource[n]);
        }
        std::unique_ptr<CGameEffect> p(CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1));
        if (bPermanent) {
            p->m_timing = CGameEffect::TIMING_PERMANENT;
        } else {
            p->m_timing = CGameEffect::TIMING_ABSOLUTE;
            p->m_duration = Now() + static_cast<DWORD>(nSeconds) * 15;
        }
        return p;
    }
    // The effects of the id handed to the creature so far.
    static std::vector<CGameAIBase::SAddEffectCall> Handed(CGameSprite& c, DWORD nId)
    {
        std::vector<CGameAIBase::SAddEffectCall> a;
        for (const auto& call : c.m_aAddEffectCalls) {
            if (call.block.m_effectId == nId) {
                a.push_back(call);
            }
        }
        return a;
    }

    WalkBed m_bed;
};

TEST_F(CGameEffectItemsTest, CreateWeaponWieldsItInSlot34AndATimedOneGoesAgain)
{
    CGameSprite& c = Add();
    // Use counts 0 become 1, written back.
    auto p = Effect(111, "ZZBLADE", 0);
    p->ApplyEffect(&c);
    EXPECT_TRUE(p->m_done);
    EXPECT_EQ(p->m_param1, 1);
    ASSERT_EQ(At(c, 34), "ZZBLADE");
    EXPECT_EQ(c.m_equipment.m_items[34]->m_useCount1, 1);
    EXPECT_EQ(c.m_equipment.m_selectedWeapon, 34);
    auto handed = Handed(c, 112);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].block.m_resource, CResRef("ZZBLADE"));
    EXPECT_EQ(handed[0].list, 1);
    EXPECT_EQ(CTestCallLog::Count(("CGameSprite::UpdateButtonArray " + std::to_string(c.m_id) + " 101").c_str()), 1);

    // A second one destroys the first weapon (to the disposable items) before it is wielded; a
    // permanent one hands over no destroy effect.
    const LONG nDisposed = Game().m_nDisposableItems.load();
    CItem* pOld = c.m_equipment.m_items[34];
    auto q = Effect(111, "ZZSWORD", 2, 0, TRUE);
    q->ApplyEffect(&c);
    EXPECT_EQ(At(c, 34), "ZZSWORD");
    EXPECT_NE(c.m_equipment.m_items[34], pOld);
    EXPECT_EQ(Game().m_nDisposableItems.load(), nDisposed + 1);
    EXPECT_EQ(Handed(c, 112).size(), 1u);

    // An item that does not exist changes nothing and ends.
    auto r = Effect(111, "ZZNONE", 1);
    r->ApplyEffect(&c);
    EXPECT_TRUE(r->m_done);
    EXPECT_EQ(At(c, 34), "ZZSWORD");
    EXPECT_EQ(Handed(c, 112).size(), 1u);
}

TEST_F(CGameEffectItemsTest, DestroyWeaponTakesTheFirstMatchAndItsQuickButtonAndRearms)
{
    CGameSprite& c = Add();
    Give(c, 35, "ZZSWORD");
    Give(c, 36, "ZZBLADE");
    Give(c, 37, "ZZBLADE");
    c.m_equipment.m_selectedWeapon = 36;
    c.m_quickWeapons[1].m_abilityId.m_slot = 36;
    c.m_quickWeapons[1].m_abilityId.m_ability = 0;
    c.m_bRefreshStats = FALSE;
    auto p = Effect(112, "ZZBLADE");
    p->ApplyEffect(&c);
    EXPECT_TRUE(p->m_done);
    EXPECT_EQ(At(c, 36), "");
    EXPECT_EQ(At(c, 37), "ZZBLADE");
    EXPECT_EQ(c.m_quickWeapons[1].m_abilityId.m_slot, -1);
    EXPECT_EQ(c.m_equipment.m_selectedWeapon, 35);
    EXPECT_TRUE(c.m_bRefreshStats);
    EXPECT_TRUE(c.m_bColorEffectsDirty && c.m_bColorRangesDirty && c.m_bAppearanceDirty);
    // No match: it only ends.
    c.m_bRefreshStats = FALSE;
    auto q = Effect(112, "ZZNONE");
    q->ApplyEffect(&c);
    EXPECT_TRUE(q->m_done);
    EXPECT_TRUE(c.m_bRefreshStats);
    EXPECT_EQ(At(c, 35), "ZZSWORD");
}

TEST_F(CGameEffectItemsTest, ATimedCreatedItemGoesWhenTheTimeIsUpAndAPermanentOneStays)
{
    CGameSprite& c = Add();
    // Permanent: the item, no destroy effect.
    auto p = Effect(122, "ZZGEM", 3, 0, TRUE);
    p->m_param3 = 4;
    p->m_param4 = 5;
    p->ApplyEffect(&c);
    EXPECT_TRUE(p->m_done);
    // Outside the party a received item takes the highest free miscellaneous slot.
    ASSERT_EQ(At(c, 34), "ZZGEM");
    CItem* pMade = c.m_equipment.m_items[34];
    EXPECT_EQ(pMade->GetResRef(), CResRef("ZZGEM"));
    EXPECT_EQ(pMade->m_useCount1, 3);
    EXPECT_EQ(pMade->m_useCount2, 4);
    EXPECT_EQ(pMade->m_useCount3, 5);
    EXPECT_TRUE(Handed(c, 123).empty());

    // Timed (10 s): a delayed destroy effect; when the time is up it takes the first item of that
    // name in slot order (the made one lies in slot 33, two more are put before it by hand).
    auto q = Effect(122, "ZZDROP", 1, 0, FALSE, 10);
    q->ApplyEffect(&c);
    EXPECT_EQ(At(c, 33), "ZZDROP");
    ASSERT_EQ(Handed(c, 123).size(), 1u);
    EXPECT_EQ(Handed(c, 123)[0].block.m_resource, CResRef("ZZDROP"));
    Give(c, 20, "ZZDROP");
    Give(c, 25, "ZZDROP");
    // The quick item of that slot (quick slots follow the uses of global creatures).
    c.m_bGlobal = 1;
    c.m_quickItems[0].m_abilityId.m_kind = CAbilityId::KIND_ITEM;
    c.m_quickItems[0].m_abilityId.m_slot = 20;
    c.m_quickItems[0].m_abilityId.m_ability = 0;
    c.RebuildDerivedStats();
    EXPECT_EQ(At(c, 20), "ZZDROP");
    Game().m_worldTime.m_gameTime = Now() + 10 * 15 + 1;
    c.RebuildDerivedStats();
    EXPECT_EQ(At(c, 20), "");
    EXPECT_EQ(At(c, 25), "ZZDROP");
    EXPECT_EQ(c.m_quickItems[0].m_abilityId.m_slot, -1);

    // 255 wears out instead; a missing item makes nothing.
    auto r = Effect(255, "ZZGEM", 1, 0, FALSE, 10);
    r->ApplyEffect(&c);
    ASSERT_EQ(At(c, 32), "ZZGEM");
    EXPECT_NE(c.m_equipment.m_items[32]->GetWear(), 0);
    EXPECT_EQ(Handed(c, 123).size(), 1u);
    auto s = Effect(122, "ZZNONE");
    s->ApplyEffect(&c);
    EXPECT_TRUE(s->m_done);
    EXPECT_EQ(At(c, 31), "");
    EXPECT_EQ(Handed(c, 123).size(), 1u);
}

TEST_F(CGameEffectItemsTest, ReplaceItemPutsTheNewItemIntoTheSlot)
{
    CGameSprite& c = Add();
    Give(c, 1, "ZZGEM");
    auto p = Effect(143, "ZZBLADE", 1);
    p->ApplyEffect(&c);
    EXPECT_TRUE(p->m_done);
    EXPECT_EQ(At(c, 1), "ZZBLADE");
    ASSERT_EQ(Handed(c, 123).size(), 1u);
    EXPECT_EQ(Handed(c, 123)[0].block.m_resource, CResRef("ZZBLADE"));
    // An item that cannot be built leaves the effect for the next pass.
    auto q = Effect(143, "ZZNONE", 1);
    q->ApplyEffect(&c);
    EXPECT_FALSE(q->m_done);
    EXPECT_EQ(At(c, 1), "ZZBLADE");
    // A slot outside the equipment ends it without change.
    for (LONG nSlot : { -1L, 39L, 1000L }) {
        auto r = Effect(143, "ZZGEM", nSlot);
        r->ApplyEffect(&c);
        EXPECT_TRUE(r->m_done) << nSlot;
    }
    EXPECT_EQ(Handed(c, 123).size(), 1u);
}

TEST_F(CGameEffectItemsTest, RemoveCurseMovesCursedItemsIntoThePackOrOntoTheGround)
{
    // Another creature: a worn cursed ring goes to the free slot nearest the back of the pack
    // (33, as 34 is taken); the scan meets it there again and it moves on to the next one back.
    CGameSprite& c = Add();
    Give(c, 7, "ZZCURSE");
    Give(c, 34, "ZZGEM");
    auto p = Effect(26, "");
    p->ApplyEffect(&c);
    EXPECT_TRUE(p->m_done);
    EXPECT_EQ(At(c, 7), "");
    EXPECT_EQ(At(c, 33), "");
    EXPECT_EQ(At(c, 32), "ZZCURSE");
    EXPECT_EQ(At(c, 34), "ZZGEM");

    // A party member with a full pack: a cursed item already in the pack goes to the ground.
    CGameSprite* pMember = m_bed.m_bed.AddPartyMember(CreatureTestBed::Creature(0x5100), CPoint(200, 90));
    ASSERT_NE(pMember, nullptr);
    for (INT n = 18; n <= 33; n++) {
        Give(*pMember, n, n == 20 ? "ZZCURSE" : "ZZGEM");
    }
    auto q = Effect(26, "");
    q->ApplyEffect(pMember);
    EXPECT_EQ(At(*pMember, 20), "");
    // The pile takes it through the queued container message.
    m_bed.m_bed.Tick(1);
    EXPECT_EQ(GroundPiles::Count(Game(), *pMember->GetArea(), pMember->GetPos(), "ZZCURSE"), 1u);
}

TEST_F(CGameEffectItemsTest, DropItemDropsTheFirstDroppableItemOfTheRange)
{
    struct Case {
        const char* szName;
        LONG nParam2;
        INT nDroppedSlot; // -1: none
    };
    const Case aCases[] = {
        { "whole body", 0, 7 },
        { "weapons only, none droppable", 1, -1 },
    };
    for (const Case& c : aCases) {
        CGameSprite& s = Add();
        Give(s, 3, "ZZFIXED");
        Give(s, 5, "ZZDROP", 0x08); // must not be dropped
        Give(s, 7, "ZZDROP");
        Give(s, 9, "ZZDROP");
        Give(s, 35, "ZZSWORD");
        auto p = Effect(264, "", 0, c.nParam2);
        p->ApplyEffect(&s);
        EXPECT_TRUE(p->m_done) << c.szName;
        for (INT nSlot : { 3, 5, 7, 9, 35 }) {
            EXPECT_EQ(At(s, nSlot).empty(), nSlot == c.nDroppedSlot) << c.szName << " slot " << nSlot;
        }
    }
}

TEST_F(CGameEffectItemsTest, IdentifyAndDetectTrapsEndAtOnceAndEquipWeaponLasts)
{
    CGameSprite& c = Add();
    const struct {
        WORD nId;
        BOOL bDone;
    } aCases[] = { { 149, TRUE }, { 150, TRUE }, { 113, FALSE } };
    for (const auto& k : aCases) {
        auto p = Effect(k.nId, "");
        EXPECT_TRUE(p->ApplyEffect(&c)) << k.nId;
        EXPECT_EQ(p->m_done, k.bDone) << k.nId;
    }
}

} // namespace
