// CGameEffect: whether an effect takes hold: the probability window, the creature's bounces and
// protections (a copy to its bounce list with the row's arguments), its immunities, the level
// window and the saving throw with its report.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "CBounceList.h"
#include "CDerivedStats.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"

namespace {

// The default sender. It has to differ from the id of the creature under test, because several
// rows are judged by whether the effect comes from the creature itself.
constexpr LONG OTHER_SOURCE = 999;

// An effect that counts the moments it takes hold (the hostile triggers end with OnAddSpecific).
class ImmunityTestEffect : public CGameEffect {
public:
    ImmunityTestEffect()
    {
        // These values are the keys that the setters in BounceRows match: projectile type 7 for
        // row 1, school 3 for rows 5, 8, 12 and 14, secondary type 5 for rows 6, 9, 13 and 15,
        // SPELLX for rows 7 and 17, and power 2 for the rows that index by level. Change a value
        // here and its rows must change too.
        m_effectId = 23;
        // Not a delayed timing, so the check itself makes the effect take hold and m_nTookHold can
        // be read right after it.
        m_timing = TIMING_PERMANENT;
        m_sourceId = OTHER_SOURCE;
        m_projectileType = 7;
        m_school = 3;
        m_secondaryType = 5;
        m_sourceType = 1;
        m_sourceResource = CResRef("SPELLX");
        m_power = 2;
    }
    void OnAddSpecific(CGameSprite* /*pSprite*/) override { m_nTookHold++; }
    // Counts without calling the base method, which would queue a CMessageDisplayTextRef of its
    // own. That keeps the counts in SavesAndTheirReports down to the save and resistance reports.
    void DisplayFeedback(CGameSprite* /*pSprite*/) override { m_nTexts++; }
    INT m_nTookHold = 0;
    INT m_nTexts = 0;
};

// The 17 ways of turning an effect back, in order, with the arguments of the bounce entry.
struct BounceRow {
    int nRow;
    // Arms this one protection. The effect is passed as well because row 2 builds its pattern from
    // the effect's id.
    std::function<void(CDerivedStats&, const CGameEffect&)> set;
    LONG nDeduct; // -2: the effect's power
    WORD nCounter;
    BOOL bAbsorb;
    STRREF strText;
    BOOL bTextOnly;
    BOOL bRaise261;
};

// Stands in for an amount equal to the effect's power; the test replaces it with 2, the power set
// in ImmunityTestEffect. It must stay different from -1, which rows 1 to 3 and 5 to 7 expect
// literally.
const LONG POWER = -2;

// The order of the list is part of the test: row n must sit at index n - 1, since one test arms a
// row together with all the later ones and another looks rows up by number.
std::vector<BounceRow> BounceRows()
{
    using S = CDerivedStats;
    using E = const CGameEffect&;
    // After the setter come the amount, the counter effect, absorb, the text, text only and raise
    // 261. Rows 11 to 16 share text 4742, while row 17 must give back the 1234 stored with its own
    // spell entry.
    return {
        { 1, [](S& s, E) { s.m_projectileBounces.AddTail(7); }, -1, 0, FALSE, STRREF(-1), FALSE, FALSE },
        { 2,
            [](S& s, E e) {
                CGameEffect* p = new CGameEffect();
                p->m_effectId = e.m_effectId;
                // The pattern shares only the id with the effect, so it has to be compared by id
                // alone to match.
                p->m_compareIdOnly = TRUE;
                s.m_effectBounces.AddEffect(p);
            },
            -1, 0, FALSE, STRREF(-1), FALSE, FALSE },
        { 3, [](S& s, E) { s.m_bSpellLevelImmunity[2] = 1; }, -1, 0, FALSE, STRREF(-1), FALSE, FALSE },
        { 4, [](S& s, E) { s.m_spellLevelCountA[2].m_nFlag = 1; }, POWER, 200, FALSE, STRREF(-1), FALSE, FALSE },
        { 5, [](S& s, E) { s.m_schoolBounces.AddTail(3); }, -1, 0, FALSE, STRREF(-1), FALSE, FALSE },
        { 6, [](S& s, E) { s.m_secondaryTypeBounces.AddTail(5); }, -1, 0, FALSE, STRREF(-1), FALSE, FALSE },
        { 7, [](S& s, E) { s.m_spellBounces.AddEntry(CResRef("SPELLX"), 0); }, -1, 0, FALSE, STRREF(-1), FALSE,
            FALSE },
        { 8, [](S& s, E) { s.m_schoolBounceCounts.AddPair(3, 1); }, POWER, 227, FALSE, STRREF(-1), FALSE, FALSE },
        { 9, [](S& s, E) { s.m_secondaryTypeBounceCounts.AddPair(5, 1); }, POWER, 228, FALSE, STRREF(-1), FALSE,
            FALSE },
        { 10, [](S& s, E) { s.m_spellLevelCountC[2].m_nFlag = 1; }, POWER, 259, TRUE, STRREF(-1), FALSE, TRUE },
        { 11, [](S& s, E) { s.m_spellLevelCountB[2].m_nFlag = 1; }, POWER, 201, TRUE, 4742, FALSE, FALSE },
        { 12, [](S& s, E) { s.m_schoolImmunities.AddTail(3); }, POWER, 201, TRUE, 4742, TRUE, FALSE },
        { 13, [](S& s, E) { s.m_secondaryTypeImmunities.AddTail(5); }, POWER, 201, TRUE, 4742, TRUE, FALSE },
        { 14, [](S& s, E) { s.m_schoolImmunityCounts.AddPair(3, 1); }, POWER, 223, TRUE, 4742, FALSE, FALSE },
        { 15, [](S& s, E) { s.m_secondaryTypeImmunityCounts.AddPair(5, 1); }, POWER, 226, TRUE, 4742, FALSE,
            FALSE },
        { 16, [](S& s, E) { s.m_levelImmunities[2] = 1; }, POWER, 201, TRUE, 4742, TRUE, FALSE },
        { 17, [](S& s, E) { s.m_spellEntries.AddEntry(CResRef("SPELLX"), 1234); }, POWER, 226, FALSE, 1234, TRUE,
            FALSE },
    };
}

// Keeps one creature and one set of rolls for all the cases of a test. The rolls are members
// because CheckImmunity receives them by pointer and can mark them, and some checks depend on a
// mark left by an earlier call.
class CGameEffectImmunityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        m_pSprite = m_bed.AddCreature(CreatureTestBed::Creature(0x7F01), CPoint(200, 200));
        ASSERT_NE(m_pSprite, nullptr);
        m_pSprite->m_bStatsReady = TRUE;
        // Has to come after the creature is made, as Reset writes to its statistics and bounce
        // list.
        Reset();
    }
    // Runs before the fixture's members are destroyed, so the queue is emptied while m_bed still
    // exists.
    void TearDown() override { ClearMessages(); }
    // Nothing protects the creature; rolls that pass everything.
    void Reset()
    {
        m_pSprite->m_derivedStats.Clear();
        m_pSprite->m_lstBounce.ClearAll();
        // A plain 10 also wipes the 0x80 mark that an earlier check may have left on a roll.
        for (BYTE& b : m_aSaves) {
            b = 10;
        }
        m_nResist = 50;
        m_nProbability = 50;
        ClearMessages();
    }
    BOOL Check(CGameEffect& effect) { return effect.CheckImmunity(m_pSprite, m_aSaves, &m_nResist, &m_nProbability); }
    CDerivedStats& S() { return m_pSprite->m_derivedStats; }
    static void ClearMessages() { g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear(); }
    // Counts messages still waiting in the queue, so it must be read before they are run or
    // cleared. The dynamic_cast also counts classes derived from T.
    template <class T> static size_t Sent()
    {
        size_t n = 0;
        for (auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            n += dynamic_cast<T*>(p.get()) != nullptr ? 1 : 0;
        }
        return n;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pSprite = nullptr;
    BYTE m_aSaves[5] = {};
    BYTE m_nResist = 0;
    BYTE m_nProbability = 0;
};

} // namespace

// Each row alone turns the effect back with its own arguments, and wins over every later row.
TEST_F(CGameEffectImmunityTest, TheFirstProtectionThatHoldsWins)
{
    const std::vector<BounceRow> rows = BounceRows();
    for (size_t i = 0; i < rows.size(); i++) {
        SCOPED_TRACE(rows[i].nRow);
        Reset();
        ImmunityTestEffect effect;
        // Arms row i and all the later ones. With i = 9, rows 10 to 17 are armed, and the entry
        // must show counter 259 from row 10, not the 201 of row 11.
        for (size_t j = i; j < rows.size(); j++) {
            rows[j].set(S(), effect);
        }
        EXPECT_FALSE(Check(effect));
        EXPECT_EQ(effect.m_nTookHold, 0);
        // One entry even when all 17 protections are armed: the first match ends the search.
        ASSERT_EQ(m_pSprite->m_lstBounce.GetCount(), 1);
        const CBounceList::SEntry* pEntry = m_pSprite->m_lstBounce.GetEntry(m_pSprite->m_lstBounce.GetHeadPosition());
        const BounceRow& row = rows[i];
        EXPECT_EQ(pEntry->nAmount, row.nDeduct == POWER ? 2 : row.nDeduct);
        EXPECT_EQ(pEntry->nProtectionEffectId, row.nCounter);
        EXPECT_EQ(pEntry->bNoReturn, row.bAbsorb);
        EXPECT_EQ(pEntry->strFeedback, row.strText);
        EXPECT_EQ(pEntry->bPassive, row.bTextOnly);
        EXPECT_EQ(pEntry->bMarker, row.bRaise261);
        // The copy flies back to its sender, sent by the creature that turned it.
        ASSERT_NE(pEntry->pProjectile, nullptr);
        EXPECT_EQ(pEntry->pProjectile->m_targetId, OTHER_SOURCE);
        ASSERT_EQ(pEntry->pProjectile->m_effectList.GetCount(), 1);
        const CGameEffect* pCopy = static_cast<const CGameEffect*>(pEntry->pProjectile->m_effectList.GetHead());
        EXPECT_EQ(pCopy->m_sourceTarget, m_pSprite->m_id);
        EXPECT_EQ(pCopy->m_sourceId, m_pSprite->m_id);
        EXPECT_EQ(pCopy->m_effectId, 23u);
    }
}

// Which rows an effect meets depends on its source, secondary type, power and flags.
TEST_F(CGameEffectImmunityTest, SourcePowerAndFlagsSelectTheRows)
{
    const std::vector<BounceRow> rows = BounceRows();
    struct Case {
        const char* szCase;
        // Receives the creature's id as an argument, since the lambdas in the table capture
        // nothing.
        std::function<void(CGameEffect&, LONG selfId)> setup;
        int nRow;
        BOOL bTurnedBack;
    };
    const Case cases[] = {
        { "own effect is never turned back", [](CGameEffect& e, LONG id) { e.m_sourceId = id; }, 1, FALSE },
        { "own effect is still absorbed by row 15", [](CGameEffect& e, LONG id) { e.m_sourceId = id; }, 15, TRUE },
        { "secondary type 4 skips row 1", [](CGameEffect& e, LONG) { e.m_secondaryType = 4; }, 1, FALSE },
        { "secondary type 4 skips row 14", [](CGameEffect& e, LONG) { e.m_secondaryType = 4; }, 14, FALSE },
        { "power 12 passes row 3", [](CGameEffect& e, LONG) { e.m_power = 12; }, 3, FALSE },
        { "power 12 passes row 16", [](CGameEffect& e, LONG) { e.m_power = 12; }, 16, FALSE },
        { "bit 2 skips row 3", [](CGameEffect& e, LONG) { e.m_effectFlags = 4; }, 3, FALSE },
        { "bit 2 skips row 4", [](CGameEffect& e, LONG) { e.m_effectFlags = 4; }, 4, FALSE },
        { "bit 2 skips row 10", [](CGameEffect& e, LONG) { e.m_effectFlags = 4; }, 10, FALSE },
        { "bit 2 skips row 11", [](CGameEffect& e, LONG) { e.m_effectFlags = 4; }, 11, FALSE },
        { "bit 2 does not skip row 16", [](CGameEffect& e, LONG) { e.m_effectFlags = 4; }, 16, TRUE },
        { "self-cast: row 16 needs a hostile source", [](CGameEffect& e, LONG id) { e.m_sourceId = id; }, 16,
            FALSE },
        { "self-cast, hostile: row 16",
            [](CGameEffect& e, LONG id) {
                e.m_sourceId = id;
                // This flag is the sole difference from the case before, and it turns the result
                // round: an own effect marked hostile does meet row 16.
                e.m_sourceFlags = 0x400;
            },
            16, TRUE },
        { "row 17 only for spells", [](CGameEffect& e, LONG) { e.m_sourceType = 2; }, 17, FALSE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szCase);
        Reset();
        ImmunityTestEffect effect;
        c.setup(effect, m_pSprite->m_id);
        // Row numbers start at 1. Just this row is armed, so an effect that skips it meets no
        // other protection and takes hold.
        rows[static_cast<size_t>(c.nRow - 1)].set(S(), effect);
        EXPECT_EQ(Check(effect), !c.bTurnedBack);
        EXPECT_EQ(m_pSprite->m_lstBounce.GetCount(), c.bTurnedBack ? 1 : 0);
    }
}

// The probability window, the immunity list, the level window and the creature's own veto.
TEST_F(CGameEffectImmunityTest, WindowsAndImmunities)
{
    struct Case {
        const char* szCase;
        // Both ends belong to the window: 50/50 admits a roll of 50 and nothing else.
        WORD nHigh, nLow;
        BYTE nRoll;
        BOOL bTakes;
    };
    const Case windows[] = {
        { "100/0 admits 0", 100, 0, 0, TRUE },
        { "100/0 admits 100", 100, 0, 100, TRUE },
        { "100/0 refuses 101", 100, 0, 101, FALSE },
        { "50/50 admits 50", 50, 50, 50, TRUE },
        { "50/50 refuses 49", 50, 50, 49, FALSE },
        { "50/50 refuses 51", 50, 50, 51, FALSE },
    };
    for (const Case& c : windows) {
        SCOPED_TRACE(c.szCase);
        Reset();
        ImmunityTestEffect effect;
        effect.m_probabilityHigh = c.nHigh;
        effect.m_probabilityLow = c.nLow;
        m_nProbability = c.nRoll;
        EXPECT_EQ(Check(effect), c.bTakes);
        EXPECT_EQ(effect.m_nTookHold, c.bTakes ? 1 : 0);
        // The text goes with taking hold: shown once when the effect is admitted, not at all when
        // the roll falls outside the window.
        EXPECT_EQ(effect.m_nTexts, c.bTakes ? 1 : 0);
    }

    Reset();
    ImmunityTestEffect immune;
    CGameEffect* pPattern = new CGameEffect();
    pPattern->m_effectId = 23;
    pPattern->m_compareIdOnly = TRUE;
    S().m_effectImmunities.AddEffect(pPattern);
    EXPECT_FALSE(Check(immune));
    EXPECT_EQ(m_pSprite->m_lstBounce.GetCount(), 0) << "immunity: no copy, no text";

    // The level window: 0x10000 as minimum means none.
    Reset();
    ImmunityTestEffect low;
    low.m_minLevel = 0x10000;
    EXPECT_TRUE(Check(low));
    // The check rewrites the field in the effect itself, turning the value for no minimum into a
    // plain 0.
    EXPECT_EQ(low.m_minLevel, 0u);
    ImmunityTestEffect high;
    // One below the value for none, so it counts as a real minimum, and the creature does not
    // reach it.
    high.m_minLevel = 0xFFFF;
    EXPECT_FALSE(Check(high));

    // Delayed effects take hold when their delay ends, not here.
    Reset();
    ImmunityTestEffect delayed;
    delayed.m_timing = CGameEffect::TIMING_DELAY_DURATION;
    // TRUE says that the effect was not refused, not that it has already acted.
    EXPECT_TRUE(Check(delayed));
    EXPECT_EQ(delayed.m_nTookHold, 0);
}

// Saving throws: the lowest allowed save wins (the first of equals), the roll is reported once,
// never over a dead creature; magic resistance is reported once too.
TEST_F(CGameEffectImmunityTest, SavesAndTheirReports)
{
    // Reset leaves this option alone, so setting it once covers the whole table and the resistance
    // checks below.
    m_bed.Game().m_cOptions.m_nEffectTextLevel = 8;
    struct Case {
        const char* szCase;
        // A bit mask: 4 allows the death save (roll 0), 1 the spell save (roll 4), and 5 both.
        DWORD nSaveType;
        LONG nDeath, nSpell; // save values (statistics 9 and 13)
        BYTE nDeathRoll, nSpellRoll;
        LONG nBonus;
        BOOL bDead;
        BOOL bTakes;
        size_t nTexts;
        // The rolls after the check. A save made by the bare roll sets 0x80 on that roll, so 12
        // becomes 0x80 | 12; the other roll stays as it was.
        BYTE nDeathAfter, nSpellAfter;
    };
    // A save needs roll plus bonus to reach the value. In the tie, death 5 against 12 fails
    // although spell 19 would pass. With spell at 11 the spell roll is used, and 15 saves. With
    // the bonus, 9 + 3 = 12 saves, but the bare 9 falls short, so nothing is reported or marked. A
    // roll of 0x80 | 15 still counts as 15. The dead creature's roll is marked although no text is
    // sent.
    const Case cases[] = {
        { "no save", 0, 12, 12, 19, 19, 0, FALSE, TRUE, 0, 19, 19 },
        { "failed death save", 4, 12, 12, 11, 19, 0, FALSE, TRUE, 0, 11, 19 },
        { "death save made and shown", 4, 12, 12, 12, 19, 0, FALSE, FALSE, 1, 0x80 | 12, 19 },
        { "a tie uses the death roll", 5, 12, 12, 5, 19, 0, FALSE, TRUE, 0, 5, 19 },
        { "a lower spell save wins", 5, 12, 11, 5, 15, 0, FALSE, FALSE, 1, 5, 0x80 | 15 },
        { "the bonus saves", 4, 12, 12, 9, 19, 3, FALSE, FALSE, 0, 9, 19 },
        { "already reported", 4, 12, 12, 0x80 | 15, 19, 0, FALSE, FALSE, 0, 0x80 | 15, 19 },
        { "a dead creature saves silently", 4, 12, 12, 15, 19, 0, TRUE, FALSE, 0, 0x80 | 15, 19 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szCase);
        Reset();
        // Set after Reset, which clears the derived statistics; the dead state below depends on
        // the same order.
        S().m_nSaveVSDeath = static_cast<SHORT>(c.nDeath);
        S().m_nSaveVSSpell = static_cast<SHORT>(c.nSpell);
        // At 20 these stay above both saves in the table, so none of them can be the lowest.
        S().m_nSaveVSWands = S().m_nSaveVSPoly = S().m_nSaveVSBreath = 20;
        if (c.bDead) {
            S().m_generalState |= CDerivedStats::STATE_DEAD;
        }
        m_aSaves[0] = c.nDeathRoll;
        m_aSaves[4] = c.nSpellRoll;
        ImmunityTestEffect effect;
        effect.m_saveType = c.nSaveType;
        effect.m_saveBonus = c.nBonus;
        EXPECT_EQ(Check(effect), c.bTakes);
        EXPECT_EQ(Sent<CMessageDisplayTextRef>(), c.nTexts);
        EXPECT_EQ(m_aSaves[0], c.nDeathAfter);
        EXPECT_EQ(m_aSaves[4], c.nSpellAfter);
    }

    // Magic resistance 40: a roll of 39 resists (and is reported once), 40 does not.
    Reset();
    S().m_nResistMagic = 40;
    ImmunityTestEffect resisted;
    resisted.m_effectFlags = 1;
    m_nResist = 39;
    EXPECT_FALSE(Check(resisted));
    EXPECT_EQ(m_nResist, 0x80 | 39);
    EXPECT_EQ(Sent<CMessageDisplayTextRef>(), 1u);
    // The second call reuses the marked roll on purpose: without the mark it is still 39, below
    // 40, so the effect is resisted again but no second text is queued.
    EXPECT_FALSE(Check(resisted));
    EXPECT_EQ(Sent<CMessageDisplayTextRef>(), 1u) << "reported once";
    // The roll is still the marked 39 that has just resisted, so the added bit alone lets the
    // effect through.
    resisted.m_effectFlags = 3;
    EXPECT_TRUE(Check(resisted)) << "bit 1 bypasses resistance";
    resisted.m_effectFlags = 1;
    // A fresh roll without the mark, equal to the resistance: resisting needs a roll strictly
    // below it.
    m_nResist = 40;
    EXPECT_TRUE(Check(resisted));
}

// The effect's text from EFFTEXT: none for -1 or a cell that is not a number.
TEST_F(CGameEffectImmunityTest, EffectTextFromTheTable)
{
    // The second line is the table's default value, so id 26, which has no row, reads -1 and gives
    // no text.
    const char szTable[] = "2DA V1.0\n-1\nSTRREF\n23 777\n24 -1\n25 none\n";
    // The length leaves out the terminating null of the literal.
    m_bed.Game().GetRuleTables().m_tEFFTEXT.Parse(szTable, static_cast<int>(sizeof(szTable) - 1), FALSE);
    struct Case {
        DWORD nId;
        DWORD nTextLevel;
        size_t nSent;
    };
    // Id 23 comes twice to show that the text level decides as well: the same cell is sent at
    // level 8 and not at level 1.
    for (const Case& c : { Case { 23, 8, 1 }, Case { 23, 1, 0 }, Case { 24, 8, 0 }, Case { 25, 8, 0 }, Case { 26, 8, 0 } }) {
        SCOPED_TRACE(c.nId);
        ClearMessages();
        m_bed.Game().m_cOptions.m_nEffectTextLevel = c.nTextLevel;
        // A plain CGameEffect, because ImmunityTestEffect overrides DisplayFeedback and would
        // merely count the call.
        CGameEffect effect;
        effect.m_effectId = c.nId;
        effect.DisplayFeedback(m_pSprite);
        EXPECT_EQ(Sent<CMessageDisplayTextRef>(), c.nSent);
    }
}
