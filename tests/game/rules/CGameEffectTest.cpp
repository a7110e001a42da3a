// The effect records and the effect factory as the game records use them: the item-effect record
// read back from its writer, its conversion into an effect (timing flags, the -1 minimum level,
// dice placement), the ids without a class, the block's round trip, and the effect list's two
// removals.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CEffWriter.h"
#include "CGameEffect.h"
#include "CGameEffectList.h"
#include "CItemEffectWriter.h"
#include "stream/CWriteStream.h"

namespace {

ITEM_EFFECT ReadBack(const CItemEffectWriter::SItemEffect& desc)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CItemEffectWriter::Write(desc, out, sError)) << sError;
    EXPECT_EQ(out.Size(), ITEM_EFFECT::SIZE);
    ITEM_EFFECT effect {};
    EXPECT_TRUE(ReadItemEffect(out.Buffer().data(), out.Size(), effect));
    return effect;
}

} // namespace

// Every field of the 48-byte record comes back from the writer's bytes (the duration at its
// unaligned offset 14 included), and writing the record gives the same bytes.
TEST(CGameEffectTest, TheItemEffectRecordReadsBackFromItsWriter)
{
    CItemEffectWriter::SItemEffect desc;
    desc.effectId = 0xFFFF;
    desc.target = 2;
    desc.power = 9;
    desc.param1 = 0x11223344;
    desc.param2 = 0xFFFFFFFF;
    desc.timing = 0x0301;
    desc.duration = 0x55667788;
    desc.probabilityHigh = 0xFF;
    desc.probabilityLow = 0;
    desc.resource = "dmres";
    desc.diceCountMaxLevel = 3;
    desc.diceSidesMinLevel = 0xFFFFFFFF;
    desc.saveType = 0x8;
    desc.saveBonus = 0xFFFFFFFD;
    desc.special = 77;
    const ITEM_EFFECT e = ReadBack(desc);
    EXPECT_EQ(e.effectId, 0xFFFF);
    EXPECT_EQ(e.target, 2);
    EXPECT_EQ(e.power, 9);
    EXPECT_EQ(e.param1, 0x11223344);
    EXPECT_EQ(e.param2, -1);
    EXPECT_EQ(e.timing, 0x0301);
    EXPECT_EQ(e.duration, 0x55667788u);
    EXPECT_EQ(e.probabilityHigh, 0xFF);
    EXPECT_EQ(e.probabilityLow, 0);
    EXPECT_EQ(memcmp(e.resource, "dmres\0\0\0", 8), 0);
    EXPECT_EQ(e.diceCountMaxLevel, 3);
    EXPECT_EQ(e.diceSidesMinLevel, -1);
    EXPECT_EQ(e.saveType, 8u);
    EXPECT_EQ(e.saveBonus, -3);
    EXPECT_EQ(e.special, 77);

    BYTE aWritten[ITEM_EFFECT::SIZE];
    WriteItemEffect(e, aWritten);
    BYTE aExpected[CItemEffectWriter::RECORD_SIZE];
    CItemEffectWriter::WriteTo(desc, aExpected);
    EXPECT_EQ(memcmp(aWritten, aExpected, sizeof(aWritten)), 0);

    ITEM_EFFECT shortRecord {};
    EXPECT_FALSE(ReadItemEffect(aExpected, ITEM_EFFECT::SIZE - 1, shortRecord));
    EXPECT_FALSE(ReadItemEffect(nullptr, ITEM_EFFECT::SIZE, shortRecord));
}

// The factory's conversion: timing word 0x0301 gives timing 1 and flags 3; -1 at offset 32
// becomes 0 in the caller's record; ids 12, 17 and 18 keep dice, the others level limits; the
// points, ids and extra id are the arguments; the resource name is upper-cased.
TEST(CGameEffectTest, CreateEffectConvertsTheRecord)
{
    struct SCase {
        WORD effectId;
        LONG at32;
        BOOL bDice;
    };
    const SCase cases[] = { { 12, 6, TRUE }, { 17, -1, TRUE }, { 18, -5, TRUE }, { 0, 6, FALSE }, { 241, -1, FALSE },
        { 317, 6, FALSE } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.effectId);
        ITEM_EFFECT record {};
        CGameEffect::ClearItemEffect(&record, c.effectId);
        EXPECT_EQ(record.probabilityHigh, 100);
        record.timing = 0x0301;
        record.duration = 30;
        record.diceCountMaxLevel = 2;
        record.diceSidesMinLevel = c.at32;
        memcpy(record.resource, "dmres\0zz", 8);
        CGameEffect* pEffect = CGameEffect::CreateEffect(&record, CPoint(1, 2), 7, CPoint(3, 4), 8);
        ASSERT_NE(pEffect, nullptr);
        const LONG expected32 = c.at32 == -1 ? 0 : c.at32;
        EXPECT_EQ(record.diceSidesMinLevel, expected32);
        EXPECT_EQ(record.diceCountMaxLevel, 2);
        EXPECT_EQ(pEffect->m_effectId, c.effectId);
        EXPECT_EQ(pEffect->m_timing, 1u);
        EXPECT_EQ(pEffect->m_effectFlags, 3u);
        EXPECT_EQ(pEffect->m_duration, 30u);
        EXPECT_EQ(pEffect->m_durationAfterDelay, 30);
        EXPECT_EQ(pEffect->m_probabilityHigh, 100);
        EXPECT_EQ(memcmp(pEffect->m_resource.GetBuffer(), "DMRES\0\0\0", 8), 0);
        EXPECT_EQ(pEffect->m_diceCount, c.bDice ? 2 : 0);
        EXPECT_EQ(pEffect->m_diceSides, c.bDice ? expected32 : 0);
        EXPECT_EQ(pEffect->m_maxLevel, c.bDice ? 0u : 2u);
        EXPECT_EQ(pEffect->m_minLevel, c.bDice ? 0u : static_cast<DWORD>(expected32));
        EXPECT_EQ(pEffect->m_sourceX, 1);
        EXPECT_EQ(pEffect->m_sourceY, 2);
        EXPECT_EQ(pEffect->m_sourceId, 7);
        EXPECT_EQ(pEffect->m_targetX, 3);
        EXPECT_EQ(pEffect->m_targetY, 4);
        EXPECT_EQ(pEffect->m_sourceTarget, 8);
        EXPECT_EQ(memcmp(pEffect->m_version, "EFF V2.0", 8), 0);
        delete pEffect;
    }
}

// Ids without a class give no effect; -1 at offset 32 is still cleared in the caller's record.
TEST(CGameEffectTest, IdsWithoutAClassAreRefused)
{
    for (WORD id : { 61, 260, 312, 318, 1000, 0xFFFF }) {
        SCOPED_TRACE(id);
        ITEM_EFFECT record {};
        CGameEffect::ClearItemEffect(&record, id);
        record.diceSidesMinLevel = -1;
        EXPECT_EQ(CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1), nullptr);
        EXPECT_EQ(record.diceSidesMinLevel, 0);
        EXPECT_FALSE(CGameEffect::HasClass(id));
    }
    for (DWORD id : { 0u, 60u, 62u, 259u, 261u, 311u, 313u, 317u }) {
        EXPECT_TRUE(CGameEffect::HasClass(id)) << id;
    }
    EXPECT_EQ(CGameEffect::GetInstanceCount(), 0);
}

// A block written by the writer is read back field for field, the reserved areas skipped; an
// effect writes back exactly the writer's bytes when the reserved areas are zero.
TEST(CGameEffectTest, TheBlockRoundTrips)
{
    CEffWriter::SEffectBlock desc;
    desc.effectId = 25;
    desc.param1 = 3;
    desc.resource = "DMRES";
    desc.sourceResource = "DMSRC";
    desc.variableName = "DMVAR";
    desc.casterLevel = 5;
    desc.secondaryType = 4;
    desc.sourceSlot = 9;
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CEffWriter::WriteBlock(desc, out, sError)) << sError;
    ASSERT_EQ(out.Size(), CGameEffectBase::SIZE);
    CGameEffect* pEffect = CGameEffect::CreateFromBytes(out.Buffer().data(), out.Size());
    ASSERT_NE(pEffect, nullptr);
    BYTE aBack[CGameEffectBase::SIZE];
    pEffect->WriteBlock(aBack);
    EXPECT_EQ(memcmp(aBack, out.Buffer().data(), CGameEffectBase::SIZE), 0);
    EXPECT_EQ(CGameEffect::CreateFromBytes(out.Buffer().data(), CGameEffectBase::SIZE - 1), nullptr);

    CGameEffect* pCopy = pEffect->Copy();
    pEffect->m_done = TRUE;
    pEffect->m_compareIdOnly = TRUE;
    BYTE aCopy[CGameEffectBase::SIZE];
    pCopy->WriteBlock(aCopy);
    EXPECT_EQ(memcmp(aCopy, aBack, CGameEffectBase::SIZE), 0);
    EXPECT_FALSE(pCopy->m_done);
    EXPECT_FALSE(pCopy->m_compareIdOnly);
    EXPECT_TRUE(pCopy->Compare(*pEffect, TRUE));
    delete pCopy;
    delete pEffect;
}

// RemoveEffect removes and deletes the first equal effect (timings 1, 2, 7, 8 and 9 ignore the
// duration); RemoveAllEffects empties the list but for the protected position.
TEST(CGameEffectTest, TheEffectListRemovesTheFirstEqualEffect)
{
    auto make = [](DWORD id, DWORD timing, DWORD duration) {
        CGameEffect* p = new CGameEffect();
        p->m_effectId = id;
        p->m_timing = timing;
        p->m_duration = duration;
        return p;
    };
    {
        CGameEffectList list;
        CGameEffect* pFirst = make(1, 2, 10);
        list.AddTail(pFirst);
        list.AddTail(make(1, 2, 20));
        list.AddTail(make(1, 0, 30));
        CGameEffect* pProbe = make(1, 2, 99);
        EXPECT_TRUE(list.RemoveEffect(pProbe, nullptr, FALSE));
        EXPECT_EQ(list.GetCount(), 2);
        EXPECT_NE(list.GetHead(), pFirst);
        pProbe->m_timing = 0;
        EXPECT_FALSE(list.RemoveEffect(pProbe, nullptr, FALSE));
        pProbe->m_duration = 30;
        EXPECT_TRUE(list.RemoveEffect(pProbe, nullptr, FALSE));
        EXPECT_EQ(list.m_nRemoveEffectCalls, 3);
        delete pProbe;
        list.AddTail(make(2, 0, 0));
        list.AddTail(make(3, 0, 0));
        const POSITION posProtected = list.GetTailPosition();
        list.RemoveAllEffects(nullptr, posProtected, FALSE, FALSE, 0, 0);
        EXPECT_EQ(list.GetCount(), 1);
        EXPECT_EQ(static_cast<CGameEffect*>(list.GetHead())->m_effectId, 3u);
        EXPECT_EQ(list.m_nRemoveAllEffectsCalls, 1);
    }
    EXPECT_EQ(CGameEffect::GetInstanceCount(), 0);
}
