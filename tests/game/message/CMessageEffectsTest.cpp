// The effect messages: body sizes, the effect's fields as they arrive, what each message does to
// the receiving creature, and the bodies from a peer that are refused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CGameEffect.h"
#include "CGameEffectList.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageApplyDeath.h"
#include "CMessageRemoveEffects.h"
#include "CMessageSetImmunities.h"
#include "CMessageSetImmunityList.h"
#include "CMessageSetPetrification.h"
#include "CMessageSetSoundSetEntry.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CWeaponIdentification.h"
#include "CreatureTestBed.h"
#include "MessageFamilyBed.h"

namespace {

// The two ids pick which pair of fields is checked on arrival: 12 is read back through the dice
// fields, 23 through the level fields.
constexpr DWORD EFFECT_DAMAGE = 12;
constexpr DWORD EFFECT_PLAIN = 23;

// One bed plays both machines. Messages are addressed to the sender creature and, through the
// mapping made in SetUp, arrive addressed to the receiver creature. Each test can therefore
// compare the two in a single game.
class CMessageEffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pSender = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(100, 100));
        m_pReceiver = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 100));
        m_pCaster = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(300, 100));
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests use the three
        // pointers without checking them again.
        ASSERT_NE(m_pSender, nullptr);
        ASSERT_NE(m_pReceiver, nullptr);
        ASSERT_NE(m_pCaster, nullptr);
        // Without this mapping a reference to the sender would not resolve to the receiver, and
        // the tests that check m_pReceiver would see no change on it.
        m_bed.Map(*m_pSender, 1000, m_pReceiver->m_id);
    }

    // An effect with every carried field set; the dice fields or the level fields hold 3 and 6.
    static CGameEffect* Effect(DWORD nEffectId, const char* szResource, LONG nSourceId)
    {
        // The object is created with the plain id, before the id field is widened on the next
        // line. 0x10000 lies above the 16 bits that travel, so 12 is stored as 0x1000C and arrives
        // as 12 again.
        CGameEffect* p = CGameEffect::NewOfId(nEffectId);
        p->m_effectId = nEffectId + 0x10000;
        // Several values are deliberately too wide for their place in the body, so that the
        // narrowing shows. Only the low byte of 0x102 arrives, which is 2, and 300 (0x12C) in the
        // power arrives as 0x2C, which is 44.
        p->m_targetType = 0x102;
        p->m_power = 300;
        p->m_param1 = -5;
        p->m_param2 = 77;
        p->m_timing = 0x10001;
        p->m_duration = 600;
        // Narrowed to a byte on the way: 0x1FF becomes 0xFF. The caster level below has the same
        // value and the same result.
        p->m_probabilityHigh = 0x1FF;
        p->m_probabilityLow = 3;
        p->m_resource = CResRef(szResource);
        // Both pairs get the same numbers, so one helper serves either kind of effect and the
        // expected values stay 3 and 6 whichever pair is read.
        p->m_diceCount = 3;
        p->m_diceSides = 6;
        p->m_maxLevel = 3;
        p->m_minLevel = 6;
        p->m_saveType = 0x10;
        p->m_saveBonus = -2;
        p->m_special = 9;
        p->m_school = 4;
        p->m_effectFlags = 0x5;
        p->m_param3 = 123456;
        // Keeps 16 bits, so 0x12345 arrives as 0x2345. The secondary type keeps only its low byte,
        // and 0x105 arrives as 5.
        p->m_projectileType = 0x12345;
        p->m_casterLevel = 0x1FF;
        p->m_secondaryType = 0x105;
        p->m_sourceX = 11;
        p->m_sourceY = 12;
        p->m_targetX = 13;
        p->m_targetY = 14;
        // A creature's id, or -1 for an effect without a source.
        p->m_sourceId = nSourceId;
        return p;
    }

    MessageFamilyBed m_bed;
    // Set anew by SetUp for every test, because gtest builds a fresh fixture each time. The tests
    // do not delete these creatures.
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
    CGameSprite* m_pCaster = nullptr;
};

// Every body whose target is known begins with an 8-byte target reference. An effect then takes 90
// bytes plus one for each resource character, so 8 characters give 98. When the target of an
// effect message cannot be found, the body is empty.
TEST_F(CMessageEffectsTest, BodySizes)
{
    const LONG id = m_pSender->m_id;
    CImmunitiesAIType types;
    // Each type adds seven bytes after the 8-byte target and the 2-byte count, so two types give 8
    // + 2 + 2 * 7 = 24.
    types.AddType(CAIObjectType(1, 2, 3, 4, 5, 6, 7));
    types.AddType(CAIObjectType(8, 9, 10, 11, 12, 13, 14));
    const struct {
        const char* szWhat;
        // Builds the message only when its row is reached. The loop owns the result and deletes it
        // after measuring.
        std::function<CMessage*()> make;
        size_t nSize;
    } rows[] = {
        { "effect, no resource",
            [&] { return new CMessageAddEffect(id, id, Effect(EFFECT_PLAIN, "", -1), 0); }, 90 },
        { "effect, 8 characters",
            [&] { return new CMessageAddEffect(id, id, Effect(EFFECT_PLAIN, "ZZSPELL1", -1), 0); }, 98 },
        { "remove effects", [&] { return new CMessageRemoveEffects(0, id, id); }, 12 },
        { "death", [&] { return new CMessageApplyDeath(4, id, id); }, 12 },
        { "petrification", [&] { return new CMessageSetPetrification(1, id, id); }, 9 },
        { "weapon immunities, none", [&] { return new CMessageSetImmunities(nullptr, id, id); }, 12 },
        { "type immunities, none", [&] { return new CMessageSetImmunityList(CImmunitiesAIType(), id, id); },
            10 },
        { "type immunities, two", [&] { return new CMessageSetImmunityList(types, id, id); }, 24 },
        { "sound set", [&] { return new CMessageSetSoundSetEntry(26, 100, id, id); }, 13 },
        { "effect, target gone",
            [&] { return new CMessageAddEffect(id, 9999, Effect(EFFECT_PLAIN, "", -1), 0); }, 0 },
    };
    for (const auto& row : rows) {
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Body(*p).size(), row.nSize) << row.szWhat;
    }
}

// The effect as it arrives: narrowed fields, the dice or the level fields back where they were,
// the source mapped or gone, the force flag, and the hand-over to the receiver's intake.
TEST_F(CMessageEffectsTest, EffectArrives)
{
    // Maps the caster to itself, so a source reference written for it resolves to the same
    // creature and the expected source id is unchanged.
    m_bed.Map(*m_pCaster, 3000, m_pCaster->m_id);
    // No creature is mapped for this id. The effect is still delivered, with its source set to -1,
    // unlike a body naming an unknown source, which RefusedBodies expects to be turned away.
    const LONG idGone = 4321;
    const struct {
        const char* szWhat;
        DWORD nEffectId;
        LONG nSourceId;
        BYTE bForce;
        LONG nSourceAfter;
    } rows[] = {
        { "dice", EFFECT_DAMAGE, m_pCaster->m_id, 0, m_pCaster->m_id },
        { "levels", EFFECT_PLAIN, m_pCaster->m_id, 0, m_pCaster->m_id },
        { "source deleted", EFFECT_PLAIN, idGone, 0, -1 },
        // A death that lands whatever the creature's immunities (the scripted action 131).
        { "forced death", 13, -1, 1, -1 },
    };
    for (const auto& row : rows) {
        // Caller and target are both the sender. The resource is given in lower case and must
        // equal the upper-case name on arrival.
        CMessageAddEffect message(
            m_pSender->m_id, m_pSender->m_id, Effect(row.nEffectId, "zzspel", row.nSourceId), row.bForce);
        // Packet writes the message out and Receive builds a new one from those bytes, so the
        // checks below read what travelled and not the original object. A refused body would give
        // null.
        std::unique_ptr<CMessage> pReceived = MessageFamilyBed::Receive(MessageFamilyBed::Packet(message));
        ASSERT_NE(pReceived, nullptr) << row.szWhat;
        auto* pAdd = static_cast<CMessageAddEffect*>(pReceived.get());
        ASSERT_NE(pAdd->m_pEffect, nullptr) << row.szWhat;
        // Valid only until Run, which passes the effect on and clears the message's pointer. All
        // checks through this reference must stay above that call.
        const CGameEffect& e = *pAdd->m_pEffect;
        EXPECT_EQ(pAdd->m_targetId, m_pReceiver->m_id) << row.szWhat;
        EXPECT_EQ(e.m_effectId, row.nEffectId) << row.szWhat;
        EXPECT_EQ(e.m_targetType, 2u) << row.szWhat;
        EXPECT_EQ(e.m_power, 44u) << row.szWhat;
        EXPECT_EQ(e.m_param1, -5) << row.szWhat;
        EXPECT_EQ(e.m_param2, 77) << row.szWhat;
        EXPECT_EQ(e.m_duration, 600u) << row.szWhat;
        EXPECT_EQ(e.m_probabilityHigh, 0xFF) << row.szWhat;
        EXPECT_EQ(e.m_probabilityLow, 3) << row.szWhat;
        EXPECT_EQ(e.m_resource, CResRef("ZZSPEL")) << row.szWhat;
        // Only id 12 takes this branch. The forced death, id 13, is checked through the level
        // fields like the plain effect.
        if (row.nEffectId == EFFECT_DAMAGE) {
            EXPECT_EQ(e.m_diceCount, 3) << row.szWhat;
            EXPECT_EQ(e.m_diceSides, 6) << row.szWhat;
        } else {
            EXPECT_EQ(e.m_maxLevel, 3u) << row.szWhat;
            EXPECT_EQ(e.m_minLevel, 6u) << row.szWhat;
        }
        EXPECT_EQ(e.m_saveType, 0x10u) << row.szWhat;
        EXPECT_EQ(e.m_saveBonus, -2) << row.szWhat;
        EXPECT_EQ(e.m_special, 9) << row.szWhat;
        EXPECT_EQ(e.m_school, 4u) << row.szWhat;
        EXPECT_EQ(e.m_effectFlags, 5u) << row.szWhat;
        EXPECT_EQ(e.m_param3, 123456) << row.szWhat;
        EXPECT_EQ(e.m_projectileType, 0x2345u) << row.szWhat;
        EXPECT_EQ(e.m_casterLevel, 0xFF) << row.szWhat;
        EXPECT_EQ(e.m_secondaryType, 5u) << row.szWhat;
        EXPECT_EQ(CPoint(e.m_sourceX, e.m_sourceY), CPoint(11, 12)) << row.szWhat;
        EXPECT_EQ(CPoint(e.m_targetX, e.m_targetY), CPoint(13, 14)) << row.szWhat;
        EXPECT_EQ(e.m_sourceId, row.nSourceAfter) << row.szWhat;
        EXPECT_EQ(pAdd->m_bForce, row.bForce) << row.szWhat;

        // Emptied for each row, so that the count of 1 below belongs to this row's Run alone.
        m_pReceiver->m_aAddEffectCalls.clear();
        pReceived->Run();
        // The message must let go of the effect once it is handed over. The checks after this use
        // the receiver's own record of the call.
        EXPECT_EQ(pAdd->m_pEffect, nullptr) << row.szWhat;
        ASSERT_EQ(m_pReceiver->m_aAddEffectCalls.size(), 1u) << row.szWhat;
        EXPECT_EQ(m_pReceiver->m_aAddEffectCalls[0].block.m_effectId, row.nEffectId) << row.szWhat;
        EXPECT_EQ(m_pReceiver->m_aAddEffectCalls[0].bFlag, row.bForce) << row.szWhat;
    }
}

// An effect goes when its absolute end is not later than the game time plus the span. At time
// 5000, span 0 takes the ends 5000, 4000 and 1 and leaves 5001, which span 1 then reaches.
TEST_F(CMessageEffectsTest, RemoveEffectsWithinASpan)
{
    COmnGame& game = m_bed.Game();
    game.GetWorldTimer().m_gameTime = 5000;
    auto effect = [](DWORD nTiming, DWORD nDuration) {
        auto* p = new CGameEffect();
        p->m_effectId = EFFECT_PLAIN;
        p->m_timing = nTiming;
        p->m_duration = nDuration;
        return p;
    };
    // The counts below are exact, so anything the new creature already carries is cleared first.
    // The list hands back untyped pointers, hence the cast before delete.
    for (CGameEffectList* pList : { &m_pReceiver->m_timedEffects, &m_pReceiver->m_equipedEffects }) {
        while (!pList->IsEmpty()) {
            delete static_cast<CGameEffect*>(pList->RemoveHead());
        }
    }
    // Kept: ends later, or timed otherwise.
    m_pReceiver->m_timedEffects.AddTail(effect(CGameEffect::TIMING_ABSOLUTE, 5001));
    // The duration 10 is far below 5000, so only the timing keeps this effect. The equipped one on
    // the next line is kept for the same reason.
    m_pReceiver->m_timedEffects.AddTail(effect(CGameEffect::TIMING_PERMANENT, 10));
    m_pReceiver->m_equipedEffects.AddTail(effect(CGameEffect::TIMING_EQUIPPED, 10));
    // Removed: absolute ends not later than now.
    m_pReceiver->m_timedEffects.AddTail(effect(CGameEffect::TIMING_ABSOLUTE, 5000));
    // This timing also holds an absolute end: 4000 has passed at 5000, so the effect is removed
    // along with the absolute ones.
    m_pReceiver->m_timedEffects.AddTail(effect(CGameEffect::TIMING_WAIT_DURATION, 4000));
    m_pReceiver->m_equipedEffects.AddTail(effect(CGameEffect::TIMING_ABSOLUTE, 1));
    // Any value other than 10 will do; it makes the reset to 10 visible.
    m_pReceiver->m_baseStats.m_morale = 3;

    CMessageRemoveEffects span0(0, m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(span0));
    // Four timed effects were added and two remain, the one ending at 5001 and the permanent one.
    // Of the two equipped effects one remains.
    EXPECT_EQ(m_pReceiver->m_timedEffects.GetCount(), 2);
    EXPECT_EQ(m_pReceiver->m_equipedEffects.GetCount(), 1);
    EXPECT_EQ(m_pReceiver->m_baseStats.m_morale, 10);

    // Nothing left to remove within the span: the morale is reset all the same.
    m_pReceiver->m_baseStats.m_morale = 2;
    // The same message object is carried a second time; carrying it does not use it up.
    ASSERT_TRUE(MessageFamilyBed::Carry(span0));
    EXPECT_EQ(m_pReceiver->m_timedEffects.GetCount(), 2);
    EXPECT_EQ(m_pReceiver->m_baseStats.m_morale, 10);

    // A span of one tick reaches the effect that ends next.
    CMessageRemoveEffects span1(1, m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(span1));
    // What is left is the permanent effect, which no span reaches.
    EXPECT_EQ(m_pReceiver->m_timedEffects.GetCount(), 1);
}

TEST_F(CMessageEffectsTest, ListsSoundSetAndReplays)
{
    // Creature-type immunities: the seven bytes arrive; an empty list empties.
    CImmunitiesAIType types;
    types.AddType(CAIObjectType(1, 2, 3, 4, 5, 6, 7));
    types.AddType(CAIObjectType(8, 9, 10, 11, 12, 13, 14));
    CMessageSetImmunityList list(types, m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(list));
    // A reference to the receiver's live list, so the count read after the empty list is carried
    // shows the replacement.
    CImmunitiesAIType& got = m_pReceiver->m_derivedStats.m_creatureTypeProtections;
    ASSERT_EQ(got.GetCount(), 2);
    // The tail is the type added second, which shows that the order survives. Its first and last
    // bytes, 8 and 14, are checked; the instance is not carried and reads -1.
    const auto* pSecond = static_cast<const CAIObjectType*>(got.GetTail());
    EXPECT_EQ(pSecond->GetEA(), 8);
    EXPECT_EQ(pSecond->GetAlignment(), 14);
    EXPECT_EQ(pSecond->GetInstance(), -1);
    CMessageSetImmunityList emptyList(CImmunitiesAIType(), m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(emptyList));
    EXPECT_EQ(got.GetCount(), 0);

    // Weapon immunities.
    CWeaponIdentification weapon;
    weapon.m_itemType = 20;
    weapon.m_enchantment = 2;
    // The immunity is given to the sender only, so finding it on the receiver later proves that it
    // was carried.
    m_pSender->m_derivedStats.m_weaponImmunities.AddWeapon(weapon);
    CMessageSetImmunities weapons(m_pSender, m_pSender->m_id, m_pSender->m_id);
    // The 8-byte target and a 4-byte size, then 14 bytes for the one weapon: 8 + 4 + 14 = 26.
    EXPECT_EQ(MessageFamilyBed::Body(weapons).size(), 26u);
    ASSERT_TRUE(MessageFamilyBed::Carry(weapons));
    EXPECT_TRUE(m_pReceiver->m_derivedStats.m_weaponImmunities.OnList(weapon));
    // A null creature writes a size of 0, and such a message empties the receiver's list.
    CMessageSetImmunities noWeapons(nullptr, m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(noWeapons));
    EXPECT_EQ(m_pReceiver->m_derivedStats.m_weaponImmunities.GetCount(), 0);

    // Sound-set entries: 26 refreshes the cached texts, 25 does not, 0 and 100 store nothing. A
    // stale pre-fetched line shows whether the texts were fetched again.
    const struct {
        BYTE nIndex;
        BOOL bStored;
        BOOL bRefresh;
    } rows[] = { { 26, TRUE, TRUE }, { 25, TRUE, FALSE }, { 18, TRUE, TRUE }, { 0, FALSE, FALSE },
        { 100, FALSE, FALSE } };
    for (const auto& row : rows) {
        // Index 100 lies outside the array, so neither the preset nor the later check may touch
        // it.
        if (row.nIndex < CGameSprite::NUM_SOUND_SET) {
            // The preset 1 differs from the 4242 that is sent, so index 0 can be seen to have kept
            // its old value.
            m_pReceiver->m_baseStats.m_soundSet[row.nIndex] = 1;
        }
        // Entry 26 serves as the marker for every row. Row 18 replaces it too, so a refresh
        // reaches texts other than the one whose index was sent.
        m_pReceiver->m_soundSet[26].szText = "stale";
        CMessageSetSoundSetEntry entry(row.nIndex, 4242, m_pSender->m_id, m_pSender->m_id);
        ASSERT_TRUE(MessageFamilyBed::Carry(entry));
        if (row.nIndex < CGameSprite::NUM_SOUND_SET) {
            EXPECT_EQ(m_pReceiver->m_baseStats.m_soundSet[row.nIndex], row.bStored ? 4242u : 1u)
                << int(row.nIndex);
        }
        EXPECT_EQ(m_pReceiver->m_soundSet[26].szText != "stale", row.bRefresh) << int(row.nIndex);
    }

    // The replayed petrification and death act on the creature directly.
    CMessageSetPetrification stone(1, m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(stone));
    CMessageSetPetrification flesh(0, m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(flesh));
    CMessageApplyDeath death(4, m_pSender->m_id, m_pSender->m_id);
    ASSERT_TRUE(MessageFamilyBed::Carry(death));
    EXPECT_NE(m_pReceiver->m_baseStats.m_generalState & 0x800, 0u);
}

// Each row takes a well-formed body, spoils a copy in one respect and expects Receive to return
// null.
TEST_F(CMessageEffectsTest, RefusedBodies)
{
    CMessageAddEffect add(m_pSender->m_id, m_pSender->m_id, Effect(EFFECT_PLAIN, "ZZSPELL1", -1), 0);
    // With 8 resource characters this is 98 bytes: the target reference at 0, the effect id at 8,
    // the resource length at 28 and its characters from 29.
    const std::vector<BYTE> effect = MessageFamilyBed::Body(add);
    CImmunitiesAIType types;
    types.AddType(CAIObjectType(1, 2, 3, 4, 5, 6, 7));
    CMessageSetImmunityList list(types, m_pSender->m_id, m_pSender->m_id);
    // One type gives 17 bytes with the count at offset 8. A count of 2 would need 14 bytes after
    // it where 7 are present, and 0xFFFF is -1 as a signed 16-bit number.
    const std::vector<BYTE> typeList = MessageFamilyBed::Body(list);
    CMessageSetImmunities weapons(nullptr, m_pSender->m_id, m_pSender->m_id);
    // Only the target and a size of 0 at offset 8, so a size of 14 promises a weapon that is not
    // in the body.
    const std::vector<BYTE> weaponList = MessageFamilyBed::Body(weapons);
    CMessageSetSoundSetEntry entry(3, 9, m_pSender->m_id, m_pSender->m_id);
    // Its 13 bytes also serve the death, petrification and removal rows, since the target
    // reference in front is the same. Cut to 11 it is one byte short of the 12 those messages
    // take, and cut to 10 it is one byte over petrification's 9.
    const std::vector<BYTE> sound = MessageFamilyBed::Body(entry);
    // The source reference lies at 74 + n (n = 8 here).
    const size_t nSource = 74 + 8;

    const struct {
        const char* szWhat;
        // Selects the class that reads the body, whichever message the bytes were first written
        // by.
        BYTE nSubtype;
        // Refers to the vectors above and does not copy them, so they must outlive the table and
        // stay unspoiled.
        const std::vector<BYTE>& body;
        std::function<void(std::vector<BYTE>&)> spoil;
    } rows[] = {
        { "resource length 9", 1, effect,
            [](std::vector<BYTE>& b) {
                // The extra character keeps the rest of the body in step with the length of 9, so
                // the limit of 8 is what this row breaks, and not a missing byte.
                b[28] = 9;
                b.insert(b.begin() + 29, 'Q');
            } },
        { "effect id without a class", 1, effect,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 8, 61); } },
        { "effect id above the table", 1, effect,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 8, 900); } },
        { "source unknown", 1, effect,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put32(b, nSource, 55); } },
        { "target unknown", 1, effect, [](std::vector<BYTE>& b) { MessageFamilyBed::Put32(b, 0, 55); } },
        { "effect trailing", 1, effect, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "effect short", 1, effect, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "negative type count", 128, typeList,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 8, 0xFFFF); } },
        { "type count past the end", 128, typeList,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 8, 2); } },
        { "type list trailing", 128, typeList, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "weapon size past the end", 114, weaponList,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put32(b, 8, 14); } },
        { "weapon size not whole", 114, weaponList,
            [](std::vector<BYTE>& b) {
                // The 13 bytes are really appended, so the size agrees with the data and fails
                // only because it is not a multiple of 14.
                MessageFamilyBed::Put32(b, 8, 13);
                b.resize(b.size() + 13);
            } },
        { "sound set trailing", 112, sound, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "death short", 54, sound, [](std::vector<BYTE>& b) { b.resize(11); } },
        { "petrification trailing", 56, sound, [](std::vector<BYTE>& b) { b.resize(10); } },
        { "removal short", 113, sound, [](std::vector<BYTE>& b) { b.resize(11); } },
    };
    for (const auto& row : rows) {
        // A copy for each row, because several rows start from the same body.
        std::vector<BYTE> body = row.body;
        row.spoil(body);
        EXPECT_EQ(MessageFamilyBed::Receive(MessageFamilyBed::Packet(row.nSubtype, body)), nullptr)
            << row.szWhat;
    }
    // The same bodies unspoiled are accepted, which ties the refusals above to the change each row
    // made.
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(1, effect)), nullptr);
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(128, typeList)), nullptr);
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(114, weaponList)), nullptr);
}

} // namespace
