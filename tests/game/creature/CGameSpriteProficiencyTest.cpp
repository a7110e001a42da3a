// CGameSprite's proficiency fields: the header bytes of proficiencies 0 to 7 and the opcode-233
// effects of statistics 89 to 134, the swap and the merge of the two fields, the fighting style of
// the wielded weapon, and an id past the record's proficiency bytes.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameEffect.h"
#include "CGameEffectOpcodes.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD PROF_TEST_ANIMATION = 0x7F01;

class CGameSpriteProficiencyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto add = [this](const char* szName, WORD nItemType, DWORD nFlags, BYTE nAbilityType) {
            SItmFile item;
            item.nItemType = nItemType;
            item.nFlags = nFlags;
            SItmAbility ability;
            ability.nType = nAbilityType;
            item.aAbilities = { ability };
            m_bed.Set().Record(szName, "ITM", ItemPresets::Bytes(item));
        };
        add("ZZ2HAND", 20, 0x2, 1);
        add("ZZSWORD", 20, 0, 1);
        add("ZZDAGGR", 16, 0, 1);
        add("ZZBOW", 15, 0, 2);
        add("ZZSHLD", 12, 0, 1);
        m_bed.Build();
        m_pSprite = m_bed.AddCreature(CreatureTestBed::Creature(PROF_TEST_ANIMATION), CPoint(200, 200));
        ASSERT_NE(m_pSprite, nullptr);
        m_pSprite->SetAnimation(new CreatureTestBed::StepAnimation());
        Messages().clear();
    }
    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }
    int AddEffectMessages()
    {
        int n = 0;
        for (const auto& p : Messages()) {
            n += dynamic_cast<CMessageAddEffect*>(p.get()) != nullptr ? 1 : 0;
        }
        return n;
    }
    // The opcode-233 effects of the timed list for the statistic, by amount.
    std::vector<LONG> Effects(LONG nStat)
    {
        std::vector<LONG> a;
        for (POSITION pos = m_pSprite->m_timedEffects.GetHeadPosition(); pos != nullptr;) {
            const auto* p = static_cast<CGameEffect*>(m_pSprite->m_timedEffects.GetNext(pos));
            if (p->m_effectId == 233 && p->m_param2 == nStat) {
                a.push_back(p->m_param1);
            }
        }
        return a;
    }
    void Put(INT nSlot, const char* szItem)
    {
        delete m_pSprite->m_equipment.m_items[nSlot];
        m_pSprite->m_equipment.m_items[nSlot] = szItem != nullptr ? new CItem(CResRef(szItem), 0, 0, 0, 0, 0) : nullptr;
    }
    CreatureTestBed m_bed;
    CGameSprite* m_pSprite = nullptr;
};

} // namespace

// The header proficiencies: the write keeps the other bits; the swap and the merge move the fields.
TEST_F(CGameSpriteProficiencyTest, HeaderBytes)
{
    CGameSprite& c = *m_pSprite;
    BYTE* aBytes = c.m_baseStats.m_proficiencies;
    struct Row {
        const char* szCase;
        LONG nStat;
        BYTE nBefore;
        void (*fnDo)(CGameSprite&, LONG);
        BYTE nAfter;
    };
    const Row rows[] = {
        { "SetProficiency(5, 9): 1 in bits 0-2", 5, 0xEE, [](CGameSprite& s, LONG n) { s.SetProficiency(n, 9, FALSE); },
            0xE9 },
        { "SetOriginalClassProficiency(4, 6)", 4, 0xC1, [](CGameSprite& s, LONG n) { s.SetOriginalClassProficiency(n, 6, FALSE); },
            0xF1 },
        { "swap current 2, first class 0", 1, 0x02, [](CGameSprite& s, LONG n) { s.SwapProficiency(n); }, 0x10 },
        { "merge current 1, first class 3", 2, 0x19, [](CGameSprite& s, LONG n) { s.MergeProficiency(n); }, 0x03 },
        { "merge current 5, first class 3", 7, 0x5D, [](CGameSprite& s, LONG n) { s.MergeProficiency(n); }, 0x45 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        aBytes[row.nStat] = row.nBefore;
        row.fnDo(c, row.nStat);
        EXPECT_EQ(aBytes[row.nStat], row.nAfter);
        EXPECT_EQ(c.GetProficiency(row.nStat), row.nAfter & 7);
        EXPECT_EQ(c.GetOriginalClassProficiency(row.nStat), (row.nAfter >> 3) & 7);
    }
    // Header byte 0x73 is proficiency 5.
    EXPECT_EQ(c.m_baseStats.GetBytes()[0x73 - 8], 0xE9);
    EXPECT_TRUE(Messages().empty());

    // Every proficiency swapped: the header bytes and the statistics (no effects: nothing queued for
    // a statistic whose fields are both 0).
    for (INT n = 0; n < 8; n++) {
        aBytes[n] = static_cast<BYTE>(n);
    }
    c.SwapAllProficiencies();
    for (INT n = 0; n < 8; n++) {
        EXPECT_EQ(aBytes[n], static_cast<BYTE>(n << 3)) << n;
    }
    EXPECT_EQ(AddEffectMessages(), 0);
    c.MergeAllProficiencies();
    for (INT n = 0; n < 8; n++) {
        EXPECT_EQ(aBytes[n], static_cast<BYTE>(n)) << n;
    }
}

// The derived-statistic proficiencies: no effect and a value of 0 changes nothing; without an effect
// a write of FALSE queues one (twice before the message runs: two), a current-level write of TRUE
// adds it at once, a first-class write always goes through the message; with an effect its amount
// takes the new byte.
TEST_F(CGameSpriteProficiencyTest, StatisticEffects)
{
    CGameSprite& c = *m_pSprite;
    c.SetProficiency(100, 0, FALSE);
    EXPECT_EQ(AddEffectMessages(), 0);
    EXPECT_TRUE(Effects(100).empty());

    c.SetProficiency(100, 3, FALSE);
    c.SetProficiency(100, 3, FALSE);
    EXPECT_EQ(AddEffectMessages(), 2);
    EXPECT_TRUE(Effects(100).empty());
    Messages().clear();

    c.SetProficiency(101, 2, TRUE);
    EXPECT_EQ(AddEffectMessages(), 0);
    EXPECT_EQ(Effects(101), std::vector<LONG>({ 2 }));

    c.SetOriginalClassProficiency(102, 2, TRUE);
    EXPECT_EQ(AddEffectMessages(), 1);
    EXPECT_TRUE(Effects(102).empty());
    Messages().clear();

    // The effect of 101 takes the first-class field beside its current level.
    const INT nUpdates = c.m_nUpdateEffectsAndStatsCalls;
    c.SetOriginalClassProficiency(101, 5, TRUE);
    EXPECT_EQ(AddEffectMessages(), 0);
    const LONG nCurrent = c.GetActiveStats()->GetAtOffset(101) & 7;
    EXPECT_EQ(Effects(101), std::vector<LONG>({ (5 << 3) | nCurrent }));
    EXPECT_GT(c.m_nUpdateEffectsAndStatsCalls, nUpdates);
}

// A statistic's merge writes both fields at once: the first-class field ends cleared in the effect
// (current 1, first class 3: 0x19 becomes 0x03), and without an effect one message carries it.
TEST_F(CGameSpriteProficiencyTest, MergingAStatistic)
{
    CGameSprite& c = *m_pSprite;
    for (LONG nStat : { 103, 104 }) {
        c.m_derivedStats.m_anProficiencies[nStat - 89] = 0x19;
    }
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, 233);
    record.param1 = 0x19;
    record.param2 = 103;
    record.timing = CGameEffect::TIMING_PERMANENT_SAVED;
    c.m_timedEffects.AddTail(new CGameEffectProficiency(&record, c.m_pos, c.m_id, -1, -1));
    c.MergeProficiency(103);
    EXPECT_EQ(Effects(103), std::vector<LONG>({ 0x03 }));
    EXPECT_EQ(AddEffectMessages(), 0);
    c.MergeProficiency(104);
    ASSERT_EQ(AddEffectMessages(), 1);
    auto* pMessage = dynamic_cast<CMessageAddEffect*>(Messages()[0].get());
    ASSERT_NE(pMessage, nullptr);
    ASSERT_NE(pMessage->m_pEffect, nullptr);
    EXPECT_EQ(pMessage->m_pEffect->m_param1, 0x03);
    EXPECT_EQ(pMessage->m_pEffect->m_param2, 104);
}

// The fighting style of the wielded weapon: the fist and a ranged ability have none; a two-handed
// weapon gives 111 even beside a shield; a second weapon 114; a shield 112; else 113.
TEST_F(CGameSpriteProficiencyTest, FightingStyles)
{
    CGameSprite& c = *m_pSprite;
    struct Row {
        const char* szCase;
        const char* szWeapon;
        const char* szShieldSlot;
        LONG nStyle;
    };
    const Row rows[] = {
        { "the fist", nullptr, nullptr, -1 },
        { "a ranged ability", "ZZBOW", nullptr, -1 },
        { "two-handed with a shield", "ZZ2HAND", "ZZSHLD", 111 },
        { "two weapons", "ZZSWORD", "ZZDAGGR", 114 },
        { "weapon and shield", "ZZSWORD", "ZZSHLD", 112 },
        { "a single weapon", "ZZSWORD", nullptr, 113 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        Put(CGameSprite::SLOT_WEAPON, row.szWeapon);
        Put(CGameSprite::SLOT_SHIELD, row.szShieldSlot);
        c.m_equipment.m_selectedWeapon = CGameSprite::SLOT_WEAPON;
        c.m_equipment.m_selectedWeaponAbility = 0;
        LONG nValue = 99;
        EXPECT_EQ(c.GetFightingStyleProficiency(&nValue), row.nStyle);
        EXPECT_EQ(nValue, row.nStyle == -1 ? 99 : c.GetProficiency(row.nStyle));
    }
    Put(CGameSprite::SLOT_WEAPON, nullptr);
    Put(CGameSprite::SLOT_SHIELD, nullptr);
}

// An id outside the statistics and past the record's 21 proficiency bytes (a rule table can name
// one) reads 0 and writes nothing, with one log line each.
TEST_F(CGameSpriteProficiencyTest, AnIdPastTheRecordsBytesIsRefused)
{
    ErrLogCapture log;
    CGameSprite& c = *m_pSprite;
    const CCreatureFileHeader before = c.m_baseStats;
    EXPECT_EQ(c.GetProficiency(40), 0);
    c.SetProficiency(-3, 2, FALSE);
    EXPECT_EQ(log.NewLines(), 2);
    EXPECT_EQ(std::memcmp(before.GetBytes(), c.m_baseStats.GetBytes(), CCreatureFileHeader::SIZE), 0);
}
