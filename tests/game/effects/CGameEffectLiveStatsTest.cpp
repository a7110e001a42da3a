// The live statistic modifiers and setters (CGameEffect_LiveStats): the three modes on the live
// side, the timing-9 statistics, selectors, setters and the setters with a side effect, each
// applied once in a pass of a creature whose last statistics the row prepares; the members never
// end by themselves; and the values from data that no member handles.
#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CGameEffect.h"
#include "CGameEffectOpcodes.h"
#include "CGameSprite.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"

namespace {

constexpr WORD LIVE_TEST_ANIMATION = 0x1000;
// A statistic the row leaves as the pass started it.
constexpr LONG SAME = INT32_MIN;

class CGameEffectLiveStatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        m_pSprite = m_bed.AddCreature(CreatureTestBed::Creature(LIVE_TEST_ANIMATION), CPoint(200, 200));
        ASSERT_NE(m_pSprite, nullptr);
        m_pSprite->m_baseStats.m_hitPoints = 20;
        m_pSprite->m_baseStats.m_maxHitPoints = 20;
    }
    void TearDown() override { g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear(); }

    // The statistics as a pass starts them: live rebuilt from the record, the bonus record empty,
    // the last statistics a copy of the live ones; readers take the last ones.
    void StartPass()
    {
        CGameSprite* p = m_pSprite;
        p->m_derivedStats.Reload(p->m_baseStats.GetBytes(), CCreatureFileHeader::SIZE, nullptr, nullptr);
        p->m_bonusStats.Clear();
        p->m_tempStats = p->m_derivedStats;
        p->m_bStatsReady = FALSE;
        p->m_lstPortraitIcons.clear();
    }
    static std::unique_ptr<CGameEffect> Effect(WORD nId, LONG nParam1, LONG nParam2, DWORD nTiming)
    {
        CGameEffect* p = CGameEffect::NewOfId(nId);
        p->m_effectId = nId;
        p->m_param1 = nParam1;
        p->m_param2 = nParam2;
        p->m_timing = nTiming;
        return std::unique_ptr<CGameEffect>(p);
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pSprite = nullptr;
};

} // namespace

// One effect applied in a pass: statistic nStat then holds nLive in the live record and nBonus in
// the bonus record (SAME: the value the pass started with). Nothing ends by itself (m_done stays clear)
// except a mode that no member handles, which logs one line.
TEST_F(CGameEffectLiveStatsTest, MembersInOnePass)
{
    using Prepare = std::function<void(CGameSprite*)>;
    struct Row {
        const char* szCase;
        WORD nId;
        LONG nParam1;
        LONG nParam2;
        DWORD nTiming;
        Prepare prepare;
        SHORT nStat;
        LONG nLive;
        LONG nBonus;
        int nLogLines;
    };
    const Prepare none;
    const Row rows[] = {
        // Three modes.
        { "RESISTMAGIC -20 against a last value of 100", 31, -20, 0, 0,
            [](CGameSprite* p) { p->m_tempStats.m_nStat73 = 100; }, 73, 0, 0, 0 },
        { "RESISTMAGIC -20 against a last value of 50", 31, -20, 0, 0,
            [](CGameSprite* p) { p->m_tempStats.m_nStat73 = 50; }, 73, 0, -20, 0 },
        { "RESISTMAGIC +20 against a last value of 100", 31, 20, 0, 0,
            [](CGameSprite* p) { p->m_tempStats.m_nStat73 = 100; }, 73, 0, 20, 0 },
        { "RESISTMAGIC set 250", 31, 250, 1, 0, none, 73, 100, 0, 0 },
        { "RESISTMAGIC 300 % of 50", 31, 300, 2, 0, [](CGameSprite* p) { p->m_tempStats.m_nStat73 = 50; }, 73,
            100, 0, 0 },
        { "DAMAGEMOD mode 3", 73, 5, 3, 0, none, 50, 0, 0, 1 },
        { "166 adds to the live value", 166, 0x10007, 0, 0, none, 18, 7, 0, 0 },
        { "166 mode 2 does nothing", 166, 50, 2, 0, none, 18, 0, 0, 0 },
        { "166 mode 5 does nothing", 166, 50, 5, 0, none, 18, 0, 0, 0 },
        { "167 percentage of the last", 167, 0x132, 2, 0,
            [](CGameSprite* p) { p->m_tempStats.m_nStat72 = 40; }, 72, 20, 0, 0 },
        { "262 adds the whole word", 262, 0x12345, 0, 0, none, 147, SAME, 0x12345, 0 },
        { "263 percentage of the live value", 263, 50, 2, 0,
            [](CGameSprite* p) { p->m_derivedStats.m_nStat56 = 8; }, 56, 4, 0, 0 },
        { "275 with timing 9", 275, 0x10005, 0, 9, none, 180, 0, 0x10005, 0 },
        { "275 with timing 0", 275, 0x10005, 0, 0, none, 135, 0, 5, 0 },
        { "276 percentage of the record's byte", 276, 50, 2, 0,
            [](CGameSprite* p) { p->m_baseStats.m_detectIllusion = 30; }, 136, 15, 0, 0 },
        { "284 adds the low byte", 284, 0x1FF, 0, 0, none, 166, 0xFF, 0, 0 },
        // Selectors.
        { "99 with 0", 99, 0x1FF, 0, 0, none, 53, 0xFF, 0, 0 },
        { "99 with 2 changes nothing", 99, 7, 2, 0, none, 53, SAME, 0, 0 },
        { "99 with 2 changes nothing, second", 99, 7, 2, 0, none, 54, SAME, 0, 0 },
        { "191 with 1", 191, 0xFF, 1, 0, none, 80, -1, 0, 0 },
        { "290 with 1", 290, 1234, 1, 0, none, 173, 1234, SAME, 0 },
        { "282 with 9", 282, 0x1FF, 9, 0, none, 165, 0xFF, 0, 0 },
        // Adders and setters.
        { "189 adds the signed byte", 189, 0xFE, 0, 0, none, 77, -2, 0, 0 },
        { "250 adds the word", 250, 70000, 0, 0, none, 145, 70000, 0, 0 },
        { "165", 165, 0, 0, 0, none, 70, 1, 0, 0 },
        { "184", 184, 0, 0x4321, 0, none, 75, 0x4321, 0, 0 },
        { "190", 190, 0x80, 0, 0, none, 78, -128, 0, 0 },
        { "208", 208, 55555, 0, 0, none, 83, 55555, 0, 0 },
        { "312", 312, 0, 1, 0, none, 198, 1, 0, 0 },
        { "271 with 1 (150)", 271, 0, 1, 0, none, 150, 1, 0, 0 },
        { "271 with 1 (188)", 271, 0, 1, 0, none, 188, 1, 0, 0 },
        { "271 with 0 (188)", 271, 0, 0, 0, none, 188, 0, 0, 0 },
        { "247", 247, 0, 3, 0, none, 144, 3, 0, 0 },
        { "299 with 0", 299, 0, 1, 0, none, 189, 0, 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        StartPass();
        if (row.prepare) {
            row.prepare(m_pSprite);
        }
        const LONG nLiveBefore = m_pSprite->m_derivedStats.GetAtOffset(row.nStat);
        const LONG nBonusBefore = m_pSprite->m_bonusStats.GetAtOffset(row.nStat);
        std::unique_ptr<CGameEffect> pEffect = Effect(row.nId, row.nParam1, row.nParam2, row.nTiming);
        ErrLogCapture log;
        EXPECT_TRUE(pEffect->ApplyEffect(m_pSprite));
        EXPECT_EQ(
            m_pSprite->m_derivedStats.GetAtOffset(row.nStat), row.nLive == SAME ? nLiveBefore : row.nLive);
        EXPECT_EQ(
            m_pSprite->m_bonusStats.GetAtOffset(row.nStat), row.nBonus == SAME ? nBonusBefore : row.nBonus);
        EXPECT_EQ(pEffect->m_done, row.nLogLines > 0);
        EXPECT_FALSE(pEffect->m_forceRepass);
        EXPECT_EQ(log.NewLines(), row.nLogLines) << log.NewText();
    }
}

// Two proficiency effects on one statistic keep the higher, in either order; a statistic outside
// the proficiencies is not touched.
TEST_F(CGameEffectLiveStatsTest, ProficiencyKeepsTheHighest)
{
    for (const LONG first : { 2, 3 }) {
        SCOPED_TRACE(first);
        StartPass();
        Effect(233, first, 90, 0)->ApplyEffect(m_pSprite);
        Effect(233, 5 - first, 90, 0)->ApplyEffect(m_pSprite);
        EXPECT_EQ(m_pSprite->m_derivedStats.GetAtOffset(90), 3);
    }
    StartPass();
    const CDerivedStats before = m_pSprite->m_derivedStats;
    Effect(233, 3, 135, 0)->ApplyEffect(m_pSprite);
    Effect(233, 3, 88, 0)->ApplyEffect(m_pSprite);
    EXPECT_EQ(m_pSprite->m_derivedStats.GetAtOffset(135), before.GetAtOffset(135));
    EXPECT_EQ(m_pSprite->m_derivedStats.GetAtOffset(88), before.GetAtOffset(88));
}

// Opcode 263 of timing 1 is of timing 9 after its first call; 299 adds its icon once however many
// passes run, by the kind in m_param2; 251 names the live statistics' resource; 247 makes the
// creature berserk.
TEST_F(CGameEffectLiveStatsTest, SideEffects)
{
    StartPass();
    std::unique_ptr<CGameEffect> p263 = Effect(263, 4, 0, 1);
    p263->ApplyEffect(m_pSprite);
    EXPECT_EQ(p263->m_timing, 9u);
    EXPECT_EQ(m_pSprite->m_bonusStats.GetAtOffset(56), 4);

    for (const LONG nKind : { 1, 0 }) {
        StartPass();
        std::unique_ptr<CGameEffect> p299 = Effect(299, 3, nKind, 0);
        for (int n = 0; n < 3; n++) {
            p299->ApplyEffect(m_pSprite);
        }
        EXPECT_EQ(
            m_pSprite->m_lstPortraitIcons, std::vector<SHORT> { static_cast<SHORT>(nKind != 0 ? 162 : 163) });
        EXPECT_EQ(m_pSprite->m_derivedStats.GetAtOffset(189), 3);
    }
    StartPass();
    Effect(299, 0, 1, 0)->ApplyEffect(m_pSprite);
    EXPECT_TRUE(m_pSprite->m_lstPortraitIcons.empty());

    StartPass();
    std::unique_ptr<CGameEffect> p251 = Effect(251, 0, 0, 0);
    p251->m_resource = CResRef("DMSPELL");
    p251->ApplyEffect(m_pSprite);
    EXPECT_EQ(m_pSprite->m_derivedStats.m_effectResRef, CResRef("DMSPELL"));

    StartPass();
    Effect(247, 0, 2, 0)->ApplyEffect(m_pSprite);
    EXPECT_NE(m_pSprite->m_derivedStats.m_generalState & 0x2, 0u);
}

// Opcode 282 with an index outside 0-9 writes nothing at all (statistic 156 + 1000 lies far
// beyond the record) and logs nothing; the effect stays.
TEST_F(CGameEffectLiveStatsTest, Op282OutsideItsTenWritesNothing)
{
    for (const LONG nIndex : { 10, 1000, -1 }) {
        SCOPED_TRACE(nIndex);
        StartPass();
        const CDerivedStats before = m_pSprite->m_derivedStats;
        ErrLogCapture log;
        std::unique_ptr<CGameEffect> p = Effect(282, 77, nIndex, 0);
        p->ApplyEffect(m_pSprite);
        for (SHORT nStat = 1; nStat <= CDerivedStatsTemplate::STAT_COUNT; nStat++) {
            EXPECT_EQ(m_pSprite->m_derivedStats.GetAtOffset(nStat), before.GetAtOffset(nStat)) << nStat;
        }
        EXPECT_FALSE(p->m_done);
        EXPECT_EQ(log.NewLines(), 0);
    }
}

// Through the creature's list: a permanent live setter is never removed by its timing and acts in
// every pass; a three-mode member of an unknown mode is gone after one line.
TEST_F(CGameEffectLiveStatsTest, MembersStayInTheirList)
{
    m_pSprite->AddEffect(Effect(184, 0, 9, 1).release(), 1, TRUE, FALSE);
    ErrLogCapture log;
    m_pSprite->AddEffect(Effect(281, 4, 7, 0).release(), 1, TRUE, FALSE);
    for (int n = 0; n < 3; n++) {
        m_pSprite->m_bRefreshStats = TRUE;
        m_pSprite->UpdateEffectsAndStats();
        EXPECT_EQ(m_pSprite->m_derivedStats.GetAtOffset(75), 9);
    }
    EXPECT_TRUE(m_pSprite->m_timedEffects.HasEffectType(184));
    EXPECT_FALSE(m_pSprite->m_timedEffects.HasEffectType(281));
    EXPECT_EQ(log.NewLines(), 1);
}
