// The immunity, bounce, protection and restriction opcodes: the entry each adds to the live
// statistics at every pass, how the effect intake reads the templates and lists (101 against
// effect 25, 169 with icon 13 and 14, 100 by RACE), and the counted protections, which wear down
// by the spell levels they stop and then end: 223 absorbing and 227 turning back, each lowering
// only its own count.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIObjectType.h"
#include "CEffWriter.h"
#include "CGameEffect.h"
#include "CGameEffectOpcodes.h"
#include "CGameSprite.h"
#include "CIdPair.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CResRefEntry.h"
#include "CTavrelTessel.h"
#include "CWeaponIdentification.h"
#include "CreatureTestBed.h"
#include "stream/CWriteStream.h"

namespace {

constexpr WORD PROTECTIONS_ANIMATION = 0x7F01;

// The fixture sets up two creatures: m_pSprite carries the protections, and m_pCaster is named as
// the source of whatever reaches it. A test puts an effect into m_timedEffects, calls Pass so that
// it writes its entry into m_derivedStats, and then reads that entry or sends an Incoming effect
// through Takes.
class CGameEffectProtectionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An EFF resource holding an effect of id 30.
        CEffWriter::SEffectBlock block;
        // The cases of 182, 183 and 248 look for this 30 to prove that the effect they hold was
        // read from the resource.
        block.effectId = 30;
        CWriteStream out;
        std::string sError;
        EXPECT_TRUE(CEffWriter::WriteFile(block, out, sError, "EFF V2.0")) << sError;
        // The record joins the set before Build, and the creatures are added after it. ZZFXA is
        // the name the cases give for a resource that exists; ZZNONE is never added, which is what
        // the cases "without its EFF" rely on.
        m_bed.Set().ArchiveRecord("ZZFXA", 1016, out.Buffer());
        m_bed.Build();
        m_pSprite = m_bed.AddCreature(CreatureTestBed::Creature(PROTECTIONS_ANIMATION), CPoint(100, 96));
        m_pCaster = m_bed.AddCreature(CreatureTestBed::Creature(PROTECTIONS_ANIMATION), CPoint(300, 96));
        // A fatal failure in SetUp keeps the test body from running, so the tests use both
        // pointers without checking them again.
        ASSERT_NE(m_pSprite, nullptr);
        ASSERT_NE(m_pCaster, nullptr);
    }
    // The message queue is reached through a global and is not part of the fixture, so messages
    // queued by one test would otherwise still be there for the next.
    void TearDown() override { g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear(); }

    DWORD Now() { return m_bed.Game().m_worldTime.m_gameTime; }
    // A protection of the id running for a minute, as the factory builds it.
    CGameEffect* Effect(WORD nId, LONG nParam1, LONG nParam2, LONG nParam3 = 0, const char* szResource = "",
        const char* szResource2 = "")
    {
        // Only the id and the first two parameters go through the record. The timing, the third
        // parameter and the resources are set on the finished object, so they replace whatever the
        // factory put there.
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, nId);
        record.param1 = nParam1;
        record.param2 = nParam2;
        CGameEffect* p = CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
        p->m_timing = CGameEffect::TIMING_ABSOLUTE;
        // With absolute timing this is the game time at which the effect ends, not a length: at a
        // clock of 1000 it is 1900. A minute of 900 ticks means 15 ticks a second. No test here
        // moves the clock, so an effect that disappears was ended by its own opcode or by
        // ClearAll.
        p->m_duration = Now() + 900;
        p->m_param3 = nParam3;
        p->m_resource = CResRef(szResource);
        p->m_resource2 = CResRef(szResource2);
        return p;
    }
    // One statistics pass of the creature's effect lists.
    void Pass()
    {
        // The icons are emptied by hand so that the checks see only those of this pass. An icon
        // left from the pass before would satisfy HasIcon even if the effect had not added it
        // again.
        m_pSprite->m_lstPortraitIcons.clear();
        m_pSprite->RebuildDerivedStats();
    }
    // An effect from the caster's spell reaching the creature.
    std::unique_ptr<CGameEffect> Incoming(
        WORD nId, LONG nParam1 = 0, LONG nParam2 = 0, DWORD nSchool = 0, DWORD nPower = 1)
    {
        // The effect stays with the test and is not put into a list of the creature, so the
        // unique_ptr deletes it. It is built from the id alone, and the fields the tests depend on
        // are filled in below.
        std::unique_ptr<CGameEffect> p(CGameEffect::NewOfId(nId));
        p->m_effectId = nId;
        p->m_param1 = nParam1;
        p->m_param2 = nParam2;
        p->m_school = nSchool;
        p->m_power = nPower;
        // The source is a real creature of the bed, which gives a spell that is turned back
        // somewhere to go.
        p->m_sourceId = m_pCaster->m_id;
        p->m_sourceType = 1;
        p->m_sourceResource = CResRef("ZZSPELL");
        p->m_projectileType = 5;
        // Takes rolls 50, which is below this upper bound, so chance does not turn the effect
        // away.
        p->m_probabilityHigh = 100;
        return p;
    }
    // Whether the creature's intake takes the effect.
    BOOL Takes(CGameEffect& effect)
    {
        // Fixed rolls take the place of random ones, so the answer depends on the protections
        // alone. They are set afresh in each call because the intake receives them by pointer.
        BYTE aRolls[5] = { 20, 20, 20, 20, 20 };
        BYTE nResist = 0x7F;
        BYTE nProbability = 50;
        // Despite the name, TRUE means that the effect is taken and FALSE that a protection
        // stopped it, as the expected values of the intake cases show.
        return effect.CheckImmunity(m_pSprite, aRolls, &nResist, &nProbability);
    }
    BOOL HasIcon(SHORT nIcon) const
    {
        for (SHORT s : m_pSprite->m_lstPortraitIcons) {
            if (s == nIcon) {
                return TRUE;
            }
        }
        return FALSE;
    }
    // Gives null for an empty list instead of asking it for a head, so that ExpectTemplate can
    // report the missing template as a failed check.
    static const CGameEffect* HeadTemplate(const CImmunitiesEffect& list)
    {
        return list.IsEmpty() ? nullptr : static_cast<const CGameEffect*>(list.GetHead());
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pSprite = nullptr;
    CGameSprite* m_pCaster = nullptr;
};

using S = const CDerivedStats&;

// A template check: its id, its parameters and the one match flag set.
void ExpectTemplate(const CGameEffect* p, DWORD nId, LONG nParam1, LONG nParam2, BOOL CGameEffect::*pFlag)
{
    // A failed ASSERT leaves only this helper, not the test that called it. The loop over the
    // opcodes therefore asks HasFatalFailure before it makes another pass.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_effectId, nId);
    EXPECT_EQ(p->m_param1, nParam1);
    EXPECT_EQ(p->m_param2, nParam2);
    // The flags are walked through pointers to members, and each one is compared with the expected
    // one. For 169 m_compareIdAndParam2 must be TRUE and the other three FALSE, so a template that
    // also matched in a second way would fail.
    for (BOOL CGameEffect::*pOther : { &CGameEffect::m_compareIdOnly, &CGameEffect::m_compareIdAndParam2,
             &CGameEffect::m_compareIdAndParam1, &CGameEffect::m_compareIdAndResource }) {
        EXPECT_EQ(p->*pOther, pOther == pFlag ? TRUE : FALSE);
    }
}

// Expects a single entry and compares its flags, mask and enchantment. The item type must be 0 in
// every mode, which is why it is not a parameter.
void ExpectWeapon(S s, DWORD nFlags, DWORD nMask, DWORD nEnchantment)
{
    ASSERT_EQ(s.m_weaponImmunities.GetCount(), 1);
    const auto* p = static_cast<const CWeaponIdentification*>(s.m_weaponImmunities.GetHead());
    EXPECT_EQ(p->m_itemType, 0);
    EXPECT_EQ(p->m_itemFlags, nFlags);
    EXPECT_EQ(p->m_itemFlagMask, nMask);
    EXPECT_EQ(p->m_enchantment, nEnchantment);
}

void ExpectRestriction(const CResRefRestrictionList& list, const char* szName, LONG nValue, DWORD nEffectId)
{
    LONG n = 0;
    CGameEffect* pObject = nullptr;
    ASSERT_TRUE(list.Find(CResRef(szName), n, pObject));
    // The object that Find hands out is taken over here and deleted on leaving, also after a
    // failed EXPECT. A null pointer is fine, since unique_ptr then deletes nothing.
    std::unique_ptr<CGameEffect> owned(pObject);
    EXPECT_EQ(n, nValue);
    // An id of 0 stands for an entry without an effect object. Case 182 expects 30 here, while 182
    // without its EFF still has its entry, with the value -1, but no object.
    EXPECT_EQ(pObject != nullptr ? pObject->m_effectId : 0u, nEffectId);
}

// The same check for lists keyed by a number instead of a resource name; the type of the first
// argument selects the overload.
void ExpectRestriction(const CTypeRestrictionList& list, DWORD nKey, LONG nValue, DWORD nEffectId)
{
    LONG n = 0;
    CGameEffect* pObject = nullptr;
    ASSERT_TRUE(list.Find(nKey, n, pObject));
    std::unique_ptr<CGameEffect> owned(pObject);
    EXPECT_EQ(n, nValue);
    EXPECT_EQ(pObject != nullptr ? pObject->m_effectId : 0u, nEffectId);
}

// Both numbers must be found in the same entry: case 223 has a count of 3 in m_param1 and school 2
// in m_param2, and looks for id 2 with value 3.
BOOL Pair(const CIdPairList& list, DWORD nId, LONG nCount)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* p = static_cast<const CIdPair*>(list.GetNext(pos));
        if (p->m_nId == nId && p->m_nValue == nCount) {
            return TRUE;
        }
    }
    return FALSE;
}

// Used for 102 with 10 and with -1, levels that must leave every flag at 0.
BOOL NoLevelFlags(S s)
{
    for (LONG n : s.m_levelImmunities) {
        if (n != 0) {
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

// Each opcode's entry, present after every pass while the effect lasts (the reload empties the
// lists first, so an entry is never doubled by the passes), with its portrait icon; the counted
// ones end at once without a count.
TEST_F(CGameEffectProtectionsTest, EachOpcodeAddsItsEntryAtEveryPass)
{
    // Each row gives the effect to add, a check of the statistics after a pass, the portrait icon
    // expected (0 means that no icon at all may appear) and whether the effect must already have
    // ended by then.
    const struct {
        const char* szCase;
        WORD nId;
        LONG nParam1, nParam2, nParam3;
        const char* szResource;
        const char* szResource2;
        std::function<void(S)> check;
        SHORT nIcon;
        BOOL bDone;
    } aCases[] = {
        { "83", 83, 0, 7, 0, "", "",
            [](S s) {
                // Fatal, because reading entry 0 below needs the list to have one.
                ASSERT_EQ(s.m_projectileImmunities.GetCount(), 1);
                EXPECT_EQ(s.m_projectileImmunities.GetAt(0), 7u);
            },
            0, FALSE },
        { "100", 100, 5, 4, 0, "", "", [](S s) { EXPECT_EQ(s.m_creatureTypeProtections.GetCount(), 1); }, 0,
            FALSE },
        { "101", 101, 0, 25, 0, "", "",
            [](S s) {
                EXPECT_EQ(s.m_effectImmunities.GetCount(), 1);
                // The id to reject comes from m_param2 of 101, and the template's own parameters
                // stay 0: the parameters 0 and 25 give a template of id 25. An id without a class,
                // such as 61, adds no template.
                ExpectTemplate(HeadTemplate(s.m_effectImmunities), 25, 0, 0, &CGameEffect::m_compareIdOnly);
            },
            0, FALSE },
        { "101 of an id without a class", 101, 0, 61, 0, "", "",
            [](S s) { EXPECT_TRUE(s.m_effectImmunities.IsEmpty()); }, 0, FALSE },
        { "102 level 3", 102, 3, 0, 0, "", "",
            [](S s) {
                // Goes through all the levels, so the case fails if level 3 is not set and also if
                // any other level is.
                for (LONG n = 0; n < CDerivedStats::SPELL_LEVELS; n++) {
                    EXPECT_EQ(s.m_levelImmunities[n] != 0, n == 3) << n;
                }
            },
            0, FALSE },
        { "102 with 10", 102, 10, 0, 0, "", "", [](S s) { EXPECT_TRUE(NoLevelFlags(s)); }, 0, FALSE },
        { "102 with -1", 102, -1, 0, 0, "", "", [](S s) { EXPECT_TRUE(NoLevelFlags(s)); }, 0, FALSE },
        { "120 mode 0", 120, 2, 0, 0, "", "", [](S s) { ExpectWeapon(s, 0, 0, 2); }, 0, FALSE },
        { "120 mode 1", 120, 2, 1, 0, "", "", [](S s) { ExpectWeapon(s, 0x40, 0x40, 0xFFFFFFFF); }, 0,
            FALSE },
        { "120 mode 5", 120, 2, 5, 0, "", "", [](S s) { ExpectWeapon(s, 0, 0x100, 0); }, 0, FALSE },
        { "120 mode 11", 120, 2, 11, 0, "", "", [](S s) { ExpectWeapon(s, 0, 0x200, 0xFFFFFFFF); }, 0,
            FALSE },
        { "120 mode 12", 120, 2, 12, 0, "", "", [](S s) { EXPECT_TRUE(s.m_weaponImmunities.IsEmpty()); }, 0,
            FALSE },
        { "169", 169, 0, 13, 0, "", "",
            [](S s) {
                // 169 becomes a template of id 142 with the icon, 13, in m_param2, and that
                // parameter has to match as well as the id.
                ExpectTemplate(
                    HeadTemplate(s.m_effectImmunities), 142, 0, 13, &CGameEffect::m_compareIdAndParam2);
            },
            0, FALSE },
        { "267", 267, 500, 0, 0, "", "",
            [](S s) {
                // 267 works the same way through the other parameter: a template of id 139 with
                // the string, 500, in m_param1.
                ExpectTemplate(
                    HeadTemplate(s.m_effectImmunities), 139, 500, 0, &CGameEffect::m_compareIdAndParam1);
            },
            0, FALSE },
        { "178", 178, 200, 2, 4, "", "",
            [](S s) {
                CAIObjectType enemy;
                // m_param2 selects the byte to compare and m_param1 gives its value: 2 selects
                // m_ea here, and 4 selects m_race in the cases of 100 and 219. The bonus itself
                // comes from m_param3, so an object with m_ea 200 gets 4 and a default one gets 0.
                enemy.m_ea = 200;
                EXPECT_EQ(s.m_typeToHitBonuses.GetBonus(enemy), 4);
                EXPECT_EQ(s.m_typeToHitBonuses.GetBonus(CAIObjectType()), 0);
            },
            0, FALSE },
        { "179", 179, 200, 2, 6, "", "",
            [](S s) {
                CAIObjectType enemy;
                enemy.m_ea = 200;
                EXPECT_EQ(s.m_typeDamageBonuses.GetBonus(enemy), 6);
            },
            0, FALSE },
        { "219", 219, 3, 4, 9, "", "",
            [](S s) {
                CAIObjectType race;
                race.m_race = 3;
                // The bonus of 219 is 2 although m_param3 is 9, so unlike 178 and 179 it does not
                // take its amount from there.
                EXPECT_EQ(s.m_typeProtections.GetBonus(race), 2);
            },
            0, FALSE },
        { "180 first list", 180, 1234, 0, 0, "ZZITEM", "",
            [](S s) {
                // m_param2 selects the list, 0 the first and 1 the second, and m_param1 is stored
                // as the value. The check that the other list is empty shows that the entry goes
                // into one of them only.
                ExpectRestriction(s.m_itemRestrictions, "ZZITEM", 1234, 0);
                EXPECT_TRUE(s.m_itemRestrictions2.IsEmpty());
            },
            0, FALSE },
        { "180 second list", 180, 1234, 1, 0, "ZZITEM", "",
            [](S s) {
                ExpectRestriction(s.m_itemRestrictions2, "ZZITEM", 1234, 0);
                EXPECT_TRUE(s.m_itemRestrictions.IsEmpty());
            },
            0, FALSE },
        { "181 first list", 181, 77, 0, 0, "", "",
            [](S s) {
                // For 181 m_param2 is the key as well as what decides the list: 0 is stored under
                // key 0 in the first, and 20 under key 20 in the second.
                ExpectRestriction(s.m_itemTypeRestrictions, 0, 77, 0);
                EXPECT_TRUE(s.m_itemTypeRestrictions2.IsEmpty());
            },
            0, FALSE },
        { "181 second list", 181, 77, 20, 0, "", "",
            [](S s) {
                ExpectRestriction(s.m_itemTypeRestrictions2, 20, 77, 0);
                EXPECT_TRUE(s.m_itemTypeRestrictions.IsEmpty());
            },
            0, FALSE },
        { "182", 182, 0, 0, 0, "ZZITEM", "ZZFXA",
            [](S s) { ExpectRestriction(s.m_itemEffects, "ZZITEM", -1, 30); }, 0, FALSE },
        { "182 without its EFF", 182, 0, 0, 0, "ZZITEM", "ZZNONE",
            [](S s) { ExpectRestriction(s.m_itemEffects, "ZZITEM", -1, 0); }, 0, FALSE },
        { "183", 183, 5, 20, 0, "ZZFXA", "", [](S s) { ExpectRestriction(s.m_itemTypeEffects, 20, 5, 30); },
            0, FALSE },
        { "197", 197, 0, 7, 0, "", "",
            [](S s) {
                ASSERT_EQ(s.m_projectileBounces.GetCount(), 1);
                EXPECT_EQ(s.m_projectileBounces.GetAt(0), 7u);
            },
            0, FALSE },
        { "198", 198, 0, 25, 0, "", "",
            [](S s) {
                // The same template that 101 makes, but kept in the bounce list and shown with
                // icon 67.
                ExpectTemplate(HeadTemplate(s.m_effectBounces), 25, 0, 0, &CGameEffect::m_compareIdOnly);
            },
            67, FALSE },
        { "202", 202, 0, 2, 0, "", "", [](S s) { EXPECT_EQ(s.m_schoolBounces.Find(2), 0); }, 67, FALSE },
        { "203", 203, 0, 2, 0, "", "", [](S s) { EXPECT_EQ(s.m_secondaryTypeBounces.Find(2), 0); }, 67,
            FALSE },
        { "204", 204, 0, 2, 0, "", "", [](S s) { EXPECT_EQ(s.m_schoolImmunities.Find(2), 0); }, 0, FALSE },
        { "205", 205, 0, 2, 0, "", "", [](S s) { EXPECT_EQ(s.m_secondaryTypeImmunities.Find(2), 0); }, 0,
            FALSE },
        { "206 without a text", 206, 0, 0, 0, "ZZSPELL", "",
            [](S s) {
                const CResRefEntry* p = s.m_spellEntries.Find(CResRef("ZZSPELL"));
                ASSERT_NE(p, nullptr);
                // An m_param1 of 0 is stored as -1, meaning no text, while the next case stores
                // its 99 unchanged.
                EXPECT_EQ(p->m_nValue, -1);
            },
            0, FALSE },
        { "206 with a text", 206, 99, 0, 0, "ZZSPELL", "",
            [](S s) {
                const CResRefEntry* p = s.m_spellEntries.Find(CResRef("ZZSPELL"));
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->m_nValue, 99);
            },
            0, FALSE },
        { "207", 207, 99, 0, 0, "ZZSPELL", "",
            [](S s) {
                const CResRefEntry* p = s.m_spellBounces.Find(CResRef("ZZSPELL"));
                ASSERT_NE(p, nullptr);
                // 207 stores -1 even though m_param1 is 99, so a text given to it does not reach
                // the entry.
                EXPECT_EQ(p->m_nValue, -1);
            },
            0, FALSE },
        { "223", 223, 3, 2, 0, "", "", [](S s) { EXPECT_TRUE(Pair(s.m_schoolImmunityCounts, 2, 3)); }, 73,
            FALSE },
        { "223 with 0", 223, 0, 2, 0, "", "", [](S s) { EXPECT_TRUE(s.m_schoolImmunityCounts.IsEmpty()); }, 0,
            TRUE },
        { "226", 226, 3, 2, 0, "", "", [](S s) { EXPECT_TRUE(Pair(s.m_secondaryTypeImmunityCounts, 2, 3)); },
            73, FALSE },
        { "227", 227, 3, 2, 0, "", "", [](S s) { EXPECT_TRUE(Pair(s.m_schoolBounceCounts, 2, 3)); }, 67,
            FALSE },
        { "228 with -1", 228, -1, 2, 0, "", "",
            [](S s) { EXPECT_TRUE(s.m_secondaryTypeBounceCounts.IsEmpty()); }, 0, TRUE },
        { "228", 228, 3, 2, 0, "", "", [](S s) { EXPECT_TRUE(Pair(s.m_secondaryTypeBounceCounts, 2, 3)); },
            67, FALSE },
        { "248", 248, 0, 0, 0, "ZZFXA", "",
            [](S s) {
                ASSERT_EQ(s.m_resourceEffects1.GetCount(), 1);
                // The list holds the effect read from the resource, with id 30, and not the 248
                // that named it. If the resource is absent, nothing is added.
                EXPECT_EQ(static_cast<const CGameEffect*>(s.m_resourceEffects1.GetHead())->m_effectId, 30u);
            },
            0, FALSE },
        { "248 without its EFF", 248, 0, 0, 0, "ZZNONE", "",
            [](S s) { EXPECT_TRUE(s.m_resourceEffects1.IsEmpty()); }, 0, FALSE },
        { "249", 249, 0, 0, 0, "ZZFXA", "", [](S s) { EXPECT_EQ(s.m_resourceEffects2.GetCount(), 1); }, 0,
            FALSE },
    };
    for (const auto& t : aCases) {
        SCOPED_TRACE(t.szCase);
        m_pSprite->m_timedEffects.AddTail(
            Effect(t.nId, t.nParam1, t.nParam2, t.nParam3, t.szResource, t.szResource2));
        // The second pass shows that entries are rebuilt and not piled up: a count of 1 must still
        // be 1. HasFatalFailure covers the whole test, so after a fatal failure the later cases
        // make no checked passes either.
        for (int nPass = 0; nPass < 2 && !HasFatalFailure(); nPass++) {
            SCOPED_TRACE(nPass);
            Pass();
            t.check(m_pSprite->m_derivedStats);
            if (t.nIcon != 0) {
                EXPECT_TRUE(HasIcon(t.nIcon));
            } else {
                // A case without an icon demands an empty list, so an unexpected icon fails too.
                EXPECT_TRUE(m_pSprite->m_lstPortraitIcons.empty());
            }
            // 223 with a count of 0 is gone from the list after the first pass already, and the
            // others must still be there after both.
            EXPECT_EQ(m_pSprite->m_timedEffects.IsEmpty(), t.bDone);
        }
        m_pSprite->m_timedEffects.ClearAll();
        // A pass without effects clears the entries of this case from the statistics before the
        // next one starts.
        Pass();
    }
}

// Two effects of 197 with the same projectile type give two equal entries.
TEST_F(CGameEffectProtectionsTest, BouncesAreNotDeduplicated)
{
    m_pSprite->m_timedEffects.AddTail(Effect(197, 0, 7));
    m_pSprite->m_timedEffects.AddTail(Effect(197, 0, 7));
    Pass();
    const CDerivedPtrList& list = m_pSprite->m_derivedStats.m_projectileBounces;
    // Fatal, because entry 1 is read below and exists only if both effects added theirs.
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0), 7u);
    EXPECT_EQ(list.GetAt(1), 7u);
}

// The intake against the entries: a template of 101 rejects every effect of its id whatever its
// parameters, 169 the icon effects of its icon only, 267 the texts of its string only; 204 absorbs
// its school. Other effects are taken.
TEST_F(CGameEffectProtectionsTest, TheIntakeReadsTheTemplates)
{
    // The first three numbers describe the protection, the rest the effect sent against it. The
    // two rows of 101 against 25 differ only in the parameters of that effect, and both are
    // rejected because the template compares the id alone.
    const struct {
        const char* szCase;
        WORD nProtection;
        LONG nProtection1, nProtection2;
        WORD nId;
        LONG nParam1, nParam2;
        DWORD nSchool;
        BOOL bTaken;
    } aCases[] = {
        { "101 against 25", 101, 0, 25, 25, 3, 1, 0, FALSE },
        { "101 against 25, other parameters", 101, 0, 25, 25, 0, 7, 0, FALSE },
        { "101 against 24", 101, 0, 25, 24, 3, 1, 0, TRUE },
        { "169 against icon 13", 169, 0, 13, 142, 0, 13, 0, FALSE },
        { "169 against icon 14", 169, 0, 13, 142, 0, 14, 0, TRUE },
        { "267 against its string", 267, 500, 0, 139, 500, 0, 0, FALSE },
        { "267 against another string", 267, 500, 0, 139, 501, 0, 0, TRUE },
        { "204 against its school", 204, 0, 2, 17, 0, 0, 2, FALSE },
        { "204 against another school", 204, 0, 2, 17, 0, 0, 3, TRUE },
    };
    for (const auto& t : aCases) {
        SCOPED_TRACE(t.szCase);
        m_pSprite->m_timedEffects.AddTail(Effect(t.nProtection, t.nProtection1, t.nProtection2));
        // The pass has to come between adding the protection and asking the intake, since it is
        // what turns the effect into an entry of the statistics.
        Pass();
        auto p = Incoming(t.nId, t.nParam1, t.nParam2, t.nSchool);
        EXPECT_EQ(Takes(*p), t.bTaken);
        // A stopped spell can leave an entry in this list, as the test of the counted protections
        // shows, so it is emptied along with the effects.
        m_pSprite->m_lstBounce.ClearAll();
        m_pSprite->m_timedEffects.ClearAll();
    }
}

// 100 protects from the creatures whose chosen byte has the value (RACE 5: not RACE 6); with
// m_param2 0 it protects from every creature.
TEST_F(CGameEffectProtectionsTest, ProtectionFromCreatureByRace)
{
    // In the last row the value 5 is still given but the attacker's race is 6: with m_param2 0 the
    // value no longer matters.
    const struct {
        const char* szCase;
        LONG nParam1, nParam2;
        BYTE nRace;
        BOOL bProtected;
    } aCases[] = {
        { "RACE 5 against 5", 5, 4, 5, TRUE },
        { "RACE 5 against 6", 5, 4, 6, FALSE },
        { "every creature", 5, 0, 6, TRUE },
    };
    for (const auto& t : aCases) {
        SCOPED_TRACE(t.szCase);
        m_pSprite->m_timedEffects.AddTail(Effect(100, t.nParam1, t.nParam2));
        Pass();
        CAIObjectType attacker;
        attacker.m_ea = 255;
        attacker.m_race = t.nRace;
        attacker.m_class = 2;
        // Asks the derived list directly and does not go through the intake, so only the matching
        // of the creature is tested.
        EXPECT_EQ(m_pSprite->m_derivedStats.m_creatureTypeProtections.OnList(attacker), t.bProtected);
        m_pSprite->m_timedEffects.ClearAll();
    }
}

// A count of 3 stops a level-1 and a level-2 spell of its school and then ends: 223 absorbs them,
// 227 turns them back at the caster. Each wears down only itself, never a count of the other kind.
TEST_F(CGameEffectProtectionsTest, CountedProtectionsWearDownAndEnd)
{
    const struct {
        const char* szCase;
        WORD nCounted;
        WORD nOther;
        BOOL bReturned;
    } aCases[] = { { "223 absorbs", 223, 227, FALSE }, { "227 turns back", 227, 223, TRUE } };
    for (const auto& t : aCases) {
        SCOPED_TRACE(t.szCase);
        // The count goes into m_param1 and the school into m_param2. The effect of the other kind
        // has a count of 4 for school 5, so neither its kind nor its school fits what happens to
        // the first.
        CGameEffect* pCounted = Effect(t.nCounted, 3, 2);
        CGameEffect* pOther = Effect(t.nOther, 4, 5);
        m_pSprite->m_timedEffects.AddTail(pCounted);
        m_pSprite->m_timedEffects.AddTail(pOther);
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        INT nReturned = 0;
        // The count of 3 falls by the level of each spell: 3 - 1 = 2, then 2 - 2 = 0. The second
        // spell is still stopped, since its level equals what is left.
        for (DWORD nLevel : { 1u, 2u }) {
            SCOPED_TRACE(nLevel);
            // Repeated for each spell so that the statistics hold the count that the spell before
            // left behind.
            Pass();
            auto p = Incoming(17, 5, 0, 2, nLevel);
            EXPECT_FALSE(Takes(*p));
            // Each stopped spell leaves one entry. Finding one again at level 2 also shows that
            // Process removed the entry of level 1.
            ASSERT_EQ(m_pSprite->m_lstBounce.GetCount(), 1);
            // Absorbing and turning back share this list, and bNoReturn tells them apart: TRUE for
            // 223, FALSE for 227.
            EXPECT_EQ(m_pSprite->m_lstBounce.GetEntry(m_pSprite->m_lstBounce.GetHeadPosition())->bNoReturn,
                !t.bReturned);
            const size_t nBefore = g_pTavrelTessel->m_cMessageHandler.m_lMessages.size();
            m_pSprite->m_lstBounce.Process(m_pSprite);
            // Counts spells, not messages: however many messages Process queues for a spell, it
            // adds 1. That gives 2 for 227 over both levels and 0 for 223, which queues none.
            nReturned += g_pTavrelTessel->m_cMessageHandler.m_lMessages.size() > nBefore ? 1 : 0;
            EXPECT_EQ(pOther->m_param1, 4);
        }
        // Read before the next pass, because the used-up effect stays in the list only until then.
        // The pointer must not be used after that pass.
        EXPECT_EQ(pCounted->m_param1, 0);
        EXPECT_EQ(nReturned, t.bReturned ? 2 : 0);
        // Used up: the next pass ends it, and the next spell of the school is taken.
        Pass();
        EXPECT_EQ(m_pSprite->m_timedEffects.GetCount(), 1);
        // What is left is the very object added above, so the effect that ended is the counted
        // one.
        EXPECT_EQ(m_pSprite->m_timedEffects.GetHead(), pOther);
        auto p = Incoming(17, 5, 0, 2, 1);
        // The same level 1 spell of school 2 that was stopped at first now gets through, while the
        // other protection is still running.
        EXPECT_TRUE(Takes(*p));
        m_pSprite->m_timedEffects.ClearAll();
        m_pSprite->m_lstBounce.ClearAll();
    }
}
