// The member lists of the statistics record: weapon matching and the weapon list's wire form,
// effect immunity, the restriction and entry lists, and ownership when records are copied.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CGameEffect.h"
#include "CResRefEntry.h"
#include "CWeaponIdentification.h"

namespace {

// The helper serves both sides of a match: it builds the list entry and the weapon tried against
// it. The mask matters in the entry, which is why the weapons in the match table pass 0 for it.
CWeaponIdentification Weapon(WORD nType, DWORD nFlags, DWORD nMask, DWORD nEnchantment)
{
    CWeaponIdentification w;
    w.m_itemType = nType;
    w.m_itemFlags = nFlags;
    w.m_itemFlagMask = nMask;
    w.m_enchantment = nEnchantment;
    return w;
}

// The effect is on the heap and the caller gets a bare pointer. AddEffect and AddRestriction take
// ownership of it; an effect used only as a probe has to be held or deleted by the test, or the
// instance counts checked later come out too high.
CGameEffect* NewEffect(DWORD nId, LONG nParam1, LONG nParam2, const char* szResource)
{
    CGameEffect* pEffect = new CGameEffect();
    pEffect->m_effectId = nId;
    pEffect->m_param1 = nParam1;
    pEffect->m_param2 = nParam2;
    pEffect->m_resource = szResource;
    return pEffect;
}

} // namespace

TEST(CImmunitiesWeaponTest, WeaponMatch)
{
    // An entry matches when its type is 0 or equal to the weapon's, the flags agree on the mask's
    // bits apart from 0x1, and the weapon's enchantment is not above the entry's. With an entry
    // enchantment of 2, weapons of 0, 1 and 2 match and 3 does not. In the last case a signed
    // comparison would read 0x80000000 as negative and wrongly refuse the weapon.
    const struct {
        CWeaponIdentification entry;
        CWeaponIdentification weapon;
        BOOL bMatch;
    } CASES[] = {
        { Weapon(0, 0, 0, 2), Weapon(5, 0x10, 0, 0), TRUE }, { Weapon(0, 0, 0, 2), Weapon(5, 0, 0, 1), TRUE },
        { Weapon(0, 0, 0, 2), Weapon(5, 0, 0, 2), TRUE }, { Weapon(0, 0, 0, 2), Weapon(5, 0, 0, 3), FALSE },
        { Weapon(0, 0x10, 0x10, 9), Weapon(5, 0, 0, 0), FALSE }, // the mask makes flag 0x10 count
        { Weapon(0, 0x10, 0, 9), Weapon(5, 0, 0, 0), TRUE },
        { Weapon(0, 0x10, 0x10, 9), Weapon(5, 0x10, 0, 0), TRUE },
        { Weapon(0, 0x1, 0x1, 9), Weapon(5, 0, 0, 0), TRUE }, // bit 0x1 is never compared
        { Weapon(0, 0x200, 0xFFFFFFFF, 9), Weapon(5, 0x200, 0, 0), TRUE },
        { Weapon(0, 0, 0x2, 9), Weapon(5, 0x2, 0, 0), FALSE },
        { Weapon(5, 0, 0, 9), Weapon(5, 0, 0, 0), TRUE }, { Weapon(6, 0, 0, 9), Weapon(5, 0, 0, 0), FALSE },
        { Weapon(0, 0, 0, 0x80000000), Weapon(5, 0, 0, 0x7FFFFFFF), TRUE }, // unsigned comparison
    };
    for (size_t i = 0; i < sizeof(CASES) / sizeof(CASES[0]); i++) {
        // A fresh list for each case keeps an earlier entry from giving the match. The check
        // before AddWeapon also shows that an empty list matches nothing.
        CImmunitiesWeapon list;
        EXPECT_FALSE(list.OnList(CASES[i].weapon));
        list.AddWeapon(CASES[i].entry);
        EXPECT_EQ(list.OnList(CASES[i].weapon), CASES[i].bMatch) << "case " << i;
    }
}

TEST(CImmunitiesWeaponTest, MarshalAndUnmarshal)
{
    CImmunitiesWeapon list;
    // The pointer starts as a non-null dummy, so the null seen after the call proves that Marshal
    // wrote it. An empty list gives size 0 and no buffer, hence nothing to free here.
    BYTE* pData = reinterpret_cast<BYTE*>(1);
    EXPECT_EQ(list.Marshal(&pData), 0u);
    EXPECT_EQ(pData, nullptr);

    list.AddWeapon(Weapon(0x0102, 0x10, 0x10, 2));
    DWORD nSize = list.Marshal(&pData);
    // One entry is 2 bytes of type and three 4-byte values, packed without padding: 2 + 3 * 4 =
    // 14.
    ASSERT_EQ(nSize, 14u);
    // Values are little-endian, so type 0x0102 is stored as 02 01. A type with two different bytes
    // is used to make a swapped order visible.
    const BYTE EXPECTED[14] = { 0x02, 0x01, 0x10, 0, 0, 0, 0x10, 0, 0, 0, 0x02, 0, 0, 0 };
    EXPECT_EQ(memcmp(pData, EXPECTED, 14), 0);
    // Marshal allocates the buffer with new[] and hands it over; the caller has to free it with
    // delete[].
    delete[] pData;

    std::vector<BYTE> aTwo(28);
    Weapon(7, 1, 2, 3).Write(aTwo.data());
    Weapon(8, 4, 5, 6).Write(aTwo.data() + 14);
    // Unmarshal appends and does not replace: the list already holds the 0x0102 entry, so two more
    // entries make three, and the old one stays at the head.
    ASSERT_TRUE(list.Unmarshal(aTwo.data(), 28));
    ASSERT_EQ(list.GetCount(), 3);
    POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(static_cast<CWeaponIdentification*>(list.GetNext(pos))->m_itemType, 0x0102);
    const CWeaponIdentification* pSecond = static_cast<CWeaponIdentification*>(list.GetNext(pos));
    const CWeaponIdentification* pThird = static_cast<CWeaponIdentification*>(list.GetNext(pos));
    EXPECT_EQ(pSecond->m_itemType, 7);
    EXPECT_EQ(pSecond->m_enchantment, 3u);
    EXPECT_EQ(pThird->m_itemFlags, 4u);
    EXPECT_EQ(pThird->m_itemFlagMask, 5u);

    // A size that is not a whole number of entries: nothing appended, and nothing read past the
    // 27 bytes (a heap block of exactly that size).
    std::unique_ptr<BYTE[]> pOdd(new BYTE[27]());
    // 27 bytes are one whole entry and 13 bytes over. The size is refused as a whole, so even the
    // complete first entry is not added.
    EXPECT_FALSE(list.Unmarshal(pOdd.get(), 27));
    EXPECT_EQ(list.GetCount(), 3);
    // Size 0 is a valid empty list, with a null pointer allowed, and it leaves the present entries
    // alone. This is the counterpart of what Marshal gives for an empty list.
    EXPECT_TRUE(list.Unmarshal(nullptr, 0));
    EXPECT_EQ(list.GetCount(), 3);

    // Round trip.
    nSize = list.Marshal(&pData);
    // Comparing the bytes of a second Marshal covers each field and the order of the three entries
    // at once, without reading them one by one.
    CImmunitiesWeapon copy;
    ASSERT_TRUE(copy.Unmarshal(pData, nSize));
    BYTE* pAgain = nullptr;
    ASSERT_EQ(copy.Marshal(&pAgain), nSize);
    EXPECT_EQ(memcmp(pData, pAgain, nSize), 0);
    delete[] pData;
    delete[] pAgain;
}

TEST(CImmunitiesEffectTest, OnListByEqualityAndByMatchFlags)
{
    // Names the one match flag that is set on the entry. NONE leaves the flags clear, so the match
    // is by equality of id and both parameters. With PARAM2, for example, an effect (101, 9, 6)
    // matches the entry (101, 5, 6), since the first parameter is then ignored, while (101, 5, 9)
    // does not.
    enum EFlag { NONE, ID, PARAM2, RESOURCE, PARAM1 };
    // The entry is (opcode 101, 5, 6, "SPWI101"); the effect tested differs from it as given.
    const struct {
        EFlag eFlag;
        DWORD nId;
        LONG nParam1;
        LONG nParam2;
        const char* szResource;
        BOOL bMatch;
    } CASES[] = {
        { NONE, 101, 5, 6, "SPWI101", TRUE }, // equal
        { NONE, 101, 5, 6, "OTHER", TRUE }, // equality does not compare resources
        { NONE, 101, 5, 7, "SPWI101", FALSE },
        { NONE, 102, 5, 6, "SPWI101", FALSE },
        { ID, 101, 9, 9, "OTHER", TRUE },
        { ID, 102, 5, 6, "SPWI101", FALSE },
        { PARAM2, 101, 9, 6, "OTHER", TRUE },
        { PARAM2, 101, 5, 9, "SPWI101", FALSE },
        { PARAM2, 102, 9, 6, "OTHER", FALSE },
        { RESOURCE, 101, 9, 9, "spwi101", TRUE }, // both names are stored upper case
        { RESOURCE, 101, 5, 9, "OTHER", FALSE },
        { RESOURCE, 102, 9, 9, "SPWI101", FALSE },
        { PARAM1, 101, 5, 9, "OTHER", TRUE },
        { PARAM1, 101, 9, 6, "SPWI101", FALSE },
        { PARAM1, 102, 5, 9, "OTHER", FALSE },
    };
    for (size_t i = 0; i < sizeof(CASES) / sizeof(CASES[0]); i++) {
        const auto& c = CASES[i];
        CImmunitiesEffect list;
        CGameEffect* pEntry = NewEffect(101, 5, 6, "SPWI101");
        // At most one of the four flags is true in a case, so each way of matching is tried by
        // itself.
        pEntry->m_compareIdOnly = c.eFlag == ID;
        pEntry->m_compareIdAndParam2 = c.eFlag == PARAM2;
        pEntry->m_compareIdAndResource = c.eFlag == RESOURCE;
        pEntry->m_compareIdAndParam1 = c.eFlag == PARAM1;
        // An effect that matches none of the cases goes in first, so that OnList has to look
        // beyond the head of the list to find the real entry.
        list.AddEffect(NewEffect(1, 1, 1, "NOTHING"));
        list.AddEffect(pEntry);
        // The probe is only compared and never added, so the test keeps ownership and frees it at
        // the end of each pass.
        std::unique_ptr<CGameEffect> pEffect(NewEffect(c.nId, c.nParam1, c.nParam2, c.szResource));
        EXPECT_EQ(list.OnList(*pEffect), c.bMatch) << "case " << i;
    }
    // Each list destroyed its two effects when its pass ended. The count is for the whole process,
    // so an effect left alive by another test would show here too.
    EXPECT_EQ(CGameEffect::GetInstanceCount(), 0);
}

TEST(CImmunitiesListsTest, RestrictionListsFindAValueAndAFreshClone)
{
    // Counts are taken relative to this base, so the test does not depend on how many effects
    // exist when it starts.
    LONG nBase = CGameEffect::GetInstanceCount();
    {
        CResRefRestrictionList byName;
        CTypeRestrictionList byType;
        // Both outputs start with values that a miss must overwrite: the value becomes -1 and the
        // object null, so a caller never sees leftovers from an earlier search.
        LONG nValue = 7;
        CGameEffect* pObject = reinterpret_cast<CGameEffect*>(1);
        EXPECT_FALSE(byName.Find(CResRef("DMSWORD1"), nValue, pObject));
        EXPECT_EQ(nValue, -1);
        EXPECT_EQ(pObject, nullptr);
        pObject = reinterpret_cast<CGameEffect*>(1);
        EXPECT_FALSE(byType.Find(5, nValue, pObject));
        EXPECT_EQ(pObject, nullptr);

        // The pointer is kept only to compare it with what Find returns; the list owns the effect
        // from the next line on.
        CGameEffect* pOwned = NewEffect(180, 1, 2, "MSG");
        byName.AddRestriction(CResRef("DMSWORD1"), 11, pOwned);
        byName.AddRestriction(CResRef("DMSWORD1"), 12, nullptr);
        byName.AddRestriction(CResRef("DMSWORD2"), 13, nullptr);
        byType.AddRestriction(5, 21, NewEffect(181, 3, 4, ""));
        // Two of the four entries carry an effect. Entries with a null object are allowed and add
        // nothing to the count.
        EXPECT_EQ(CGameEffect::GetInstanceCount(), nBase + 2);

        // Two entries have this name with values 11 and 12, and the one added first wins. The
        // lower-case spelling finds it too.
        ASSERT_TRUE(byName.Find(CResRef("dmsword1"), nValue, pObject));
        EXPECT_EQ(nValue, 11);
        ASSERT_NE(pObject, nullptr);
        // Find hands out a new clone, not the entry's own effect, which raises the count from base
        // + 2 to base + 3. The caller owns the clone and must delete it; deleting the entry's own
        // object instead would leave the list with a dead pointer.
        EXPECT_NE(pObject, pOwned);
        EXPECT_EQ(pObject->m_effectId, 180u);
        EXPECT_EQ(CGameEffect::GetInstanceCount(), nBase + 3);
        delete pObject;

        ASSERT_TRUE(byName.Find(CResRef("DMSWORD2"), nValue, pObject));
        EXPECT_EQ(nValue, 13);
        // A hit can come without an object. Callers have to go by the return value and not by the
        // pointer to tell whether an entry was found.
        EXPECT_EQ(pObject, nullptr);
        ASSERT_TRUE(byType.Find(5, nValue, pObject));
        EXPECT_EQ(nValue, 21);
        ASSERT_NE(pObject, nullptr);
        EXPECT_EQ(pObject->m_param2, 4);
        delete pObject;
        EXPECT_FALSE(byType.Find(6, nValue, pObject));

        // Clearing destroys the objects the entries own.
        byName.ClearAll();
        // The effect still alive belongs to byType, which is destroyed at the end of this block
        // and brings the count back to the base.
        EXPECT_EQ(CGameEffect::GetInstanceCount(), nBase + 1);
    }
    EXPECT_EQ(CGameEffect::GetInstanceCount(), nBase);
}

TEST(CImmunitiesListsTest, EntryPairBonusTypeAndValueLists)
{
    CResRefEntryList entries;
    EXPECT_FALSE(entries.OnList(CResRef("SPWI101")));
    EXPECT_EQ(entries.Find(CResRef("SPWI101")), nullptr);
    entries.AddEntry(CResRef("SPWI101"), 5);
    entries.AddEntry(CResRef("SPWI101"), 6);
    EXPECT_TRUE(entries.OnList(CResRef("spwi101")));
    ASSERT_NE(entries.Find(CResRef("SPWI101")), nullptr);
    // Entries with the same name are both kept, and the search gives the first one, 5 and not 6.
    EXPECT_EQ(entries.Find(CResRef("SPWI101"))->m_nValue, 5);
    // Names are compared whole: a name that is only the beginning of an entry's name does not
    // match.
    EXPECT_FALSE(entries.OnList(CResRef("SPWI10")));

    CIdPairList pairs;
    // Lookup goes by the first number of the pair only, so 4 is found and 2 is not.
    pairs.AddPair(4, 2);
    EXPECT_TRUE(pairs.OnList(4));
    EXPECT_FALSE(pairs.OnList(2));

    CAITypeBonusList bonuses;
    CAIObjectType orc(0, 0, 8, 0, 0, 0, 0);
    CAIObjectType anyone;
    EXPECT_EQ(bonuses.GetBonus(orc), 0);
    bonuses.AddBonus(CAIObjectType(0, 0, 9, 0, 0, 0, 0), 1);
    bonuses.AddBonus(CAIObjectType(0, 0, 8, 0, 0, 0, 0), 2);
    // A default-constructed type matches any creature asked about here. The orc fits both this
    // entry and the one before it and gets 2, so bonuses are neither added up (5) nor is the
    // largest taken (3). A type without an entry of its own falls through to this 3.
    bonuses.AddBonus(anyone, 3);
    EXPECT_EQ(bonuses.GetBonus(orc), 2);
    EXPECT_EQ(bonuses.GetBonus(CAIObjectType(0, 0, 1, 0, 0, 0, 0)), 3);

    CImmunitiesAIType protections;
    EXPECT_FALSE(protections.OnList(orc));
    protections.AddType(CAIObjectType(0, 0, 8, 0, 0, 0, 0));
    EXPECT_TRUE(protections.OnList(orc));
    EXPECT_FALSE(protections.OnList(CAIObjectType(0, 0, 1, 0, 0, 0, 0)));

    CDerivedIdList ids;
    // 0xFFFFFFFF is an ordinary value in this list although it has the same bits as the -1 that
    // Find returns for a miss. Find returns a position, so here the value is found at 0.
    ids.AddTail(0xFFFFFFFF);
    ids.AddTail(3);
    EXPECT_EQ(ids.Find(3), 1);
    EXPECT_EQ(ids.Find(0xFFFFFFFF), 0);
    ids.RemoveAt(0);
    // A position past the end is ignored. Only the first removal takes effect, which leaves the
    // single value 3.
    ids.RemoveAt(5);
    EXPECT_EQ(ids.GetCount(), 1);
    EXPECT_EQ(ids.Find(0xFFFFFFFF), -1);
}

// Fills every member list and array of a record, with effects wherever a list holds them.
static void FillEverything(CDerivedStats& stats)
{
    CAIObjectType type(2, 0, 8, 0, 0, 0, 0);
    // The value needs more than 32 bits, so a list that cut pointer-sized values to 32 bits would
    // fail the later comparison. The mask keeps the constant valid where pointers have 32 bits; it
    // is then 0x23456789.
    stats.m_projectileImmunities.AddTail(static_cast<uintptr_t>(0x123456789ull & UINTPTR_MAX));
    stats.m_effectImmunities.AddEffect(NewEffect(101, 1, 2, "A"));
    stats.m_creatureTypeProtections.AddType(type);
    stats.m_weaponImmunities.AddWeapon(Weapon(1, 2, 3, 4));
    stats.m_typeToHitBonuses.AddBonus(type, 1);
    stats.m_typeDamageBonuses.AddBonus(type, 2);
    stats.m_itemRestrictions.AddRestriction(CResRef("ITEM1"), 1, NewEffect(180, 0, 0, ""));
    stats.m_itemTypeRestrictions.AddRestriction(4, 2, NewEffect(181, 0, 0, ""));
    // A null object beside entries that own one makes the copying code meet both kinds. The calls
    // with NewEffect in this function come to eight, the number the ownership test relies on;
    // adding or removing one means changing EFFECTS as well.
    stats.m_itemEffects.AddRestriction(CResRef("ITEM2"), 3, nullptr);
    stats.m_itemTypeEffects.AddRestriction(5, 4, NewEffect(183, 0, 0, ""));
    stats.m_projectileBounces.AddTail(7);
    stats.m_effectBounces.AddEffect(NewEffect(198, 0, 0, ""));
    stats.m_schoolImmunities.AddTail(1);
    stats.m_secondaryTypeImmunities.AddTail(2);
    stats.m_schoolBounces.AddTail(3);
    stats.m_secondaryTypeBounces.AddTail(4);
    stats.m_itemRestrictions2.AddRestriction(CResRef("ITEM3"), 5, NewEffect(180, 0, 0, ""));
    stats.m_itemTypeRestrictions2.AddRestriction(6, 6, nullptr);
    stats.m_spellEntries.AddEntry(CResRef("SPWI101"), 7);
    stats.m_spellBounces.AddEntry(CResRef("SPWI102"), 8);
    stats.m_schoolImmunityCounts.AddPair(1, 1);
    stats.m_secondaryTypeImmunityCounts.AddPair(2, 2);
    stats.m_schoolBounceCounts.AddPair(3, 3);
    stats.m_secondaryTypeBounceCounts.AddPair(4, 4);
    stats.m_colorRanges.AddRange(0x10, 5);
    stats.m_resourceEffects1.AddEffect(NewEffect(248, 0, 0, ""));
    stats.m_resourceEffects2.AddEffect(NewEffect(249, 0, 0, ""));
    stats.m_typeProtections.AddBonus(type, 3);
    // Each array gets its own range of values (100 and up, 200 and up, and so on), and each
    // element its own value, so a copy that mixes up arrays or positions is noticed.
    for (int i = 0; i < CDerivedStats::SPELL_LEVELS; i++) {
        stats.m_levelImmunities[i] = 100 + i;
        stats.m_bSpellLevelImmunity[i] = 200 + i;
        stats.m_spellLevelCountA[i] = { 300 + i, 1 };
        stats.m_spellLevelCountB[i] = { 400 + i, 2 };
        stats.m_spellLevelCountC[i] = { 500 + i, 3 };
    }
    for (int i = 0; i < CDerivedStats::DISABLED_BUTTONS; i++) {
        stats.m_disabledButtons[i] = 1;
    }
    stats.m_bSpellTypeDisabled[2] = 1;
    stats.m_memorizationMage[8].m_nMemorizable = 3;
    stats.m_memorizationPriest[6].m_nMemorizable = 4;
    stats.m_nPersistentEffectsValue = 9;
    stats.m_nSTR = 18;
}

TEST(CImmunitiesOwnershipTest, ACopiedRecordOwnsCopiesOfEverything)
{
    // The checks below use absolute counts, so they mean something only when no effect is alive at
    // the start.
    ASSERT_EQ(CGameEffect::GetInstanceCount(), 0);
    const LONG EFFECTS = 8; // effects and owned objects FillEverything makes
    // The copy is on the heap so that it outlives the source and can be destroyed at a chosen
    // point, before the last count.
    auto pCopy = std::make_unique<CDerivedStats>();
    {
        CDerivedStats source;
        FillEverything(source);
        EXPECT_EQ(CGameEffect::GetInstanceCount(), EFFECTS);
        *pCopy = source;
        // Eight effects in the source and eight clones in the copy. A count that stayed at 8 would
        // mean shared pointers, which would be deleted twice.
        EXPECT_EQ(CGameEffect::GetInstanceCount(), 2 * EFFECTS);
        // Assigning again replaces, it does not add.
        *pCopy = source;
        EXPECT_EQ(CGameEffect::GetInstanceCount(), 2 * EFFECTS);
        // The copy constructor has to clone just as assignment does: 24 effects are alive until
        // the block ends, when the source and this record take 16 with them.
        CDerivedStats constructed(source);
        EXPECT_EQ(CGameEffect::GetInstanceCount(), 3 * EFFECTS);
    }
    // The source is gone; the copy's entries are its own and still usable.
    EXPECT_EQ(CGameEffect::GetInstanceCount(), EFFECTS);
    CDerivedStats& copy = *pCopy;
    // The probe's empty resource differs from the entry's "A", but plain equality does not look at
    // resources. The probe is itself an effect and must be gone before the counts are compared
    // with 0.
    std::unique_ptr<CGameEffect> pProbe(NewEffect(101, 1, 2, ""));
    EXPECT_TRUE(copy.m_effectImmunities.OnList(*pProbe));
    // The entry's mask 3 leaves bit 0x2 to compare, since 0x1 is skipped. It is set on both sides,
    // and enchantment 4 is just within the entry's limit of 4.
    EXPECT_TRUE(copy.m_weaponImmunities.OnList(Weapon(1, 2, 0, 4)));
    EXPECT_TRUE(copy.m_creatureTypeProtections.OnList(CAIObjectType(2, 0, 8, 0, 0, 0, 0)));
    EXPECT_EQ(copy.m_typeDamageBonuses.GetBonus(CAIObjectType(2, 0, 8, 0, 0, 0, 0)), 2);
    LONG nValue = 0;
    CGameEffect* pClone = nullptr;
    ASSERT_TRUE(copy.m_itemTypeRestrictions.Find(4, nValue, pClone));
    ASSERT_NE(pClone, nullptr);
    EXPECT_EQ(pClone->m_effectId, 181u);
    delete pClone;
    EXPECT_EQ(copy.m_projectileImmunities.GetAt(0), static_cast<uintptr_t>(0x123456789ull & UINTPTR_MAX));
    EXPECT_EQ(copy.m_secondaryTypeBounces.GetAt(0), 4u);
    EXPECT_TRUE(copy.m_spellBounces.OnList(CResRef("SPWI102")));
    EXPECT_TRUE(copy.m_secondaryTypeBounceCounts.OnList(4));
    EXPECT_EQ(copy.GetColorRangeValue(0x10), 5);
    EXPECT_EQ(copy.m_resourceEffects2.GetCount(), 1);
    EXPECT_EQ(copy.m_typeProtections.GetCount(), 1);
    for (int i = 0; i < CDerivedStats::SPELL_LEVELS; i++) {
        EXPECT_EQ(copy.m_levelImmunities[i], 100 + i);
        EXPECT_EQ(copy.m_bSpellLevelImmunity[i], 200 + i);
        EXPECT_EQ(copy.m_spellLevelCountA[i].m_nFlag, 300 + i);
        EXPECT_EQ(copy.m_spellLevelCountB[i].m_nFlag, 400 + i);
        EXPECT_EQ(copy.m_spellLevelCountC[i].m_nFlag, 500 + i);
        EXPECT_EQ(copy.m_spellLevelCountC[i].m_nAmount, 3);
    }
    // One index stands for the whole array, as FillEverything sets each button to 1.
    EXPECT_EQ(copy.m_disabledButtons[13], 1);
    EXPECT_EQ(copy.m_bSpellTypeDisabled[2], 1);
    EXPECT_EQ(copy.m_memorizationMage[8].m_nMemorizable, 3);
    EXPECT_EQ(copy.m_memorizationPriest[6].m_nMemorizable, 4);
    EXPECT_EQ(copy.m_nPersistentEffectsValue, 9);
    EXPECT_EQ(copy.m_nSTR, 18);

    // Clear frees what the lists own; the lists stay usable.
    pProbe.reset();
    copy.Clear();
    EXPECT_EQ(CGameEffect::GetInstanceCount(), 0);
    EXPECT_TRUE(copy.m_effectImmunities.IsEmpty());
    EXPECT_TRUE(copy.m_projectileImmunities.IsEmpty());
    EXPECT_EQ(copy.m_levelImmunities[3], 0);
    // Filling again after Clear shows that the lists accept new entries. Destroying the record
    // while it is full then checks that the destructor frees the effects without a Clear before
    // it.
    FillEverything(copy);
    pCopy.reset();
    EXPECT_EQ(CGameEffect::GetInstanceCount(), 0);
}

TEST(CImmunitiesOwnershipTest, ReloadEmptiesEveryList)
{
    CDerivedStats stats;
    FillEverything(stats);
    // A header of zeros carries no list data, so whatever is in the lists after Reload could only
    // be left over from before.
    std::vector<BYTE> aHeader(CDerivedStats::CRE_HEADER_SIZE, 0);
    ASSERT_TRUE(stats.Reload(aHeader.data(), static_cast<DWORD>(aHeader.size()), nullptr, nullptr));
    // The record is still alive here, so Reload itself must have freed the eight effects.
    EXPECT_EQ(CGameEffect::GetInstanceCount(), 0);
    EXPECT_TRUE(stats.m_weaponImmunities.IsEmpty());
    EXPECT_TRUE(stats.m_schoolImmunityCounts.IsEmpty());
    // 0xFF is the answer for a range that has no entry; before the reload the same call would have
    // given 5.
    EXPECT_EQ(stats.GetColorRangeValue(0x10), 0xFF);
    EXPECT_EQ(stats.m_spellLevelCountB[9].m_nFlag, 0);
    EXPECT_EQ(stats.m_disabledButtons[0], 0);
}
