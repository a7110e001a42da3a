// The statistic modifiers (CGameEffect_StatModifiers, CGameEffectAC, CGameEffectAttackNo,
// CGameEffectGold): increments, sets and percentages, permanent and timed, over a row per family of
// record field and direction; the timing-9 skill statistics; the two attack scales; gold of the
// party and of a stranger; and values from data that would wrap a field or that no mode handles.
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameEffect.h"
#include "CGameEffectOpcodes.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessagePartyGold.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"

namespace {

constexpr WORD STATS_TEST_ANIMATION = 0x1000;

// An effect of a row: id, parameters, timing.
struct SEffectRecipe {
    WORD nId;
    LONG nParam1;
    LONG nParam2;
    DWORD nTiming;
};

// A field of the creature record by its file offset and width.
struct SField {
    DWORD nFileOffset;
    DWORD nSize;
};

class CGameEffectStatModifiersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        ClearMessages();
    }
    void TearDown() override { ClearMessages(); }
    static void ClearMessages() { g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear(); }

    CGameSprite* Creature(BOOL bParty = FALSE)
    {
        const CCreWriter::SCreature cre = CreatureTestBed::Creature(STATS_TEST_ANIMATION);
        CGameSprite* p
            = bParty ? m_bed.AddPartyMember(cre, CPoint(200, 200)) : m_bed.AddCreature(cre, CPoint(200, 200));
        EXPECT_NE(p, nullptr);
        if (p != nullptr) {
            p->m_baseStats.m_hitPoints = 20;
            p->m_baseStats.m_maxHitPoints = 20;
        }
        return p;
    }
    static LONGLONG ReadBase(CGameSprite* p, const SField& f)
    {
        DWORD n = 0;
        memcpy(&n, p->m_baseStats.GetBytes() + f.nFileOffset - CCreatureFileHeader::FILE_OFFSET, f.nSize);
        return n;
    }
    static void WriteBase(CGameSprite* p, const SField& f, LONGLONG nValue)
    {
        const DWORD n = static_cast<DWORD>(nValue);
        memcpy(p->m_baseStats.GetBytes() + f.nFileOffset - CCreatureFileHeader::FILE_OFFSET, &n, f.nSize);
    }
    static CGameEffect* Effect(const SEffectRecipe& recipe)
    {
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, recipe.nId);
        record.param1 = recipe.nParam1;
        record.param2 = recipe.nParam2;
        record.timing = static_cast<WORD>(recipe.nTiming);
        record.duration = 60;
        return CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
    }
    // The effects filed in the creature's timed list, then one statistics update.
    static void ApplyAndPass(CGameSprite* p, const std::vector<SEffectRecipe>& effects)
    {
        for (const SEffectRecipe& recipe : effects) {
            p->AddEffect(Effect(recipe), 1, TRUE, FALSE);
        }
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
    }

    CreatureTestBed m_bed;
};

} // namespace

// A row per family of record field and direction, with the cases that show each rule. The record
// field starts at nBefore; after the effects and one statistics update it holds nBase and the
// statistic nStat holds nLive (32-bit statistics compared as their low 32 bits). Permanent effects
// are gone from the list after the update, timed ones stay; a row with a log line is an effect
// that no mode handles: it is gone and has changed nothing.
TEST_F(CGameEffectStatModifiersTest, MembersByModeAndPath)
{
    constexpr DWORD T = 0; // timed
    constexpr DWORD P = 1; // permanent
    struct Row {
        const char* szCase;
        std::vector<SEffectRecipe> effects;
        SField field;
        LONGLONG nBefore;
        LONGLONG nBase;
        SHORT nStat;
        LONGLONG nLive;
        int nLogLines;
    };
    const SField CHR { 0x23E, 1 };
    const SField DEX { 0x23C, 1 };
    const SField STR { 0x238, 1 };
    const SField LUCK { 0x6D, 1 };
    const SField RESISTFIRE { 0x59, 1 };
    const SField THAC0 { 0x52, 1 };
    const SField SAVEVSDEATH { 0x54, 1 };
    const SField STEALTH { 0x68, 1 };
    const SField TRAPS { 0x69, 1 };
    const SField REPUTATION { 0x44, 1 };
    const SField XP { 0x18, 4 };
    const SField GOLD { 0x1C, 4 };
    const SField AC { 0x48, 2 };
    const SField AC_CRUSHING { 0x4A, 2 };
    const SField ATTACKS { 0x53, 1 };
    const Row rows[] = {
        // Abilities: unsigned bytes, adding, 0..25.
        { "CHR 23+5", { { 6, 5, 0, P } }, CHR, 23, 25, 42, 25, 0 },
        { "CHR 3-5", { { 6, -5, 0, P } }, CHR, 3, 0, 42, 0, 0 },
        { "CHR increment of the low byte only", { { 6, 0x102, 0, P } }, CHR, 10, 12, 42, 12, 0 },
        { "CHR set for good", { { 6, 14, 1, P } }, CHR, 10, 14, 42, 14, 0 },
        { "CHR timed +2", { { 6, 2, 0, T } }, CHR, 10, 10, 42, 12, 0 },
        { "set 18 with two +1", { { 44, 18, 1, T }, { 44, 1, 0, T }, { 44, 1, 0, T } }, STR, 10, 10, 36, 20,
            0 },
        { "DEX percentage of the base", { { 15, 20, 1, T }, { 15, 50, 2, T } }, DEX, 16, 16, 40, 8, 0 },
        { "DEX percentage for good", { { 15, 50, 2, P } }, DEX, 16, 8, 40, 8, 0 },
        // Signed bytes.
        { "RESISTFIRE 90+50", { { 30, 50, 0, P } }, RESISTFIRE, 90, 100, 14, 100, 0 },
        { "LUCK set 200 for good is -56, held at -20", { { 22, 200, 1, P } }, LUCK, 0, 0xEC, 32, -20, 0 },
        { "LUCK timed -3", { { 22, -3, 0, T } }, LUCK, 2, 2, 32, -1, 0 },
        // Subtracting.
        { "THAC0 +3 for good", { { 54, 3, 0, P } }, THAC0, 20, 17, 7, 17, 0 },
        { "THAC0 timed +3", { { 54, 3, 0, T } }, THAC0, 20, 20, 7, 17, 0 },
        { "a saving throw of 2 with a permanent -5", { { 33, 5, 0, P } }, SAVEVSDEATH, 2, 0, 9, 0, 0 },
        { "a saving throw of 18 with a permanent +5", { { 33, -5, 0, P } }, SAVEVSDEATH, 18, 20, 9, 20, 0 },
        // Skills, with their timing-9 statistics.
        { "SKILLSTEALTH 300", { { 59, 300, 1, T } }, STEALTH, 10, 10, 27, 44, 0 },
        { "SKILLTRAPS timing 9", { { 91, 7, 0, 9 } }, TRAPS, 10, 10, 178, 7, 0 },
        // The record's 0 is held by the statistics limits at 10 in the live record.
        { "REPUTATION 3-5", { { 108, -5, 0, P } }, REPUTATION, 3, 0, 48, 10, 0 },
        { "REPUTATION +30 for good", { { 108, 30, 0, P } }, REPUTATION, 240, 255, 48, 200, 0 },
        // 32-bit.
        { "experience past 2^32", { { 104, 0x100, 0, P } }, XP, 0xFFFFFFF0, 0xFFFFFFFF, 44, 0xFFFFFFFF, 0 },
        { "experience past 2^32 for a time", { { 104, 0x100, 0, T } }, XP, 0xFFFFFFF0, 0xFFFFFFF0, 44,
            0xFFFFFFFF, 0 },
        { "experience below 0 for a time", { { 104, -0x100, 0, T } }, XP, 0x10, 0x10, 44, 0, 0 },
        { "experience percentage past 2^32", { { 104, 300, 2, P } }, XP, 0x90000000, 0xFFFFFFFF, 44,
            0xFFFFFFFF, 0 },
        { "experience set of the whole word", { { 104, 0x12345, 1, P } }, XP, 5, 0x12345, 44, 0x12345, 0 },
        { "GOLD on a stranger for a time", { { 105, 500, 0, T } }, GOLD, 40, 40, 45, 540, 0 },
        { "GOLD on a stranger for good", { { 105, 500, 0, P } }, GOLD, 40, 540, 45, 540, 0 },
        { "GOLD on a stranger below 0", { { 105, -500, 0, P } }, GOLD, 40, 0, 45, 0, 0 },
        { "GOLD set takes the low byte", { { 105, 0x1FF, 1, P } }, GOLD, 40, 0xFF, 45, 0xFF, 0 },
        // Armour class: lower is better.
        { "AC mode 16, 2 on 5", { { 0, 2, 16, P } }, AC, 5, 2, 2, 2, 0 },
        { "AC mode 16, 7 on 5", { { 0, 7, 16, P } }, AC, 5, 5, 2, 5, 0 },
        { "AC mode 16 for a time", { { 0, 2, 16, T } }, AC, 5, 5, 2, 2, 0 },
        { "AC timed +3", { { 0, 3, 0, T } }, AC, 10, 10, 2, 7, 0 },
        { "AC crushing +30 for good", { { 0, 30, 1, P } }, AC_CRUSHING, 0, 0xFFEC, 3, -20, 0 },
        { "AC mode 3", { { 0, 3, 3, P } }, AC, 10, 10, 2, 10, 1 },
        // Attacks per round on their two scales.
        { "ATTACKNO +3 on 4", { { 1, 3, 0, P } }, ATTACKS, 4, 5, 8, 5, 0 },
        { "ATTACKNO +3 on 7", { { 1, 3, 0, P } }, ATTACKS, 7, 10, 8, 10, 0 },
        { "ATTACKNO 10 % of 3", { { 1, 10, 2, P } }, ATTACKS, 3, 1, 8, 1, 0 },
        { "ATTACKNO 50 % of 9", { { 1, 50, 2, P } }, ATTACKS, 9, 7, 8, 7, 0 },
        { "ATTACKNO set 30", { { 1, 30, 1, P } }, ATTACKS, 2, 10, 8, 10, 0 },
        { "ATTACKNO timed set without attacks", { { 1, 3, 1, T } }, ATTACKS, 0, 0, 8, 0, 0 },
        { "ATTACKNO timed set", { { 1, 3, 1, T } }, ATTACKS, 1, 1, 8, 3, 0 },
        // Modes no member handles.
        { "CHR mode 3", { { 6, 5, 3, T } }, CHR, 10, 10, 42, 10, 1 },
        { "XP mode -1", { { 104, 5, -1, P } }, XP, 10, 10, 44, 10, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite* p = Creature();
        ASSERT_NE(p, nullptr);
        WriteBase(p, row.field, row.nBefore);
        ErrLogCapture log;
        ApplyAndPass(p, row.effects);
        EXPECT_EQ(ReadBase(p, row.field), row.nBase);
        const LONG nLive = p->m_derivedStats.GetAtOffset(row.nStat);
        EXPECT_EQ(nLive, static_cast<LONG>(row.nLive));
        const BOOL bStays = row.nLogLines == 0 && row.effects[0].nTiming != P;
        EXPECT_EQ(p->m_timedEffects.HasEffectType(row.effects[0].nId), bStays);
        EXPECT_EQ(log.NewLines(), row.nLogLines) << log.NewText();
        // A second update changes nothing and logs nothing more.
        p->m_bRefreshStats = TRUE;
        p->UpdateEffectsAndStats();
        EXPECT_EQ(ReadBase(p, row.field), row.nBase);
        EXPECT_EQ(p->m_derivedStats.GetAtOffset(row.nStat), static_cast<LONG>(row.nLive));
        EXPECT_EQ(log.NewLines(), row.nLogLines);
    }
}

// Gold on a party member is the party's: an increment takes what the party has (at most the
// amount) through a message with feedback; a set and a percentage change the party gold itself.
// The effect ends at once, whatever its timing.
TEST_F(CGameEffectStatModifiersTest, GoldOfThePartyMember)
{
    CGameSprite* p = Creature(TRUE);
    ASSERT_NE(p, nullptr);
    DWORD& nGold = m_bed.Game().GetGameSave().m_nPartyGold;
    const DWORD nOwnGold = p->m_baseStats.m_gold;

    nGold = 120;
    std::unique_ptr<CGameEffect> pTake(Effect({ 105, 500, 0, 0 }));
    pTake->ApplyEffect(p);
    EXPECT_TRUE(pTake->m_done);
    std::vector<CMessagePartyGold*> sent;
    for (auto& pMessage : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
        if (auto* pGold = dynamic_cast<CMessagePartyGold*>(pMessage.get())) {
            sent.push_back(pGold);
        }
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->m_nAmount, -120);
    EXPECT_EQ(sent[0]->m_nMode, 1);
    EXPECT_EQ(sent[0]->m_bFeedback, TRUE);
    sent[0]->Run();
    EXPECT_EQ(nGold, 0u);

    std::unique_ptr<CGameEffect> pSet(Effect({ 105, 75, 1, 0 }));
    pSet->ApplyEffect(p);
    EXPECT_TRUE(pSet->m_done);
    EXPECT_EQ(nGold, 75u);

    std::unique_ptr<CGameEffect> pPercent(Effect({ 105, 200, 2, 1 }));
    pPercent->ApplyEffect(p);
    EXPECT_TRUE(pPercent->m_done);
    EXPECT_EQ(nGold, 150u);

    ErrLogCapture log;
    std::unique_ptr<CGameEffect> pOdd(Effect({ 105, 5, 4, 0 }));
    pOdd->ApplyEffect(p);
    EXPECT_TRUE(pOdd->m_done);
    EXPECT_EQ(nGold, 150u);
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_EQ(p->m_baseStats.m_gold, nOwnGold) << "the member's own gold is not the party's";
}

// Values from data at their bounds, for every id of the healing, statistic-modifier and live
// families, on both paths: every application answers TRUE, an id's applications write at most a
// line each, and (under the sanitizers) nothing overflows or writes outside its record.
TEST_F(CGameEffectStatModifiersTest, HostileValuesOfEveryMember)
{
    const WORD ids[] = { 0, 1, 6, 10, 15, 17, 18, 19, 21, 22, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 44, 49,
        54, 59, 73, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 99, 104, 105, 108, 165, 166, 167,
        173, 184, 188, 189, 190, 191, 193, 194, 208, 233, 245, 247, 250, 251, 262, 263, 268, 271, 275, 276,
        277, 278, 280, 281, 282, 284, 285, 286, 287, 288, 289, 290, 291, 292, 293, 294, 295, 297, 299, 300,
        301, 302, 303, 305, 306, 308, 310, 312, 315 };
    const LONG values[] = { INT32_MIN, -32769, -1, 0, 1, 300, 32768, INT32_MAX };
    const LONG modes[] = { INT32_MIN, -1, 0, 1, 2, 3, 5, 9, 16, 0x30000, 1000, INT32_MAX };
    const DWORD timings[] = { 0, 1, 9 };
    CGameSprite* pStranger = Creature();
    CGameSprite* pMember = Creature(TRUE);
    ASSERT_NE(pStranger, nullptr);
    ASSERT_NE(pMember, nullptr);
    ErrLogCapture log;
    for (CGameSprite* p : { pStranger, pMember }) {
        for (const WORD nId : ids) {
            log.Mark();
            int nApplications = 0;
            for (const LONG nValue : values) {
                for (const LONG nMode : modes) {
                    for (const DWORD nTiming : timings) {
                        p->m_baseStats.m_hitPoints = 20;
                        p->m_bStatsReady = FALSE;
                        CGameEffect* pEffect = CGameEffect::NewOfId(nId);
                        pEffect->m_effectId = nId;
                        pEffect->m_param1 = nValue;
                        pEffect->m_param2 = nMode;
                        pEffect->m_timing = nTiming;
                        pEffect->m_diceCount = nValue;
                        pEffect->m_diceSides = nValue;
                        EXPECT_TRUE(pEffect->ApplyEffect(p)) << nId;
                        nApplications++;
                        delete pEffect;
                    }
                }
            }
            EXPECT_LE(log.NewLines(), nApplications) << nId;
            ClearMessages();
        }
        p->m_bStatsReady = TRUE;
    }
}
